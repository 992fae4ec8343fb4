/*
 * Clones a row of part buttons for the stored level and switches the panel around them on and off
 * as mechanic states and signals arrive. Initialize makes the buttons, hides the panel and only
 * then subscribes, so the handlers here find the row already built. The two mechanic-state
 * handlers keep `_placing`, which Undo reads to decide whether the panel comes back. A button's
 * own active flag is set apart from the panel's, so hiding and showing the panel does not bring
 * back a button that was hidden by itself.
 */
#include "game/interface/UIObjectController.h"

#include "engine/content/Template.h"
#include "engine/events/EventBus.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/state/GameObservables.h"
#include "game/state/Signals.h"
#include "game/state/StoredLevel.h"

namespace knitting {

void UIObjectController::UISettings::Validate(const UISettings& settings,
                                              engine::ContentCheck& check) {
    const engine::SceneObject* buttonParent = settings.ButtonParent.Get();
    // An empty ButtonParent passes: no buttons are made then, and the panel calls do nothing.
    if (!buttonParent) return;
    check.Require(buttonParent->Parent() != nullptr, "ButtonParent",
                  "its parent is the strip panel, shown and hidden as a whole");
    // A child already there would take index 0, so the button of the first picture would send 1
    // and each part after it would be off by one too.
    check.Require(buttonParent->ChildCount() == 0, "ButtonParent",
                  "must hold nothing but the object buttons, which the strip makes: a button "
                  "sends its sibling index as the part's index");
}

void UIObjectController::Settings::Validate(const Settings& settings, engine::ContentCheck& check) {
    // No template is accepted as well; InitializeObjectButtons then returns before cloning.
    if (!settings.ObjectButtonTemplate) return;
    const engine::SceneObject& root = settings.ObjectButtonTemplate->Root();
    check.Require(static_cast<bool>(root.Get<ObjectButton>()), "ObjectButtonTemplate",
                  "its root needs an ObjectButton");
    check.Require(static_cast<bool>(root.Get<engine::Button>()), "ObjectButtonTemplate",
                  "its root needs a Button, which takes the click");
    check.Require(root.ActiveSelf(), "ObjectButtonTemplate",
                  "its root must be active: every object button starts shown");
}

UIObjectController::UIObjectController(GameObservables& gameObservables,
                                       std::vector<LevelController::LevelData>& levelDatas,
                                       Settings& settings, UISettings& uiSettings,
                                       engine::EventBus& eventBus, engine::Scene& scene)
    : _gameObservables(gameObservables),
      _levelDatas(levelDatas),
      _eventBus(eventBus),
      _settings(settings),
      _uiSettings(uiSettings),
      _scene(scene) {}

void UIObjectController::Initialize() {
    InitializeObjectButtons();
    SetActiveStripPanel(false);
    // Tied to ButtonParent, so without one there is nothing to tie them to.
    if (engine::SceneObject* buttonParent = _uiSettings.ButtonParent.Get()) {
        _gameObservables.MechanicStateObservable()
            .Filter([](const MechanicState& state) { return state == MechanicState::UI; })
            .Subscribe([this](const MechanicState&) {
                _placing = true;
                SetActiveStripPanel(true);
            })
            .AddTo(*buttonParent);
        _gameObservables.MechanicStateObservable()
            .Filter([](const MechanicState& state) { return state == MechanicState::MOVE; })
            .Subscribe([this](const MechanicState&) {
                _placing = false;
                SetActiveStripPanel(false);
            })
            .AddTo(*buttonParent);
    }
    // Subscribed even without a ButtonParent, since SetActiveStripPanel copes with a missing
    // panel.
    _eventBus.Subscribe<SignalObjectSelected>([this] { SetActiveStripPanel(false); });
    _eventBus.Subscribe<SignalObjectPlaced>([this] { SetActiveStripPanel(true); });
    _eventBus.Subscribe<SignalUndo>([this] { Undo(); });
}

void UIObjectController::InitializeObjectButtons() {
    // A negative level becomes a huge unsigned number, so the one range check below rejects it
    // too: with 3 records, levels 3 and -1 both make no buttons.
    const auto level = static_cast<std::size_t>(ReadStoredLevel(_scene.Runtime().Settings()));
    const engine::Template* objectButtonTemplate = _settings.ObjectButtonTemplate;
    if (level >= _levelDatas.size() || !objectButtonTemplate || !_uiSettings.ButtonParent) return;
    const engine::SceneObject& templateRoot = objectButtonTemplate->Root();
    // Tested on the template before the loop, so an unusable one leaves no stray clones under
    // ButtonParent.
    if (!templateRoot.Get<ObjectButton>()) return;

    // Read in place: the strip keeps no copy of the level record.
    for (const engine::Picture* sprite : _levelDatas[level].UIObjectSprites) {
        engine::SceneObject& clone = engine::Clone(templateRoot, *_uiSettings.ButtonParent);
        if (const engine::Live<ObjectButton> objectButton = clone.Get<ObjectButton>())
            objectButton->Init(_eventBus, sprite, *this);
    }
}

void UIObjectController::Undo() {
    // Empty before the first press. A second undo in a row finds the same button, not the one
    // pressed before it.
    if (_currentObjectButton) _currentObjectButton->Object().SetActive(true);
    // In the placing phase an undo always leaves the player choosing: the level object has taken
    // back the part being placed or the last one placed.
    if (_placing) SetActiveStripPanel(true);
}

// Looks the panel up afresh on each call, and returns quietly when ButtonParent is empty or has no
// parent.
void UIObjectController::SetActiveStripPanel(bool isActive) {
    engine::SceneObject* buttonParent = _uiSettings.ButtonParent.Get();
    if (engine::SceneObject* stripPanel = buttonParent ? buttonParent->Parent() : nullptr)
        stripPanel->SetActive(isActive);
}

}  // namespace knitting
