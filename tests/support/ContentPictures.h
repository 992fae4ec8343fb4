#pragma once

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/PictureFile.h"

namespace engine::testing_support {

// Gives every picture the folder's settings asset names a plain file (one white pixel) where it
// has none, so that content written by a test loads; a settings file that does not parse, or a
// name no file could have, is left to the loader to report.
inline void WriteNamedPictures(const std::filesystem::path& folder) {
    std::ifstream in(folder / "settings.json");
    if (!in) return;
    const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (!settings.is_object() || !settings.contains("pictures") || !settings["pictures"].is_array())
        return;
    engine::Picture white;
    white.width = 1;
    white.height = 1;
    white.rgba = {255, 255, 255, 255};
    std::filesystem::create_directories(folder / "pictures");
    for (const auto& name : settings["pictures"]) {
        if (!name.is_string()) continue;
        const std::string id = name.get<std::string>();
        if (id.empty() || id.front() == '.' || id.find_first_of("/\\") != std::string::npos)
            continue;
        const std::filesystem::path file = folder / "pictures" / (id + ".png");
        if (!std::filesystem::exists(file)) engine::WritePicture(file, white);
    }
}

}  // namespace engine::testing_support
