#pragma once

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace knitting::testing {

using Json = nlohmann::json;

// A copy of the shipped content in a folder of its own, with one file edited; removed again at
// the end.
class EditedContent {
public:
    EditedContent(const std::string& name, const std::string& file,
                  const std::function<void(Json&)>& edit)
        : folder(std::filesystem::temp_directory_path() /
                 ("knitting-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder);
        std::filesystem::copy(KNITTING_CONTENT_DIR, folder,
                              std::filesystem::copy_options::recursive);
        Json document = Json::parse(std::ifstream(folder / file));
        edit(document);
        std::ofstream(folder / file) << document.dump(2);
    }
    EditedContent(const EditedContent&) = delete;
    EditedContent& operator=(const EditedContent&) = delete;
    ~EditedContent() { std::filesystem::remove_all(folder); }

    const std::filesystem::path folder;
};

// A list of the node, read without adding it where it is absent.
inline Json& Entries(Json& node, const char* key) {
    static Json none = Json::array();
    return node.contains(key) ? node[key] : none;
}

// The object with `id` in a scene document, searched through every object's children.
inline Json& ObjectWithId(Json& scene, const std::string& id) {
    const std::function<Json*(Json&)> find = [&](Json& object) -> Json* {
        if (object.value("id", "") == id) return &object;
        for (Json& child : Entries(object, "children"))
            if (Json* found = find(child)) return found;
        return nullptr;
    };
    for (Json& object : scene["objects"])
        if (Json* found = find(object)) return *found;
    throw std::runtime_error("no object " + id);
}

inline Json& BehaviourOf(Json& object, const std::string& type) {
    for (Json& behaviour : Entries(object, "behaviours"))
        if (behaviour["type"] == type) return behaviour;
    throw std::runtime_error("no behaviour " + type);
}

}  // namespace knitting::testing
