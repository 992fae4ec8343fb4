/*
 * Checks how a folder of JSON files becomes scenes, templates, pictures and installers, and which
 * error line a bad folder gives. The types declared first cover the kinds of field that content
 * can author; TestTypes registers them, ContentFolder writes a good set of files, and the
 * ContentTest fixture adds pictures and loads the folder. The single tests follow good content
 * into the loaded prototypes and on into clones in live scenes. The table at the end replaces or
 * removes one file per case and compares the whole error message.
 */
#include "engine/content/Content.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/Picture.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/Container.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/ContentPictures.h"

namespace engine {
namespace {

// Authored as a number, not a name: 2 reads as Cable, so a change of order here changes what
// content means.
enum class Stitch { Knit, Purl, Cable };

// Has no fields of its own; it is here to be found on an object by references that ask for a
// behaviour.
class Rope : public Behaviour {};

// One member of every plain kind content can author.
class Swatch : public Behaviour {
public:
    bool soft = false;
    int rows = 0;
    float weight = 0.0f;
    std::string label;
    Vec2 size{0.0f};
    Vec3 axis{0.0f};
    Color tint;
    Stitch stitch = Stitch::Knit;
    // Fields asks for at least two entries, which is why the good files and SwatchWith give two.
    std::vector<int> counts;
    int spare = 7;  // optional: keeps this when not authored

private:
    friend struct engine::Reflect;
    // Pairs the key that content uses with the member it fills. The two names may differ, as they
    // do here by an underscore, and a key that is not listed is refused as unknown. Reflect is a
    // friend because this list is private.
    static constexpr auto Fields() {
        return std::tuple{Field("_soft", &Swatch::soft),
                          Field("_rows", &Swatch::rows),
                          Field("_weight", &Swatch::weight),
                          Field("_label", &Swatch::label),
                          Field("_size", &Swatch::size),
                          Field("_axis", &Swatch::axis),
                          Field("_tint", &Swatch::tint),
                          Field("_stitch", &Swatch::stitch),
                          Field("_counts", &Swatch::counts, {.minCount = 2}),
                          Field("_spare", &Swatch::spare, {.optional = true})};
    }
};

// A nested record holding a reference, with a rule of its own.
struct Slot {
    Live<SceneObject> anchor;
    float height = 0.0f;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{Field("anchor", &Slot::anchor), Field("height", &Slot::height)};
    }
    // The name given to Require ends the pointer in the error. A height of -1 in the first slot of
    // a knitter is reported at _stack/0/height.
    static void Validate(const Slot& slot, ContentCheck& check) {
        check.Require(slot.height >= 0.0f, "height", "cannot be negative");
    }
};

// References of every kind.
class Knitter : public Behaviour {
public:
    // Authored with the same id as the rope below in the good files. The member's type decides
    // what the id yields: here the object itself, there the Rope behaviour on it, and an object
    // without one is an error.
    Live<SceneObject> target;
    Live<Rope> rope;
    std::vector<Live<SceneObject>> slots;
    // Pictures and templates belong to the Content and are held as plain pointers. A clone keeps
    // pointing at the same ones, while its references to objects are moved into the copy.
    const Picture* picture = nullptr;
    const Template* bead = nullptr;
    // Being optional, it may be null or left out. A null for a required reference such as the
    // target is an error.
    Live<SceneObject> spare;
    std::vector<Slot> stack;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{Field("_target", &Knitter::target),
                          Field("_rope", &Knitter::rope),
                          Field("_slots", &Knitter::slots, {.minCount = 1}),
                          Field("_picture", &Knitter::picture),
                          Field("_bead", &Knitter::bead),
                          Field("_spare", &Knitter::spare, {.optional = true}),
                          Field("_stack", &Knitter::stack, {.optional = true})};
    }
};

// The behaviour of the bead template, pointing inside its own tree. Counts constructions, so a
// second load of the template would show.
class Bead : public Behaviour {
public:
    // Shared by all instances and never reset by the fixture, so a test that reads it sets it to 0
    // first.
    static inline int made = 0;
    Bead() { ++made; }

    // In the good template this and the thread name the same child, once as an object and once for
    // its Rope, so a clone has both kinds of inner reference to redirect.
    Live<SceneObject> hole;
    Live<Rope> thread;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{Field("_hole", &Bead::hole), Field("_thread", &Bead::thread)};
    }
};

// Counts the callbacks of every instance: loading must run none.
class Recorder : public Behaviour {
public:
    // Static, so that it also sees instances a test cannot reach; the fixture sets it to 0 before
    // each test.
    static inline int callbacks = 0;

protected:
    void OnCreate() override { ++callbacks; }
    void OnEnable() override { ++callbacks; }
    void OnDisable() override { ++callbacks; }
};

class Spool : public Behaviour {
public:
    int turns = 0;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() { return std::tuple{Field("_turns", &Spool::turns)}; }
    // A rule on the value, apart from its type: 0 is a good integer and is refused here, while "3"
    // and 2.5 are refused already for not being integers.
    static void Validate(const Spool& spool, ContentCheck& check) {
        check.Require(spool.turns >= 1, "_turns", "must be at least 1");
    }
};

