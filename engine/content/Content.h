#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Material;
class Scene;
class Template;
class TypeRegistry;
struct AudioClip;
struct Picture;

namespace di {
class Installer;
}

// The authored content of the game, loaded and checked completely at start: one inert prototype
// scene per scene file (never awakened, so no callback runs on it), the templates the content
// refers to, the pictures, clips and materials, and the settings asset's installer. A scene is
// instantiated with `CloneAll(ScenePrototype(i), scene)`, a template with `Clone(templ.Root(),
// ...)`.
//
// Every address it hands out (prototypes, pictures, clips, templates, installers) stays valid for
// the life of the content, moves included: behaviours keep pointers to pictures and templates.
// Materials are shared: every renderer that names one, in every instance of every scene, holds
// the same `Material`, so a change to it reaches them all (and lasts across scene loads).
//
// Folder layout: `content.json`, the manifest,
//     {"scenes": ["scenes/boot.json", "scenes/game.json"], "settings": "settings.json"}
// where a scene's index is its position in "scenes"; templates in `templates/NAME.json`.
class Content {
public:
    // Throws ContentError, one line naming the file, the JSON pointer and the problem.
    static Content Load(const std::filesystem::path& folder, const TypeRegistry& types);

    Content(Content&&) noexcept;
    Content& operator=(Content&&) noexcept;
    ~Content();

    int SceneCount() const { return static_cast<int>(_scenes.size()); }
    // Misuse when `index` is out of range.
    const Scene& ScenePrototype(int index) const;
    // The asset installers the scene lists, in its order; they run before its own installers.
    // Misuse when `sceneIndex` is out of range.
    std::vector<di::Installer*> AssetInstallers(int sceneIndex) const;

    // Null when there is none.
    const Picture* FindPicture(std::string_view id) const;
    // Null when there is none.
    const AudioClip* FindClip(std::string_view id) const;
    // Null when there is none.
    std::shared_ptr<Material> FindMaterial(std::string_view id) const;
    // Only templates that content refers to are loaded; others give null.
    const Template* FindTemplate(std::string_view name) const;

    const std::filesystem::path& Folder() const { return _folder; }

private:
    friend class ContentLoader;

    Content();
    void CheckScene(int index) const;

    std::filesystem::path _folder;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<std::vector<di::Installer*>> _sceneInstallers;  // by scene index
    std::unique_ptr<di::Installer> _settingsInstaller;
    std::map<std::string, std::unique_ptr<Picture>, std::less<>> _pictures;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> _clips;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> _materials;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> _templates;
};

}  // namespace engine
