#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/di/Dependencies.h"
#include "engine/di/Installer.h"
#include "engine/di/TickManager.h"
#include "engine/scene/Reflect.h"

namespace engine::di {

// The components of one load of the game scene. Each registered type has a single instance,
// made on first need with its declared `Dependencies` resolved by type, and freed with the
// container, dependants before what they depend on.
//
// Life-cycle operations follow the registration, not the class: `Initialize` and `Dispose` are
// called only on types bound by their life-cycle operations, whatever methods the others have.
class Container {
public:
    struct Registration {
        std::string type;
        enum class Kind { Class, Lifecycle, ClassAndLifecycle, Instance } kind;
    };
    // A life-cycle operation that threw.
    struct Failure {
        std::string type;       // "UIManager"
        std::string operation;  // "Initialize" or "Dispose"
        std::string what;
    };
    using FailureReporter = std::function<void(const Failure&)>;

    // Starts with its own tick manager registered as a ready instance.
    Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    // Frees what it created, in reverse order of creation. It does not call `Dispose`: that is
    // the scene's call, made while what the components talk to is still there.
    ~Container();

    // Registration. Each type is bound at most once; a second binding is a Misuse naming it.

    // Resolvable; no life-cycle calls.
    template <class T>
    void BindClass();
    // Not resolvable. Its `Initialize` runs in `Initialize()`, its `Dispose` (if it has one) in
    // `Dispose()`.
    template <class T>
    void BindLifecycle();
    template <class T>
    void BindClassAndLifecycle();
    // A ready instance the container does not own and never calls: an authored record, a table.
    template <class T>
    void BindInstance(T& instance);

    // The single instance of T, created now if this is the first need. A type that is not
    // registered, is bound by its life-cycle operations only, or needs itself through its
    // dependencies is a Misuse.
    template <class T>
    T& Resolve();

    // Runs a plain installer, for use inside another installer's step.
    template <class I>
    void Install();
    void Install(Installer& installer) { installer.InstallBindings(*this); }

    // Calls the behaviour's `Construct(A&...)` with each A resolved; a behaviour without one
    // receives nothing.
    template <class B>
    void Inject(B& behaviour);
    // The types `Inject` resolves for a B, in order; empty when B has no `Construct`.
    template <class B>
    static std::vector<std::type_index> InjectedTypes();

    // Once per container: creates every life-cycle component not made yet, in registration
    // order, then calls their `Initialize` in registration order. Creation happens first so that
    // a wiring fault (a missing registration, a cycle) throws before any component has started.
    // An `Initialize` that throws is reported and the later ones still run.
    void Initialize();
    // Calls `Dispose` on the life-cycle components that have one and were created, in
    // registration order. A throwing one is reported and the later ones still run. A second
    // call does nothing.
    void Dispose();
    // Receives the failures of `Initialize` and `Dispose`; by default they go to stderr.
    void SetFailureReporter(FailureReporter reporter);

    TickManager& Ticks() { return _ticks; }
    // For tests and tools: what was bound, in registration order.
    std::vector<Registration> Registrations() const;

    // Wiring checks that create nothing, so that content can be refused before a scene runs.
    // Each gives the message the run would fail with, or an empty string. What resolving
    // `type` for `neededBy` (a behaviour's injection) would report:
    std::string ProblemResolving(std::type_index type, std::string_view neededBy) const;
    // What creating the component of registration `index` (in `Registrations()`) would report.
    std::string ProblemCreating(std::size_t index) const;

private:
    using Kind = Registration::Kind;
    using Operation = void (*)(void* component);
    struct Operations {
        void* (*create)(Container& container) = nullptr;
        Operation destroy = nullptr;
        Operation initialize = nullptr;
        Operation dispose = nullptr;
    };
    struct Entry {
        std::string type;
        Kind kind;
        Operations operations;
        std::vector<std::type_index> needs;  // its constructor's parameters
        void* instance = nullptr;
        bool creating = false;
    };

    template <class T>
    static constexpr bool HasDependencies = requires {
        typename T::Dependencies;
    };
    template <class T>
    static constexpr bool HasInitialize = requires(T& t) {
        t.Initialize();
    };
    template <class T>
    static constexpr bool HasDispose = requires(T& t) {
        t.Dispose();
    };

    template <class T>
    void Bind(Kind kind);
    template <class T>
    static T* Make(Container& container);
    template <class T, class... Ts>
    static T* MakeWith(Container& container, Dependencies<Ts...>);
    template <class... Ts>
    static std::vector<std::type_index> TypesOf(Dependencies<Ts...>) {
        return {typeid(Ts)...};
    }
    template <class B, class M>
    void CallConstruct(B& behaviour, M method);

    void Register(const std::type_info& type, Kind kind, const Operations& operations,
                  void* instance, std::vector<std::type_index> needs = {});
    void* ResolveErased(const std::type_info& type);
    std::string NotRegistered(std::type_index type, const std::string& neededBy) const;
    std::string CycleThrough(const std::vector<std::size_t>& chain, std::size_t entry) const;
    std::string ProblemResolving(std::type_index type, std::vector<std::size_t>& chain,
                                 const std::string& neededBy) const;
    std::string ProblemCreating(std::size_t entry, std::vector<std::size_t>& chain) const;
    void* InstanceOf(std::size_t entry);
    void Run(std::size_t entry, const char* operation, Operation Operations::*which);