// A plain record, not a behaviour, read as part of the installer's list. Its keys carry no
// underscore and equal the member names.
struct LevelData {
    std::vector<float> RingValues;
    const Picture* Progress = nullptr;
    const Template* Bead = nullptr;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{Field("RingValues", &LevelData::RingValues, {.minCount = 3}),
                          Field("Progress", &LevelData::Progress),
                          Field("Bead", &LevelData::Bead, {.optional = true})};
    }
    // Each value must be greater than the one before, so equal neighbours fail too. For 1, 3, 2
    // the comparison at index 2 finds 2 <= 3 and fails. Starting at 1 keeps the look back in range
    // and lets an empty or single-entry list through, since length is the business of minCount.
    static void Validate(const LevelData& level, ContentCheck& check) {
        for (std::size_t i = 1; i < level.RingValues.size(); ++i)
            if (level.RingValues[i] <= level.RingValues[i - 1])
                check.Fail("RingValues", "must rise");
    }
};

// The installer authored in the settings file. Scenes opt in to it by listing settings under
// assetInstallers, unlike Binder, which sits on an object of the scene.
class YarnInstaller : public di::Installer {
public:
    std::vector<LevelData> levels;

    // Bound under the type of the whole list, so a user resolves a vector of LevelData, not single
    // levels.
    void InstallBindings(di::Container& container) override { container.BindInstance(levels); }

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{Field("_levels", &YarnInstaller::levels, {.minCount = 2})};
    }
};

// What a scene installer registers, a behaviour that is injected with it, and one whose field
// names an object whose children the game clones while it runs.
struct Ball {};
// Both a behaviour, so that content can put it on an object, and an installer, whose bindings
// count as registered for that scene. Two of them in one scene register Ball twice, which is an
// error.
class Binder : public Behaviour, public di::Installer {
public:
    void InstallBindings(di::Container& container) override { container.BindClass<Ball>(); }
};
class Needle : public Behaviour {
private:
    friend struct engine::Reflect;
    // The parameter types state what the behaviour needs injected. Loading compares them with what
    // the scene's installers register and names Ball in the error when it is absent.
    void Construct(Ball&) {}
};
class Loom : public Behaviour {
public:
    Live<SceneObject> warp;

private:
    friend struct engine::Reflect;
    // The cloned mark tells the loader that the game will clone the children of the named object.
    // Clones are not injected, so a behaviour under those children that needs injection is refused
    // at load.
    static constexpr auto Fields() {
        return std::tuple{Field("_warp", &Loom::warp, {.cloned = Cloned::Children})};
    }
};

// The names given here are the ones content writes as a type and the ones error messages show.
TypeRegistry TestTypes() {
    TypeRegistry types;
    types.AddBehaviour<Rope>("Rope");
    types.AddBehaviour<Swatch>("Swatch");
    types.AddBehaviour<Knitter>("Knitter");
    types.AddBehaviour<Bead>("Bead");
    types.AddBehaviour<Recorder>("Recorder");
    types.AddBehaviour<Spool>("Spool");
    types.AddAssetInstaller<YarnInstaller>("YarnInstaller");
    types.AddBehaviour<Binder>("Binder");
    types.AddBehaviour<Needle>("Needle");
    types.AddBehaviour<Loom>("Loom");
    // Makes a manifest without a scene at index 1 an error; the text is quoted in that message.
    types.RequireScene(1, "the game scene");
    return types;
}

// A content folder of good files in a fresh temporary directory; a test rewrites what it needs.
class ContentFolder {
public:
    ContentFolder() {
        // mkdtemp replaces the X's in the string it is given, so the pattern must be a string it
        // may write to, and the finished path is read back from it.
        std::string pattern = (std::filesystem::temp_directory_path() / "content-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        _path = pattern;
        for (const auto& [file, text] : GoodFiles()) Write(file, text);
    }
    ~ContentFolder() {
        // Taking an error code keeps a failed removal from throwing out of the destructor, which
        // would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would name the same folder, and destroying either would remove it for both.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // An output stream makes no folders, so the parents are created first. An existing file is
    // replaced whole, which is how a test swaps a good file for its own.
    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((_path / file).parent_path());
        std::ofstream(_path / file) << text;
    }
    void Remove(const std::string& file) const { std::filesystem::remove(_path / file); }
    const std::filesystem::path& Path() const { return _path; }
    // The path as error messages begin with it, to be compared as text.
    std::string Shown(const std::string& file) const { return (_path / file).string(); }

    // The gaps in these files are used by tests. The boot scene's object has no id, the second
    // level leaves out its bead, slot0 has no name, and no file names the template called unused.
    static std::map<std::string, std::string> GoodFiles() {
        return {
            {"content.json",
             R"({"scenes": ["scenes/boot.json", "scenes/game.json"], "settings": "settings.json"})"},
            {"settings.json", R"({
                "pictures": ["scarf-progress", "hat-progress"],
                "installer": {"type": "YarnInstaller", "_levels": [
                    {"RingValues": [0.1, 0.5, 1], "Progress": "scarf-progress", "Bead": "bead"},
                    {"RingValues": [0.2, 0.6, 1], "Progress": "hat-progress"}]}})"},
            {"scenes/boot.json", R"({"objects": [{"name": "Loader"}]})"},
            // The knitter names objects that come after it, and its own children.
            {"scenes/game.json", R"({
                "assetInstallers": ["settings"],
                "objects": [
                    {"id": "knitter", "name": "Knitter", "position": [1, 2, 3],
                     "rotation": [0, 90, 0], "scale": [2, 2, 2],
                     "behaviours": [{"type": "Knitter", "_target": "rope", "_rope": "rope",
                                     "_slots": ["slot0", "slot1"], "_picture": "scarf-progress",
                                     "_bead": "bead", "_spare": null,
                                     "_stack": [{"anchor": "slot1", "height": 0.5}]},
                                    {"type": "Recorder", "enabled": false}],
                     "children": [{"id": "slot0", "active": false,
                                   "behaviours": [{"type": "Recorder"}]},
                                  {"id": "slot1"}]},
                    {"id": "rope", "behaviours": [{"type": "Rope", "enabled": false}]},
                    {"id": "swatch", "active": false, "behaviours": [{"type": "Swatch",
                        "_soft": true, "_rows": -12, "_weight": 2, "_label": "moss",
                        "_size": [0.5, 1.5], "_axis": [0, 1, 0], "_tint": [1, 0.5, 0.25, 1],
                        "_stitch": 2, "_counts": [3, 4]}]}]})"},
            {"templates/bead.json", R"({
                "id": "bead", "name": "Bead",
                "behaviours": [{"type": "Bead", "_hole": "hole", "_thread": "hole"}],
                "children": [{"id": "hole", "behaviours": [{"type": "Rope"}]}]})"},
            {"templates/unused.json", R"({"id": "unused"})"},
        };
    }

