/*
 * Checks the dependency container by what its components write into a shared Log. Small component
 * classes, most of them built on Recorded, add a line when they are made, initialised, disposed
 * and destroyed, so a test can compare whole sequences of creation and life-cycle calls. Tests
 * bind some of these types, call Resolve, Inject, Initialize or Dispose, then take the lines and
 * compare them. Wrong use is expected to throw Misuse, while an exception from a component's own
 * life-cycle operation goes to a failure reporter.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Misuse.h"

// A named namespace rather than an anonymous one: the messages under test print type names, and
// those of an anonymous namespace read "(anonymous namespace)::Full".
namespace engine::di::container_test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Kind = Container::Registration::Kind;

// What the components did, in order. Bound as a ready instance, so every component below
// receives it by injection like any other dependency.
struct Log {
    std::vector<std::string> lines;
};

// Records its construction and destruction as "new X" and "delete X".
template <class Self>
class Recorded {
public:
    // A component's dependencies are constructor arguments and so exist before this base runs;
    // their "new" lines therefore come before its own.
    explicit Recorded(Log& log) : _log(log) { Record("new"); }
    ~Recorded() { Record("delete"); }
    Recorded(const Recorded&) = delete;
    Recorded& operator=(const Recorded&) = delete;

protected:
    void Record(const std::string& what) {
        // With Self as Full, "new" becomes "new Full" and "Initialize" becomes "Full.Initialize".
        _log.lines.push_back(what == "new" || what == "delete" ? what + " " + TypeName<Self>()
                                                               : TypeName<Self>() + "." + what);
    }

private:
    // Still written to by the destructor, so the Log must outlive every component that records
    // into it.
    Log& _log;
};

// Has both life-cycle operations; what the container calls depends only on how it is bound.
class Full : public Recorded<Full> {
public:
    using Dependencies = engine::di::Dependencies<Log>;
    using Recorded::Recorded;
    void Initialize() { Record("Initialize"); }
    void Dispose() { Record("Dispose"); }
};

// Lacks Dispose, so binding it by life-cycle has to cope with a type that offers just one of the
// two operations.
class InitializeOnly : public Recorded<InitializeOnly> {
public:
    using Dependencies = engine::di::Dependencies<Log>;
    using Recorded::Recorded;
    void Initialize() { Record("Initialize"); }
};

class DisposeOnly : public Recorded<DisposeOnly> {
public:
    using Dependencies = engine::di::Dependencies<Log>;
    using Recorded::Recorded;
    void Dispose() { Record("Dispose"); }
};

class Shared : public Recorded<Shared> {
public:
    using Dependencies = engine::di::Dependencies<Log>;
    using Recorded::Recorded;
};

// Private constructor and dependency list, reached through the friend declaration.
class UsesShared : public Recorded<UsesShared> {
public:
    Shared& shared;

private:
    // The constructor and Dependencies are both private, so without this the container could
    // neither read the list nor build the object.
    friend class engine::di::Container;
    using Dependencies = engine::di::Dependencies<Log, Shared>;
    UsesShared(Log& log, Shared& shared) : Recorded(log), shared(shared) {}
};

class AlsoUsesShared : public Recorded<AlsoUsesShared> {
public:
    using Dependencies = engine::di::Dependencies<Log, Shared>;
    AlsoUsesShared(Log& log, Shared& shared) : Recorded(log), shared(shared) {}
    Shared& shared;
};

class Second;

// Registered first, created second: it needs `Second`.
class First : public Recorded<First> {
public:
    using Dependencies = engine::di::Dependencies<Log, Second>;
    // The Second reference is not kept; asking for it is enough to make the container create
    // Second before First.
    First(Log& log, Second&) : Recorded(log) {}
    void Initialize() { Record("Initialize"); }
    void Dispose() { Record("Dispose"); }
};

class Second : public Recorded<Second> {
public:
    using Dependencies = engine::di::Dependencies<Log>;
    using Recorded::Recorded;
    void Initialize() { Record("Initialize"); }
    void Dispose() { Record("Dispose"); }
};

class Failing : public Recorded<Failing> {
public:
    using Dependencies = engine::di::Dependencies<Log>;
    using Recorded::Recorded;
    void Initialize() { throw std::runtime_error("the restart button is missing"); }
    // Throws an int on purpose: a handler for std::exception alone would let it through.
    void Dispose() { throw 7; }
};

// No test binds this type, so whatever asks for it meets a missing registration.
struct Unbound {};
struct NeedsUnbound {
    using Dependencies = engine::di::Dependencies<Unbound>;
    explicit NeedsUnbound(Unbound&) {}
};
// CycleA and CycleB name each other, so one must be declared ahead; references to an incomplete
// type are enough here.
struct CycleB;
struct CycleA {
    using Dependencies = engine::di::Dependencies<CycleB>;
    explicit CycleA(CycleB&) {}
};
struct CycleB {
    using Dependencies = engine::di::Dependencies<CycleA>;
    explicit CycleB(CycleA&) {}
};
struct NeedsLifecycleOnly {
    using Dependencies = engine::di::Dependencies<Full>;
    explicit NeedsLifecycleOnly(Full&) {}
};

class ContainerTest : public testing::Test {
protected:
    // Every fixture test starts with the log bound and failures collected in a vector. Since the
    // container lists its own TickManager first, Log has index 1 and a test's first binding index
    // 2.
    ContainerTest() {
        container.BindInstance(log);
        container.SetFailureReporter(
            [this](const Container::Failure& failure) { failures.push_back(failure); });
    }
    // Empties the log as it returns it, so each check sees only the lines written since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(log.lines, {}); }

    // Members are destroyed in reverse order, so the container goes first and its components can
    // still write their "delete" lines here.
    Log log;
    std::vector<Container::Failure> failures;
    Container container;
};

// Runs one type through the four ways of binding it, so differences in behaviour come from the
// registration and not from the class.
TEST_F(ContainerTest, RegistrationKindDecidesResolvingInitialiseAndDispose) {
    struct Row {
        const char* kind;
        // A plain function pointer suffices because the lambdas in the table capture nothing; what
        // they need comes in as arguments.
        void (*bind)(Container&, Full& ready);
        bool resolvable;
        bool initialised;
        bool disposed;
    };
    const Row rows[] = {
        {"class only", [](Container& c, Full&) { c.BindClass<Full>(); }, true, false, false},
        {"life-cycle only", [](Container& c, Full&) { c.BindLifecycle<Full>(); }, false, true,
         true},
        {"class and life-cycle", [](Container& c, Full&) { c.BindClassAndLifecycle<Full>(); }, true,
         true, true},
        {"ready instance", [](Container& c, Full& ready) { c.BindInstance(ready); }, true, false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // The log and the ready object are declared outside the inner block, so they outlive the
        // container that refers to them.
        Log rowLog;
        Full ready(rowLog);
        {
            Container rowContainer;
            rowContainer.BindInstance(rowLog);
            row.bind(rowContainer, ready);
            if (row.resolvable) {
                EXPECT_NO_THROW(rowContainer.Resolve<Full>());
            } else {
                EXPECT_THROW(rowContainer.Resolve<Full>(), Misuse);
            }
            // Drops the creation lines, leaving what Initialize and Dispose add. The container's
            // end may still add "delete Full", which the exact match below ignores.
            rowLog.lines.clear();
            rowContainer.Initialize();
            rowContainer.Dispose();
        }
        const auto has = [&](const std::string& line) {
            return std::ranges::find(rowLog.lines, line) != rowLog.lines.end();
        };
        EXPECT_EQ(has("Full.Initialize"), row.initialised);
        EXPECT_EQ(has("Full.Dispose"), row.disposed);
    }
}

TEST_F(ContainerTest, LifecycleTypesGetOnlyTheOperationsTheyHave) {
    container.BindLifecycle<InitializeOnly>();
    container.BindLifecycle<DisposeOnly>();
    container.Initialize();
    container.Dispose();
    // Both components are made before the first Initialize runs, and an operation a type lacks is
    // simply skipped.
    EXPECT_THAT(Take(), ElementsAre("new InitializeOnly", "new DisposeOnly",
                                    "InitializeOnly.Initialize", "DisposeOnly.Dispose"));
}

TEST_F(ContainerTest, RegistrationsListTheBindingsInOrderAfterItsOwnTickManager) {
    container.BindClass<Shared>();
    container.BindLifecycle<Full>();
    container.BindClassAndLifecycle<Second>();
    std::vector<std::pair<std::string, Kind>> listed;
    for (const auto& registration : container.Registrations()) {
        listed.emplace_back(registration.type, registration.kind);
    }
    EXPECT_THAT(
        listed,
        ElementsAre(std::pair{"TickManager", Kind::Instance}, std::pair{"Log", Kind::Instance},
                    std::pair{"Shared", Kind::Class}, std::pair{"Full", Kind::Lifecycle},
                    std::pair{"Second", Kind::ClassAndLifecycle}));
}

// Compares addresses, not values: two dependants and two direct calls must all reach one Shared,
// and the bound Log must be the fixture's own object. The single "new Shared" line confirms it.
TEST_F(ContainerTest, EveryResolverGetsTheSameSingleInstance) {
    container.BindClass<Shared>();
    container.BindClass<UsesShared>();
    container.BindClass<AlsoUsesShared>();
    Shared& shared = container.Resolve<Shared>();
    EXPECT_EQ(&container.Resolve<UsesShared>().shared, &shared);
    EXPECT_EQ(&container.Resolve<AlsoUsesShared>().shared, &shared);
    EXPECT_EQ(&container.Resolve<Shared>(), &shared);
    EXPECT_EQ(&container.Resolve<Log>(), &log);
    EXPECT_EQ(&container.Resolve<TickManager>(), &container.Ticks());
    EXPECT_THAT(Take(), ElementsAre("new Shared", "new UsesShared", "new AlsoUsesShared"));
}

TEST_F(ContainerTest, ComponentsAreCreatedOnlyOnFirstNeed) {
    container.BindClass<Shared>();
    container.BindClass<UsesShared>();
    container.BindLifecycle<InitializeOnly>();
    // Binding alone must create nothing, whichever kind of binding it is.
    EXPECT_THAT(log.lines, IsEmpty());

    container.Resolve<UsesShared>();
    // Resolving UsesShared makes Shared first, since it is needed as a constructor argument.
    EXPECT_THAT(Take(), ElementsAre("new Shared", "new UsesShared"));

    // Initialise makes the life-cycle components; a class nobody needed stays unmade.
    container.BindClass<AlsoUsesShared>();
    container.Initialize();
    // UsesShared and Shared already exist and are not made again, so only the life-cycle component
    // shows up here.
    EXPECT_THAT(Take(), ElementsAre("new InitializeOnly", "InitializeOnly.Initialize"));
}

// Separates two orders. First is bound first but needs Second, so creation runs Second, First,
// while Initialize and Dispose both keep to the binding order First, Second.
TEST_F(ContainerTest, LifeCycleFollowsRegistrationOrderAndDestructionReversesCreation) {
    container.BindLifecycle<First>();
    container.BindClassAndLifecycle<Second>();
    container.Initialize();
    container.Dispose();
    EXPECT_THAT(Take(), ElementsAre("new Second", "new First", "First.Initialize",
                                    "Second.Initialize", "First.Dispose", "Second.Dispose"));
}

TEST(ContainerDestruction, FreesDependantsBeforeWhatTheyDependOn) {
    Log log;
    {
        // The inner block ends the container's life while the log is still there to read.
        Container container;
        container.BindInstance(log);
        container.BindClassAndLifecycle<Second>();
        container.BindLifecycle<First>();
        container.BindClass<Shared>();
        container.BindClass<UsesShared>();
        container.Resolve<UsesShared>();
        container.Initialize();
        // Clearing last leaves only what destruction writes. The expected list has no "Dispose"
        // lines, so destroying an initialised container does not dispose its components.
        log.lines.clear();
    }
    // Created Shared, UsesShared, Second, First: freed the other way round, not by registration.
    EXPECT_THAT(log.lines,
                ElementsAre("delete First", "delete Second", "delete UsesShared", "delete Shared"));
}

// Each row makes one mistake on a new container and must get a Misuse whose message contains the
// given text. The rows cover resolving, binding and the order of calls.
TEST_F(ContainerTest, MisusesAreReportedWithTheTypeAndTheMend) {
    struct Row {
        const char* misuse;
        std::function<void(Container&)> act;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"a missing registration", [](Container& c) { c.Resolve<Unbound>(); },
         "Unbound is not registered in the game scene's container; bind it in an installer"},
        {"a missing dependency",
         [](Container& c) {
             c.BindClass<NeedsUnbound>();
             // The missing type is named first and the one that needed it in brackets, which tells
             // the reader which dependency list led there.
             c.Resolve<NeedsUnbound>();
         },
         "Unbound is not registered in the game scene's container; bind it in an installer "
         "(NeedsUnbound needs it)"},
        {"resolving a life-cycle-only type",
         [](Container& c) {
             c.BindLifecycle<Full>();
             c.Resolve<Full>();
         },
         "Full is registered by its life-cycle operations only"},
        {"depending on a life-cycle-only type",
         [](Container& c) {
             c.BindLifecycle<Full>();
             c.BindClass<NeedsLifecycleOnly>();
             c.Resolve<NeedsLifecycleOnly>();
         },
         "Full is registered by its life-cycle operations only"},
        {"binding a type twice",
         [](Container& c) {
             c.BindClass<Full>();
             // The two bindings differ in kind, yet the type counts as registered twice: a type
             // gets one registration, and having both roles takes BindClassAndLifecycle.
             c.BindLifecycle<Full>();
         },
         "Full is registered twice"},
        {"binding the container's own tick manager",
         [](Container& c) {
             TickManager other;
             // The container already holds a TickManager from the start, so even the first binding
             // of another one is a duplicate.
             c.BindInstance(other);
         },
         "TickManager is registered twice"},
        {"a dependency cycle",
         [](Container& c) {
             c.BindClass<CycleA>();
             c.BindClass<CycleB>();
             // The message gives the whole chain, from the type asked for back to itself.
             c.Resolve<CycleA>();
         },
         "CycleA needs itself through its dependencies (CycleA -> CycleB -> CycleA)"},
        {"initialising twice",
         [](Container& c) {
             c.Initialize();
             c.Initialize();
         },
         "initialised twice"},
        {"a life-cycle binding after initialising",
         [](Container& c) {
             c.Initialize();
             // Initialize has already run, so a life-cycle binding arriving now is refused at the
             // bind itself, with no resolve needed.
             c.BindLifecycle<Full>();
         },
         "Full is bound by its life-cycle operations after the game scene's container was "
         "initialised"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.misuse);
        // A new container per row keeps one row's registrations from turning the next row's
        // binding into a duplicate.
        Container fresh;
        fresh.BindInstance(log);
        try {
            row.act(fresh);
            // Reached only when the act returned normally; without it a row that throws nothing
            // would pass unnoticed.
            ADD_FAILURE() << "no Misuse";
        } catch (const Misuse& misuse) {
            EXPECT_THAT(misuse.what(), HasSubstr(row.message));
        }
    }
}

// The wiring check content gets at load: the message resolving would throw, found without
// creating anything.
TEST_F(ContainerTest, TheWiringCheckFindsWhatResolvingWouldThrowAndCreatesNothing) {
    // A row holds the same wiring twice over: how to bind it, how to resolve it for real, and the
    // type to ask the check about.
    struct Row {
        const char* wiring;
        std::function<void(Container&)> bind;
        std::function<void(Container&)> resolve;
        std::type_index type;
    };
    const std::vector<Row> rows = {
        {"a missing dependency", [](Container& c) { c.BindClass<NeedsUnbound>(); },
         [](Container& c) { c.Resolve<NeedsUnbound>(); }, typeid(NeedsUnbound)},
        {"a life-cycle-only dependency",
         [](Container& c) {
             c.BindLifecycle<Full>();
             c.BindClass<NeedsLifecycleOnly>();
         },
         [](Container& c) { c.Resolve<NeedsLifecycleOnly>(); }, typeid(NeedsLifecycleOnly)},
        {"a cycle",
         [](Container& c) {
             c.BindClass<CycleA>();
             c.BindClass<CycleB>();
         },
         [](Container& c) { c.Resolve<CycleA>(); }, typeid(CycleA)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wiring);
        // Two containers are bound alike. One is only asked about the problem and the other really
        // resolves, so the expected text comes from the real failure and the two cannot drift
        // apart.
        Container checked;
        checked.BindInstance(log);
        row.bind(checked);
        Container run;
        run.BindInstance(log);
        row.bind(run);
        std::string thrown;
        try {
            row.resolve(run);
        } catch (const Misuse& misuse) {
            thrown = misuse.what();
        }
        EXPECT_EQ(checked.ProblemResolving(row.type, ""), thrown);
    }

    container.BindClass<Shared>();
    container.BindLifecycle<Full>();
    EXPECT_EQ(container.ProblemResolving(typeid(Shared), "Needle"), "");
    // The second argument names who needs the type and appears in the brackets, just as a real
    // dependant would.
    EXPECT_EQ(container.ProblemResolving(typeid(Unbound), "Needle"),
              "Unbound is not registered in the game scene's container; bind it in an installer "
              "(Needle needs it)");
    // Goes by position in the registrations: TickManager 0, Log 1, Shared 2, Full 3. Creating Full
    // is fine here although resolving it would be a Misuse.
    EXPECT_EQ(container.ProblemCreating(3), "") << "Full, by its life-cycle operations";
    // The containers of the rows above write to this same log, and none of their failed resolves
    // gets as far as making a recorded component either.
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ContainerTest, AFailedCreationLeavesNothingHalfMade) {
    container.BindClass<UsesShared>();
    // Shared is not bound yet, so the attempt stops before UsesShared is constructed.
    EXPECT_THROW(container.Resolve<UsesShared>(), Misuse);
    EXPECT_THAT(Take(), IsEmpty());

    container.BindClass<Shared>();
    // The same resolve works once Shared is bound. A leftover mark from the failed attempt would
    // show here, for instance as a false dependency cycle.
    container.Resolve<UsesShared>();
    EXPECT_THAT(Take(), ElementsAre("new Shared", "new UsesShared"));
}

// Failing is bound ahead of Full, so Full's lines prove that the container carried on after each
// exception.
TEST_F(ContainerTest, AFailingLifeCycleOperationIsReportedAndTheLaterOnesStillRun) {
    container.BindLifecycle<Failing>();
    container.BindLifecycle<Full>();
    container.Initialize();
    container.Dispose();

    EXPECT_THAT(Take(), ElementsAre("new Failing", "new Full", "Full.Initialize", "Full.Dispose"));
    // An assertion rather than an expectation, because the lines below index into the vector.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].type, "Failing");
    EXPECT_EQ(failures[0].operation, "Initialize");
    EXPECT_EQ(failures[0].what, "the restart button is missing");
    // Failing is still disposed although its Initialize threw: having been created is what counts.
    EXPECT_EQ(failures[1].type, "Failing");
    EXPECT_EQ(failures[1].operation, "Dispose");
    EXPECT_THAT(failures[1].what, HasSubstr("not a std::exception"));
}

// Stands outside the fixture because the fixture's constructor installs a reporter, which would
// replace the default one under test.
TEST(ContainerFailureReport, GoesToStandardErrorByDefault) {
    Log log;
    Container container;
    container.BindInstance(log);
    container.BindLifecycle<Failing>();
    testing::internal::CaptureStderr();
    container.Initialize();
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                HasSubstr("Failing.Initialize failed: the restart button is missing"));
}

// Full exists through Resolve, but DisposeOnly would be created by Initialize, which has not run,
// so it gets no Dispose.
TEST_F(ContainerTest, DisposeRunsOnceAndOnlyOnWhatWasCreated) {
    container.BindClassAndLifecycle<Full>();
    container.BindLifecycle<DisposeOnly>();
    container.Resolve<Full>();
    Take();
    container.Dispose();
    // The second call must add nothing: Take below finds a single "Full.Dispose".
    container.Dispose();
    EXPECT_THAT(Take(), ElementsAre("Full.Dispose"));
    // A disposed container cannot be started afterwards.
    EXPECT_THROW(container.Initialize(), Misuse);
}

// A scene behaviour that takes its dependencies through a private `Construct`.
class Injected : public Behaviour {
public:
    Shared* shared = nullptr;
    const Log* log = nullptr;
    int constructs = 0;

private:
    // Construct is private, so code outside the class reaches it through this friend.
    friend struct engine::Reflect;
    // A dependency can be asked for by const reference too; it resolves to the same bound Log.
    void Construct(Shared& s, const Log& l) {
        shared = &s;
        log = &l;
        ++constructs;
    }
};

// Has no Construct, so injecting it must do nothing and raise no error.
class NotInjected : public Behaviour {};

TEST_F(ContainerTest, InjectCallsConstructWithResolvedReferences) {
    container.BindClass<Shared>();
    Injected behaviour;
    container.Inject(behaviour);
    EXPECT_EQ(behaviour.constructs, 1);
    // Resolving after the injection returns the object already handed over, which is why only one
    // "new Shared" is logged.
    EXPECT_EQ(behaviour.shared, &container.Resolve<Shared>());
    EXPECT_EQ(behaviour.log, &log);
    EXPECT_THAT(Take(), ElementsAre("new Shared"));

    NotInjected plain;
    container.Inject(plain);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(ContainerTest, InjectingAnUnboundDependencyIsAMisuseBeforeConstructRuns) {
    Injected behaviour;
    // Log is bound by the fixture and Shared is not, so one missing parameter is enough to stop
    // the call to Construct.
    EXPECT_THROW(container.Inject(behaviour), Misuse);
    EXPECT_EQ(behaviour.constructs, 0);
}

class SharedInstaller : public Installer {
public:
    void InstallBindings(Container& container) override { container.BindClass<Shared>(); }
};

class SceneInstaller : public Installer {
public:
    void InstallBindings(Container& container) override {
        // Only the type is given here, so the container supplies the installer object; the test
        // below passes in an object of its own.
        container.Install<SharedInstaller>();
        container.BindClass<UsesShared>();
    }
};

TEST_F(ContainerTest, AnInstallerCanRunAPlainInstallerInsideItsStep) {
    SceneInstaller installer;
    container.Install(installer);
    std::vector<std::string> types;
    for (const auto& registration : container.Registrations()) types.push_back(registration.type);
    // The nested installer's bindings land where it was called, so Shared comes before UsesShared.
    EXPECT_THAT(types, ElementsAre("TickManager", "Log", "Shared", "UsesShared"));
}

}  // namespace engine::di::container_test
