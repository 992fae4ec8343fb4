#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Live.h"
#include "engine/scene/SceneObject.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicState.h"

namespace engine {
class Runtime;
namespace di {
class Container;
}
}  // namespace engine

namespace knitting {

// Writes the game's timeline, one JSON object a line for every change the game makes:
// {"frame":12,"t":0.2,"scene":1,"what":"phase","value":"KNIT"}.
class Timeline {
public:
    Timeline(engine::Runtime& runtime, std::ostream& out);

    // Follows every scene the runtime loads and every save of the stored settings.
    void Attach();
    // Writes the screens shown or hidden during the frame just run.
    void AfterFrame();

    // `value` is written as given: a JSON string (quoted) or number. `extra` is written after it
    // (for example `,"payload":{...}`).
    void Write(std::string_view what, const std::string& value, const std::string& extra = {});
    // Why the first line that could not be written failed (a full disk, a closed pipe); none
    // while every line has been written.
    const std::optional<std::string>& WriteFailure() const { return _failure; }

private:
    struct Screen {
        const char* name;
        engine::Live<engine::SceneObject> object;
        bool shown;
    };

    engine::Runtime& _runtime;
    std::ostream& _out;
    std::vector<Screen> _screens;
    std::optional<std::string> _failure;
};

std::string Quoted(std::string_view text);
// The names the timeline writes.
const char* Name(GameStates state);
const char* Name(MechanicState state);

// The screens of a loaded game scene, by name.
struct NamedScreen {
    const char* name;
    engine::Live<engine::SceneObject> object;
};
std::vector<NamedScreen> ScreensOf(engine::di::Container& container);

}  // namespace knitting