private:
    std::filesystem::path _path;
};

class ContentTest : public ::testing::Test {
protected:
    // The count is static and keeps what earlier tests added, whereas a fixture is constructed
    // anew for each test.
    ContentTest() { Recorder::callbacks = 0; }

    // The pictures are written here and not in the constructor, so that they come after whatever
    // files the test has rewritten.
    Content Load() const {
        testing_support::WriteNamedPictures(folder.Path());
        return Content::Load(folder.Path(), types);
    }
    // The message of the ContentError that loading throws, if any.
    std::optional<std::string> LoadError() const {
        // Catches ContentError alone: another kind of exception goes on to fail the test. A load
        // that succeeds gives no value, which differs from any expected message, even an empty
        // one.
        try {
            Load();
        } catch (const ContentError& error) {
            return error.what();
        }
        return std::nullopt;
    }

    ContentFolder folder;
    TypeRegistry types = TestTypes();
};

// Throws rather than returning null, so that a missing behaviour fails the test with the object's
// id instead of crashing it. The result is a reference into the scene and lives as long as the
// object does.
template <class B>
B& Only(const SceneObject& object) {
    B* found = object.Get<B>().Get();
    if (!found) throw std::runtime_error(object.Id() + " has no such behaviour");
    return *found;
}

// Takes an id, not a name, and throws when the scene has none, so callers may use the reference
// without a check.
const SceneObject& Find(const Scene& scene, std::string_view id) {
    const SceneObject* found = scene.Find(id);
    if (!found) throw std::runtime_error("no object " + std::string(id));
    return *found;
}

