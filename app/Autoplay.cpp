/*
 * Turns a scripted playthrough into input, one frame per call, with coroutines that pause at each
 * yielded frame. Play waits for a newly loaded game scene, runs PlayLevel against it and passes
 * its frames on, then waits for the following load. PlayLevel alternates touches with idle frames
 * until the game's state or a count of bus signals shows that the touch has taken effect. The
 * runtime therefore has to keep stepping, since the script can't advance what it waits for. Touch
 * positions are worked out in screen pixels from the scene just before they are used.
 */
#include "app/Autoplay.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/di/Container.h"
#include "engine/events/EventBus.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelObject.h"
#include "game/gameplay/SewingMachine.h"
#include "game/interface/UIManager.h"
#include "game/state/GameObservables.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicManager.h"
#include "game/state/Signals.h"
#include "game/state/StoredLevel.h"

namespace knitting {

namespace {

constexpr int GameSceneIndex = 1;

// Sets the pointer fields and the touch entry together, so code that reads either sees the same
// press. Began gives primaryDown and primaryHeld, Stationary gives primaryHeld alone, and Ended
// gives primaryUp alone.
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
    // The view matrix is the inverse of the camera's pose, built from position and rotation; scale
    // on the camera's object plays no part.
    const engine::Mat4 view = glm::inverse(glm::translate(engine::Mat4(1.0f), pose.Position()) *
                                           glm::mat4_cast(pose.Rotation()));
    const glm::vec4 clip = camera.ProjectionMatrix() * view * glm::vec4(world, 1.0f);
    // Dividing by w gives coordinates from -1 to 1 for what is in view, which are then stretched
    // to pixels. On a screen 1080 wide, x = 0 lands at 540 and x = -1 at 0; y is not flipped, so y
    // = -1 also lands at 0.
    const engine::Vec3 ndc = engine::Vec3(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(screen.width),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(screen.height)};
}

engine::Vec2 CentreOf(const engine::SceneObject& element) {
    // An element without a RectTransform gives the point (0, 0), not an error.
    const auto rect = element.Get<engine::RectTransform>();
    return rect ? rect->ScreenRect().Center() : engine::Vec2(0.0f);
}

// The parts of the level object: the children of its child named "Parts".
engine::SceneObject* Part(const LevelObject& levelObject, int index) {
    // Looks at direct children only, and the first one with the name decides the result.
    const engine::SceneObject& root = levelObject.Object();
    for (int i = 0; i < root.ChildCount(); ++i)
        if (root.Child(i)->Name() == "Parts") return root.Child(i)->Child(index);
    return nullptr;
}

}  // namespace

// Play is a coroutine that starts suspended, so this call runs none of its body. It keeps the this
// pointer, so the object must stay at its address while the script is in use. The load listener
// holds its own share of the counter and stays valid after this object is gone.
Autoplay::Autoplay(engine::Runtime& runtime, int levels)
    : _runtime(runtime), _levels(levels), _script(Play()) {
    // A reload can reuse the old scene's address, so loads are counted instead.
    _runtime.OnSceneLoaded([loads = _loads](engine::Scene&) { ++*loads; });
}

engine::InputFrame Autoplay::Next(const engine::Clock&) {
    engine::InputFrame frame;
    // When the script has ended, Next leaves the frame untouched, so the caller gets an empty
    // input.
    _script.Next(frame);
    return frame;
}

engine::Scene* Autoplay::GameScene() const {
    engine::Scene* scene = _runtime.ActiveScene();
    // PlayLevel resolves its services from the container at once, so a scene without one doesn't
    // count as ready.
    return scene && scene->Index() == GameSceneIndex && scene->HasContainer() ? scene : nullptr;
}

FrameScript Autoplay::Play() {
    // The load count at which the latest level began. The first load makes the count 1 against 0
    // here, so level one starts and this becomes 1; the next level then waits for a count other
    // than 1.
    int played = 0;
    for (int level = 0; level < _levels; ++level) {
        // Each level is a fresh load of the game scene.
        while (!GameScene() || *_loads == played) co_yield engine::InputFrame{};
        played = *_loads;
        // The nested script borrows the scene. After its last yield its body reads nothing more
        // from it, by which time the next-level tap may have replaced the scene.
        FrameScript steps = PlayLevel(*GameScene());
        engine::InputFrame frame;
        while (steps.Next(frame)) co_yield frame;
    }
    while (!GameScene() || *_loads == played) co_yield engine::InputFrame{};
}

