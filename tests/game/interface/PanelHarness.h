#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/Picture.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/Installer.h"
#include "engine/events/EventBus.h"
#include "engine/math/Color.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/gameplay/LevelController.h"
#include "game/interface/ColorButton.h"
#include "game/interface/ColorSelector.h"
#include "game/interface/MechanicIndicator.h"
#include "game/interface/ObjectButton.h"
#include "game/interface/UIObjectController.h"
#include "game/state/SettingKey.h"
#include "game/state/Signals.h"
#include "tests/game/SceneHarness.h"

namespace knitting::testing {

// The asset installer of the panel tests' content: it only names the object-button templates,
// so that they load. None of them goes through UIObjectController::Settings, so a broken one
// reaches the strip unchecked.
struct PanelTemplates : engine::di::Installer {
    void InstallBindings(engine::di::Container&) override {}

    const engine::Template* complete = nullptr;
    const engine::Template* withoutObjectButton = nullptr;
    const engine::Template* withoutButton = nullptr;

    static constexpr auto Fields() {
        using engine::Field;
        return std::tuple{Field("complete", &PanelTemplates::complete),
                          Field("withoutObjectButton", &PanelTemplates::withoutObjectButton),
                          Field("withoutButton", &PanelTemplates::withoutButton)};
    }
};

// A scene behaviour that holds the interface's scene records, and an asset installer that holds
// the strip's asset record, so that content checks them as the game's installers' records are.
struct PanelRecords : engine::Behaviour {
    ColorSelector::UISettings colorSelector;
    UIObjectController::UISettings objectStrip;
    MechanicIndicator::UISettings indicator;

    static constexpr auto Fields() {
        using engine::Field;
        constexpr engine::FieldOptions optional{.optional = true};
        return std::tuple{Field("colorSelector", &PanelRecords::colorSelector, optional),
                          Field("objectStrip", &PanelRecords::objectStrip, optional),
                          Field("indicator", &PanelRecords::indicator, optional)};
    }
};
// The scene installer of the panel tests' game scene: the swatches need the event bus.
struct PanelBus : engine::Behaviour, engine::di::Installer {
    void InstallBindings(engine::di::Container& container) override {
        container.BindClass<engine::EventBus>();
    }
};
struct PanelAssets : engine::di::Installer {
    void InstallBindings(engine::di::Container&) override {}

    UIObjectController::Settings objectStrip;

    static constexpr auto Fields() {
        return std::tuple{engine::Field("objectStrip", &PanelAssets::objectStrip)};
    }
};

// A content folder in a fresh temporary directory, loaded with the interface's types.
class PanelContent {
public:
    // The object button as the game's template authors it: a framed button whose icon child
    // shows the part's picture.
    static constexpr const char* ObjectButtonTemplate = R"({
        "id": "object-button", "name": "Object Button", "scale": [1, 1, 1],
        "behaviours": [
            {"type": "RectTransform", "size": [180, 180]},
            {"type": "Image", "picture": "object-button-frame"},
            {"type": "Button"},
            {"type": "ObjectButton", "_objectImage": "object-button-icon"}],
        "children": [
            {"id": "object-button-icon", "name": "Icon",
             "behaviours": [{"type": "RectTransform", "size": [150, 150]},
                            {"type": "Image", "raycastTarget": false}]}]})";

    explicit PanelContent(const std::map<std::string, std::string>& files) : _folder(files) {
        engine::RegisterUiTypes(types);
        types.AddBehaviour<ColorButton>("ColorButton");
        types.AddBehaviour<ObjectButton>("ObjectButton");
        types.AddBehaviour<PanelRecords>("PanelRecords");
        types.AddBehaviour<PanelBus>("PanelBus");
        types.AddAssetInstaller<PanelTemplates>("PanelTemplates");
        types.AddAssetInstaller<PanelAssets>("PanelAssets");
    }

    engine::Content Load() const { return _folder.Load(types); }

    // The message of the content error that a game scene of `objects` (a JSON array) gives,
    // with the object-button template `objectButton` in the settings asset; none if it loads.
    // The scene's installer comes after the objects, so that their pointers stay as written.
    static std::optional<std::string> Error(
        const std::string& objects, const std::string& objectButton = ObjectButtonTemplate) {
        nlohmann::json scene = nlohmann::json::parse(objects);
        scene.push_back({{"id", "panel-bus"}, {"behaviours", {{{"type", "PanelBus"}}}}});
        const PanelContent content({
            {"content.json", R"({"scenes": ["scenes/game.json"], "settings": "settings.json"})"},
            {"settings.json", R"({"pictures": ["object-button-frame"],
                "installer": {"type": "PanelAssets",
                              "objectStrip": {"ObjectButtonTemplate": "object-button"}}})"},
            {"scenes/game.json", R"({"objects": )" + scene.dump() + "}"},
            {"templates/object-button.json", objectButton},
        });
        try {
            content.Load();
        } catch (const engine::ContentError& error) {
            return error.what();
        }
        return std::nullopt;
    }

    engine::TypeRegistry types;