TEST_F(ContentTest, ObjectsKeepTheirAuthoredTreeFlagsAndLocalPose) {
    const Content content = Load();
    ASSERT_EQ(content.SceneCount(), 2);
    EXPECT_EQ(content.ScenePrototype(0).Roots().front()->Name(), "Loader");
    const Scene& game = content.ScenePrototype(1);
    EXPECT_EQ(game.Index(), 1);
    // Counts roots only: the two slots are children of the knitter.
    ASSERT_EQ(game.Roots().size(), 3u);

    const SceneObject& knitter = *game.Roots()[0];
    EXPECT_EQ(knitter.Name(), "Knitter");
    EXPECT_EQ(knitter.Id(), "knitter");
    EXPECT_EQ(knitter.Transform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(knitter.Transform().LocalEuler().y, 90.0f, 1e-4f);
    EXPECT_EQ(knitter.Transform().LocalScale(), Vec3(2, 2, 2));
    ASSERT_EQ(knitter.ChildCount(), 2);
    EXPECT_EQ(knitter.Child(0)->Name(), "slot0") << "the name defaults to the id";
    EXPECT_FALSE(knitter.Child(0)->ActiveSelf());
    EXPECT_TRUE(knitter.Child(1)->ActiveSelf());
    // The rope has no authored scale, and the default has to be 1 on each axis.
    EXPECT_EQ(game.Roots()[1]->Transform().LocalScale(), Vec3(1, 1, 1));
    // The rope's behaviour is authored as disabled while the knitter's says nothing, so the pair
    // shows both the flag and its default.
    EXPECT_FALSE(Only<Rope>(*game.Roots()[1]).Enabled());
    EXPECT_TRUE(Only<Knitter>(knitter).Enabled());
}

TEST_F(ContentTest, EveryKindOfPlainValueReadsIntoItsMember) {
    const Content content = Load();
    const Swatch& swatch = Only<Swatch>(Find(content.ScenePrototype(1), "swatch"));
    EXPECT_TRUE(swatch.soft);
    EXPECT_EQ(swatch.rows, -12);
    // Authored as the integer 2, which a float field accepts.
    EXPECT_EQ(swatch.weight, 2.0f);
    EXPECT_EQ(swatch.label, "moss");
    EXPECT_EQ(swatch.size, Vec2(0.5f, 1.5f));
    EXPECT_EQ(swatch.axis, Vec3(0, 1, 0));
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ(swatch.tint, (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(swatch.stitch, Stitch::Cable);
    EXPECT_THAT(swatch.counts, ::testing::ElementsAre(3, 4));
    EXPECT_EQ(swatch.spare, 7) << "an optional field that is not authored keeps its default";
}

TEST_F(ContentTest, ReferencesResolveIncludingOnesToObjectsFurtherDown) {
    const Content content = Load();
    const Scene& game = content.ScenePrototype(1);
    const SceneObject& knitter = Find(game, "knitter");
    const Knitter& fields = Only<Knitter>(knitter);
    // The rope comes after the knitter in the file, so this reference can resolve only once the
    // later object is known.
    EXPECT_EQ(fields.target.Get(), &Find(game, "rope"));
    EXPECT_EQ(fields.rope.Get(), &Only<Rope>(Find(game, "rope")));
    ASSERT_EQ(fields.slots.size(), 2u);
    EXPECT_EQ(fields.slots[0].Get(), knitter.Child(0));
    EXPECT_EQ(fields.slots[1].Get(), knitter.Child(1));
    ASSERT_EQ(fields.stack.size(), 1u);
    EXPECT_EQ(fields.stack[0].anchor.Get(), knitter.Child(1));
    EXPECT_EQ(fields.stack[0].height, 0.5f);
    EXPECT_FALSE(fields.spare) << "null is accepted for an optional reference";
    ASSERT_NE(fields.picture, nullptr);
    // Compared by address: the field points at the very picture the content hands out, not at an
    // equal one.
    EXPECT_EQ(fields.picture, content.FindPicture("scarf-progress"));
    EXPECT_EQ(fields.picture->id, "scarf-progress");
    EXPECT_EQ(fields.bead, content.FindTemplate("bead"));
}

TEST_F(ContentTest, LoadingRunsNoCallbackAndAnInstanceRunsThem) {
    const Content content = Load();
    // The scene holds two recorders by now, so a count of 0 means that loading left their
    // callbacks alone.
    EXPECT_EQ(Recorder::callbacks, 0);
    EXPECT_FALSE(content.ScenePrototype(1).Awake());

    Scene live(1);
    // Awake before the objects go in, so the copies get their callbacks as they are cloned. The
    // prototype they come from is not awake.
    live.Awaken();
    CloneAll(content.ScenePrototype(1), live);
    // The knitter's recorder is disabled and slot0 is inactive: only creation runs for the first.
    EXPECT_EQ(Recorder::callbacks, 1);
}

TEST_F(ContentTest, AnInstanceOfASceneHasItsReferencesRemappedIntoTheCopy) {
    const Content content = Load();
    const Scene& prototype = content.ScenePrototype(1);
    // Not awakened here, so the references must be redirected by the cloning itself and not by a
    // callback.
    Scene live(1);
    CloneAll(prototype, live);

    const SceneObject& knitter = Find(live, "knitter");
    const Knitter& fields = Only<Knitter>(knitter);
    EXPECT_EQ(fields.target.Get(), &Find(live, "rope"));
    // Pointing at the prototype's rope is the mistake to catch, since that object has the same id
    // and looks right in other ways.
    EXPECT_NE(fields.target.Get(), &Find(prototype, "rope"));
    EXPECT_EQ(fields.rope.Get(), &Only<Rope>(Find(live, "rope")));
    EXPECT_EQ(fields.slots[1].Get(), knitter.Child(1));
    EXPECT_EQ(fields.stack[0].anchor.Get(), knitter.Child(1));
    // Unlike the objects, the picture and the template are not copied; the clone shares them with
    // the prototype.
    EXPECT_EQ(fields.picture, content.FindPicture("scarf-progress"));
    EXPECT_EQ(fields.bead, content.FindTemplate("bead"));
    EXPECT_FALSE(Only<Rope>(Find(live, "rope")).Enabled());
    EXPECT_FALSE(knitter.Child(0)->ActiveSelf());
}

TEST_F(ContentTest, ACloneOfATemplateRootPointsIntoTheClone) {
    const Content content = Load();
    const Template* bead = content.FindTemplate("bead");
    ASSERT_NE(bead, nullptr);
    EXPECT_EQ(bead->Name(), "bead");
    Scene live(1);
    SceneObject& copy = Clone(bead->Root(), live);

    const Bead& fields = Only<Bead>(copy);
    ASSERT_EQ(copy.ChildCount(), 1);
    EXPECT_EQ(fields.hole.Get(), copy.Child(0));
    EXPECT_EQ(fields.thread.Get(), &Only<Rope>(*copy.Child(0)));
    // The template's own reference must still lead to its own child, since the next clone is made
    // from it.
    EXPECT_EQ(Only<Bead>(bead->Root()).hole.Get(), bead->Root().Child(0));
}

TEST_F(ContentTest, ATemplateNamedTwiceIsLoadedOnceAndAnUnnamedOneNotAtAll) {
    // Loads in other tests construct beads too, so the count starts afresh just before this one.
    Bead::made = 0;
    const Content content = Load();
    const Template* bead = content.FindTemplate("bead");
    EXPECT_EQ(Only<Knitter>(Find(content.ScenePrototype(1), "knitter")).bead, bead);
    // at throws on an empty list, so a missing installer fails the test here; the cast gives null
    // for an installer of another type.
    const auto* settings = dynamic_cast<YarnInstaller*>(content.AssetInstallers(1).at(0));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->levels[0].Bead, bead);
    // The knitter and the first level both name the bead, yet its one behaviour was constructed a
    // single time.
    EXPECT_EQ(Bead::made, 1);
    // The file lies in the templates folder, but nothing refers to it, so finding it would mean
    // that the folder had been scanned.
    EXPECT_EQ(content.FindTemplate("unused"), nullptr);
}

TEST_F(ContentTest, ATemplateMayNameItself) {
    // The bead's knitter names the bead itself, so the name is met while that template is still
    // being loaded. It must yield the template in progress, as loading it again would never end.
    // The other references are filled because they are required.
    folder.Write("templates/bead.json", R"({"id": "bead", "behaviours": [
        {"type": "Knitter", "_target": "bead", "_rope": "bead", "_slots": ["bead"],
         "_picture": "hat-progress", "_bead": "bead"}, {"type": "Rope"}]})");
    const Content content = Load();
    const Template* bead = content.FindTemplate("bead");
    ASSERT_NE(bead, nullptr);
    EXPECT_EQ(Only<Knitter>(bead->Root()).bead, bead);
}

