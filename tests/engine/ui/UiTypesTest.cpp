/*
 * Loads small interface scenes from JSON in a temporary folder and checks what the canvas,
 * rectangle, image, button and text behaviours make of them. The first three tests share a fixture
 * that clones the loaded scene prototype into a harness scene, so they read fields, tap and clone
 * on running copies. The last test loads one folder per broken field and checks the text of the
 * error that stops the load.
 */
#include "engine/ui/UiTypes.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/Picture.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Clone.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiHarness.h"
#include "tests/support/ContentPictures.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::UiHarness;

// A content folder with one scene file, in a fresh temporary directory.
class ContentFolder {
public:
    explicit ContentFolder(const std::string& scene) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ui-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // pattern holds the real path only once the call has succeeded.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        _path = pattern;
        Write("content.json", R"({"scenes": ["scenes/menu.json"], "settings": "settings.json"})");
        Write("settings.json", R"({"pictures": ["play-face", "tick"]})");
        Write("scenes/menu.json", scene);
    }
    ~ContentFolder() {
        // The error_code overload reports a failed removal without a filesystem_error; an
        // exception leaving a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // The destructor deletes the folder, so a copy would delete it while the other object still
    // uses it.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // The types are registered and the pictures written before the load, which has to resolve the
    // type and picture names used by the scene.
    Content Load() const {
        TypeRegistry types;
        RegisterUiTypes(types);
        testing_support::WriteNamedPictures(_path);
        return Content::Load(_path, types);
    }

private:
    // An ofstream does not create directories, so "scenes/menu.json" needs its parent made first.
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before a load reads it.
    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((_path / file).parent_path());
        std::ofstream(_path / file) << text;
    }

    std::filesystem::path _path;
};

// A half-size reference canvas (two pixels a unit on the reference screen) with a play button
// whose face is an image inside it, a label, and a button with nothing but defaults.
constexpr const char* menu = R"({"objects": [
  {"id": "canvas", "behaviours": [{"type": "Canvas", "referenceSize": [540, 960]}],
   "children": [
     {"id": "play", "behaviours": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
         "pivot": [0.5, 0], "anchoredPosition": [0, 40], "size": [200, 80]},
        {"type": "Button", "face": "playFace"}],
      "children": [
        {"id": "playFace", "behaviours": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
           {"type": "Image", "picture": "play-face", "fillAmount": 0.5, "raycastTarget": false}]},
        {"id": "label", "behaviours": [{"type": "RectTransform"}, {"type": "Text", "text": "Play"}]}]},
     {"id": "plain", "behaviours": [{"type": "RectTransform"}, {"type": "Image"},
                                    {"type": "Button", "interactable": false}]}]}]})";

// Finds behaviour B on the object named `id`. A missing object and a missing behaviour both end in
// a throw, so callers can use the reference without a null check.
template <class B>
B& Only(const Scene& scene, std::string_view id) {
    const SceneObject* object = scene.Find(id);
    B* found = object ? object->Get<B>().Get() : nullptr;
    if (!found) throw std::runtime_error(std::string(id) + " has no such behaviour");
    return *found;
}

class UiContentTest : public testing::Test {
protected:
    UiContentTest() : folder(menu), content(folder.Load()) {
        CloneAll(content.ScenePrototype(0), ui.scene);
    }

    // Declaration order matters: the content loads from the folder, and on destruction the running
    // scene goes before the content it was cloned from.
    ContentFolder folder;
    Content content;
    UiHarness ui;
};

TEST_F(UiContentTest, AnInterfaceTreeReadsFromContentAndItsButtonClicks) {
    Button& play = Only<Button>(ui.scene, "play");
    Image& face = Only<Image>(ui.scene, "playFace");
    EXPECT_EQ(play.Face().Get(), &face) << "the face is the running copy's image";
    EXPECT_EQ(face.Picture(), content.FindPicture("play-face"));
    EXPECT_EQ(face.FillAmount(), 0.5f);
    EXPECT_FALSE(face.RaycastTarget());
    EXPECT_EQ(Only<Text>(ui.scene, "label").GetText(), "Play");
    EXPECT_EQ(Only<Canvas>(ui.scene, "canvas").ReferenceSize(), Vec2(540, 960));
    // In canvas units the button spans x 270 - 100 to 270 + 100 and y 40 to 40 + 80, because its
    // pivot is at the bottom centre. At two pixels a unit that is 340 to 740 by 80 to 240.
    const Rect rect = Only<RectTransform>(ui.scene, "play").ScreenRect();
    EXPECT_EQ(rect, (Rect{{340, 80}, {740, 240}}));

    play.AddListener([this] { ui.clicks.push_back("play"); });
    ui.Tap({540, 160});
    // This point is 10 pixels above the button's top edge at 240 but still inside the label, whose
    // default 100 unit square around the button's centre spans y 60 to 260. A child that overhangs
    // the button must not widen its click area.
    ui.Tap({540, 250});
    EXPECT_THAT(ui.clicks, ElementsAre("play"));
}

