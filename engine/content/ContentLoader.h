#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"
#include "engine/scene/Reflect.h"

namespace engine {

class TypeRegistry;

// Builds `Content` from a folder, in order: the manifest, the settings asset (pictures and
// materials, then its installer), each scene; a template when content first names it. Each file is
// read in two passes, objects first and then the authored fields of their behaviours, so a
// reference may name an object further down. The `Validate` rules of every value run last, once
// every reference in the content resolves. The first problem throws ContentError.
class ContentLoader {
public:
    ContentLoader(std::filesystem::path folder, const TypeRegistry& types);
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    Content Load();

private:
    class File;
    struct Rule {
        std::string file;
        std::string pointer;
        std::function<void(ContentCheck&)> check;
    };

    void LoadSettings(File& manifest, const std::string& relative);
    void LoadMaterials(File& settings);
    void LoadScene(File& manifest, int index, const std::string& relative);
    // Registers what a load of the scene would, in the runtime's order, on a container of its
    // own, and refuses what would fail at its start: a type registered twice, a behaviour or
    // component that needs what nothing registers.
    void CheckWiring(File& file, Scene& scene, const std::vector<di::Installer*>& assetInstallers);
    const Template* FindTemplate(std::string_view name);
    void RunRules();
    std::string Shown(const std::filesystem::path& relative) const;

    std::filesystem::path _folder;
    const TypeRegistry& _types;
    Content _content;
    std::vector<Rule> _rules;
};

}  // namespace engine
