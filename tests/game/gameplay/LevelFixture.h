#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelObject.h"
#include "game/gameplay/SewingMachine.h"
#include "game/state/Signals.h"
#include "tests/game/gameplay/AuthoredStates.h"
#include "tests/game/gameplay/GameplayHarness.h"

namespace knitting::testing {

// One level object as the content authors it, inactive until staged.
struct BuiltLevelObject {
    engine::SceneObject* root = nullptr;
    LevelObject* levelObject = nullptr;
    engine::SceneObject* baseModel = nullptr;
    engine::SceneObject* sewingModel = nullptr;
    engine::SceneObject* parts = nullptr;
    engine::SceneObject* stitchPoints = nullptr;
    // Shared by every part.
    std::shared_ptr<engine::Material> material;

    engine::SceneObject& Part(int index) const { return *parts->Child(index); }
    engine::SceneObject& StitchPoint(int index) const { return *stitchPoints->Child(index); }
    int ShownStitchPoints() const {
        int shown = 0;
        for (int i = 0; i < stitchPoints->ChildCount(); ++i)
            shown += stitchPoints->Child(i)->ActiveSelf() ? 1 : 0;
        return shown;
    }
};

// Records which fields a content rule failed on.
class RecordingCheck : public engine::ContentCheck {
public:
    void Fail(std::string_view field, std::string_view) override { failed.emplace_back(field); }
    std::vector<std::string> failed;
};

// Builds the objects that sewing and placing play on, and records what the gameplay tells the
// rest of the game.
class LevelFixture : public ::testing::Test {
protected:
    static constexpr engine::Color PartColor{0.85f, 0.62f, 0.38f, 1.0f};

    LevelFixture() {
        game.Bus().Subscribe<SignalSewingEnded>([this] { log.push_back("SewingEnded"); });
        game.Bus().Subscribe<SignalObjectPlaced>([this] { log.push_back("ObjectPlaced"); });
    }

    // The main camera the content authors: at (0, 1.2, 6), facing the negative z axis, with a
    // vertical field of view of 40 degrees.
    engine::Camera& AddCamera() {
        engine::SceneObject& object = game.Object("Main Camera", nullptr, {0.0f, 1.2f, 6.0f});
        camera = &object.Add<engine::Camera>();
        Author(*camera, "main", true);
        Author(*camera, "fieldOfView", 40.0f);
        return *camera;
    }

    // Parts in a row at the height of the camera, stitch points in a row below them; the object
    // is inactive until staged.
    BuiltLevelObject AddLevelObject(const std::string& name, int parts, int stitchPoints,
                                    engine::SceneObject* parent = nullptr) {
        BuiltLevelObject built;
        built.root = &game.Object(name, parent);
        built.root->SetActive(false);
        built.baseModel = &game.Object("Base Model", built.root);
        built.sewingModel = &game.Object("Sewing Model", built.root);
        built.parts = &game.Object("Parts", built.root);
        built.stitchPoints = &game.Object("Stitch Points", built.root);
        built.material = std::make_shared<engine::Material>("part");
        built.material->SetMainColor(PartColor);
        for (int i = 0; i < parts; ++i) {
            engine::SceneObject& part = game.Object("Part " + std::to_string(i), built.parts,
                                                    {0.4f * static_cast<float>(i), 1.2f, 0.0f});
            part.Add<engine::MeshRenderer>().SetSharedMaterial(built.material);
        }
        for (int i = 0; i < stitchPoints; ++i)
            game.Object("Stitch " + std::to_string(i), built.stitchPoints,
                        {0.25f * static_cast<float>(i) - 0.25f, 0.9f, 0.3f});
        built.levelObject = &game.Add<LevelObject>(*built.root);
        Author(*built.levelObject, "_baseModel",
               engine::Live<engine::SceneObject>(built.baseModel));
        Author(*built.levelObject, "_sewingModel",
               engine::Live<engine::SceneObject>(built.sewingModel));
        Author(*built.levelObject, "_uiModel", engine::Live<engine::SceneObject>(built.parts));
        Author(*built.levelObject, "_sewingTarget",
               engine::Live<engine::SceneObject>(built.stitchPoints));
        return built;
    }

    // Publishes a level object and activates it, as the level flow's staging does.
    void Stage(const BuiltLevelObject& built) {
        game.Observables().CurrentLevelObject =
            std::make_unique<engine::ObservableValue<engine::Live<LevelObject>>>(
                engine::Live<LevelObject>(built.levelObject));
        built.root->SetActive(true);
    }

    // The machine as authored: a first child whose up direction is the world's, and its model,
    // which carries the state machine with "HIT" handing over to "IDLE".
    SewingMachine& AddSewingMachine(engine::Vec3 position = {0.6f, 1.6f, 0.5f}) {
        machineObject = &game.Object("Sewing Machine", nullptr, position);
        game.Object("Needle", machineObject);
        engine::SceneObject& model = game.Object("Machine Model", machineObject);
        animator =
            &AddStateMachine(model, {{{"IDLE", 1.0f, true, ""}, {"HIT", 0.2f, false, "IDLE"}}});
        machine = &game.Add<SewingMachine>(*machineObject);
        return *machine;
    }

    // Taps outside the interface and runs the machine's 0.25 s move up to its arrival, 15 frames
    // after the frame of the press.
    void SewOnce() {
        game.touch.Tap();
        game.Frames(16);
    }

    // Chooses a part and holds the pointer on its guide until the copy snaps on; the copy. The
    // snap and its count step end 12 frames later.
    engine::SceneObject& Place(const BuiltLevelObject& level, int index) {
        game.Bus().Fire(SignalObjectSelected(index));
        const int placed = Count("ObjectPlaced");
        game.touch.Hold(ScreenPointOf(level.Part(index).Transform().Position()));
        EXPECT_GT(FramesUntil([&] { return Count("ObjectPlaced") > placed; }), 0)
            << "part " << index << " never snapped";
        game.touch.Release();
        return *level.parts->Child(level.parts->ChildCount() - 1);
    }

    // Where a world point shows on the screen, through the main camera.
    engine::Vec2 ScreenPointOf(engine::Vec3 world) const {
        const glm::mat4 view = glm::inverse(camera->Transform().LocalToWorld());
        const glm::vec4 clip = camera->ProjectionMatrix() * view * glm::vec4(world, 1.0f);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(game.screen.width),
                (ndc.y + 1.0f) * 0.5f * static_cast<float>(game.screen.height)};
    }

    // Frames until `done` holds, at most `limit`; the number taken, or -1.
    template <class Done>
    int FramesUntil(Done done, int limit = 600) {
        for (int frames = 1; frames <= limit; ++frames) {
            game.Frame();
            if (done()) return frames;
        }
        return -1;
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    GameplayHarness game;
    std::vector<std::string> log;
    engine::Camera* camera = nullptr;
    engine::SceneObject* machineObject = nullptr;
    SewingMachine* machine = nullptr;
    engine::AnimationStateMachine* animator = nullptr;
};

}  // namespace knitting::testing