    TickManager _ticks;  // declared first: the components that use it go before it
    std::unordered_map<std::type_index, std::size_t> _index;
    std::vector<Entry> _entries;         // registration order
    std::vector<std::size_t> _created;   // entries in order of creation
    std::vector<std::size_t> _creating;  // the chain being created now, for cycle reports
    FailureReporter _reporter;
    bool _initialized = false;
    bool _disposed = false;
};

namespace detail {
// The parameter list of a `Construct` method, noexcept or not.
template <class M>
struct ConstructSignature;
template <class C, class R, class... A>
struct ConstructSignature<R (C::*)(A...)> {
    using Arguments = std::tuple<A...>;
};
template <class C, class R, class... A>
struct ConstructSignature<R (C::*)(A...) noexcept> {
    using Arguments = std::tuple<A...>;
};
}  // namespace detail

template <class T>
void Container::BindClass() {
    Bind<T>(Kind::Class);
}

template <class T>
void Container::BindLifecycle() {
    static_assert(HasInitialize<T> || HasDispose<T>,
                  "a type bound by its life-cycle operations needs Initialize() or Dispose()");
    Bind<T>(Kind::Lifecycle);
}

template <class T>
void Container::BindClassAndLifecycle() {
    static_assert(HasInitialize<T> || HasDispose<T>,
                  "a type bound by its life-cycle operations needs Initialize() or Dispose()");
    Bind<T>(Kind::ClassAndLifecycle);
}

template <class T>
void Container::BindInstance(T& instance) {
    static_assert(!std::is_const_v<T>, "bind a ready instance that components may use as T&");
    Register(typeid(T), Kind::Instance, {}, &instance);
}

template <class T>
T& Container::Resolve() {
    static_assert(!std::is_reference_v<T>, "resolve a type, not a reference");
    return *static_cast<std::remove_cv_t<T>*>(ResolveErased(typeid(T)));
}

template <class I>
void Container::Install() {
    I installer{};
    installer.InstallBindings(*this);
}

template <class B>
void Container::Inject(B& behaviour) {
    if constexpr (Reflect::HasConstruct<B>) {
        CallConstruct(behaviour, Reflect::ConstructMethod<B>());
    }
}

template <class B>
std::vector<std::type_index> Container::InjectedTypes() {
    if constexpr (Reflect::HasConstruct<B>) {
        using Arguments =
            typename detail::ConstructSignature<decltype(Reflect::ConstructMethod<B>())>::Arguments;
        return [&]<class... Parameters>(std::tuple<Parameters...>*) {
            return std::vector<std::type_index>{typeid(std::remove_reference_t<Parameters>)...};
        }(static_cast<Arguments*>(nullptr));
    } else {
        return {};
    }
}

template <class B, class M>
void Container::CallConstruct(B& behaviour, M method) {
    using Arguments = typename detail::ConstructSignature<M>::Arguments;
    [&]<class... Parameters>(std::tuple<Parameters...>*) {
        static_assert((std::is_lvalue_reference_v<Parameters> && ...),
                      "Construct takes each dependency by reference");
        // Resolved in parameter order (a braced list is evaluated left to right), so that what
        // is created lazily here is created, and later freed, in a repeatable order.
        const std::tuple<std::remove_reference_t<Parameters>*...> resolved{
            &Resolve<std::remove_reference_t<Parameters>>()...};
        std::apply([&](auto*... dependency) { (behaviour.*method)(*dependency...); }, resolved);
    }(static_cast<Arguments*>(nullptr));
}

template <class T>
void Container::Bind(Kind kind) {
    static_assert(std::is_class_v<T>, "bind a class type");
    Operations operations;
    operations.create = [](Container& container) -> void* { return Make<T>(container); };
    operations.destroy = [](void* component) { delete static_cast<T*>(component); };
    if (kind == Kind::Lifecycle || kind == Kind::ClassAndLifecycle) {
        if constexpr (HasInitialize<T>) {
            operations.initialize = [](void* component) {
                static_cast<T*>(component)->Initialize();
            };
        }
        if constexpr (HasDispose<T>) {
            operations.dispose = [](void* component) { static_cast<T*>(component)->Dispose(); };
        }
    }
    std::vector<std::type_index> needs;
    if constexpr (HasDependencies<T>) needs = TypesOf(typename T::Dependencies{});
    Register(typeid(T), kind, operations, nullptr, std::move(needs));
}

template <class T>
T* Container::Make(Container& container) {
    if constexpr (HasDependencies<T>) {
        return MakeWith<T>(container, typename T::Dependencies{});
    } else {
        return new T();
    }
}

template <class T, class... Ts>
T* Container::MakeWith(Container& container, Dependencies<Ts...>) {
    // Resolved left to right, as declared, for a repeatable creation order.
    const std::tuple<Ts*...> resolved{&container.Resolve<Ts>()...};
    return std::apply([](Ts*... dependency) { return new T(*dependency...); }, resolved);
}

}  // namespace engine::di
