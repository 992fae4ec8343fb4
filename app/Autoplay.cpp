/*
 * Plays levels by producing one frame of touch input per call, through two nested coroutines. Play
 * is the outer one: it waits for a game scene, runs PlayLevel on it and passes its frames on,
 * while it watches the time limit and the number of restarts. PlayLevel is the inner one: it looks
 * at the game state and the level phase again after each action and yields the touches that fit.
 * The two share the load counter, which tells Play that the scene PlayLevel refers to has been
 * replaced, and the flag _levelFinished, which tells a finished level from a restarted one. A
 * failure text is set just before the outer script ends, so it can be read once Finished is true.
 */
#include "app/Autoplay.h"

#include "app/Timeline.h"
#include "app/TouchPoints.h"
#include "engine/di/Container.h"
#include "engine/events/EventBus.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/gameplay/KnitterRingController.h"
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
// A level takes about 25 s of game time; one scene life this long without the finish is stuck.
constexpr double LevelLimitSeconds = 180.0;
// Reloads of one level before its finish beyond which the autoplay's own touches must be what
// restarts it.
constexpr int MaxRestarts = 3;
// A tap or hold that did not take is let go and tried again after this long.
constexpr double RetrySeconds = 1.0;
// Game seconds a finger rests on a guide before it is lifted and the part is tried again from its
// current state.
constexpr double HoldLimitSeconds = 5.0;

// The first of `parent`'s children that is shown, or -1.
int FirstShownChild(const engine::SceneObject& parent) {
    // The index found here serves twice in PlayLevel: to click the button and to ask Part for the
    // guide, so the order of the children matters.
    for (int i = 0; i < parent.ChildCount(); ++i)
        if (parent.Child(i)->ActiveSelf()) return i;
    return -1;
}

}  // namespace

// Play() only creates the coroutine here; its body first runs at the first _script.Next. _script
// is declared last in the class, so the members that the body uses exist before it. The load
// callback holds its own share of the counter and does not touch this object.
Autoplay::Autoplay(engine::Runtime& runtime, int levels, engine::InputSource* first)
    : _runtime(runtime), _levels(levels), _first(first), _script(Play()) {
    // A reload can reuse the old scene's address, so loads are counted instead.
    _runtime.OnSceneLoaded([loads = _loads](engine::Scene&) { ++*loads; });
}

engine::InputFrame Autoplay::Next(const engine::Clock& clock) {
    if (_first && !_first->Finished()) return _first->Next(clock);
    engine::InputFrame frame;
    // Once the script has ended, Next leaves the frame as it was, so the caller gets a default
    // frame without touches.
    _script.Next(frame);
    return frame;
}

// Null while no scene is active, in a scene of another index, or when the scene has no container.
// Stuck and PlayLevel resolve from the container without checking, so they must be given a scene
// that passed this test.
engine::Scene* Autoplay::GameScene() const {
    engine::Scene* scene = _runtime.ActiveScene();
    return scene && scene->Index() == GameSceneIndex && scene->HasContainer() ? scene : nullptr;
}

// Reads the phase and state from the scene's own container, so the scene must still be loaded. The
// restart failure in Play builds its text without this function, because by then the scene it
// played is gone.
std::string Autoplay::Stuck(engine::Scene& scene, const std::string& why) const {
    engine::di::Container& container = scene.Container();
    return "autoplay: level " + std::to_string(ReadStoredLevel(_runtime.Settings())) +
           " cannot be finished: " + why + " (phase " +
           Name(container.Resolve<MechanicManager>().GetMechanicState()) + ", game state " +
           Name(container.Resolve<GameStateManager>().GameStateValue.Value()) + ")";
}

