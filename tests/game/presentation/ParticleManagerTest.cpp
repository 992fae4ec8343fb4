/*
 * Checks how a fired SignalPlayParticle turns into one playing effect in the scene. The templates
 * come from a small content set that is written to disk, loaded once and shared by the tests,
 * while every test builds its own scene around them. A test may change the camera or the settings
 * between building the scene and starting it, then fires signals and inspects the scene's root
 * objects. Together the tests cover the first request, replays, requests that cannot be served,
 * and a request that succeeds after an earlier one could not.
 */
#include "game/presentation/ParticleManager.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/di/Installer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "game/state/Signals.h"
#include "tests/game/gameplay/GameplayHarness.h"
#include "tests/game/gameplay/Near.h"
#include "tests/game/presentation/PresentationContent.h"

namespace knitting {
namespace {

using engine::Vec3;
using testing::Author;
using testing::GameplayHarness;
using testing::Near;
using testing::PresentationContent;
using Type = ParticleManager::ParticleType;

// Names the effect templates in the settings asset, so that they load.
struct EffectTemplates : engine::di::Installer {
    // Binds nothing: the installer is here only to carry the two template references.
    void InstallBindings(engine::di::Container&) override {}

    const engine::Template* confetti = nullptr;
    const engine::Template* bare = nullptr;

    // The names must match the keys in settings.json below, whose values are template ids.
    static constexpr auto Fields() {
        return std::tuple{engine::Field("confetti", &EffectTemplates::confetti),
                          engine::Field("bare", &EffectTemplates::bare)};
    }
};

// The finish effect as the game authors it (turned and scaled, to show which of its pose the
// clone keeps), and a template whose root carries no effect, only a child does.
const EffectTemplates& Templates() {
    // Loaded on the first call and kept until the program ends, so the template pointers that
    // scenes put in their settings stay valid. The temporary folder is already removed when the
    // lambda returns.
    static const engine::Content content = [] {
        PresentationContent files({
            {"content.json",
             R"({"scenes": ["scenes/empty.json", "scenes/empty.json"], "settings": "settings.json"})"},
            {"settings.json", R"({"installer": {"type": "EffectTemplates",
                                                 "confetti": "finish-effect",
                                                 "bare": "bare-effect"}})"},
            {"scenes/empty.json", R"({"assetInstallers": ["settings"], "objects": []})"},
            {"templates/finish-effect.json",
             R"({"id": "finish-effect", "name": "Finish Confetti", "position": [4, 5, 6],
                 "rotation": [0, 0, 30], "scale": [0.5, 0.5, 0.5],
                 "behaviours": [{"type": "ParticleEffect"}],
                 "children": [{"id": "finish-effect-glitter", "name": "Glitter"}]})"},
            {"templates/bare-effect.json",
             R"({"id": "bare-effect", "name": "Bare",
                 "children": [{"id": "bare-effect-child",
                               "behaviours": [{"type": "ParticleEffect"}]}]})"},
        });
        // Has to come before the load, because settings.json names this type.
        files.types.AddAssetInstaller<EffectTemplates>("EffectTemplates");
        return files.Load();
    }();
    // The cast is unchecked. It holds because scene 0 lists a single asset installer, the
    // EffectTemplates one.
    return static_cast<const EffectTemplates&>(*content.AssetInstallers(0).front());
}

// A game scene with a main camera at its authored place, pitched down 10 degrees, and the
// effect player bound as the game binds it, with the finish template as entry 0.
struct EffectScene {
    EffectScene() {
        camera.Transform().SetLocalEuler({-10.0f, 0.0f, 0.0f});
        Author(game.Add<engine::Camera>(camera), "main", true);
        settings.ParticleSystems = {Templates().confetti};
        game.container.BindInstance(settings);
        game.container.BindLifecycle<ParticleManager>();
    }

    void Play(Type type) { game.Bus().Fire(SignalPlayParticle(type)); }
    // Finds clones by the template root's name and among scene roots only, so a clone placed under
    // a parent, or one made from the bare template, would not be counted.
    std::vector<engine::SceneObject*> Clones() const {
        std::vector<engine::SceneObject*> clones;
        for (const auto& root : game.scene.Roots())
            if (root->Name() == "Finish Confetti") clones.push_back(root.get());
        return clones;
    }

    // Declared before `camera`, whose initializer creates its object through it.
    GameplayHarness game;
    engine::SceneObject& camera = game.Object("Main Camera", nullptr, {0.0f, 1.2f, 6.0f});
    ParticleManager::Settings settings;
};