private:
    ContentFolder _folder;
};

// The in-game screen's panels built by hand, as the game content authors them, under a canvas
// of the reference size (one canvas unit per pixel):
//   swatch panel: three swatches, each a button with its face image, a ColorButton and an
//     inactive selected marker;
//   progress group > backing image > progress image (fill 0.05);
//   sewing-target group (inactive) > sewing-target image;
//   object strip (active: the strip hides it itself) > object buttons;
//   step icons: three icons, each with an image showing its authored picture.
// The state holders, the records, a three-level table and the three interface controllers are
// bound in a container in the game's registration order, and frames run in the runtime's
// order, with the interface's clicks in the input phase. Tests change the arrangement or the
// tables before `Start`.
class PanelHarness : public SceneHarness {
public:
    PanelHarness() : SceneHarness(StartUp::SetByTest, Content(), PanelTypes()) {
        input.SetSource(&taps);
        BuildLevels();
        container.BindInstance(levels);
        container.BindInstance(colorSelectorSettings);
        container.BindInstance(objectStripSettings);
        container.BindInstance(objectStripAssets);
        container.BindInstance(indicatorSettings);
        container.BindInstance(indicatorAssets);
        container.BindLifecycle<ColorSelector>();
        container.BindLifecycle<UIObjectController>();
        container.BindLifecycle<MechanicIndicator>();
        BuildPanels();

        Bus().Subscribe<SignalObjectSelected>([this](const SignalObjectSelected& signal) {
            selected.push_back(signal.ObjectIndex());
        });
    }
    ~PanelHarness() { EndScene(); }

    // The end of a scene load, after which the object buttons are set out in a row, so that
    // each can be tapped.
    void Start() {
        SceneHarness::Start();
        for (int i = 0; i < objectButtons->ChildCount(); ++i)
            if (const auto rect = objectButtons->Child(i)->Get<engine::RectTransform>())
                rect->SetAnchoredPosition({-400.0f + 200.0f * static_cast<float>(i), 0.0f});
    }

    // Presses and releases over the middle of the element `object`: a button there clicks in
    // the second frame.
    void Tap(const engine::SceneObject& object) {
        taps.Tap(object.Get<engine::RectTransform>()->ScreenRect().Center());
        Frames(2);
    }

    void SetStoredLevel(int level) { settings.SetInt(SettingKey::LEVEL, level); }

    // A knit step as the knitting rotor reports it: its start, and the end of its run.
    void StartKnitStep() { Bus().Fire(SignalMovementStarted{}); }
    void EndKnitStep() { Bus().Fire(SignalMovementEnded{}); }
    void Undo() { Bus().Fire(SignalUndo{}); }

    // One more swatch at the end of the panel, `position` canvas units from its centre.
    engine::SceneObject& AddSwatch(engine::Vec2 position) {
        const int index = static_cast<int>(swatches.size());
        engine::SceneObject& swatch =
            Element("swatch-" + std::to_string(index), *swatchPanel, position, {160.0f, 160.0f});
        engine::Image& face = swatch.Add<engine::Image>();
        face.SetPicture(&authoredSwatch);
        engine::Button& button = swatch.Add<engine::Button>();
        engine::SceneObject& marker =
            Element("marker-" + std::to_string(index), swatch, {0.0f, -100.0f}, {60.0f, 20.0f});
        engine::Image& markerImage = marker.Add<engine::Image>();
        markerImage.SetRaycastTarget(false);
        marker.SetActive(false);
        ColorButton& colorButton = swatch.Add<ColorButton>();
        Author(colorButton, "_button", engine::Live<engine::Button>(button));
        Author(colorButton, "_enabledImage", engine::Live<engine::Image>(markerImage));
        container.Inject(colorButton);
        swatches.push_back(&swatch);
        return swatch;
    }
    static const engine::Picture* FaceOf(const engine::SceneObject& swatch) {
        return swatch.Get<engine::Image>()->Picture();
    }
    static bool MarkerShown(const engine::SceneObject& swatch) {
        return swatch.Child(0)->ActiveSelf();
    }

