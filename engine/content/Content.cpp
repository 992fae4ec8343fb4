/*
 * Hands out what ContentLoader has read from a content folder. Scenes and their installers are
 * reached by index, and a bad index throws Misuse; the other assets are found by name, and an
 * unknown name gives null, which callers have to check.
 */
#include "engine/content/Content.h"

#include "engine/content/AudioClip.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Picture.h"
#include "engine/content/Template.h"
#include "engine/di/Installer.h"
#include "engine/render/Material.h"
#include "engine/scene/Misuse.h"
#include "engine/scene/Scene.h"

namespace engine {

// Defaulted here, where the headers of the held asset types are included.
Content::Content() = default;
Content::Content(Content&&) noexcept = default;
Content& Content::operator=(Content&&) noexcept = default;
Content::~Content() = default;

Content Content::Load(const std::filesystem::path& folder, const TypeRegistry& types) {
    return ContentLoader(folder, types).Load();
}

void Content::CheckScene(int index) const {
    // Runs before the casts to size_t, which would turn -1 into a huge index. With two scenes, 0
    // and 1 pass and 2 throws.
    if (index < 0 || index >= SceneCount())
        throw Misuse("no scene " + std::to_string(index) + " in the content; it has " +
                     std::to_string(SceneCount()) + " (content.json lists them)");
}

const Scene& Content::ScenePrototype(int index) const {
    CheckScene(index);
    return *_scenes[static_cast<std::size_t>(index)];
}

std::vector<di::Installer*> Content::AssetInstallers(int sceneIndex) const {
    CheckScene(sceneIndex);
    return _sceneInstallers[static_cast<std::size_t>(sceneIndex)];
}

const Picture* Content::FindPicture(std::string_view id) const {
    const auto found = _pictures.find(id);
    return found == _pictures.end() ? nullptr : found->second.get();
}

const AudioClip* Content::FindClip(std::string_view id) const {
    const auto found = _clips.find(id);
    return found == _clips.end() ? nullptr : found->second.get();
}

std::shared_ptr<Material> Content::FindMaterial(std::string_view id) const {
    const auto found = _materials.find(id);
    // Returns a share in the material, so it can outlive this Content, unlike the plain pointers
    // from the other finders.
    return found == _materials.end() ? nullptr : found->second;
}

const Template* Content::FindTemplate(std::string_view name) const {
    const auto found = _templates.find(name);
    return found == _templates.end() ? nullptr : found->second.get();
}

}  // namespace engine