TEST(ParticleManagerTest, TheFirstFinishClonesEntryZeroEightUnitsAheadOfTheCameraAndPlaysIt) {
    EffectScene s;
    s.game.Start();
    s.Play(Type::FINISH);

    // No frame runs between the signal and this check, so a clone made a frame late would fail it.
    const std::vector<engine::SceneObject*> clones = s.Clones();
    ASSERT_EQ(clones.size(), 1u) << "made inside the fire call";
    const engine::SceneObject& clone = *clones.front();
    EXPECT_EQ(clone.Parent(), nullptr);
    EXPECT_EQ(clone.ChildCount(), 1);
    // The template's scale is 0.5, so multiplying would give 1.5 instead of 3.
    EXPECT_EQ(clone.Transform().LocalScale(), Vec3{3.0f}) << "replaced, not multiplied";
    EXPECT_TRUE(Near(clone.Transform().LocalEuler(), {0.0f, 0.0f, 30.0f}, 1e-3f))
        << "the template's own rotation";
    // Pitched down 10 degrees, the camera looks along (0, -sin 10, -cos 10).
    const float pitch = 10.0f * std::numbers::pi_v<float> / 180.0f;
    // With sin 10 about 0.174 and cos 10 about 0.985, this is roughly (0, -0.19, -1.88), far from
    // the template's own position (4, 5, 6).
    const Vec3 ahead{0.0f, 1.2f - 8.0f * std::sin(pitch), 6.0f - 8.0f * std::cos(pitch)};
    EXPECT_TRUE(Near(clone.Transform().Position(), ahead, 1e-4f));
    const engine::Live<engine::ParticleEffect> effect = clone.Get<engine::ParticleEffect>();
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->PlayCount(), 1);
}

TEST(ParticleManagerTest, LaterRequestsReplayTheOneInstanceWhereItStandsWhateverTheCameraDid) {
    EffectScene s;
    s.game.Start();
    s.Play(Type::FINISH);
    ASSERT_EQ(s.Clones().size(), 1u);
    const Vec3 placed = s.Clones().front()->Transform().Position();
    s.game.Frames(30);

    // Moved and turned by 90 degrees, so placing the effect afresh would put it somewhere clearly
    // different.
    s.camera.Transform().SetPosition({3.0f, 2.0f, 1.0f});
    s.camera.Transform().SetLocalEuler({0.0f, 90.0f, 0.0f});
    s.Play(Type::FINISH);
    s.Play(Type::FINISH);

    const std::vector<engine::SceneObject*> clones = s.Clones();
    ASSERT_EQ(clones.size(), 1u);
    // Compared exactly, without a tolerance, since a replay must not touch the position at all.
    EXPECT_EQ(clones.front()->Transform().Position(), placed);
    EXPECT_EQ(clones.front()->Get<engine::ParticleEffect>()->PlayCount(), 3);
}

// One request that must have no effect; `arrange` runs on the built scene before it starts.
struct Unserved {
    const char* name;
    Type type;
    std::function<void(EffectScene&)> arrange;
};

TEST(ParticleManagerTest, ARequestItCannotServeMakesAndPlaysNothing) {
    const auto kind = [](std::int64_t value) { return static_cast<Type>(value); };
    const auto nothing = [](EffectScene&) {};
    const std::vector<Unserved> rows{
        {"NONE", Type::NONE, nothing},
        {"a kind past the templates", kind(2), nothing},
        {"a negative kind", kind(-1), nothing},
        {"the least integer", kind(std::numeric_limits<std::int32_t>::min()), nothing},
        {"the greatest integer", kind(std::numeric_limits<std::int32_t>::max()), nothing},
        {"an empty template entry", Type::FINISH,
         [](EffectScene& s) { s.settings.ParticleSystems = {nullptr}; }},
        {"a template root without an effect", Type::FINISH,
         [](EffectScene& s) { s.settings.ParticleSystems = {Templates().bare}; }},
        {"no main camera", Type::FINISH, [](EffectScene& s) { s.camera.SetActive(false); }},
    };
    for (const Unserved& row : rows) {
        SCOPED_TRACE(row.name);
        // A new scene for each row, so that no instance or changed setting carries over to the
        // next.
        EffectScene s;
        row.arrange(s);
        s.game.Start();
        s.game.Frame();
        // Counts all roots instead of calling Clones, because a clone of the bare template would
        // have another name. The count is taken after a frame, so objects added while starting are
        // not blamed on the request.
        const std::size_t roots = s.game.scene.Roots().size();
        EXPECT_NO_THROW(s.Play(row.type));
        EXPECT_EQ(s.game.scene.Roots().size(), roots);
    }
}

// The failed request must neither block the kind nor be kept for later: once the camera is back,
// one clone appears with a play count of 1, not 2.
TEST(ParticleManagerTest, ARequestMadeWithoutAMainCameraLeavesTheKindToBeMadeLater) {
    EffectScene s;
    s.camera.SetActive(false);
    s.game.Start();
    s.Play(Type::FINISH);
    EXPECT_TRUE(s.Clones().empty());

    s.camera.SetActive(true);
    s.Play(Type::FINISH);
    ASSERT_EQ(s.Clones().size(), 1u);
    EXPECT_EQ(s.Clones().front()->Get<engine::ParticleEffect>()->PlayCount(), 1);
}

}  // namespace
}  // namespace knitting
