/*
 * Keeps one entry per bound type and works on it through type-erased function pointers, using its
 * position in `_entries` as its identity. InstanceOf creates components on demand, recursing
 * through Resolve for their dependencies, and records the order for the destructor to reverse. The
 * expected sequence is binding, Initialize, Dispose, then destruction. The Problem functions
 * follow the declared needs instead, so they can report wiring faults without creating anything.
 */
#include "engine/di/Container.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <utility>

#include "engine/scene/Misuse.h"

namespace engine::di {

namespace {

bool HasLifecycle(Container::Registration::Kind kind) {
    using Kind = Container::Registration::Kind;
    return kind == Kind::Lifecycle || kind == Kind::ClassAndLifecycle;
}

void ReportToStandardError(const Container::Failure& failure) {
    std::cerr << "error: " << failure.type << "." << failure.operation
              << " failed: " << OneLine(failure.what) << '\n';
}

}  // namespace

Container::Container() : _reporter(ReportToStandardError) {
    BindInstance(_ticks);
}

Container::~Container() {
    // A dependency finishes its creation first, so walking backwards frees its users before it.
    // Ready instances never enter `_created` and so are not deleted here.
    for (auto entry = _created.rbegin(); entry != _created.rend(); ++entry) {
        Entry& created = _entries[*entry];
        created.operations.destroy(created.instance);
        created.instance = nullptr;
    }
}

void Container::Initialize() {
    if (_initialized) {
        throw Misuse("the game scene's container is initialised twice; Initialize runs once");
    }
    if (_disposed) {
        throw Misuse("the game scene's container is initialised after it was disposed");
    }
    // Set before anything is created, so Register already refuses life-cycle bindings made by a
    // constructor. It stays set if creation throws, and a second attempt is then refused.
    _initialized = true;
    for (std::size_t entry = 0; entry < _entries.size(); ++entry) {
        if (HasLifecycle(_entries[entry].kind)) InstanceOf(entry);
    }
    // By index: an operation may bind more (ready instances, classes) while the walk runs.
    for (std::size_t entry = 0; entry < _entries.size(); ++entry) {
        // Bind sets this operation only for life-cycle kinds, and the loop above has created all
        // of those, so the instance is not null.
        if (_entries[entry].operations.initialize)
            Run(entry, "Initialize", &Operations::initialize);
    }
}

void Container::Dispose() {
    if (_disposed) return;
    // Set first, so a component that calls Dispose on the container from its own Dispose returns
    // at once.
    _disposed = true;
    for (std::size_t entry = 0; entry < _entries.size(); ++entry) {
        // The instance is null if Initialize never ran or stopped at a wiring fault before
        // reaching this entry.
        if (_entries[entry].operations.dispose && _entries[entry].instance)
            Run(entry, "Dispose", &Operations::dispose);
    }
}

void Container::SetFailureReporter(FailureReporter reporter) {
    // An empty function would throw when called, so it selects the default reporter.
    _reporter = reporter ? std::move(reporter) : FailureReporter(ReportToStandardError);
}

std::vector<Container::Registration> Container::Registrations() const {
    std::vector<Registration> registrations;
    registrations.reserve(_entries.size());
    for (const Entry& entry : _entries) registrations.push_back({entry.type, entry.kind});
    return registrations;
}

void Container::Register(const std::type_info& type, Kind kind, const Operations& operations,
                         void* instance, std::vector<std::type_index> needs) {
    const std::string name = TypeName(type);
    if (_index.contains(type)) {
        throw Misuse(name + " is registered twice in the game scene's container; bind each type " +
                     "in one installer only");
    }
    if (_initialized && HasLifecycle(kind)) {
        throw Misuse(name + " is bound by its life-cycle operations after the game scene's " +
                     "container was initialised, so its Initialize would never run; bind it " +
                     "in an installer");
    }
    // The size before the push is the new entry's position. Entries are never removed or
    // reordered, so stored positions stay valid even when the vector reallocates.
    _index.emplace(type, _entries.size());
    _entries.push_back(Entry{name, kind, operations, std::move(needs), instance});
}

std::string Container::NotRegistered(std::type_index type, const std::string& neededBy) const {
    std::string message =
        TypeName(type) +
        " is not registered in the game scene's container; bind it in an installer";
    if (!neededBy.empty()) message += " (" + neededBy + " needs it)";
    return message;
}

namespace {

std::string LifecycleOnly(const std::string& type) {
    return type +
           " is registered by its life-cycle operations only and cannot be resolved; bind it by "
           "class and life-cycle operations to inject it";
}

}  // namespace

std::string Container::CycleThrough(const std::vector<std::size_t>& chain,
                                    std::size_t entry) const {
    std::string links;
    bool inCycle = false;
    // Links before the first occurrence of the entry lead to the cycle but are not part of it. For
    // the chain A, B, C with B needed again, the message shows B -> C -> B.
    for (const std::size_t link : chain) {
        inCycle = inCycle || link == entry;
        if (inCycle) links += _entries[link].type + " -> ";
    }
    return _entries[entry].type + " needs itself through its dependencies (" + links +
           _entries[entry].type + "); break the cycle";
}

void* Container::ResolveErased(const std::type_info& type) {
    const auto found = _index.find(type);
    // The last entry in `_creating` is the component whose constructor is being supplied; when the
    // list is empty, the request came from outside and no dependant is named.
    if (found == _index.end())
        throw Misuse(NotRegistered(type, _creating.empty() ? "" : _entries[_creating.back()].type));
    const Entry& entry = _entries[found->second];
    if (entry.kind == Kind::Lifecycle) throw Misuse(LifecycleOnly(entry.type));
    return InstanceOf(found->second);
}

std::string Container::ProblemResolving(std::type_index type, std::string_view neededBy) const {
    std::vector<std::size_t> chain;
    return ProblemResolving(type, chain, std::string(neededBy));
}

std::string Container::ProblemCreating(std::size_t index) const {
    if (index >= _entries.size()) throw Misuse("no registration " + std::to_string(index));
    std::vector<std::size_t> chain;
    return ProblemCreating(index, chain);
}

std::string Container::ProblemResolving(std::type_index type, std::vector<std::size_t>& chain,
                                        const std::string& neededBy) const {
    const auto found = _index.find(type);
    if (found == _index.end()) return NotRegistered(type, neededBy);
    if (_entries[found->second].kind == Kind::Lifecycle)
        return LifecycleOnly(_entries[found->second].type);
    return ProblemCreating(found->second, chain);
}

std::string Container::ProblemCreating(std::size_t entry, std::vector<std::size_t>& chain) const {
    // Covers ready instances as well as components already made, so their needs are not followed.
    if (_entries[entry].instance) return {};
    // The chain holds only the current path, not everything visited. If A needs B and C, and both
    // need D, D has been popped before C reaches it and is not taken for a cycle.
    if (std::find(chain.begin(), chain.end(), entry) != chain.end())
        return CycleThrough(chain, entry);
    chain.push_back(entry);
    for (const std::type_index& need : _entries[entry].needs) {
        // Goes depth first in declared order, the order in which MakeWith resolves, so the first
        // problem found is the one a run would meet. The chain is left unpopped then, since the
        // whole check ends.
        std::string problem = ProblemResolving(need, chain, _entries[entry].type);
        if (!problem.empty()) return problem;
    }
    chain.pop_back();
    return {};
}

void* Container::InstanceOf(std::size_t entry) {
    if (_entries[entry].instance) return _entries[entry].instance;
    // The entry is still waiting for its own constructor further up the call stack, so continuing
    // would recurse without end.
    if (_entries[entry].creating) throw Misuse(CycleThrough(_creating, entry));
    _entries[entry].creating = true;
    _creating.push_back(entry);
    void* made = nullptr;
    try {
        // Entries are only added by registration, never while creating, so the index stays
        // valid across the recursive resolution the constructor's dependencies make.
        made = _entries[entry].operations.create(*this);
    } catch (...) {
        // Undone so that a later request can try again and is not mistaken for a cycle.
        // Dependencies already made stay in `_created` and are freed with the container.
        _entries[entry].creating = false;
        _creating.pop_back();
        throw;
    }
    _entries[entry].creating = false;
    _creating.pop_back();
    _entries[entry].instance = made;
    // Recorded only after creation succeeds, which places every dependency made along the way
    // ahead of this entry.
    _created.push_back(entry);
    return made;
}

void Container::Run(std::size_t entry, const char* operation, Operation Operations::*which) {
    // Copied out: the entry may move if the operation binds more.
    const std::string type = _entries[entry].type;
    // `which` selects the initialize or dispose slot, so both walks share this error handling. The
    // caller has checked that the slot is set.
    const Operation call = _entries[entry].operations.*which;
    void* const component = _entries[entry].instance;
    try {
        call(component);
    } catch (const std::exception& failure) {
        _reporter({type, operation, failure.what()});
    } catch (...) {
        _reporter({type, operation, "an exception that is not a std::exception"});
    }
}

}  // namespace engine::di