TEST_F(ContentTest, TheSettingsInstallerIsListedForTheScenesThatNameIt) {
    const Content content = Load();
    // The boot scene lists no asset installers, so having one in the settings file is not enough
    // to get it.
    EXPECT_TRUE(content.AssetInstallers(0).empty());
    const std::vector<di::Installer*> installers = content.AssetInstallers(1);
    ASSERT_EQ(installers.size(), 1u);

    di::Container container;
    // Run by hand on an empty container, so what is resolved next can come only from this
    // installer.
    installers[0]->InstallBindings(container);
    const auto& levels = container.Resolve<std::vector<LevelData>>();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_THAT(levels[1].RingValues, ::testing::ElementsAre(0.2f, 0.6f, 1.0f));
    EXPECT_EQ(levels[1].Progress, content.FindPicture("hat-progress"));
    // The second level leaves out its optional bead, and the member keeps its null default.
    EXPECT_EQ(levels[1].Bead, nullptr);
}

// Behaviours hold plain pointers to pictures and templates, so moving the content may move its
// handles but not what they point to. The addresses are taken before the move and only compared
// after it, against what the new owner returns.
TEST_F(ContentTest, WhatItHandsOutKeepsItsAddressWhenTheContentMoves) {
    Content content = Load();
    const Scene* scene = &content.ScenePrototype(1);
    const Picture* picture = content.FindPicture("scarf-progress");
    const Template* bead = content.FindTemplate("bead");
    const di::Installer* installer = content.AssetInstallers(1)[0];

    const Content moved = std::move(content);
    EXPECT_EQ(&moved.ScenePrototype(1), scene);
    EXPECT_EQ(moved.FindPicture("scarf-progress"), picture);
    EXPECT_EQ(moved.FindTemplate("bead"), bead);
    EXPECT_EQ(moved.AssetInstallers(1)[0], installer);
    EXPECT_EQ(moved.Folder(), folder.Path());
}

TEST_F(ContentTest, AnIndexOutOfRangeIsAMisuse) {
    const Content content = Load();
    // The manifest lists two scenes, so -1 and 2 are the nearest indices on either side of the
    // valid 0 and 1. A wrong index is an error of the caller and throws Misuse, where bad files
    // throw ContentError.
    for (int index : {-1, 2}) {
        EXPECT_THROW(content.ScenePrototype(index), Misuse) << index;
        EXPECT_THROW(content.AssetInstallers(index), Misuse) << index;
    }
}

// One bad input and the one line it must give.
struct BadContent {
    const char* name;
    const char* file;
    std::string text;  // the file's new text; empty removes it
    // May differ from the file that was changed. Settings without an installer are reported in the
    // game scene, whose list asks for one.
    const char* errorFile;
    std::string error;  // after "<path of errorFile>: "; "<folder>" stands for the folder
};

// GoogleTest prints a parameter with this when a case fails. The name is enough, and one case
// holds 17 MiB of text.
std::ostream& operator<<(std::ostream& out, const BadContent& row) {
    return out << row.name;
}

// The fixture is not parameterized itself, so the second base adds GetParam to it.
class BadContentTest : public ContentTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadContentTest, StopsLoadingWithOneLineNamingTheFileAndThePlace) {
    const BadContent& row = GetParam();
    if (row.text.empty()) {
        folder.Remove(row.file);
    } else {
        folder.Write(row.file, row.text);
    }
    std::string error = row.error;
    // The folder's name is made at run time, so the table can only mark its place. The 8 is the
    // length of the mark, and one occurrence is replaced.
    if (const auto at = error.find("<folder>"); at != std::string::npos)
        error.replace(at, 8, folder.Path().string());
    // The whole message is compared, so a changed word, pointer or path fails the case.
    EXPECT_EQ(LoadError(), folder.Shown(row.errorFile) + ": " + error);
}

