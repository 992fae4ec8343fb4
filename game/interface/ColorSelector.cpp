/*
 * Turns bus signals and level phases into the panel's visibility, the chosen colour and the
 * progress fill. Initialize subscribes, copies the stored level's data and then fills the swatches
 * and pictures from that copy; each further call would add a second set of subscriptions. The
 * handlers for movement and undo work together through _index, the step count, and _canUndo, and
 * both end in AnimateFill, which turns the count into a fill amount.
 */
#include "game/interface/ColorSelector.h"

#include <algorithm>

#include "engine/events/EventBus.h"
#include "engine/motion/Tweens.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/interface/ColorButton.h"
#include "game/state/GameObservables.h"
#include "game/state/Signals.h"
#include "game/state/StoredLevel.h"

namespace knitting {

namespace {

engine::SceneObject* ParentOf(const engine::Live<engine::Image>& image) {
    return image ? image->Object().Parent() : nullptr;
}

engine::SceneObject* GrandparentOf(const engine::Live<engine::Image>& image) {
    engine::SceneObject* parent = ParentOf(image);
    return parent ? parent->Parent() : nullptr;
}

// Accepts null, so the result of a parent lookup can be passed straight in; a missing group is
// skipped.
void SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// The groups have no fields of their own and are found by climbing from the pictures, so moving a
// picture in the hierarchy changes which object gets shown or hidden.
void ColorSelector::UISettings::Validate(const UISettings& settings, engine::ContentCheck& check) {
    const engine::SceneObject* backing = ParentOf(settings.TargetImage);
    check.Require(backing && backing->Get<engine::Image>(), "TargetImage",
                  "its parent must carry the backing image of the progress picture");
    check.Require(GrandparentOf(settings.TargetImage) != nullptr, "TargetImage",
                  "its parent's parent is the group hidden at SEWING");
    check.Require(ParentOf(settings.KnitterTargetImage) != nullptr, "KnitterTargetImage",
                  "its parent is the group shown at SEWING");
}

ColorSelector::ColorSelector(engine::EventBus& eventBus, UISettings& uiSettings,
                             GameObservables& gameObservables,
                             std::vector<LevelController::LevelData>& levelDatas,
                             engine::Scene& scene)
    : _uiSettings(uiSettings),
      _gameObservables(gameObservables),
      _eventBus(eventBus),
      _levelDatas(levelDatas),
      _scene(scene) {}

void ColorSelector::Initialize() {
    _eventBus.Subscribe<SignalColorSelected>(
        [this](const SignalColorSelected& signal) { ChangeColor(signal.ColorType()); });
    _eventBus.Subscribe<SignalMovementStarted>([this] {
        // Set, not counted: two movements in a row still leave a single undo.
        _canUndo = true;
        SetActiveSelectorPanel(false);
        UpdateTargetImage();
    });
    _eventBus.Subscribe<SignalMovementEnded>([this] { SetActiveSelectorPanel(true); });
    _eventBus.Subscribe<SignalUndo>([this] { Undo(); });

    // Tied to the panel, so without one there is nothing to tie them to.
    if (engine::SceneObject* panel = _uiSettings.SelectorPanel.Get()) {
        _gameObservables.MechanicStateObservable()
            .Filter([](const MechanicState& state) { return state == MechanicState::SEWING; })
            .Subscribe([this](const MechanicState&) {
                SetActiveSelectorPanel(false);
                SetActive(GrandparentOf(_uiSettings.TargetImage), false);
                SetActive(ParentOf(_uiSettings.KnitterTargetImage), true);
            })
            .AddTo(*panel);
        _gameObservables.MechanicStateObservable()
            .Filter([](const MechanicState& state) { return state == MechanicState::COMPLETE; })
            .Subscribe([this](const MechanicState&) {
                SetActiveSelectorPanel(false);
                SetActive(ParentOf(_uiSettings.KnitterTargetImage), false);
            })
            .AddTo(*panel);
    }

    // A negative level becomes a huge number in this cast, so the one comparison below rejects it
    // along with levels past the end. In both cases _currentLevelData keeps its default contents.
    const auto level = static_cast<std::size_t>(ReadStoredLevel(_scene.Runtime().Settings()));
    if (level < _levelDatas.size()) _currentLevelData = _levelDatas[level];

    // Both calls read _currentLevelData, so they have to come after the level is chosen.
    InitializeColorButtons();
    InitializeTargetImage();
}

void ColorSelector::InitializeColorButtons() {
    if (!_uiSettings.SelectorPanel) return;
    // The list is taken in full before any swatch is hidden, so index i keeps pointing at the same
    // swatch while the loop deactivates others.
    const std::vector<engine::Live<ColorButton>> swatches =
        _uiSettings.SelectorPanel->GetAllInChildren<ColorButton>();
    const std::vector<engine::Color>& colors = _currentLevelData.Colors;
    const std::vector<const engine::Picture*>& sprites = _currentLevelData.ColorSprites;
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        // The disable callbacks of a swatch hidden before may have destroyed this one.
        if (!swatches[i]) continue;
        // With 4 swatches, 3 colours and 2 pictures, swatches 0 and 1 get a colour and a picture,
        // swatch 2 gets a colour and null, and swatch 3 is hidden.
        if (i < colors.size()) {
            // A colour without a picture of its own keeps the swatch's authored face.
            swatches[i]->InitButton(colors[i], i < sprites.size() ? sprites[i] : nullptr);
        } else {
            swatches[i]->Object().SetActive(false);
        }
    }
}

void ColorSelector::InitializeTargetImage() {
    if (const engine::Live<engine::Image>& target = _uiSettings.TargetImage) {
        target->SetPicture(_currentLevelData.BaseTargetSprite);
        // The backing gets the same picture as the target, but AnimateFill later changes the fill
        // of the target alone.
        if (engine::SceneObject* backing = ParentOf(target))
            if (const engine::Live<engine::Image> image = backing->Get<engine::Image>())
                image->SetPicture(_currentLevelData.BaseTargetSprite);
    }
    if (const engine::Live<engine::Image>& sewingTarget = _uiSettings.KnitterTargetImage)
        sewingTarget->SetPicture(_currentLevelData.KnitterTargetSprite);
}

void ColorSelector::ChangeColor(engine::Color colorType) {
    _gameObservables.ChangeCurrentColorType(colorType);
    // The panel stays hidden until SignalMovementEnded, whose handler is the one place here that
    // shows it again.
    SetActiveSelectorPanel(false);
}

void ColorSelector::SetActiveSelectorPanel(bool isActive) {
    if (_uiSettings.SelectorPanel) _uiSettings.SelectorPanel->SetActive(isActive);
}

void ColorSelector::UpdateTargetImage() {
    // Counted up before the fill is aimed, so the first step goes to RingValues[1]; entry 0 is
    // aimed at only when an undo brings the count back to 0.
    _index = _index + 1;
    AnimateFill(1.5f);
}

void ColorSelector::Undo() {
    // After two movements _index is 2; the first undo makes it 1 and clears _canUndo, and a second
    // one returns here. The test against 0 also keeps _index from going negative, which the
    // unsigned cast in AnimateFill relies on.
    if (_index <= 0 || !_canUndo) return;
    _canUndo = false;
    _index = _index - 1;
    AnimateFill(0.0f);
}

void ColorSelector::AnimateFill(float duration) {
    const std::vector<float>& ringValues = _currentLevelData.RingValues;
    const engine::Live<engine::Image> target = _uiSettings.TargetImage;
    if (ringValues.empty() || !target) return;
    // The empty case has returned above, so size() - 1 cannot wrap. With 7 entries, _index 6 and
    // _index 7 both give entry 6.
    const std::size_t entry = std::min(static_cast<std::size_t>(_index), ringValues.size() - 1);
    // Tied to the image's object: once that is destroyed the fill is never touched again.
    engine::motion::FloatTo(
        _scene.Animations(), [target] { return target->FillAmount(); },
        [target](float amount) { target->SetFillAmount(amount); }, ringValues[entry], duration,
        engine::Live<engine::SceneObject>(target->Object()))
        .SetEase(engine::motion::Ease::Linear);
}

}  // namespace knitting
