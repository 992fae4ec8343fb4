#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/di/Dependencies.h"
#include "engine/math/Color.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/gameplay/LevelController.h"

namespace engine {
class EventBus;
class Scene;
}  // namespace engine

namespace knitting {

class GameObservables;

// The colour picker: the only writer of the chosen colour. It offers the level's colours on the
// swatches of its panel, shows the knit steps done in the progress picture's fill, and at SEWING
// swaps the progress picture's group for the sewing-target picture's, which goes at COMPLETE.
//
// It counts knit steps for itself (the ring stack keeps a count of its own): one up at each
// SignalMovementStarted, one back at the first SignalUndo after it, in any phase. A fill under
// way is never stopped, so an undo inside the 1.5 s of a step's fill sets the previous value at
// once and the running fill still ends on the step's own value.
class ColorSelector {
public:
    struct UISettings {
        // Its subtree holds the swatches; shown and hidden as a whole.
        engine::Live<engine::SceneObject> SelectorPanel;
        // The progress picture. Its parent carries the backing image, and that parent's parent
        // is the group hidden at SEWING.
        engine::Live<engine::Image> TargetImage;
        // The sewing-target picture. Its parent is the group shown at SEWING and hidden at
        // COMPLETE.
        engine::Live<engine::Image> KnitterTargetImage;

        static constexpr auto Fields() {
            using engine::Field;
            return std::tuple{Field("SelectorPanel", &UISettings::SelectorPanel),
                              Field("TargetImage", &UISettings::TargetImage),
                              Field("KnitterTargetImage", &UISettings::KnitterTargetImage)};
        }

    private:
        friend struct engine::Reflect;
        static void Validate(const UISettings& settings, engine::ContentCheck& check);
    };

    ColorSelector(engine::EventBus& eventBus, UISettings& uiSettings,
                  GameObservables& gameObservables,
                  std::vector<LevelController::LevelData>& levelDatas, engine::Scene& scene);

    void Initialize();

private:
    friend class engine::di::Container;
    using Dependencies =
        engine::di::Dependencies<engine::EventBus, UISettings, GameObservables,
                                 std::vector<LevelController::LevelData>, engine::Scene>;

    // Swatch i of the panel's active subtree, in hierarchy order, takes colour i; a swatch
    // beyond the colours is hidden.
    void InitializeColorButtons();
    void InitializeTargetImage();
    void ChangeColor(engine::Color colorType);
    void SetActiveSelectorPanel(bool isActive);
    void UpdateTargetImage();
    void Undo();
    // Animates the progress fill to the value for `_index` knit steps. An index past the end of
    // RingValues (a seventh step, begun in the 0.05 s before SEWING) aims at the last entry.
    void AnimateFill(float duration);

    const UISettings& _uiSettings;
    GameObservables& _gameObservables;
    engine::EventBus& _eventBus;
    const std::vector<LevelController::LevelData>& _levelDatas;
    engine::Scene& _scene;
    // Knit steps shown: the index into RingValues of the fill last aimed at.
    std::int32_t _index = 0;
    LevelController::LevelData _currentLevelData;
    // One undo is allowed since the last knit step started.
    bool _canUndo = false;
};

}  // namespace knitting