// A game scene with one object "a" carrying one behaviour.
std::string OneBehaviour(const std::string& behaviour) {
    // The behaviour always lands at /objects/0/behaviours/0, which the expected pointers rely on.
    return R"({"objects": [{"id": "a", "behaviours": [)" + behaviour + "]}]}";
}

// A game scene whose good Knitter has `changes` applied, and a rope "r" it can name.
std::string KnitterWith(const char* changes) {
    nlohmann::json knitter = nlohmann::json::parse(R"({"type": "Knitter", "_target": "a",
        "_rope": "r", "_slots": ["a"], "_picture": "hat-progress", "_bead": "bead"})");
    // Merging replaces a key that is there and adds one that is not: a change to _rope overrides
    // the good value, while _spare is new. The rest stays good, so the changed field is the one
    // error to report.
    knitter.update(nlohmann::json::parse(changes));
    return R"({"objects": [{"id": "a", "behaviours": [)" + knitter.dump() +
           R"(]}, {"id": "r", "behaviours": [{"type": "Rope"}]}]})";
}

// A Swatch of good values with `changes` applied.
std::string SwatchWith(const char* changes) {
    nlohmann::json swatch = nlohmann::json::parse(R"({"type": "Swatch", "_soft": true,
        "_rows": 1, "_weight": 1, "_label": "", "_size": [1, 1], "_axis": [0, 0, 1],
        "_tint": [1, 0, 0, 1], "_stitch": 0, "_counts": [1, 2]})");
    // With an empty change the swatch would be valid, so a case that names one key fails for that
    // key alone.
    swatch.update(nlohmann::json::parse(changes));
    return OneBehaviour(swatch.dump());
}

// Objects nested `depth` levels below a root, and the pointer of the deepest.
std::pair<std::string, std::string> NestedObjects(int depth) {
    // Builds the text by leaving objects open and closing them in a second loop. Depth 1 gives o0
    // with the child o1, closed by one pair of brackets and then by the end of the list, and the
    // pointer /objects/0/children/0. At depth 65 the deepest object is the first past the limit of
    // 64, so its pointer is the one reported.
    std::string text = R"({"objects": [{"id": "o0")";
    std::string pointer = "/objects/0";
    for (int i = 1; i <= depth; ++i) {
        text += R"(, "children": [{"id": "o)" + std::to_string(i) + '"';
        pointer += "/children/0";
    }
    for (int i = 1; i <= depth; ++i) text += "}]";
    return {text + "}]}", pointer};
}

