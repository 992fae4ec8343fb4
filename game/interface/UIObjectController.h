#pragma once

#include <tuple>
#include <vector>

#include "engine/di/Dependencies.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/LevelController.h"
#include "game/interface/ObjectButton.h"

namespace engine {
class EventBus;
class Scene;
class Template;
}  // namespace engine

namespace knitting {

class GameObservables;

// The object strip: one object button per placeable part, made when the scene loads. The strip
// panel (the parent of ButtonParent) is hidden until UI and again from MOVE; it hides while a
// chosen part is being placed and shows again when the placement is reported. Undo, in any
// phase, shows the last pressed button again, and only that one; in the placing phase it also
// shows the strip panel, since the level object's undo leaves no part chosen.
//
// A button sends its sibling index as the part's index, so ButtonParent holds nothing but the
// buttons, made in the order of UIObjectSprites.
class UIObjectController {
public:
    struct UISettings {
        // The parent of the object buttons; it holds nothing else, and its own parent is the
        // strip panel.
        engine::Live<engine::SceneObject> ButtonParent;

        static constexpr auto Fields() {
            return std::tuple{engine::Field("ButtonParent", &UISettings::ButtonParent)};
        }

    private:
        friend struct engine::Reflect;
        static void Validate(const UISettings& settings, engine::ContentCheck& check);
    };

    struct Settings {
        // Its root carries an ObjectButton and a button, and is active.
        const engine::Template* ObjectButtonTemplate = nullptr;

        static constexpr auto Fields() {
            return std::tuple{
                engine::Field("ObjectButtonTemplate", &Settings::ObjectButtonTemplate)};
        }

    private:
        friend struct engine::Reflect;
        static void Validate(const Settings& settings, engine::ContentCheck& check);
    };

    UIObjectController(GameObservables& gameObservables,
                       std::vector<LevelController::LevelData>& levelDatas, Settings& settings,
                       UISettings& uiSettings, engine::EventBus& eventBus, engine::Scene& scene);

    void Initialize();

    // The object button pressed last, written by the button itself and never cleared.
    engine::Live<ObjectButton> _currentObjectButton;

private:
    friend class engine::di::Container;
    using Dependencies =
        engine::di::Dependencies<GameObservables, std::vector<LevelController::LevelData>, Settings,
                                 UISettings, engine::EventBus, engine::Scene>;

    // One clone of the template per picture of UIObjectSprites, each the last child of
    // ButtonParent. A template whose root has no ObjectButton makes none.
    void InitializeObjectButtons();
    void Undo();
    void SetActiveStripPanel(bool isActive);

    GameObservables& _gameObservables;
    const std::vector<LevelController::LevelData>& _levelDatas;
    engine::EventBus& _eventBus;
    const Settings& _settings;
    const UISettings& _uiSettings;
    engine::Scene& _scene;
    // Between UI and MOVE.
    bool _placing = false;
};

}  // namespace knitting
