/*
 * Loads a content folder from disk and checks what its materials, scene prototypes and render
 * behaviours hold, and which error line a broken file gives. RenderContent writes a valid folder
 * for each test; a test may overwrite one of its files and then loads it through the fixture with
 * the render types registered. Good content is cloned from the prototype into render worlds and
 * stepped there, and the prototype is checked to stay as it was. Bad files are table rows, run by
 * one parameterised test that compares the whole message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/AnimationStateMachine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PhysicsBody.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Clone.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/render/RenderHarness.h"

namespace engine {
namespace {

// Paths relative to the content folder. They must match the ones named in content.json, or a
// replaced file would not be the one that is loaded.
const char* const settingsFile = "settings.json";
const char* const sceneFile = "scenes/game.json";

// A content folder in a fresh temporary directory: one scene with every render type, and a
// settings asset with two materials.
class RenderContent {
public:
    RenderContent() {
        // A non-const string, since mkdtemp writes the unique name over the six X characters in
        // place.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "render-content-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        // Taken over after mkdtemp has succeeded, when the pattern holds the real name.
        _path = pattern;
        Write("content.json", R"({"scenes": ["scenes/game.json"], "settings": "settings.json"})");
        // "wool" leaves out its render queue to show the default, while "guide" sets one and is
        // half transparent.
        Write(settingsFile, R"({"materials": [
            {"id": "wool", "color": [0.72, 0.47, 0.25, 1]},
            {"id": "guide", "color": [1, 1, 1, 0.5], "renderQueue": 3000}]})");
        // The materials are named by the ids from the settings. The effect's object starts
        // inactive, so playOnActivation has nothing to react to until a test activates it.
        Write(sceneFile, R"({"objects": [
            {"id": "camera", "position": [0, 1, 10], "behaviours": [
                {"type": "Camera", "main": true, "fieldOfView": 40, "near": 0.5, "far": 80},
                {"type": "PhysicsBody"}]},
            {"id": "ring", "behaviours": [{"type": "MeshRenderer", "material": "wool"}]},
            {"id": "rope", "behaviours": [{"type": "SkinnedMeshRenderer", "material": "wool"}]},
            {"id": "part", "behaviours": [{"type": "MeshRenderer", "material": "guide"}]},
            {"id": "machine", "behaviours": [{"type": "AnimationStateMachine", "layers": [
                {"name": "Base", "states": [
                    {"name": "IDLE", "length": 1, "loop": true, "next": ""},
                    {"name": "HIT", "length": 0.25, "loop": false, "next": "IDLE"}]}]}]},
            {"id": "effect", "active": false, "behaviours": [
                {"type": "ParticleEffect", "playOnActivation": true}]}]})");
    }
    ~RenderContent() {
        // The overload with an error code does not throw when removal fails, which matters in a
        // destructor: an exception leaving it would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would hold the same path, and the first of the two to go would delete the folder
    // under the other.
    RenderContent(const RenderContent&) = delete;
    RenderContent& operator=(const RenderContent&) = delete;

    // Replaces the file if it exists and makes its parent folders, such as "scenes", if they do
    // not.
    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((_path / file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a Load that follows.
        std::ofstream(_path / file) << text;
    }
    const std::filesystem::path& Path() const { return _path; }
    // The file's full path as text, the form in which error messages begin with it.
    std::string Shown(const std::string& file) const { return (_path / file).string(); }

private:
    std::filesystem::path _path;
};

// Returns a filled registry by value so that the fixture can initialise its member with it.
TypeRegistry RenderTypes() {
    TypeRegistry types;
    RegisterRenderTypes(types);
    return types;
}

// Finds the behaviour of type B on the object with this id. A missing object or behaviour throws
// with the id in the message, so the test fails with a reason instead of following a null pointer.
// The reference points into the scene and must not outlive the object.
template <class B>
B& On(const Scene& scene, std::string_view id) {
    const SceneObject* object = scene.Find(id);
    if (!object) throw std::runtime_error("no object " + std::string(id));
    B* found = object->Get<B>().Get();
    if (!found) throw std::runtime_error(std::string(id) + " has no such behaviour");
    return *found;
}

class RenderContentTest : public ::testing::Test {
protected:
    // Reads the files as they are at the time of the call, so a test that replaces one has to
    // write it first.
    Content Load() const { return Content::Load(folder.Path(), types); }

    // A new folder for each test, since the test framework makes a new fixture each time; a file
    // overwritten by one test is not seen by another.
    RenderContent folder;
    TypeRegistry types = RenderTypes();
};

TEST_F(RenderContentTest, MaterialsAreNamedAssetsOfTheSettings) {
    const Content content = Load();
    const std::shared_ptr<Material> wool = content.FindMaterial("wool");
    const std::shared_ptr<Material> guide = content.FindMaterial("guide");
    // Stops the test here if either is missing, because both are dereferenced below.
    ASSERT_TRUE(wool && guide);
    EXPECT_EQ(wool->Name(), "wool");
    EXPECT_EQ(wool->MainColor(), (Color{0.72f, 0.47f, 0.25f, 1.0f}));
    EXPECT_EQ(wool->RenderQueue(), 2000) << "the shader's queue when none is authored";
    EXPECT_EQ(guide->MainColor().a, 0.5f);
    EXPECT_EQ(guide->RenderQueue(), 3000);
    // Asking for an unknown id gives null, whereas a scene that names one does not load.
    EXPECT_EQ(content.FindMaterial("silk"), nullptr);
}

TEST_F(RenderContentTest, EveryInstanceOfASceneSharesTheAssetsMaterial) {
    const Content content = Load();
    const std::shared_ptr<Material> wool = content.FindMaterial("wool");
    const Scene& prototype = content.ScenePrototype(0);
    // Shared pointers are equal when they point to the same object, so an equal copy of the
    // material would fail here.
    EXPECT_EQ(On<MeshRenderer>(prototype, "ring").SharedMaterial(), wool);
    EXPECT_EQ(On<SkinnedMeshRenderer>(prototype, "rope").SharedMaterial(), wool);

    // Two worlds filled from one prototype, to show that the material is shared between instances
    // and not just within one.
    testing_support::RenderWorld first;
    testing_support::RenderWorld second;
    CloneAll(prototype, first.scene);
    CloneAll(prototype, second.scene);
    EXPECT_EQ(On<MeshRenderer>(first.scene, "ring").SharedMaterial(), wool);
    EXPECT_EQ(On<MeshRenderer>(second.scene, "ring").SharedMaterial(), wool);
    EXPECT_EQ(On<MeshRenderer>(first.scene, "part").SharedMaterial(),
              content.FindMaterial("guide"));

    // OwnMaterial gives the ring a material of its own, so turning it red must leave the shared
    // "wool" brown.
    On<MeshRenderer>(first.scene, "ring").OwnMaterial().SetMainColor(Color{1, 0, 0, 1});
    EXPECT_EQ(wool->MainColor(), (Color{0.72f, 0.47f, 0.25f, 1.0f}));
    // The rope's own material starts with the shared colour, untouched by the change made to the
    // ring's.
    EXPECT_EQ(On<SkinnedMeshRenderer>(first.scene, "rope").OwnMaterial().MainColor(),
              wool->MainColor());
}

TEST_F(RenderContentTest, TheOtherRenderTypesReadTheirAuthoredFields) {
    const Content content = Load();
    testing_support::RenderWorld world;
    CloneAll(content.ScenePrototype(0), world.scene);

    const Live<Camera> main = Camera::Main(world.scene);
    ASSERT_TRUE(main);
    // The main camera has to be the one in this world, not the prototype's.
    EXPECT_EQ(main.Get(), &On<Camera>(world.scene, "camera"));
    EXPECT_EQ(main->FieldOfView(), 40.0f);
    EXPECT_FALSE(main->Orthographic());
    EXPECT_EQ(main->NearClipPlane(), 0.5f);
    EXPECT_EQ(main->FarClipPlane(), 80.0f);
    EXPECT_EQ(main->OrthographicSize(), 5.0f) << "an optional field keeps its default";
    // The middle of the viewport at depth 0 is the camera's own position, here its authored (0, 1,
    // 10).
    EXPECT_THAT(main->ViewportToWorld(Vec3(0.5f, 0.5f, 0)), ::testing::Eq(Vec3(0, 1, 10)));
    EXPECT_TRUE(world.scene.Find("camera")->Get<PhysicsBody>());

    AnimationStateMachine& machine = On<AnimationStateMachine>(world.scene, "machine");
    // Nothing has been played yet: a layer begins in its first state.
    EXPECT_EQ(machine.CurrentState(0), "IDLE");
    world.Frame([&] { machine.Play("HIT"); });
    // 15 frames of 1/60 s are the 0.25 s that HIT lasts, so its "next" has taken over by the end
    // of them.
    world.Frames(15);
    EXPECT_EQ(machine.CurrentState(0), "IDLE") << "HIT handed back after 0.25 s";

    SceneObject& effectObject = *world.scene.Find("effect");
    // The first activation of the cloned object, so exactly one play is counted.
    effectObject.SetActive(true);
    EXPECT_EQ(On<ParticleEffect>(world.scene, "effect").PlayCount(), 1);
}

// One bad file and the one line it must give.
struct BadRender {
    // Becomes part of the test's name through the generator at the end of each suite, so it is
    // limited to letters, digits and underscores and must differ from the other names in its
    // suite.
    const char* name;
    // One of the two file names above; the row's text replaces that file and the others stay
    // valid.
    const char* file;
    std::string text;
    std::string error;  // after "<path of file>: "
};

// Takes over the folder and Load from the plain fixture and adds the row as its parameter.
class BadRenderContentTest : public RenderContentTest,
                             public ::testing::WithParamInterface<BadRender> {};

TEST_P(BadRenderContentTest, StopsLoadingWithOneLine) {
    const BadRender& row = GetParam();
    folder.Write(row.file, row.text);
    try {
        Load();
        // Reached when the bad file was accepted. An exception of another type is not caught below
        // and fails the test as well.
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& error) {
        // The whole message is compared, so a second line or extra words around the reason would
        // fail too.
        EXPECT_EQ(error.what(), folder.Shown(row.file) + ": " + row.error);
    }
}

// `materials` is raw JSON rather than a list of ids, so that a row can also pass something that is
// not an array.
std::string Settings(const char* materials) {
    return std::string(R"({"materials": )") + materials + "}";
}

// The behaviour ends up at /objects/0/behaviours/0, the place the expected errors start with.
std::string OneBehaviour(const std::string& behaviour) {
    return R"({"objects": [{"id": "a", "behaviours": [)" + behaviour + "]}]}";
}

// A state machine whose one layer "Base" holds `states`.
std::string Machine(const char* states) {
    // The states are then found at /objects/0/behaviours/0/layers/0/states.
    return OneBehaviour(
        R"({"type": "AnimationStateMachine", "layers": [{"name": "Base", "states": )" +
        std::string(states) + "}]}");
}

// Object "a" with a child "Arm" (id "arm"), its machine's one state posed by `track`; a second
// top-level object "b" lies outside it.
std::string Posed(const std::string& track) {
    // The nesting here and the path in `track0` describe the same place, so a change to one needs
    // the same change to the other.
    return R"({"objects": [
        {"id": "a", "behaviours": [{"type": "AnimationStateMachine", "layers": [
            {"name": "Base", "states": [{"name": "HIT", "length": 1, "loop": false, "next": "",
                                         "tracks": [)" +
           track + R"(]}]}]}],
         "children": [{"id": "arm", "name": "Arm"}]},
        {"id": "b"}]})";
}

// A track of `property` on `target` with the keys `keys`.
std::string Track(const char* target, const char* property, const char* keys) {
    // `target` and `property` are put between quotes as they are, without escaping, while `keys`
    // is a whole JSON array. Rows that need "object" or "ease", or no target, write their track
    // out by hand.
    return std::string(R"({"target": ")") + target + R"(", "property": ")" + property +
           R"(", "keys": )" + keys + "}";
}

// Place of the single track in a scene made by Posed; a row adds the key that is at fault, such as
// "/keys/1/time".
const char* const track0 = "/objects/0/behaviours/0/layers/0/states/0/tracks/0";

TEST_F(RenderContentTest, AnInstancePosesItsOwnObjectsAndLeavesThePrototypeAlone) {
    // The target "arm" is the child's id; its name is "Arm", which other rows use as a path.
    folder.Write(sceneFile, Posed(Track("arm", "position", R"([{"time": 0, "value": [0, 0, 0]},
                                                            {"time": 1, "value": [0, 3, 0]}])")));
    const Content content = Load();
    testing_support::RenderWorld world;
    CloneAll(content.ScenePrototype(0), world.scene);
    AnimationStateMachine& machine = On<AnimationStateMachine>(world.scene, "a");
    // HIT is the machine's one state and so is current already; this play starts it over at time
    // 0, which makes the count of frames below exact.
    world.Frame([&] { machine.Play("HIT", 0, 0.0f); });
    world.Frames(30);
    // 30 frames are half of the state's 1 s, and half of the way from 0 to 3 is 1.5.
    EXPECT_NEAR(world.scene.Find("arm")->Transform().LocalPosition().y, 1.5f, 1e-5f);
    // The track was resolved inside the clone: the prototype's arm has not moved.
    EXPECT_EQ(content.ScenePrototype(0).Find("arm")->Transform().LocalPosition().y, 0.0f);
}

TEST_F(RenderContentTest, ATrackPosesAnObjectOfItsFileAndACloneOfItsSubtreePosesItsOwnCopy) {
    // These tracks name their objects by id: "b" lies outside the subtree of "a", "arm" inside it.
    // Each has a single key, which gives the same pose at any time in the state.
    folder.Write(sceneFile, R"({"objects": [
        {"id": "a", "behaviours": [{"type": "AnimationStateMachine", "layers": [
            {"name": "Base", "states": [
                {"name": "IDLE", "length": 1, "loop": true, "next": ""},
                {"name": "HIT", "length": 1, "loop": false, "next": "", "tracks": [
                    {"object": "b", "property": "position",
                     "keys": [{"time": 0, "value": [0, 1, 0]}]},
                    {"object": "arm", "property": "position",
                     "keys": [{"time": 0, "value": [0, 2, 0]}]}]}]}]}],
         "children": [{"id": "arm", "name": "Arm"}]},
        {"id": "b"}]})");
    const Content content = Load();
    testing_support::RenderWorld world;
    CloneAll(content.ScenePrototype(0), world.scene);
    // Looked up before the clone is made, so this is the original child whatever ids the copy
    // carries.
    const SceneObject& arm = *world.scene.Find("arm");
    SceneObject& copy = Clone(*world.scene.Find("a"), world.scene);
    // Only the copy plays. The original machine stays in IDLE, which has no tracks, so any
    // movement comes from the copy. A state poses in the frame of its play, so one frame is
    // enough.
    world.Frame([&] { copy.Get<AnimationStateMachine>()->Play("HIT"); });
    EXPECT_EQ(world.scene.Find("b")->Transform().LocalPosition().y, 1.0f)
        << "outside the cloned subtree: the scene's own";
    EXPECT_EQ(copy.Child(0)->Transform().LocalPosition().y, 2.0f) << "inside it: the copy's";
    // Had the copy's track kept pointing at the original arm, this would be 2.
    EXPECT_EQ(arm.Transform().LocalPosition().y, 0.0f);
    // The prototype has a "b" too, and it must not be the one the track reaches.
    EXPECT_EQ(content.ScenePrototype(0).Find("b")->Transform().LocalPosition().y, 0.0f);
}

// Errors inside one track. Ids that exist may still be out of reach: "b" is in the file but not
// below "a", and "Arm" is not below a named object "b". Key times must rise strictly, so 0.5 after
// 0.5 fails like 0.2 after 0.5, and the later key is the one reported. 1e39 fits a double but is
// above a float's largest value, about 3.4e38. The last row names no target, which is allowed, so
// its ease is the one thing wrong.
INSTANTIATE_TEST_SUITE_P(
    KeyFrames, BadRenderContentTest,
    ::testing::Values(
        BadRender{"TargetNotBelowTheObject", sceneFile,
                  Posed(Track("Arm/Hand", "position", R"([{"time": 0, "value": [0, 0, 0]}])")),
                  std::string(track0) + "/target: no object 'Arm/Hand' below 'a' to pose"},
        BadRender{"TargetOutsideTheObject", sceneFile,
                  Posed(Track("b", "position", R"([{"time": 0, "value": [0, 0, 0]}])")),
                  std::string(track0) + "/target: no object 'b' below 'a' to pose"},
        BadRender{"NoObjectWithTheId", sceneFile,
                  Posed(R"({"object": "nobody", "property": "position",
                            "keys": [{"time": 0, "value": [0, 0, 0]}]})"),
                  std::string(track0) + "/object: no object with id 'nobody'"},
        BadRender{"TargetNotBelowTheNamedObject", sceneFile,
                  Posed(R"({"object": "b", "target": "Arm", "property": "position",
                            "keys": [{"time": 0, "value": [0, 0, 0]}]})"),
                  std::string(track0) + "/target: no object 'Arm' below 'b' to pose"},
        BadRender{
            "TimeAfterTheEnd", sceneFile,
            Posed(Track("arm", "scale", R"([{"time": 0, "value": [1, 1, 1]},
                                                  {"time": 1.5, "value": [2, 2, 2]}])")),
            std::string(track0) + "/keys/1/time: a key's time is a normalised time, from 0 to 1"},
        BadRender{
            "TimeBeforeTheStart", sceneFile,
            Posed(Track("arm", "scale", R"([{"time": -0.1, "value": [1, 1, 1]}])")),
            std::string(track0) + "/keys/0/time: a key's time is a normalised time, from 0 to 1"},
        BadRender{"KeysOutOfOrder", sceneFile,
                  Posed(Track("Arm", "rotation", R"([{"time": 0.5, "value": [0, 0, 0]},
                                                    {"time": 0.2, "value": [0, 90, 0]}])")),
                  std::string(track0) +
                      "/keys/1/time: keys are in order: each comes later than the one before"},
        BadRender{"TwoKeysAtOneTime", sceneFile,
                  Posed(Track("Arm", "rotation", R"([{"time": 0.5, "value": [0, 0, 0]},
                                                    {"time": 0.5, "value": [0, 90, 0]}])")),
                  std::string(track0) +
                      "/keys/1/time: keys are in order: each comes later than the one before"},
        BadRender{"UnknownProperty", sceneFile,
                  Posed(Track("Arm", "colour", R"([{"time": 0, "value": [0, 0, 0]}])")),
                  std::string(track0) +
                      "/property: unknown property 'colour'; the properties are position, "
                      "rotation, scale"},
        BadRender{"ValueBeyondAFloat", sceneFile,
                  Posed(Track("Arm", "position", R"([{"time": 0, "value": [0, 1e39, 0]}])")),
                  std::string(track0) + "/keys/0/value/1: 1e+39 is out of range for a float"},
        BadRender{"TimeNotANumber", sceneFile,
                  Posed(Track("Arm", "position", R"([{"time": "NaN", "value": [0, 0, 0]}])")),
                  std::string(track0) + "/keys/0/time: expected a number, found \"NaN\""},
        BadRender{"NoKeys", sceneFile, Posed(Track("Arm", "position", "[]")),
                  std::string(track0) + "/keys: needs at least 1 entry, has 0"},
        BadRender{"UnknownEase", sceneFile, Posed(R"({"property": "scale", "ease": "wobbly",
                            "keys": [{"time": 0, "value": [1, 1, 1]}]})"),
                  std::string(track0) + "/ease: unknown ease 'wobbly'; the eases are linear, " +
                      "inSine, outSine, inOutSine, inQuad, outQuad, inOutQuad, inCubic, "
                      "outCubic, inOutCubic, inQuart, outQuart, inOutQuart, inQuint, outQuint, "
                      "inOutQuint, inExpo, outExpo, inOutExpo, inCirc, outCirc, inOutCirc, "
                      "inElastic, outElastic, inOutElastic, inBack, outBack, inOutBack, "
                      "inBounce, outBounce, inOutBounce"}),
    [](const ::testing::TestParamInfo<BadRender>& info) { return std::string(info.param.name); });

// Errors in the settings and in the behaviours of a scene. Several settings rows drop materials
// that the unchanged scene still names, yet the settings error is the one reported, so the
// settings have to be checked before the scene's references. Of two equal ids or state names the
// second is blamed, hence index 1. A render queue of -1 is valid and -2 is the first value below
// it. The looping state names itself as its next, a state that exists, so just the rule about
// looping is broken.
INSTANTIATE_TEST_SUITE_P(
    Files, BadRenderContentTest,
    ::testing::Values(
        BadRender{"NoMaterialWithId", sceneFile,
                  OneBehaviour(R"({"type": "MeshRenderer", "material": "silk"})"),
                  "/objects/0/behaviours/0/material: no material with id 'silk'"},
        BadRender{"RendererWithoutMaterial", sceneFile,
                  OneBehaviour(R"({"type": "SkinnedMeshRenderer"})"),
                  "/objects/0/behaviours/0: missing field 'material'"},
        BadRender{"MaterialNotAnId", sceneFile,
                  OneBehaviour(R"({"type": "MeshRenderer", "material": 3})"),
                  "/objects/0/behaviours/0/material: expected a material id, found 3"},
        BadRender{"RepeatedMaterialId", settingsFile,
                  Settings(R"([{"id": "wool", "color": [1, 1, 1, 1]},
                               {"id": "wool", "color": [0, 0, 0, 1]}])"),
                  "/materials/1/id: repeated material id 'wool'"},
        BadRender{"MaterialWithoutColour", settingsFile, Settings(R"([{"id": "wool"}])"),
                  "/materials/0: missing field 'color'"},
        BadRender{"UnknownMaterialKey", settingsFile,
                  Settings(R"([{"id": "wool", "colour": [1, 1, 1, 1]}])"),
                  "/materials/0/colour: unknown key; a material has id, color, renderQueue"},
        BadRender{"EmptyMaterialId", settingsFile,
                  Settings(R"([{"id": "", "color": [1, 1, 1, 1]}])"),
                  "/materials/0/id: a material id cannot be empty"},
        BadRender{"QueueBelowMinusOne", settingsFile,
                  Settings(R"([{"id": "wool", "color": [1, 1, 1, 1], "renderQueue": -2}])"),
                  "/materials/0/renderQueue: a render queue is -1 (the shader's own) or 0 and "
                  "above, not -2"},
        BadRender{"MaterialsNotAList", settingsFile, Settings(R"({"wool": [1, 1, 1, 1]})"),
                  "/materials: expected an array, found a JSON object"},
        BadRender{"NoLayers", sceneFile,
                  OneBehaviour(R"({"type": "AnimationStateMachine", "layers": []})"),
                  "/objects/0/behaviours/0/layers: needs at least 1 entry, has 0"},
        BadRender{"LayerWithoutStates", sceneFile, Machine("[]"),
                  "/objects/0/behaviours/0/layers/0/states: needs at least 1 entry, has 0"},
        BadRender{"StateOfNoLength", sceneFile,
                  Machine(R"([{"name": "RUN", "length": 0, "loop": false, "next": ""}])"),
                  "/objects/0/behaviours/0/layers/0/states/0/length: a state lasts longer than 0 "
                  "seconds"},
        BadRender{"NextNotInTheLayer", sceneFile,
                  Machine(R"([{"name": "IDLE", "length": 1, "loop": true, "next": ""},
                              {"name": "HIT", "length": 1, "loop": false, "next": "RUN"}])"),
                  "/objects/0/behaviours/0/layers/0/states/1/next: no state 'RUN' in layer "
                  "'Base'"},
        BadRender{"LoopingStateWithANext", sceneFile,
                  Machine(R"([{"name": "IDLE", "length": 1, "loop": true, "next": "IDLE"}])"),
                  "/objects/0/behaviours/0/layers/0/states/0/next: a looping state never ends, "
                  "so it cannot hand over to another"},
        BadRender{"RepeatedState", sceneFile,
                  Machine(R"([{"name": "IDLE", "length": 1, "loop": true, "next": ""},
                              {"name": "IDLE", "length": 2, "loop": true, "next": ""}])"),
                  "/objects/0/behaviours/0/layers/0/states/1/name: repeated state 'IDLE' in "
                  "layer 'Base'"}),
    [](const ::testing::TestParamInfo<BadRender>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