    // The picture shown by object button i's icon.
    const engine::Picture* ObjectPicture(int i) const {
        return objectButtons->Child(i)->Child(0)->Get<engine::Image>()->Picture();
    }
    const engine::Picture* IconPicture(int i) const {
        return stepIcons->Child(i)->Get<engine::Image>()->Picture();
    }
    float Fill() const { return progressImage->FillAmount(); }
    const std::vector<float>& RingValues(int level = 0) const {
        return levels[static_cast<std::size_t>(level)].RingValues;
    }

    // The content of the panel tests: the object-button templates, complete and broken.
    static const engine::Content& Content() {
        static const PanelContent folder({
            {"content.json", R"({"scenes": ["scenes/game.json"], "settings": "settings.json"})"},
            {"settings.json", R"({"pictures": ["object-button-frame"],
                "installer": {"type": "PanelTemplates", "complete": "object-button",
                              "withoutObjectButton": "object-button-bare",
                              "withoutButton": "object-button-mute"}})"},
            {"scenes/game.json", R"({"objects": []})"},
            {"templates/object-button.json", PanelContent::ObjectButtonTemplate},
            {"templates/object-button-bare.json", R"({"id": "bare",
                "behaviours": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})"},
            {"templates/object-button-mute.json", R"({"id": "mute",
                "behaviours": [{"type": "RectTransform"},
                               {"type": "ObjectButton", "_objectImage": "mute-icon"}],
                "children": [{"id": "mute-icon", "behaviours": [{"type": "Image"}]}]})"},
        });
        static const engine::Content content = folder.Load();
        return content;
    }
    static const engine::Template& Template(std::string_view name) {
        const engine::Template* found = Content().FindTemplate(name);
        if (!found) throw std::logic_error("no template " + std::string(name));
        return *found;
    }

    engine::SceneObject& Element(std::string id, engine::SceneObject& parent, engine::Vec2 position,
                                 engine::Vec2 size) {
        engine::SceneObject& object = scene.CreateObject(id, &parent);
        object.SetId(std::move(id));
        engine::RectTransform& rect = object.Add<engine::RectTransform>();
        rect.SetAnchoredPosition(position);
        rect.SetSize(size);
        return object;
    }

private:
    void BuildLevels() {
        const std::array<std::vector<engine::Color>, 3> colors{{
            {{0.72f, 0.47f, 0.25f, 1.0f}, {0.96f, 0.91f, 0.8f, 1.0f}, {0.93f, 0.55f, 0.63f, 1.0f}},
            {{0.8f, 0.12f, 0.18f, 1.0f}, {0.97f, 0.97f, 0.97f, 1.0f}, {0.12f, 0.18f, 0.4f, 1.0f}},
            {{0.1f, 0.55f, 0.55f, 1.0f}, {0.89f, 0.7f, 0.16f, 1.0f}, {0.6f, 0.55f, 0.65f, 1.0f}},
        }};
        const std::array<std::size_t, 3> partCounts{3, 2, 4};
        for (std::size_t level = 0; level < 3; ++level) {
            LevelController::LevelData& data = levels[level];
            data.BaseTargetSprite = &progressPictures[level];
            data.KnitterTargetSprite = &sewingTargetPictures[level];
            for (std::size_t part = 0; part < partCounts[level]; ++part)
                data.UIObjectSprites.push_back(&partPictures[level][part]);
            data.Colors = colors[level];
            for (std::size_t i = 0; i < 3; ++i)
                data.ColorSprites.push_back(&swatchPictures[level][i]);
            const float step = 0.1f + 0.01f * static_cast<float>(level);
            for (int k = 0; k < 6; ++k) data.RingValues.push_back(step * static_cast<float>(k));
            data.RingValues.push_back(1.0f);
            data.RingValues.shrink_to_fit();  // so that a read past the end is caught
            data.RingCounts = {3, 3, 4, 4, 3, 3};
        }
    }

    void BuildPanels() {
        canvas = &scene.CreateObject("canvas");
        canvas->Add<engine::Canvas>();
        engine::SceneObject& screenObject =
            Element("in-game-screen", *canvas, {0.0f, 0.0f}, {0.0f, 0.0f});
        screenObject.Get<engine::RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});

        swatchPanel = &Element("swatch-panel", screenObject, {0.0f, -700.0f}, {800.0f, 220.0f});
        for (float x : {-250.0f, 0.0f, 250.0f}) AddSwatch({x, 0.0f});

        progressGroup = &Element("progress-group", screenObject, {0.0f, 650.0f}, {420.0f, 420.0f});
        progressBacking =
            &Element("progress-backing", *progressGroup, {0.0f, 0.0f}, {400.0f, 400.0f});
        progressBacking->Add<engine::Image>().SetRaycastTarget(false);
        engine::SceneObject& progress =
            Element("progress-image", *progressBacking, {0.0f, 0.0f}, {400.0f, 400.0f});
        progressImage = &progress.Add<engine::Image>();
        progressImage->SetRaycastTarget(false);
        progressImage->SetFillAmount(0.05f);

        sewingTargetGroup =
            &Element("sewing-target-group", screenObject, {0.0f, 650.0f}, {420.0f, 420.0f});
        engine::SceneObject& sewingTarget =
            Element("sewing-target-image", *sewingTargetGroup, {0.0f, 0.0f}, {400.0f, 400.0f});
        sewingTargetImage = &sewingTarget.Add<engine::Image>();
        sewingTargetGroup->SetActive(false);

        objectStrip = &Element("object-strip", screenObject, {0.0f, -700.0f}, {1000.0f, 220.0f});
        objectButtons = &Element("object-buttons", *objectStrip, {0.0f, 0.0f}, {1000.0f, 200.0f});

        stepIcons = &Element("step-icons", screenObject, {0.0f, 880.0f}, {420.0f, 100.0f});
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& icon =
                Element("step-icon-" + std::to_string(i), *stepIcons,
                        {-140.0f + 140.0f * static_cast<float>(i), 0.0f}, {90.0f, 90.0f});
            icon.Add<engine::Image>().SetPicture(&authoredIcons[static_cast<std::size_t>(i)]);
        }

        colorSelectorSettings.SelectorPanel = *swatchPanel;
        colorSelectorSettings.TargetImage = *progressImage;
        colorSelectorSettings.KnitterTargetImage = *sewingTargetImage;
        objectStripSettings.ButtonParent = *objectButtons;
        objectStripAssets.ObjectButtonTemplate = &Template("object-button");
        indicatorSettings.StepParent = *stepIcons;
        indicatorAssets.ActiveStepImage = &activeStep;
        indicatorAssets.InactiveStepImage = &inactiveStep;
    }