FrameScript Autoplay::PlayLevel(engine::Scene& scene) {
    const engine::InputFrame nothing;
    engine::di::Container& container = scene.Container();
    auto& bus = container.Resolve<engine::EventBus>();
    auto& observables = container.Resolve<GameObservables>();
    auto& mechanics = container.Resolve<MechanicManager>();
    auto& states = container.Resolve<GameStateManager>();
    const auto& screens = container.Resolve<UIManager::BaseSettings>();
    const auto& levels = container.Resolve<std::vector<LevelController::LevelData>>();
    // Chosen before any input is sent; the number of its UIObjectSprites later sets how many parts
    // to place.
    const auto& level = levels[static_cast<std::size_t>(ReadStoredLevel(_runtime.Settings()))];
    // Counted through the bus, as a player would see them happen.
    auto ended = std::make_shared<int>(0);
    // The handlers share ownership of these counters, so a signal that comes after the script has
    // been destroyed still has a live counter to raise.
    auto sewn = std::make_shared<int>(0);
    auto placed = std::make_shared<int>(0);
    bus.Subscribe<SignalMovementEnded>([ended] { ++*ended; });
    bus.Subscribe<SignalSewingEnded>([sewn] { ++*sewn; });
    bus.Subscribe<SignalObjectPlaced>([placed] { ++*placed; });
    const engine::Vec2 open{static_cast<float>(scene.Screen().width) * 0.5f,
                            static_cast<float>(scene.Screen().height) * 0.5f};

    while (states.GameStateValue.Value() != GameStates::IdleState) co_yield nothing;
    // The first tap starts the game and the knitting.
    co_yield Touch(open, engine::TouchPhase::Began);
    // Press and release take two frames, because a frame built by Touch carries a single phase.
    co_yield Touch(open, engine::TouchPhase::Ended);

    // The count of ended runs is never reset: step 0 waits for 1 and step 5 for 6. A run that ends
    // during the tap's own frames is therefore still noticed.
    for (int step = 0; step < 6; ++step) {
        // Looked up again in each step, so the choice follows the swatches present at that moment.
        // With none, the colour click is skipped and the tap still follows.
        const engine::SceneObject* panel = scene.Find("swatch-panel");
        const auto swatches = panel ? panel->GetAllInChildren<engine::Button>()
                                    : std::vector<engine::Live<engine::Button>>{};
        if (!swatches.empty()) {
            // The remainder wraps the choice: with four swatches, steps 0 to 5 click swatches 0,
            // 1, 2, 3, 0 and 1.
            const engine::Vec2 at =
                CentreOf(swatches[static_cast<std::size_t>(step) % swatches.size()]->Object());
            co_yield Touch(at, engine::TouchPhase::Began);
            co_yield Touch(at, engine::TouchPhase::Ended);
        }
        co_yield Touch(open, engine::TouchPhase::Began);
        co_yield Touch(open, engine::TouchPhase::Ended);
        while (*ended < step + 1) co_yield nothing;
    }

    while (mechanics.GetMechanicState() != MechanicState::SEWING) co_yield nothing;
    const engine::SceneObject* machine = scene.Find("sewing-machine");
    const auto sewing = machine ? machine->Get<SewingMachine>() : engine::Live<SewingMachine>{};
    while (sewing && !sewing->IsActiveAndEnabled()) co_yield nothing;
    while (mechanics.GetMechanicState() == MechanicState::SEWING) {
        // Taken before the tap, so a stitch that ends while the tap is being sent is not waited
        // for again.
        const int before = *sewn;
        co_yield Touch(open, engine::TouchPhase::Began);
        co_yield Touch(open, engine::TouchPhase::Ended);
        // The phase is tested too, since the game may leave sewing without another signal, and
        // waiting on the count alone would then never end.
        while (*sewn == before && mechanics.GetMechanicState() == MechanicState::SEWING)
            co_yield nothing;
    }

    const auto camera = engine::Camera::Main(scene);
    const engine::SceneObject* buttons = scene.Find("object-buttons");
    for (int part = 0; part < static_cast<int>(level.UIObjectSprites.size()); ++part) {
        while (!buttons || !buttons->ActiveInHierarchy()) co_yield nothing;
        const engine::SceneObject* button = buttons->Child(part);
        // Leaving the loop early goes straight on to the wait for the finish screen.
        if (!button) break;
        const engine::Vec2 click = CentreOf(*button);
        co_yield Touch(click, engine::TouchPhase::Began);
        co_yield Touch(click, engine::TouchPhase::Ended);
        // Read after the button click, so the guide belongs to the level object current at that
        // moment.
        const LevelObject* levelObject = observables.CurrentLevelObject
                                             ? observables.CurrentLevelObject->Value().Get()
                                             : nullptr;
        engine::SceneObject* guide = levelObject ? Part(*levelObject, part) : nullptr;
        if (!guide || !camera) break;
        const engine::Vec2 at =
            WorldToScreen(*camera, guide->Transform().Position(), scene.Screen());
        // The touch stays down at one fixed point until the placement signal arrives: part 0 waits
        // for a count of 1, part 1 for 2. Releasing comes last, after the part has been placed.
        co_yield Touch(at, engine::TouchPhase::Began);
        while (*placed < part + 1) co_yield Touch(at, engine::TouchPhase::Stationary);
        co_yield Touch(at, engine::TouchPhase::Ended);
    }

    while (!screens.FinishUI || !screens.FinishUI->ActiveInHierarchy()) co_yield nothing;
    // The finish screen can be active before its button is, so both are waited for before the
    // button's position is read.
    while (!screens.NextLevelButton || !screens.NextLevelButton->Object().ActiveInHierarchy())
        co_yield nothing;
    const engine::Vec2 next = CentreOf(screens.NextLevelButton->Object());
    co_yield Touch(next, engine::TouchPhase::Began);
    co_yield Touch(next, engine::TouchPhase::Ended);
}

}  // namespace knitting
