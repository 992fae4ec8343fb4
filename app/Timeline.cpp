/*
 * Writes a log of what the game does, one JSON line per change, and holds the name tables that
 * turn states and events into text. Attach registers callbacks for saves and scene loads; each
 * load drops the old screens and subscribes to the new scene's state, phase and event bus. Those
 * callbacks all end in Write, which stamps the line with frame, time and scene. Screens send no
 * signal here, so AfterFrame finds their changes by comparing them with the last known state and
 * has to be called after each frame.
 */
#include "app/Timeline.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <typeindex>
#include <unordered_map>

#include "engine/di/Container.h"
#include "engine/events/EventBus.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "game/interface/UIManager.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicManager.h"
#include "game/state/SettingKey.h"
#include "game/state/Signals.h"

namespace knitting {

namespace {

// Six significant digits: 0.2 stays 0.2, 123.456789 becomes 123.457 and 1234567 becomes
// 1.23457e+06, which JSON accepts as a number.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The name of every event and how its payload reads.
struct EventFormat {
    const char* name;
    // Null for an event without a payload. The function casts the untyped record to the signal it
    // was written for, so it must be called only with a record of the type that is its key in the
    // table.
    std::string (*payload)(const void* record);
};

template <class Signal>
std::pair<std::type_index, EventFormat> Plain(const char* name) {
    return {typeid(Signal), {name, nullptr}};
}

// Built once, at the first call. An event type that is not listed here does not appear in the
// timeline.
const std::unordered_map<std::type_index, EventFormat>& EventFormats() {
    static const std::unordered_map<std::type_index, EventFormat> formats{
        {typeid(SignalColorSelected),
         {"SignalColorSelected",
          [](const void* record) {
              const engine::Color c = static_cast<const SignalColorSelected*>(record)->ColorType();
              return "{\"ColorType\":[" + Number(c.r) + "," + Number(c.g) + "," + Number(c.b) +
                     "," + Number(c.a) + "]}";
          }}},
        Plain<SignalMovementStarted>("SignalMovementStarted"),
        Plain<SignalMovementEnded>("SignalMovementEnded"),
        Plain<SignalSewingEnded>("SignalSewingEnded"),
        {typeid(SignalObjectSelected),
         {"SignalObjectSelected",
          [](const void* record) {
              return "{\"ObjectIndex\":" +
                     std::to_string(
                         static_cast<const SignalObjectSelected*>(record)->ObjectIndex()) +
                     "}";
          }}},
        Plain<SignalObjectPlaced>("SignalObjectPlaced"),
        Plain<SignalUndo>("SignalUndo"),
        Plain<SignalSaveLevel>("SignalSaveLevel"),
        {typeid(SignalPlayParticle),
         {"SignalPlayParticle",
          [](const void* record) {
              return "{\"ParticleType\":" +
                     std::to_string(static_cast<std::int32_t>(
                         static_cast<const SignalPlayParticle*>(record)->ParticleType)) +
                     "}";
          }}},
    };
    return formats;
}

// Changes only: the value a subscription replays at once is the one already in force.
template <class T, class F>
void FollowChanges(engine::ObservableValue<T>& value, F write) {
    // The flag lives behind a shared pointer so that copies of the callback see the same one, and
    // so that a lambda that is not mutable can still clear it.
    auto first = std::make_shared<bool>(true);
    value.AsStream().Subscribe([first, write](const T& current) {
        // The first call finds true, clears it and returns; from the second on, values are
        // written. If IdleState is in force when the scene loads, the first line is the change to
        // InGameState.
        if (std::exchange(*first, false)) return;
        write(current);
    });
}

}  // namespace

const char* Name(GameStates state) {
    switch (state) {
        case GameStates::IdleState:
            return "IdleState";
        case GameStates::InGameState:
            return "InGameState";
        case GameStates::FailState:
            return "FailState";
        case GameStates::FinishState:
            return "FinishState";
        case GameStates::None:
            return "None";
    }
    // Reached by a value that is none of the enumerators.
    return "?";
}

const char* Name(MechanicState state) {
    // Indexed by the numeric value of the phase, so the order here must match the enum, and a new
    // phase needs both a name here and a higher bound below.
    static const char* const names[] = {"NONE", "REQUEST", "KNIT",    "SEWING",
                                        "UI",   "MOVE",    "COMPLETE"};
    const auto index = static_cast<std::int32_t>(state);
    return index >= 0 && index < 7 ? names[index] : "?";
}

// Puts the text in quotes and a backslash before each quote or backslash in it, so a"b becomes
// "a\"b".
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Used by both the timeline and the drawing, so they follow the same four screens. The names are
// string literals, so the pointers stay valid after the container is gone.
std::vector<NamedScreen> ScreensOf(engine::di::Container& container) {
    const auto& screens = container.Resolve<UIManager::BaseSettings>();
    return {{"PreGameUI", screens.PreGameUI},
            {"InGameUI", screens.InGameUI},
            {"FailUI", screens.FailUI},
            {"FinishUI", screens.FinishUI}};
}

Timeline::Timeline(engine::Runtime& runtime, std::ostream& out) : _runtime(runtime), _out(out) {}

void Timeline::Write(std::string_view what, const std::string& value, const std::string& extra) {
    _out << "{\"frame\":" << _runtime.Time().Frame() << ",\"t\":" << Number(_runtime.Time().Now())
         << ",\"scene\":" << _runtime.ActiveSceneIndex() << ",\"what\":" << Quoted(what)
         << ",\"value\":" << value << extra << "}\n";
    // Flushing after each line brings a write error to light at the line that caused it, and lets
    // a reader follow the log while the game runs.
    _out.flush();
    // The first failure is kept; later ones do not replace it.
    if (!_out && !_failure)
        _failure = errno != 0 ? std::generic_category().message(errno) : "the stream failed";
}

void Timeline::AfterFrame() {
    for (Screen& screen : _screens) {
        // A handle whose object is gone counts as hidden.
        const bool shown = screen.object && screen.object->ActiveSelf();
        if (shown == screen.shown) continue;
        screen.shown = shown;
        Write("screen", Quoted(screen.name), shown ? ",\"shown\":true" : ",\"shown\":false");
    }
}

// Call it before the runtime loads its first scene, as a scene already loaded is not followed.
void Timeline::Attach() {
    _runtime.Settings().OnSaved([this] {
        Write("level-saved", std::to_string(_runtime.Settings().GetInt(SettingKey::LEVEL, 0)));
    });
    _runtime.OnSceneLoaded([this](engine::Scene& scene) {
        // Written before the container is checked, so scenes without one still get their line.
        Write("scene", std::to_string(scene.Index()));
        _screens.clear();
        if (!scene.HasContainer()) return;
        // The screens are entered as hidden and then compared at once, so a screen that is shown
        // at the load gets a line and a hidden one gets none.
        engine::di::Container& container = scene.Container();
        for (const auto& [name, object] : ScreensOf(container))
            _screens.push_back({name, object, false});
        // Screens the scene authors as shown count as shown at its load.
        AfterFrame();
        FollowChanges(container.Resolve<GameStateManager>().GameStateValue,
                      [this](GameStates state) { Write("game-state", Quoted(Name(state))); });
        FollowChanges(container.Resolve<MechanicManager>().MechanicStateValue,
                      [this](MechanicState state) { Write("phase", Quoted(Name(state))); });
        container.Resolve<engine::EventBus>().SetMonitor(
            [this](std::type_index type, const void* record) {
                const auto& formats = EventFormats();
                const auto found = formats.find(type);
                if (found == formats.end()) return;
                const EventFormat& format = found->second;
                Write("event", Quoted(format.name),
                      format.payload ? ",\"payload\":" + format.payload(record) : "");
            });
    });
}

}  // namespace knitting