public:
    // Pictures: per level, the progress and sewing-target pictures, the swatch pictures and
    // the parts' pictures; the authored swatch face; the step icons' pictures.
    std::array<engine::Picture, 3> progressPictures{
        {{"teddy-progress"}, {"beanie-progress"}, {"owl-progress"}}};
    std::array<engine::Picture, 3> sewingTargetPictures{
        {{"teddy-sewing-target"}, {"beanie-sewing-target"}, {"owl-sewing-target"}}};
    std::array<std::array<engine::Picture, 3>, 3> swatchPictures{{
        {{{"swatch-caramel"}, {"swatch-cream"}, {"swatch-rose"}}},
        {{{"swatch-cherry"}, {"swatch-snow"}, {"swatch-navy"}}},
        {{{"swatch-teal"}, {"swatch-mustard"}, {"swatch-heather"}}},
    }};
    std::array<std::array<engine::Picture, 4>, 3> partPictures{{
        {{{"teddy-part-ears"}, {"teddy-part-nose"}, {"teddy-part-bow"}, {}}},
        {{{"beanie-part-pompom"}, {"beanie-part-badge"}, {}, {}}},
        {{{"owl-part-eyes"}, {"owl-part-beak"}, {"owl-part-wings"}, {"owl-part-feet"}}},
    }};
    engine::Picture authoredSwatch{"swatch-blank"};
    std::array<engine::Picture, 3> authoredIcons{{{"step-knit"}, {"step-sew"}, {"step-place"}}};
    engine::Picture activeStep{"step-active"};
    engine::Picture inactiveStep{"step-inactive"};

    // Three levels; level i has 3, 2 and 4 parts, and RingValues of seven rising entries.
    std::vector<LevelController::LevelData> levels = std::vector<LevelController::LevelData>(3);
    ColorSelector::UISettings colorSelectorSettings;
    UIObjectController::UISettings objectStripSettings;
    UIObjectController::Settings objectStripAssets;
    MechanicIndicator::UISettings indicatorSettings;
    MechanicIndicator::Settings indicatorAssets;

    TapInput taps;

    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* swatchPanel = nullptr;
    std::vector<engine::SceneObject*> swatches;
    engine::SceneObject* progressGroup = nullptr;
    engine::SceneObject* progressBacking = nullptr;
    engine::Image* progressImage = nullptr;
    engine::SceneObject* sewingTargetGroup = nullptr;
    engine::Image* sewingTargetImage = nullptr;
    engine::SceneObject* objectStrip = nullptr;
    engine::SceneObject* objectButtons = nullptr;
    engine::SceneObject* stepIcons = nullptr;

    // The indices of SignalObjectSelected, in the order fired.
    std::vector<std::int32_t> selected;

private:
    static const engine::TypeRegistry& PanelTypes() {
        static const engine::TypeRegistry types;
        return types;
    }
};

}  // namespace knitting::testing
