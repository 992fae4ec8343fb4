#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "game/wiring/GameTypes.h"

namespace knitting::testing {

// Content written to a fresh temporary folder, loaded with the game's types (and any a test
// adds before loading), and removed again.
class PresentationContent {
public:
    explicit PresentationContent(const std::map<std::string, std::string>& files) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "presentation-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        _folder = pattern;
        for (const auto& [file, text] : files) {
            std::filesystem::create_directories((_folder / file).parent_path());
            std::ofstream(_folder / file) << text;
        }
        RegisterGameTypes(types);
    }
    ~PresentationContent() {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    PresentationContent(const PresentationContent&) = delete;
    PresentationContent& operator=(const PresentationContent&) = delete;

    engine::Content Load() const { return engine::Content::Load(_folder, types); }
    // The line of the content error loading gives, or none if it loads.
    std::optional<std::string> Error() const {
        try {
            Load();
        } catch (const engine::ContentError& error) {
            return error.what();
        }
        return std::nullopt;
    }

    // A manifest of one scene, scenes/game.json, holding `objects` (a JSON array).
    static std::map<std::string, std::string> OneScene(const std::string& objects) {
        // Listed as scene 1 too: the game loads that one.
        return {{"content.json", R"({"scenes": ["scenes/game.json", "scenes/game.json"]})"},
                {"scenes/game.json", R"({"objects": )" + objects + "}"}};
    }

    engine::TypeRegistry types;

private:
    std::filesystem::path _folder;
};

}  // namespace knitting::testing