TEST_F(UiContentTest, FieldsThatAreNotAuthoredKeepTheirDefaults) {
    const RectTransform& label = Only<RectTransform>(ui.scene, "label");
    EXPECT_EQ(label.AnchorMin(), Vec2(0.5f));
    EXPECT_EQ(label.AnchorMax(), Vec2(0.5f));
    EXPECT_EQ(label.Pivot(), Vec2(0.5f));
    EXPECT_EQ(label.AnchoredPosition(), Vec2(0.0f));
    EXPECT_EQ(label.Size(), Vec2(100.0f));
    const Image& image = Only<Image>(ui.scene, "plain");
    EXPECT_EQ(image.Picture(), nullptr);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    EXPECT_TRUE(image.RaycastTarget());
    const Button& plain = Only<Button>(ui.scene, "plain");
    // This button authors no face, so it falls back to the image on its own object.
    EXPECT_EQ(plain.Face().Get(), &image);
    EXPECT_FALSE(plain.Interactable());
}

TEST_F(UiContentTest, ACloneOfAButtonHasItsOwnFaceAndNoneOfTheListeners) {
    SceneObject& original = *ui.scene.Find("play");
    Only<Button>(ui.scene, "play").AddListener([this] { ui.clicks.push_back("original"); });
    SceneObject& copy = Clone(original, *original.Parent());
    Button& button = *copy.Get<Button>();
    // An assertion that stops the test, because the next lines dereference the face.
    ASSERT_TRUE(button.Face());
    EXPECT_EQ(&button.Face()->Object(), copy.Child(0)) << "the face points into the clone";
    EXPECT_EQ(button.Face()->Picture(), content.FindPicture("play-face"));
    SceneObject& plain = *ui.scene.Find("plain");
    EXPECT_FALSE(Clone(plain, *plain.Parent()).Get<Button>()->Interactable());

    // The copy lies on top of the original and takes the tap, with no listener of its own.
    ui.Tap({540, 160});
    EXPECT_THAT(ui.clicks, testing::IsEmpty());
    // With the copy gone, the same point reaches the original. The single recorded click also
    // shows that the earlier tap did not reach it.
    ui.scene.Destroy(copy);
    ui.Tap({540, 160});
    EXPECT_THAT(ui.clicks, ElementsAre("original"));
}

TEST(UiContentErrorTest, BrokenInterfaceFieldsStopLoadingWithTheirPlace) {
    // `behaviours` is the JSON list given to a single object. `error` is the place in the scene,
    // as a path of keys and indices, followed in most rows by the message.
    struct Row {
        std::string behaviours;
        std::string error;
    };
    // In the second row anchorMin 1.5 also exceeds anchorMax 1, yet the range error is the one
    // expected. In the third only x is out of order, 0.2 against 0.5, and one axis is enough. The
    // button row names its own object, which exists but carries no Image.
    const std::vector<Row> rows{
        {R"([{"type": "Canvas", "referenceSize": [0, 1920]}])",
         "/objects/0/behaviours/0/referenceSize: must be positive"},
        {R"([{"type": "RectTransform", "anchorMin": [1.5, 0], "anchorMax": [1, 1]}])",
         "/objects/0/behaviours/0/anchorMin: an anchor must lie in 0 to 1"},
        {R"([{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.2, 1]}])",
         "/objects/0/behaviours/0/anchorMax: cannot lie below or left of anchorMin"},
        {R"([{"type": "Image", "fillAmount": 2}])",
         "/objects/0/behaviours/0/fillAmount: must lie in 0 to 1"},
        {R"([{"type": "Image", "picture": "missing"}])", "/objects/0/behaviours/0/picture"},
        {R"([{"type": "Button", "face": "menu"}])",
         "/objects/0/behaviours/0/face: object 'menu' has no Image"},
        {R"([{"type": "Text", "text": 3}])", "/objects/0/behaviours/0/text"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.behaviours);
        const ContentFolder folder(R"({"objects": [{"id": "menu", "behaviours": )" +
                                   row.behaviours + "}]}");
        std::optional<std::string> error;
        try {
            folder.Load();
        } catch (const ContentError& e) {
            error = e.what();
        }
        // Stays empty when the load succeeds, which would make reading the text below invalid.
        ASSERT_TRUE(error.has_value());
        EXPECT_THAT(*error, HasSubstr("menu.json: " + row.error));
    }
}

}  // namespace
}  // namespace engine
