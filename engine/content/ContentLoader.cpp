/*
 * Turns a content folder into a finished Content: the manifest first, then the settings asset,
 * then the scenes in manifest order, and last the validation rules gathered on the way. Each JSON
 * file is read in two passes, first creating the objects and their behaviours and then filling in
 * the fields, so a field can name an object that comes later in the file. Templates load on demand
 * when something asks for one by name. Each scene's dependency wiring is then rehearsed in a
 * temporary container. The first problem throws a ContentError naming file and pointer, and the
 * result is moved out at the end, so a loader serves one load.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/content/AudioClip.h"
#include "engine/content/ContentError.h"
#include "engine/content/FieldReader.h"
#include "engine/content/Picture.h"
#include "engine/content/PictureFiles.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

using Json = FieldReader::Json;
using Pointer = FieldReader::Pointer;

// For keys that may be absent. ReadKey then returns false and the variable keeps the default it
// was given beforehand.
constexpr FieldOptions optional{.optional = true};
const Pointer root;
// Far beyond any authored tree; it only keeps a hostile file from exhausting the stack.
constexpr int deepestNesting = 64;
// Room for that tree (an object and its "children" a level) with records nested in its fields.
constexpr int deepestJson = 4 * deepestNesting;
// Far beyond any authored file: reading one costs memory and time in proportion.
constexpr std::uintmax_t largestFile = 16u << 20;

// Notes the first key repeated within one JSON object, which the parser would otherwise keep
// one of silently, and where it is.
class RepeatedKeys {
public:
    // Follows the parser event by event with a stack that has one level per open object or array.
    // Returning true tells the parser to keep the value.
    bool OnEvent(Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        switch (event) {
            case Event::object_start:
                _levels.push_back({true});
                break;
            case Event::array_start:
                _levels.push_back({false});
                break;
            case Event::key: {
                Level& level = _levels.back();
                level.key = parsed.get<std::string>();
                // The key is stored in the level before this line, so Here() ends in the repeated
                // key itself. Later repeats do not replace the first.
                if (!level.keys.insert(level.key).second && !_found) _found = Here();
                break;
            }
            case Event::value:
                ElementDone();
                break;
            case Event::object_end:
            case Event::array_end:
                // The closed container's level goes first, because the container is itself an
                // element of its parent and it is the parent's index that must advance.
                _levels.pop_back();
                ElementDone();
                break;
        }
        return true;
    }

    const std::optional<Pointer>& Found() const { return _found; }
    // Where the parser is: the value being read.
    Pointer Here() const {
        // Joins one step per open level. While the 6 in [{"a": [5, 6]}] is read, the levels hold
        // index 0, key "a" and index 1, which gives /0/a/1.
        Pointer pointer;
        for (const Level& level : _levels)
            pointer = level.isObject ? pointer / level.key : pointer / level.index;
        return pointer;
    }

private:
    // `keys` and `key` serve objects and `index` serves arrays. Each object has its own set, so
    // the same key may appear in two different objects.
    struct Level {
        bool isObject;
        std::set<std::string> keys{};
        std::string key{};
        std::size_t index = 0;  // of the element being read, in an array
    };

    // Only arrays count their elements, since an object's position is its current key. The stack
    // is empty once the root value has closed.
    void ElementDone() {
        if (!_levels.empty() && !_levels.back().isObject) ++_levels.back().index;
    }

    std::vector<Level> _levels;
    std::optional<Pointer> _found;
};

// `path` is what gets opened, while `shown` is the name used in error messages. The checks run
// from existence to file type to size, so nothing is read into memory before the limit has been
// applied.
Json ReadJson(const std::filesystem::path& path, const std::string& shown) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) throw ContentError(shown, "", "no such file");
    if (!std::filesystem::is_regular_file(path, error))
        throw ContentError(shown, "", "not a regular file");
    if (const auto size = std::filesystem::file_size(path, error); !error && size > largestFile)
        throw ContentError(shown, "", "larger than " + std::to_string(largestFile) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(shown, "", "cannot be read");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ContentError(shown, "", "cannot be read");

    RepeatedKeys repeated;
    Json document;
    try {
        document = Json::parse(text, [&](int depth, Json::parse_event_t event, Json& parsed) {
            // The parser reports the depth before the new container is entered, so the root opens
            // at depth 0 and the 256th nested level at 255. One more level throws. That
            // ContentError is not a Json::exception, so it passes the catch below unchanged.
            const bool opens = event == Json::parse_event_t::object_start ||
                               event == Json::parse_event_t::array_start;
            if (opens && depth >= deepestJson)
                throw ContentError(shown, repeated.Here().to_string(),
                                   "nested deeper than " + std::to_string(deepestJson) + " levels");
            return repeated.OnEvent(event, parsed);
        });
    } catch (const Json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep the position. What
        // it quotes of the text (a number of any length) is cut short.
        constexpr std::size_t longest = 160;
        std::string_view what = e.what();
        // The tag is cut only if the text starts with "[json." and a "] " follows, so a message in
        // another form is kept from its beginning.
        if (const auto tag = what.find("] "); what.starts_with("[json.") && tag != what.npos)
            what.remove_prefix(tag + 2);
        std::string problem(what.substr(0, longest));
        if (what.size() > longest) problem += "...";
        throw ContentError(shown, "", "invalid JSON: " + problem);
    }
    // Looked at only after a complete parse, so a syntax error anywhere in the file is reported
    // ahead of a repeated key.
    if (repeated.Found()) throw ContentError(shown, repeated.Found()->to_string(), "repeated key");
    return document;
}

// Template names are file names under templates/, never a way out of the folder.
bool IsTemplateName(std::string_view name) {
    // Refusing a leading dot rules out "." and "..", and the character set below has no slash or
    // backslash. "knot.v2" passes and "../knot" does not.
    if (name.empty() || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// Reports a broken `Validate` rule at the value's pointer, or below it at the named field.
class RuleCheck final : public ContentCheck {
public:
    RuleCheck(const std::string& file, const std::string& pointer, const Content& content)
        : _file(file), _pointer(pointer), _content(content) {}

    // With the pointer /objects/2 and the field "size", the error is placed at /objects/2/size. An
    // empty field leaves it at the value itself.
    void Fail(std::string_view field, std::string_view message) override {
        std::string at = _pointer;
        if (!field.empty()) {
            at += '/';
            at += field;
        }
        throw ContentError(_file, at, message);
    }
    // Gives a rule the whole content, which is complete by the time RunRules calls it.
    const Content* Loading() const override { return &_content; }

private:
    // These are references, so a check must not outlive the rule and the loader it was made from.
    // RunRules makes a new one for each rule.
    const std::string& _file;
    const std::string& _pointer;
    const Content& _content;
};

// `"key": ["id", ...]` of the settings asset: assets that are nothing but their name.
template <class Asset>
void LoadNamedAssets(const FieldReader& reader, const Json& document, const char* key,
                     const std::string& kind,
                     std::map<std::string, std::unique_ptr<Asset>, std::less<>>& into) {
    // An absent key is fine and adds nothing to the map.
    const auto found = document.find(key);
    if (found == document.end()) return;
    const Pointer list(std::string("/") + key);
    reader.RequireArray(*found, list);
    for (std::size_t i = 0; i < found->size(); ++i) {
        const Pointer at = list / i;
        const Json& node = (*found)[i];
        if (!node.is_string())
            reader.Fail(at, "expected a " + kind + " id, found " + FieldReader::Describe(node));
        const std::string id = node.get<std::string>();
        if (id.empty()) reader.Fail(at, "a " + kind + " id cannot be empty");
        // The map refuses a second entry with the same id, which is how a repeat is found, and the
        // pointer then names the later of the two.
        if (!into.emplace(id, std::make_unique<Asset>(Asset{id})).second)
            reader.Fail(at, "repeated " + kind + " id " + Quote(id));
    }
}

}  // namespace

// One file being read: its document, the ids of its objects, and the behaviours whose fields
// wait for the second pass.
class ContentLoader::File final : public FieldReader::Context {
public:
    // The initialisers run in the order the members are declared: the loader, then the document
    // read through it, then the reader that reports under the same shown name. `hasObjects` is
    // true for scenes and templates and false for the manifest and the settings asset.
    File(ContentLoader& loader, const std::filesystem::path& relative, bool hasObjects)
        : _loader(loader),
          _document(ReadJson(loader._folder / relative, loader.Shown(relative))),
          _reader(loader.Shown(relative), *this),
          _hasObjects(hasObjects) {}

    const Json& Document() const { return _document; }
    FieldReader& Reader() { return _reader; }

    // First pass: the object at `node` and its subtree, with their behaviours made but their
    // fields not read yet.
    SceneObject& Build(Scene& scene, SceneObject* parent, const Json& node, const Pointer& at,
                       int depth);
    // Second pass, once every object of the file exists.
    void ReadBehaviours();

    // Searches the ids of this file only, so a scene cannot name an object inside a template by
    // id. An unknown id gives null.
    SceneObject* FindObject(std::string_view id) override {
        const auto found = _ids.find(id);
        return found == _ids.end() ? nullptr : found->second.object;
    }
    bool HasObjects() const override { return _hasObjects; }
    const Picture* FindPicture(std::string_view id) override {
        return _loader._content.FindPicture(id);
    }
    const AudioClip* FindClip(std::string_view id) override {
        return _loader._content.FindClip(id);
    }
    std::shared_ptr<Material> FindMaterial(std::string_view id) override {
        return _loader._content.FindMaterial(id);
    }
    const Template* FindTemplate(std::string_view name) override {
        return _loader.FindTemplate(name);
    }
    // Rules collect in the loader and not in this File, because they run after the files that
    // declared them have been closed.
    void Defer(std::string pointer, std::function<void(ContentCheck&)> rule) override {
        _loader._rules.push_back({_reader.File(), std::move(pointer), std::move(rule)});
    }
    // A clone gets no injection, so nothing in `source`'s subtree may need it.
    void ClonedAtRunTime(const SceneObject& source, const Pointer& at) override;
    // The JSON pointer a behaviour of this file was read from.
    const Pointer& PointerOf(const Behaviour& behaviour) const { return _pointers.at(&behaviour); }

private:
    // `object` stays null while Build is still reading the object's own keys and is filled in once
    // the scene has created it.
    struct Named {
        SceneObject* object;
        std::string pointer;  // of its "id", for the report of a repeated id
    };
    // Everything one behaviour needs for the second pass. `node` points into _document, which
    // therefore must not change before ReadBehaviours has run, and the behaviour itself belongs to
    // its scene object.
    struct Pending {
        Behaviour* behaviour;
        const TypeRegistry::BehaviourEntry* entry;
        const Json* node;
        Pointer at;
    };

    void AddBehaviour(SceneObject& object, const Json& node, const Pointer& at);

    ContentLoader& _loader;
    Json _document;
    FieldReader _reader;
    bool _hasObjects;
    std::map<std::string, Named, std::less<>> _ids;
    std::vector<Pending> _pending;
    // Kept after the fields are read, because CheckWiring and ClonedAtRunTime still need to report
    // problems at a behaviour's place in the file.
    std::map<const Behaviour*, Pointer> _pointers;
};

// Creates the object, then its behaviours, then its children in document order, so _pending lists
// a parent's behaviours before those of its children. `at` grows with the descent, as in
// /objects/0/children/1.
SceneObject& ContentLoader::File::Build(Scene& scene, SceneObject* parent, const Json& node,
                                        const Pointer& at, int depth) {
    static constexpr std::string_view keys[] = {"id",       "name",  "active",     "position",
                                                "rotation", "scale", "behaviours", "children"};
    // Top objects have depth 0, so depth 64 is still accepted and 65 is refused.
    if (depth > deepestNesting)
        _reader.Fail(at, "objects nest deeper than " + std::to_string(deepestNesting) + " levels");
    _reader.RequireObject(node, at);
    _reader.CheckKeys(node, at, keys, "a scene object");

    std::string id;
    std::string name;
    const bool hasId = _reader.ReadKey(id, node, at, "id", optional);
    const bool hasName = _reader.ReadKey(name, node, at, "name", optional);
    if (!hasId && !hasName) _reader.Fail(at, "needs an \"id\" or a \"name\"");
    Named* named = nullptr;
    if (hasId) {
        if (id.empty()) _reader.Fail(at / "id", "an id cannot be empty");
        // The id is claimed before the object exists and before its children are built, so a
        // descendant that repeats its ancestor's id is caught too. The message gives the place of
        // the first use.
        const auto [entry, added] = _ids.try_emplace(id, Named{nullptr, (at / "id").to_string()});
        if (!added)
            _reader.Fail(at / "id",
                         "repeated id " + Quote(id) + ", first at " + entry->second.pointer);
        named = &entry->second;
    }
    bool active = true;
    Vec3 position(0.0f);
    Vec3 rotation(0.0f);
    Vec3 scale(1.0f);
    _reader.ReadKey(active, node, at, "active", optional);
    _reader.ReadKey(position, node, at, "position", optional);
    _reader.ReadKey(rotation, node, at, "rotation", optional);
    _reader.ReadKey(scale, node, at, "scale", optional);

    // An object without a name takes its id as its name. One without an id has an empty id and is
    // not entered in _ids, so no field can refer to it.
    SceneObject& object = scene.CreateObject(hasName ? name : id, parent);
    object.SetId(id);
    object.SetActive(active);
    object.Transform().SetLocalPosition(position);
    object.Transform().SetLocalEuler(rotation);
    object.Transform().SetLocalScale(scale);
    if (named) named->object = &object;

    if (const auto behaviours = node.find("behaviours"); behaviours != node.end()) {
        _reader.RequireArray(*behaviours, at / "behaviours");
        for (std::size_t i = 0; i < behaviours->size(); ++i)
            AddBehaviour(object, (*behaviours)[i], at / "behaviours" / i);
    }
    if (const auto children = node.find("children"); children != node.end()) {
        _reader.RequireArray(*children, at / "children");
        for (std::size_t i = 0; i < children->size(); ++i)
            Build(scene, &object, (*children)[i], at / "children" / i, depth + 1);
    }
    return object;
}

// Reads just "type" and "enabled" here. The remaining keys belong to the behaviour's type and wait
// in _pending until its own reader gets the same node.
void ContentLoader::File::AddBehaviour(SceneObject& object, const Json& node, const Pointer& at) {
    _reader.RequireObject(node, at);
    std::string type;
    _reader.ReadKey(type, node, at, "type");
    // The registry maps the name in the file to the type that can create the behaviour, so a type
    // must be registered before any content can use it.
    const TypeRegistry::BehaviourEntry* entry = _loader._types.FindBehaviour(type);
    if (!entry) _reader.Fail(at / "type", "unknown behaviour type " + Quote(type));
    bool enabled = true;
    _reader.ReadKey(enabled, node, at, "enabled", optional);
    // The prototype scene is never awakened, so adding and disabling run no callback.
    Behaviour& added = object.AddBehaviour(entry->type->create(), *entry->type);
    added.SetEnabled(enabled);
    _pending.push_back({&added, entry, &node, at});
    _pointers.emplace(&added, at);
}

// Walks the whole subtree and fails at the first behaviour whose type has injected dependencies.
// The error is placed at that behaviour, and the message says who clones it.
void ContentLoader::File::ClonedAtRunTime(const SceneObject& source, const Pointer& at) {
    for (const auto& behaviour : source.Behaviours()) {
        const TypeRegistry::BehaviourEntry* entry = _loader._types.EntryOf(*behaviour);
        if (!entry || entry->injected.empty()) continue;
        std::string needs;
        for (const std::type_index& type : entry->injected)
            needs += (needs.empty() ? "" : ", ") + TypeName(type);
        // An empty pointer is the root of a template file. Any other pointer is the field that
        // names the object to be cloned, such as /objects/3/source.
        const std::string cloned =
            at.empty() ? "every template" : "what " + at.to_string() + " names";
        _reader.Fail(PointerOf(*behaviour),
                     behaviour->Type().name + " needs injection (" + needs +
                         "), which a clone never receives, and the game clones " + cloned +
                         " while it runs; move it out of " + Quote(source.Name()));
    }
    for (int i = 0; i < source.ChildCount(); ++i) ClonedAtRunTime(*source.Child(i), at);
}

// Runs in the order Build met the behaviours. A reader may load a template in the middle of this
// loop, but that goes through a File of its own with its own list, so _pending does not change
// underneath it.
void ContentLoader::File::ReadBehaviours() {
    for (const Pending& pending : _pending)
        pending.entry->read(*pending.behaviour, _reader, *pending.node, pending.at);
    _pending.clear();
}

ContentLoader::ContentLoader(std::filesystem::path folder, const TypeRegistry& types)
    : _folder(std::move(folder)), _types(types) {
    // The parameter has been moved from, and `_folder` here is the member that took its value.
    _content._folder = _folder;
}

std::string ContentLoader::Shown(const std::filesystem::path& relative) const {
    return (_folder / relative).string();
}

// The order matters: scenes may refer to the pictures, clips, materials and installer of the
// settings asset, so that loads first. Rules can look at the whole content, so they run last.
Content ContentLoader::Load() {
    static constexpr std::string_view keys[] = {"scenes", "settings"};
    File manifest(*this, "content.json", false);
    FieldReader& reader = manifest.Reader();
    const Json& document = manifest.Document();
    reader.RequireObject(document, root);
    reader.CheckKeys(document, root, keys, "the manifest");
    std::vector<std::string> scenes;
    std::string settings;
    reader.ReadKey(scenes, document, root, "scenes", {.minCount = 1});
    if (reader.ReadKey(settings, document, root, "settings", optional))
        LoadSettings(manifest, settings);
    // Scene indexes start at 0, so a game that loads scene 1 needs at least two entries.
    // std::cmp_greater_equal compares the values correctly whatever the signedness of the two
    // types.
    for (const auto& [index, what] : _types._requiredScenes)
        if (std::cmp_greater_equal(index, scenes.size()))
            reader.Fail(Pointer("/scenes"), "the game loads scene " + std::to_string(index) + " (" +
                                                what + "), but the manifest lists " +
                                                std::to_string(scenes.size()) +
                                                (scenes.size() == 1 ? " scene" : " scenes"));
    // LoadScene appends to the content, so the scenes must load in this order for a scene's index
    // to match its position.
    for (std::size_t i = 0; i < scenes.size(); ++i)
        LoadScene(manifest, static_cast<int>(i), scenes[i]);
    RunRules();
    return std::move(_content);
}

void ContentLoader::LoadSettings(File& manifest, const std::string& relative) {
    static constexpr std::string_view keys[] = {"pictures", "clips", "materials", "installer"};
    std::error_code error;
    // Reported at /settings in the manifest, since that is where the name of the absent file is
    // written.
    if (relative.empty() || !std::filesystem::is_regular_file(_folder / relative, error))
        manifest.Reader().Fail(Pointer("/settings"), "no file " + Shown(relative));
    File file(*this, relative, false);
    FieldReader& reader = file.Reader();
    const Json& document = file.Document();
    reader.RequireObject(document, root);
    reader.CheckKeys(document, root, keys, "the settings asset");

    // Pictures and clips first: the installer's fields may name them.
    LoadNamedAssets(reader, document, "pictures", "picture", _content._pictures);
    LoadPictureFiles(reader, document, _folder, _content._pictures);
    LoadNamedAssets(reader, document, "clips", "clip", _content._clips);

    // Also ahead of the installer, whose reader can look materials up by id.
    LoadMaterials(file);

    const auto installer = document.find("installer");
    // An installer is optional until a scene lists "settings" among its asset installers, and
    // LoadScene then fails there.
    if (installer == document.end()) return;
    const Pointer at("/installer");
    reader.RequireObject(*installer, at);
    std::string type;
    reader.ReadKey(type, *installer, at, "type");
    const TypeRegistry::InstallerEntry* entry = _types.FindAssetInstaller(type);
    if (!entry) reader.Fail(at / "type", "unknown asset installer type " + Quote(type));
    // The installer comes back with its fields already read. The settings asset has no objects to
    // wait for, so no second pass is needed.
    _content._settingsInstaller = entry->read(reader, *installer, at);
}

// "materials": [{"id": "wool", "color": [r, g, b, a], "renderQueue": 2000}], the render queue
// optional (the shader's own, 2000, when absent).
void ContentLoader::LoadMaterials(File& settings) {
    static constexpr std::string_view keys[] = {"id", "color", "renderQueue"};
    FieldReader& reader = settings.Reader();
    const Json& document = settings.Document();
    const auto materials = document.find("materials");
    if (materials == document.end()) return;
    const Pointer list("/materials");
    reader.RequireArray(*materials, list);
    for (std::size_t i = 0; i < materials->size(); ++i) {
        const Json& node = (*materials)[i];
        const Pointer at = list / i;
        reader.RequireObject(node, at);
        reader.CheckKeys(node, at, keys, "a material");
        std::string id;
        Color color;
        // Stays -1 when the key is absent. The range check below runs only if the key was present,
        // and it refuses -2 and lower.
        int renderQueue = -1;
        reader.ReadKey(id, node, at, "id");
        if (id.empty()) reader.Fail(at / "id", "a material id cannot be empty");
        reader.ReadKey(color, node, at, "color");
        if (reader.ReadKey(renderQueue, node, at, "renderQueue", optional) && renderQueue < -1)
            reader.Fail(at / "renderQueue",
                        "a render queue is -1 (the shader's own) or 0 and above, not " +
                            std::to_string(renderQueue));
        auto material = std::make_shared<Material>(id);
        material->SetMainColor(color);
        material->SetRenderQueue(renderQueue);
        if (!_content._materials.emplace(id, std::move(material)).second)
            reader.Fail(at / "id", "repeated material id " + Quote(id));
    }
}

void ContentLoader::LoadScene(File& manifest, int index, const std::string& relative) {
    static constexpr std::string_view keys[] = {"assetInstallers", "objects"};
    std::error_code error;
    // A missing scene file is reported at its entry in the manifest, such as /scenes/1, and not
    // under its own name.
    if (relative.empty() || !std::filesystem::is_regular_file(_folder / relative, error))
        manifest.Reader().Fail(Pointer("/scenes") / static_cast<std::size_t>(index),
                               "no file " + Shown(relative));
    File file(*this, relative, true);
    FieldReader& reader = file.Reader();
    const Json& document = file.Document();
    reader.RequireObject(document, root);
    reader.CheckKeys(document, root, keys, "a scene file");

    // Kept a list so that scene-specific assets can join the settings asset later.
    std::vector<std::string> names;
    // Plain pointers, since the content owns the installer and every scene that lists it shares
    // the same one.
    std::vector<di::Installer*> installers;
    reader.ReadKey(names, document, root, "assetInstallers", optional);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Pointer at = Pointer("/assetInstallers") / i;
        if (names[i] != "settings")
            reader.Fail(
                at, "unknown asset installer " + Quote(names[i]) + "; the only one is 'settings'");
        if (!_content._settingsInstaller) reader.Fail(at, "the settings asset has no installer");
        // Searches only the names before this one, so the second mention is the one reported. As
        // just one name is accepted, a scene ends up with at most one asset installer.
        if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) !=
            names.begin() + static_cast<std::ptrdiff_t>(i))
            reader.Fail(at, Quote(names[i]) + " is listed twice");
        installers.push_back(_content._settingsInstaller.get());
    }

    // Held locally until all checks have passed, so a scene that fails is destroyed and never
    // reaches the content.
    auto scene = std::make_unique<Scene>(index);
    const auto objects = document.find("objects");
    if (objects == document.end()) reader.Fail(root, "missing field 'objects'");
    reader.RequireArray(*objects, Pointer("/objects"));
    for (std::size_t i = 0; i < objects->size(); ++i)
        file.Build(*scene, nullptr, (*objects)[i], Pointer("/objects") / i, 0);
    // All top objects exist by now, so fields can refer to any of them. The wiring check comes
    // after, because it runs the installers and they need their fields.
    file.ReadBehaviours();
    CheckWiring(file, *scene, installers);

    // The two lists grow together, so one index finds both a scene and its asset installers.
    _content._scenes.push_back(std::move(scene));
    _content._sceneInstallers.push_back(std::move(installers));
}

// Rehearses the scene's dependency injection so that a missing binding shows up while loading and
// not during play. The container lives only for this call, and each problem is reported at the
// behaviour or installer it comes from.
void ContentLoader::CheckWiring(File& file, Scene& scene,
                                const std::vector<di::Installer*>& assetInstallers) {
    di::Container container;
    // Bound before any installer runs, so what they register may depend on the scene.
    container.BindInstance<Scene>(scene);
    // Which installer made each registration, to report a component's problem at it.
    std::vector<Pointer> registeredBy(container.Registrations().size());
    const auto install = [&](di::Installer& installer, const Pointer& at) {
        try {
            // Whatever an installer throws becomes a content error at that installer's place in
            // the file.
            container.Install(installer);
        } catch (const std::exception& failure) {
            file.Reader().Fail(at, failure.what());
        }
        // resize leaves the existing entries alone and gives only the new ones this installer's
        // pointer. If the container grows from 1 registration to 3, entries 1 and 2 are credited
        // to it.
        registeredBy.resize(container.Registrations().size(), at);
    };
    for (std::size_t i = 0; i < assetInstallers.size(); ++i)
        install(*assetInstallers[i], Pointer("/assetInstallers") / i);

    std::vector<Behaviour*> behaviours;
    // Collects parents before children and covers inactive objects and disabled behaviours as
    // well. It is a std::function because a lambda cannot otherwise call itself by name.
    const std::function<void(const SceneObject&)> walk = [&](const SceneObject& object) {
        for (const auto& behaviour : object.Behaviours()) behaviours.push_back(behaviour.get());
        for (int i = 0; i < object.ChildCount(); ++i) walk(*object.Child(i));
    };
    for (const auto& top : scene.Roots()) walk(*top);
    // Scene installers follow the asset installers, in hierarchy order. All of them finish before
    // any dependency is checked, so a behaviour may need something that an installer further down
    // the scene binds.
    for (Behaviour* behaviour : behaviours)
        if (auto* installer = dynamic_cast<di::Installer*>(behaviour))
            install(*installer, file.PointerOf(*behaviour));

    for (const Behaviour* behaviour : behaviours) {
        const TypeRegistry::BehaviourEntry* entry = _types.EntryOf(*behaviour);
        if (!entry) continue;
        // Asks about each injected type in turn and stops at the first that cannot be resolved,
        // with the behaviour's type name passed along for the message.
        for (const std::type_index& type : entry->injected)
            if (std::string problem = container.ProblemResolving(type, behaviour->Type().name);
                !problem.empty())
                file.Reader().Fail(file.PointerOf(*behaviour), problem);
    }
    const auto registrations = container.Registrations();
    for (std::size_t i = 0; i < registrations.size(); ++i) {
        using Kind = di::Container::Registration::Kind;
        // Only registrations with a lifecycle are asked whether they can be created. `i` indexes
        // `registrations` and `registeredBy` alike, which is why the latter was kept the same
        // length.
        if (registrations[i].kind != Kind::Lifecycle &&
            registrations[i].kind != Kind::ClassAndLifecycle)
            continue;
        if (std::string problem = container.ProblemCreating(i); !problem.empty())
            file.Reader().Fail(registeredBy[i], problem);
    }
}

// Returns the cached template if there is one and otherwise loads it. Null means that the name is
// not allowed or has no file, while a file that exists but is wrong throws.
const Template* ContentLoader::FindTemplate(std::string_view name) {
    if (const auto found = _content._templates.find(name); found != _content._templates.end())
        return found->second.get();
    // Must come before the path is built, since the name becomes part of it.
    if (!IsTemplateName(name)) return nullptr;
    const std::filesystem::path relative =
        std::filesystem::path("templates") / (std::string(name) + ".json");
    std::error_code error;
    if (!std::filesystem::is_regular_file(_folder / relative, error)) return nullptr;

    // Listed before it is read, so that a template naming itself (or a cycle of them) finds it
    // instead of loading it again.
    Template& loaded =
        *_content._templates
             .emplace(std::string(name), std::make_unique<Template>(std::string(name)))
             .first->second;
    // The whole document is the template's single top object, so its pointers start at the root,
    // as in /children/0.
    File file(*this, relative, true);
    const SceneObject& top = file.Build(loaded._prototype, nullptr, file.Document(), root, 0);
    // May come back to FindTemplate for other templates. One that refers back to this one gets its
    // address while the fields are still being read, and that address lasts because the map holds
    // templates by unique_ptr.
    file.ReadBehaviours();
    // Every template is meant for cloning, so the whole tree is checked. The empty pointer selects
    // the matching wording of the message.
    file.ClonedAtRunTime(top, root);
    return &loaded;
}

// Runs the rules of all files in the order they were deferred, once scenes and templates are in
// place, and stops at the first that fails.
void ContentLoader::RunRules() {
    for (const Rule& rule : _rules) {
        RuleCheck check(rule.file, rule.pointer, _content);
        try {
            rule.check(check);
        } catch (const ContentError&) {
            // Passed on as it is, because RuleCheck::Fail has already put the exact field in the
            // pointer. The handler below would replace that with the pointer of the whole value.
            throw;
        } catch (const std::exception& failure) {
            // A rule that trips over a missing optional reference, say, is still a content
            // problem at this value.
            throw ContentError(rule.file, rule.pointer,
                               std::string("a validation rule failed: ") + failure.what());
        }
    }
}

}  // namespace engine
