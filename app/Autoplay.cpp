#include "app/Autoplay.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/di/Container.h"
#include "engine/events/EventBus.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelObject.h"
#include "game/state/GameObservables.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicManager.h"
#include "game/state/Signals.h"
#include "game/state/StoredLevel.h"

namespace knitting {

namespace {

constexpr int GameSceneIndex = 1;

engine::InputFrame Touch(engine::Vec2 at, engine::TouchPhase phase) {
    engine::InputFrame frame;
    frame.pointer = at;
    frame.touchCount = 1;
    frame.touches[0] = {0, at, phase};
    frame.primaryDown = phase == engine::TouchPhase::Began;
    frame.primaryHeld = phase != engine::TouchPhase::Ended;
    frame.primaryUp = phase == engine::TouchPhase::Ended;
    return frame;
}

engine::Vec2 WorldToScreen(const engine::Camera& camera, engine::Vec3 world,
                           const engine::ScreenSize& screen) {
    const engine::Transform& pose = camera.Transform();
    const engine::Mat4 view = glm::inverse(glm::translate(engine::Mat4(1.0f), pose.Position()) *
                                           glm::mat4_cast(pose.Rotation()));
    const glm::vec4 clip = camera.ProjectionMatrix() * view * glm::vec4(world, 1.0f);
    const engine::Vec3 ndc = engine::Vec3(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(screen.width),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(screen.height)};
}

// The parts of the level object: the children of its child named "Parts".
engine::SceneObject* Part(const LevelObject& levelObject, int index) {
    const engine::SceneObject& root = levelObject.Object();
    for (int i = 0; i < root.ChildCount(); ++i)
        if (root.Child(i)->Name() == "Parts") return root.Child(i)->Child(index);
    return nullptr;
}

}  // namespace

Autoplay::Autoplay(engine::Runtime& runtime) : _runtime(runtime), _script(Play()) {}

engine::InputFrame Autoplay::Next(const engine::Clock&) {
    engine::InputFrame frame;
    _script.Next(frame);
    return frame;
}

engine::Scene* Autoplay::GameScene() const {
    engine::Scene* scene = _runtime.ActiveScene();
    return scene && scene->Index() == GameSceneIndex && scene->HasContainer() ? scene : nullptr;
}

FrameScript Autoplay::Play() {
    const engine::InputFrame nothing;
    const auto tap = [](engine::Vec2 at) {
        return std::pair{Touch(at, engine::TouchPhase::Began),
                         Touch(at, engine::TouchPhase::Ended)};
    };
    while (!GameScene() ||
           GameScene()->Container().Resolve<GameStateManager>().GameStateValue.Value() !=
               GameStates::IdleState)
        co_yield nothing;
    engine::Scene* scene = GameScene();
    engine::di::Container& container = scene->Container();
    auto& bus = container.Resolve<engine::EventBus>();
    auto& observables = container.Resolve<GameObservables>();
    auto& mechanics = container.Resolve<MechanicManager>();
    const auto& level =
        container.Resolve<std::vector<LevelController::LevelData>>()[static_cast<std::size_t>(
            ReadStoredLevel(_runtime.Settings()))];
    // Counted through the bus, as the interface would see them.
    auto ended = std::make_shared<int>(0);
    auto sewn = std::make_shared<int>(0);
    auto placed = std::make_shared<int>(0);
    bus.Subscribe<SignalMovementEnded>([ended] { ++*ended; });
    bus.Subscribe<SignalSewingEnded>([sewn] { ++*sewn; });
    bus.Subscribe<SignalObjectPlaced>([placed] { ++*placed; });
    const engine::Vec2 open{static_cast<float>(_runtime.ScreenWidth()) * 0.5f,
                            static_cast<float>(_runtime.ScreenHeight()) * 0.5f};

    // The first tap starts the game and the knitting.
    auto [down, up] = tap(open);
    co_yield down;
    co_yield up;

    for (int step = 0; step < 6; ++step) {
        const engine::Color color =
            level.Colors[static_cast<std::size_t>(step) % level.Colors.size()];
        observables.ChangeCurrentColorType(color);
        bus.Fire(SignalColorSelected(color));
        co_yield down;
        co_yield up;
        while (*ended < step + 1) co_yield nothing;
    }

    while (mechanics.GetMechanicState() != MechanicState::SEWING) co_yield nothing;
    // The sewing machine shows itself 1.5 s into SEWING.
    for (int frame = 0; frame < 100; ++frame) co_yield nothing;
    while (mechanics.GetMechanicState() == MechanicState::SEWING) {
        const int before = *sewn;
        co_yield down;
        co_yield up;
        while (*sewn == before && mechanics.GetMechanicState() == MechanicState::SEWING)
            co_yield nothing;
    }

    const auto camera = engine::Camera::Main(*scene);
    for (int part = 0; part < static_cast<int>(level.UIObjectSprites.size()); ++part) {
        bus.Fire(SignalObjectSelected(part));
        co_yield nothing;
        const LevelObject* levelObject = observables.CurrentLevelObject
                                             ? observables.CurrentLevelObject->Value().Get()
                                             : nullptr;
        engine::SceneObject* guide = levelObject ? Part(*levelObject, part) : nullptr;
        if (!guide || !camera) break;
        const engine::Vec2 at =
            WorldToScreen(*camera, guide->Transform().Position(), scene->Screen());
        co_yield Touch(at, engine::TouchPhase::Began);
        while (*placed < part + 1) co_yield Touch(at, engine::TouchPhase::Stationary);
        co_yield Touch(at, engine::TouchPhase::Ended);
    }

    while (container.Resolve<GameStateManager>().GameStateValue.Value() != GameStates::FinishState)
        co_yield nothing;
}

}  // namespace knitting
