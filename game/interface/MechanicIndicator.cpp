/*
 * Follows the level phase and marks its step icon by swapping pictures. Initialize subscribes
 * UpdateIndicator, which resets the icon held in _currentStepImage, looks up the next one through
 * StepImage and stores it there for the following phase.
 */
#include "game/interface/MechanicIndicator.h"

#include "game/state/GameObservables.h"

namespace knitting {

void MechanicIndicator::UISettings::Validate(const UISettings& settings,
                                             engine::ContentCheck& check) {
    const engine::SceneObject* parent = settings.StepParent.Get();
    if (!parent) return;
    check.Require(parent->ChildCount() >= 3, "StepParent",
                  "needs three children, the knitting, sewing and placing step icons");
    for (int i = 0; i < 3; ++i) {
        const engine::SceneObject* icon = parent->Child(i);
        // A missing child passes here because the count check above has already reported it.
        check.Require(!icon || icon->Get<engine::Image>(), "StepParent",
                      "each of its first three children needs an image, the step icon");
    }
}

MechanicIndicator::MechanicIndicator(Settings& settings, UISettings& uiSettings,
                                     GameObservables& gameObservables)
    : _settings(settings), _uiSettings(uiSettings), _gameObservables(gameObservables) {}

void MechanicIndicator::Initialize() {
    if (!_uiSettings.StepParent) return;
    _gameObservables.MechanicStateObservable()
        .Subscribe([this](const MechanicState& state) { UpdateIndicator(state); })
        .AddTo(*_uiSettings.StepParent);
}

void MechanicIndicator::UpdateIndicator(MechanicState mechanicState) {
    if (_currentStepImage) _currentStepImage->SetPicture(_settings.InactiveStepImage);

    // Starting from the old icon lets a phase without its own icon undo the reset above: on SEWING
    // then MOVE, child 1 gets the inactive picture and then the active one again.
    engine::Live<engine::Image> chosen = _currentStepImage;
    if (mechanicState == MechanicState::UI) {
        chosen = StepImage(2);
    } else if (mechanicState == MechanicState::SEWING) {
        chosen = StepImage(1);
    } else if (mechanicState == MechanicState::KNIT) {
        chosen = StepImage(0);
    }
    // An empty result is stored too, so when a phase's icon is missing, nothing is highlighted
    // until a later phase finds one.
    _currentStepImage = chosen;

    if (_currentStepImage) _currentStepImage->SetPicture(_settings.ActiveStepImage);
}

engine::Live<engine::Image> MechanicIndicator::StepImage(int index) const {
    const engine::SceneObject* parent = _uiSettings.StepParent.Get();
    const engine::SceneObject* icon = parent ? parent->Child(index) : nullptr;
    return icon ? icon->Get<engine::Image>() : engine::Live<engine::Image>{};
}

}  // namespace knitting
