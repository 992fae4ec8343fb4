/*
 * Checks that a registry fed with behaviour types can inject an object it sees only as a
 * `Behaviour`, by recovering the registered type. The first test pairs a known type with an
 * unknown one taking the same dependency, so a null `yarn` marks an object the registry left
 * alone. The others inject a clone and provoke duplicate and empty names.
 */
#include "engine/content/TypeRegistry.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/di/Container.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

struct Yarn {};

class Needle : public Behaviour {
public:
    Yarn* yarn = nullptr;

private:
    friend struct engine::Reflect;
    // Keeps the address, not a copy, so a test can tell from `yarn` alone whether and with what it
    // was injected.
    void Construct(Yarn& given) { yarn = &given; }
};

// Asks for the same as Needle, but content does not know it.
class Hook : public Behaviour {
public:
    Yarn* yarn = nullptr;

private:
    friend struct engine::Reflect;
    void Construct(Yarn& given) { yarn = &given; }
};

class Pattern : public di::Installer {
public:
    void InstallBindings(di::Container&) override {}
};

TEST(TypeRegistryTest, InjectsAsTheRegisteredTypeAndLeavesOthersAlone) {
    TypeRegistry types;
    types.AddBehaviour<Needle>("Needle");
    di::Container container;
    container.BindClass<Yarn>();
    Scene scene;
    SceneObject& object = scene.CreateObject("object");
    Needle& needle = object.Add<Needle>();
    Hook& hook = object.Add<Hook>();

    // The cast drops the static type, leaving the registry only the runtime type to go by.
    types.Inject(static_cast<Behaviour&>(needle), container);
    types.Inject(static_cast<Behaviour&>(hook), container);
    EXPECT_EQ(needle.yarn, &container.Resolve<Yarn>());
    EXPECT_EQ(hook.yarn, nullptr);
}

TEST(TypeRegistryTest, InjectsACopyOfARegisteredBehaviour) {
    TypeRegistry types;
    types.AddBehaviour<Needle>("Needle");
    di::Container container;
    container.BindClass<Yarn>();
    Scene prototype;
    prototype.CreateObject("object").Add<Needle>();
    Scene live;
    SceneObject& copy = Clone(*prototype.Roots().front(), live);

    types.Inject(*copy.Behaviours().front(), container);
    EXPECT_EQ(copy.Get<Needle>()->yarn, &container.Resolve<Yarn>());
}

TEST(TypeRegistryTest, RegisteringANameOrATypeTwiceIsAMisuse) {
    const struct {
        const char* what;
        std::function<void(TypeRegistry&)> second;
    } rows[] = {
        {"same name", [](TypeRegistry& types) { types.AddBehaviour<Hook>("Needle"); }},
        {"same type", [](TypeRegistry& types) { types.AddBehaviour<Needle>("Pin"); }},
        {"empty name", [](TypeRegistry& types) { types.AddBehaviour<Hook>(""); }},
        {"installer name",
         [](TypeRegistry& types) { types.AddAssetInstaller<Pattern>("Pattern"); }},
    };
    for (const auto& row : rows) {
        // Each row starts from a fresh registry, and the setup stays outside EXPECT_THROW, so only
        // the second registration can satisfy the check.
        TypeRegistry types;
        types.AddBehaviour<Needle>("Needle");
        types.AddAssetInstaller<Pattern>("Pattern");
        EXPECT_THROW(row.second(types), Misuse) << row.what;
    }
}

}  // namespace
}  // namespace engine