FrameScript Autoplay::Play() {
    const engine::InputFrame nothing;
    int played = 0;
    int restarts = 0;
    while (played < _levels) {
        while (!GameScene()) co_yield nothing;
        // Used only while no reload has replaced it.
        engine::Scene& scene = *GameScene();
        // Any later load makes the counter differ from this copy, which is how the loops below
        // notice that the scene reference is no longer valid.
        const int load = *_loads;
        const double begun = _runtime.Time().Now();
        _levelFinished = false;
        // Resumed only while its scene stands: nothing it holds outlives a reload.
        FrameScript steps = PlayLevel(scene);
        engine::InputFrame frame;
        // The counter is compared before the script is resumed; the other order would run
        // PlayLevel once more on a replaced scene.
        while (*_loads == load && steps.Next(frame)) {
            co_yield frame;
            // The yielded frame may itself have caused a reload, so the counter is checked again
            // before Stuck uses the scene.
            if (*_loads == load && _runtime.Time().Now() - begun > LevelLimitSeconds) {
                _failure =
                    Stuck(scene, "no finish after " +
                                     std::to_string(static_cast<int>(LevelLimitSeconds)) + " s");
                co_return;
            }
        }
        // The flag is looked at before the counter, since a finished level usually ends in a
        // reload as well and must not count as a restart.
        if (_levelFinished) {
            ++played;
            // The count belongs to one level. With MaxRestarts at 3, three reloads without a
            // finish are replayed and the fourth gives up, reporting 4 restarts.
            restarts = 0;
        } else if (*_loads != load && ++restarts > MaxRestarts) {
            _failure = "autoplay: level " + std::to_string(ReadStoredLevel(_runtime.Settings())) +
                       " cannot be finished: it restarted " + std::to_string(restarts) +
                       " times under the autoplay's touches";
            co_return;
        }
        // After a finish, this waits for the next level to load before the outer condition is
        // tested, so the script does not end on the click itself. The time still counts from the
        // start of the level. After a restart the counter already differs and the loop is skipped.
        while (*_loads == load) {
            if (_runtime.Time().Now() - begun > LevelLimitSeconds) {
                _failure = Stuck(scene, "the next level never loaded");
                co_return;
            }
            co_yield nothing;
        }
    }
}