// A loom whose warp's children are cloned: one of them carries `behaviour`. The binder registers
// the needle's ball.
std::string LoomWith(const std::string& behaviour) {
    // The behaviour goes on the second child of the warp, so the error must point at children/1
    // and not merely at the warp. The binder keeps Ball registered, so that being cloned is the
    // one thing wrong with a needle here.
    return R"({"objects": [{"id": "loom", "behaviours": [{"type": "Loom", "_warp": "warp"}],
        "children": [{"id": "warp", "children": [{"id": "first"}, {"id": "thread",
            "behaviours": [)" +
           behaviour + R"(]}]}]}, {"id": "context", "behaviours": [{"type": "Binder"}]}]})";
}

// `depth` arrays, one inside the other, under "objects", and the pointer of the first one past
// the bound.
std::pair<std::string, std::string> NestedArrays(int depth) {
    // The outer object is level 1 and the array under objects is level 2. The loop runs for 2 to
    // 256 and adds 255 steps, which leads to level 257, the first past the bound of 256. The depth
    // has to be at least 256 for that array to exist.
    std::string pointer = "/objects";
    for (int i = 2; i <= 256; ++i) pointer += "/0";
    return {R"({"objects": )" + std::string(depth, '[') + std::string(depth, ']') + "}", pointer};
}

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

const char* const game = "scenes/game.json";
const char* const settings = "settings.json";
const char* const manifest = "content.json";

// Cases with a limit go just past it or well past it. One entry and 1000 more make 1001, over
// 1000; 17 << 20 is 17825792 bytes, over 16777216. 3000000000 does not fit a 32-bit integer, and
// 1e39 is too large for a float though not for a double, so the field refuses it; 1e400 is too
// large even for a double and fails in the parser. In the invalid JSON the opening bracket is
// character 13, which puts the stray brace at column 14.
INSTANTIATE_TEST_SUITE_P(
    Files, BadContentTest,
    ::testing::Values(
        BadContent{"NoManifest", manifest, "", manifest, "no such file"},
        BadContent{"SceneFileMissing", manifest, R"({"scenes": ["scenes/boot.json", "gam.json"]})",
                   manifest, "/scenes/1: no file <folder>/gam.json"},
        BadContent{"SettingsFileMissing", manifest,
                   R"({"scenes": ["scenes/boot.json"], "settings": "setting.json"})", manifest,
                   "/settings: no file <folder>/setting.json"},
        BadContent{"NoScenes", manifest, R"({"scenes": []})", manifest,
                   "/scenes: needs at least 1 entry, has 0"},
        BadContent{"UnknownManifestKey", manifest, R"({"scenes": ["scenes/boot.json"], "x": 1})",
                   manifest, "/x: unknown key; the manifest has scenes, settings"},
        BadContent{"InvalidJson", game, R"({"objects": [})", game,
                   "invalid JSON: parse error at line 1, column 14: syntax error while parsing "
                   "value - unexpected '}'; expected '[', '{', or a literal"},
        BadContent{"RepeatedKey", game,
                   R"({"objects": [{"id": "a"}, {"id": "b", "active": true, "active": false}]})",
                   game, "/objects/1/active: repeated key"},
        BadContent{"NotAnObject", game, "[]", game, "expected a JSON object, found an array of 0"},
        BadContent{"NoObjectsList", game, R"({"assetInstallers": []})", game,
                   "missing field 'objects'"},
        BadContent{"NestingTooDeep", game, NestedObjects(65).first, game,
                   NestedObjects(65).second + ": objects nest deeper than 64 levels"},
        BadContent{"ObjectWithoutIdOrName", game, R"({"objects": [{"active": true}]})", game,
                   "/objects/0: needs an \"id\" or a \"name\""},
        BadContent{"RepeatedId", game,
                   R"({"objects": [{"id": "a"}, {"id": "b", "children": [{"id": "a"}]}]})", game,
                   "/objects/1/children/0/id: repeated id 'a', first at /objects/0/id"},
        BadContent{"UnknownObjectKey", game, R"({"objects": [{"id": "a", "postion": [0, 0, 0]}]})",
                   game,
                   "/objects/0/postion: unknown key; a scene object has id, name, active, "
                   "position, rotation, scale, behaviours, children"},
        BadContent{"ShortPosition", game, R"({"objects": [{"id": "a", "position": [0, 0]}]})", game,
                   "/objects/0/position: expected [x, y, z], found an array of 2"},
        BadContent{"PositionOfText", game,
                   R"({"objects": [{"id": "a", "position": [0, "up", 0]}]})", game,
                   "/objects/0/position/1: expected a number, found \"up\""},
        BadContent{"UnknownBehaviourType", game, OneBehaviour(R"({"type": "Spol"})"), game,
                   "/objects/0/behaviours/0/type: unknown behaviour type 'Spol'"},
        BadContent{"UnknownBehaviourKey", game,
                   OneBehaviour(R"({"type": "Spool", "_turns": 1, "_turn": 2})"), game,
                   "/objects/0/behaviours/0/_turn: unknown key; Spool has type, enabled, _turns"},
        BadContent{"MissingField", game, OneBehaviour(R"({"type": "Spool"})"), game,
                   "/objects/0/behaviours/0: missing field '_turns'"},
        BadContent{"TextForAnInteger", game, OneBehaviour(R"({"type": "Spool", "_turns": "3"})"),
                   game, "/objects/0/behaviours/0/_turns: expected an integer, found \"3\""},
        BadContent{"FractionForAnInteger", game,
                   OneBehaviour(R"({"type": "Spool", "_turns": 2.5})"), game,
                   "/objects/0/behaviours/0/_turns: expected an integer, found 2.5"},
        BadContent{"IntegerOutOfRange", game,
                   OneBehaviour(R"({"type": "Spool", "_turns": 3000000000})"), game,
                   "/objects/0/behaviours/0/_turns: 3000000000 is out of range "
                   "(-2147483648 to 2147483647)"},
        BadContent{"NumberForEnabled", game,
                   OneBehaviour(R"({"type": "Spool", "_turns": 1, "enabled": 1})"), game,
                   "/objects/0/behaviours/0/enabled: expected true or false, found 1"},
        BadContent{"BehaviourRule", game, OneBehaviour(R"({"type": "Spool", "_turns": 0})"), game,
                   "/objects/0/behaviours/0/_turns: must be at least 1"},
        BadContent{"NoObjectWithId", game, KnitterWith(R"({"_spare": "ghost"})"), game,
                   "/objects/0/behaviours/0/_spare: no object with id 'ghost'"},
        BadContent{"ObjectWithoutTheBehaviour", game, KnitterWith(R"({"_rope": "a"})"), game,
                   "/objects/0/behaviours/0/_rope: object 'a' has no Rope"},
        BadContent{"NullForARequiredReference", game, KnitterWith(R"({"_target": null})"), game,
                   "/objects/0/behaviours/0/_target: expected an object id, found null"},
        BadContent{"TooFewEntries", game, KnitterWith(R"({"_slots": []})"), game,
                   "/objects/0/behaviours/0/_slots: needs at least 1 entry, has 0"},
        BadContent{"NoPicture", game, KnitterWith(R"({"_picture": "scarf"})"), game,
                   "/objects/0/behaviours/0/_picture: no picture with id 'scarf'"},
        BadContent{"NoTemplate", game, KnitterWith(R"({"_bead": "beads"})"), game,
                   "/objects/0/behaviours/0/_bead: no template 'beads'"},
        BadContent{"TemplateNameLeavingTheFolder", game,
                   KnitterWith(R"({"_bead": "../scenes/game"})"), game,
                   "/objects/0/behaviours/0/_bead: no template '../scenes/game'"},
        BadContent{"RecordRule", game,
                   KnitterWith(R"({"_stack": [{"anchor": "a", "height": -1}]})"), game,
                   "/objects/0/behaviours/0/_stack/0/height: cannot be negative"},
        BadContent{"ShortColour", game, SwatchWith(R"({"_tint": [1, 0, 0]})"), game,
                   "/objects/0/behaviours/0/_tint: expected [r, g, b, a], found an array of 3"},
        BadContent{"FloatOutOfRange", game, SwatchWith(R"({"_weight": 1e39})"), game,
                   "/objects/0/behaviours/0/_weight: 1e+39 is out of range for a float"},
        BadContent{"UnknownAssetInstaller", game,
                   R"({"assetInstallers": ["setings"], "objects": []})", game,
                   "/assetInstallers/0: unknown asset installer 'setings'; the only one is "
                   "'settings'"},
        BadContent{"AssetInstallerListedTwice", game,
                   R"({"assetInstallers": ["settings", "settings"], "objects": []})", game,
                   "/assetInstallers/1: 'settings' is listed twice"},
        BadContent{"SettingsWithoutInstaller", settings, R"({"pictures": ["scarf-progress"]})",
                   game, "/assetInstallers/0: the settings asset has no installer"},
        BadContent{"RepeatedPicture", settings,
                   R"({"pictures": ["scarf-progress", "scarf-progress"]})", settings,
                   "/pictures/1: repeated picture id 'scarf-progress'"},
        BadContent{"UnknownInstallerType", settings, R"({"installer": {"type": "Yarn"}})", settings,
                   "/installer/type: unknown asset installer type 'Yarn'"},
        BadContent{"ShortTableInTheInstaller", settings,
                   R"({"pictures": ["p"], "installer": {"type": "YarnInstaller", "_levels": [
                       {"RingValues": [1, 2, 3], "Progress": "p"},
                       {"RingValues": [1, 2], "Progress": "p"}]}})",
                   settings, "/installer/_levels/1/RingValues: needs at least 3 entries, has 2"},
        BadContent{
            "InstallerRecordRule", settings,
            R"({"pictures": ["scarf-progress", "hat-progress"], "installer": {"type": "YarnInstaller", "_levels": [
                       {"RingValues": [1, 3, 2], "Progress": "hat-progress"},
                       {"RingValues": [1, 2, 3], "Progress": "hat-progress"}]}})",
            settings, "/installer/_levels/0/RingValues: must rise"},
        BadContent{"InjectionWhereTheGameClones", game, LoomWith(R"({"type": "Needle"})"), game,
                   "/objects/0/children/0/children/1/behaviours/0: Needle needs injection (Ball), "
                   "which a clone never receives, and the game clones what "
                   "/objects/0/behaviours/0/_warp names while it runs; move it out of 'thread'"},
        BadContent{"InjectionInATemplate", "templates/bead.json",
                   R"({"id": "bead", "behaviours": [{"type": "Bead", "_hole": "hole",
                       "_thread": "hole"}], "children": [{"id": "hole",
                       "behaviours": [{"type": "Rope"}, {"type": "Needle"}]}]})",
                   "templates/bead.json",
                   "/children/0/behaviours/1: Needle needs injection (Ball), which a clone never "
                   "receives, and the game clones every template while it runs; move it out of "
                   "'hole'"},
        BadContent{"NothingRegistersAnInjection", game, OneBehaviour(R"({"type": "Needle"})"), game,
                   "/objects/0/behaviours/0: Ball is not registered in the game scene's "
                   "container; bind it in an installer (Needle needs it)"},
        BadContent{"RegisteredTwice", game,
                   R"({"objects": [{"id": "a", "behaviours": [{"type": "Binder"}]},
                                   {"id": "b", "behaviours": [{"type": "Binder"}]}]})",
                   game,
                   "/objects/1/behaviours/0: Ball is registered twice in the game scene's "
                   "container; bind each type in one installer only"},
        BadContent{"NoGameScene", manifest, R"({"scenes": ["scenes/boot.json"]})", manifest,
                   "/scenes: the game loads scene 1 (the game scene), but the manifest lists 1 "
                   "scene"},
        BadContent{"AListNoContentNeeds", game,
                   SwatchWith(("{\"_counts\": [1" + Repeated(", 1", 1000) + "]}").c_str()), game,
                   "/objects/0/behaviours/0/_counts: a list of 1001 entries; content lists at "
                   "most 1000"},
        BadContent{"JsonNestedTooDeep", game, NestedArrays(300).first, game,
                   NestedArrays(300).second + ": nested deeper than 256 levels"},
        BadContent{"FileTooLarge", game, std::string(17 << 20, ' ') + "{}", game,
                   "larger than 16777216 bytes"},
        BadContent{"NumberPastADouble", game, R"({"objects": [], "x": 1e400})", game,
                   "invalid JSON: number overflow parsing '1e400'"},
        BadContent{"BrokenTemplate", "templates/bead.json",
                   R"({"id": "bead", "behaviours": [{"type": "Bead", "_hole": "hol",
                       "_thread": "bead"}]})",
                   "templates/bead.json", "/behaviours/0/_hole: no object with id 'hol'"}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