// The coroutine keeps a reference to the scene, not a copy, so the caller must stop resuming it
// when the scene goes. It returns only after the click on the next-level button; a level that gets
// nowhere is ended by the time limit in Play.
FrameScript Autoplay::PlayLevel(engine::Scene& scene) {
    const engine::InputFrame nothing;
    engine::di::Container& container = scene.Container();
    auto& bus = container.Resolve<engine::EventBus>();
    auto& observables = container.Resolve<GameObservables>();
    auto& mechanics = container.Resolve<MechanicManager>();
    auto& states = container.Resolve<GameStateManager>();
    const auto& screens = container.Resolve<UIManager::BaseSettings>();
    // Counted through the bus, as a player would see them happen.
    auto started = std::make_shared<int>(0);
    auto ended = std::make_shared<int>(0);
    auto sewn = std::make_shared<int>(0);
    auto placed = std::make_shared<int>(0);
    // The handlers share ownership of the counters, so the counters stay valid even if a handler
    // runs after this coroutine has been destroyed.
    bus.Subscribe<SignalMovementStarted>([started] { ++*started; });
    bus.Subscribe<SignalMovementEnded>([ended] { ++*ended; });
    bus.Subscribe<SignalSewingEnded>([sewn] { ++*sewn; });
    bus.Subscribe<SignalObjectPlaced>([placed] { ++*placed; });
    // The middle of the screen, for example (270, 480) on a 540x960 screen.
    const engine::Vec2 open{static_cast<float>(scene.Screen().width) * 0.5f,
                            static_cast<float>(scene.Screen().height) * 0.5f};
    const engine::SceneObject* knitter = scene.Find("knitting-machine");
    const auto rings =
        knitter ? knitter->Get<KnitterRingController>() : engine::Live<KnitterRingController>{};
    const engine::SceneObject* swatchPanel = scene.Find("swatch-panel");
    const engine::SceneObject* machine = scene.Find("sewing-machine");
    const auto sewing = machine ? machine->Get<SewingMachine>() : engine::Live<SewingMachine>{};
    const engine::SceneObject* buttons = scene.Find("object-buttons");
    const auto camera = engine::Camera::Main(scene);
    // Asked anew at each use, because the phase can change during any frame that is yielded.
    const auto phase = [&mechanics] { return mechanics.GetMechanicState(); };
    const auto now = [this] { return _runtime.Time().Now(); };
    int colour = 0;

    while (states.GameStateValue.Value() != GameStates::FinishState) {
        const GameStates state = states.GameStateValue.Value();
        // A tap takes two frames, one for the press and one for the release, as a co_yield stands
        // for one frame of input.
        if (state == GameStates::IdleState) {
            // The first tap starts the game, and the knitting with it.
            co_yield Touch(open, engine::TouchPhase::Began);
            co_yield Touch(open, engine::TouchPhase::Ended);
        } else if (state != GameStates::InGameState) {
            // This includes FailState: no touch is sent until the state changes, the scene reloads
            // or the time limit in Play is reached.
            co_yield nothing;
        } else if (phase() == MechanicState::KNIT && rings && rings->KnitSteps() < 6) {
            // A knit step: a colour, when the swatches are up, and a tap to run.
            if (swatchPanel && swatchPanel->ActiveInHierarchy()) {
                const auto swatches = swatchPanel->GetAllInChildren<engine::Button>();
                if (!swatches.empty()) {
                    // The counter runs on through the whole scene: three swatches are picked as 0,
                    // 1, 2, 0 and so on. The check for an empty list above keeps the remainder
                    // from dividing by zero.
                    const std::size_t pick = static_cast<std::size_t>(colour++) % swatches.size();
                    const engine::Vec2 at = CentreOf(swatches[pick]->Object());
                    co_yield Touch(at, engine::TouchPhase::Began);
                    co_yield Touch(at, engine::TouchPhase::Ended);
                }
            }
            // Both counts are taken before the tap, so a run that starts or even ends while the
            // tap is being played is still noticed.
            const int runs = *started;
            const int ends = *ended;
            co_yield Touch(open, engine::TouchPhase::Began);
            co_yield Touch(open, engine::TouchPhase::Ended);
            // The tap started no run, so the state is looked at again. The two frames already
            // yielded keep this from looping without giving control back.
            if (*started == runs) continue;
            while (*ended == ends && phase() == MechanicState::KNIT) co_yield nothing;
        } else if (phase() == MechanicState::SEWING) {
            if (sewing && !sewing->IsActiveAndEnabled()) {
                // A frame must be yielded before continue; otherwise the loop would spin inside
                // one resume, the game would not advance and the machine could never become
                // enabled.
                co_yield nothing;
                continue;
            }
            const int stitches = *sewn;
            co_yield Touch(open, engine::TouchPhase::Began);
            co_yield Touch(open, engine::TouchPhase::Ended);
            // The wait ends at the next stitch, when the phase changes, or after RetrySeconds: a
            // tap at 12.0 s without a stitch is repeated from 13.0 s on.
            const double tapped = now();
            while (*sewn == stitches && phase() == MechanicState::SEWING &&
                   now() - tapped < RetrySeconds)
                co_yield nothing;
        } else if (phase() == MechanicState::UI && buttons && !buttons->ActiveInHierarchy()) {
            // A part chosen before the autoplay took over: undo takes the choice back.
            const engine::SceneObject* undo =
                screens.UndoButton ? &screens.UndoButton->Object() : nullptr;
            if (!undo || !undo->ActiveInHierarchy()) {
                co_yield nothing;
                continue;
            }
            const engine::Vec2 at = CentreOf(*undo);
            co_yield Touch(at, engine::TouchPhase::Began);
            co_yield Touch(at, engine::TouchPhase::Ended);
        } else if (const int part =
                       phase() == MechanicState::UI && buttons ? FirstShownChild(*buttons) : -1;
                   part >= 0) {
            const engine::Vec2 click = CentreOf(*buttons->Child(part));
            co_yield Touch(click, engine::TouchPhase::Began);
            co_yield Touch(click, engine::TouchPhase::Ended);
            // Read after the click has been played, so it reflects what that click selected.
            // Without a guide or a camera there is nowhere to hold, and the loop starts again from
            // the state as it is.
            const LevelObject* levelObject = observables.CurrentLevelObject
                                                 ? observables.CurrentLevelObject->Value().Get()
                                                 : nullptr;
            engine::SceneObject* guide = levelObject ? Part(*levelObject, part) : nullptr;
            if (!guide || !camera) continue;
            const engine::Vec2 at =
                WorldToScreen(*camera, guide->Transform().Position(), scene.Screen());
            // Taken before the press, so a part that snaps on the first frame of the hold counts.
            const int placements = *placed;
            co_yield Touch(at, engine::TouchPhase::Began);
            const double pressed = now();
            while (*placed == placements && phase() == MechanicState::UI &&
                   now() - pressed < HoldLimitSeconds)
                co_yield Touch(at, engine::TouchPhase::Stationary);
            // The release is sent whether the part was placed, the phase changed or the hold ran
            // out, so the next action starts with the finger up.
            co_yield Touch(at, engine::TouchPhase::Ended);
        } else {
            // Between the steps: a run or a stitch ending, the last snap, the closing sequence.
            co_yield nothing;
        }
    }

    while (!screens.FinishUI || !screens.FinishUI->ActiveInHierarchy()) co_yield nothing;
    while (!screens.NextLevelButton || !screens.NextLevelButton->Object().ActiveInHierarchy())
        co_yield nothing;
    // The position is worked out after the waits above, once the button is shown.
    const engine::Vec2 next = CentreOf(screens.NextLevelButton->Object());
    co_yield Touch(next, engine::TouchPhase::Began);
    // Set first: the click reloads the scene, and this script is not resumed after that.
    _levelFinished = true;
    co_yield Touch(next, engine::TouchPhase::Ended);
}

}  // namespace knitting
