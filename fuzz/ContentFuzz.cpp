// One input is a whole content folder: files one after another, each after a line
// "=== NAME" (content.json, settings.json, scenes/NAME.json or templates/NAME.json). What loads
// is played for a few seconds.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/storage/StoredSettings.h"
#include "fuzz/Play.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder =
        fs::temp_directory_path() / ("knitting-fuzz-content-" + std::to_string(::getpid()));
    return folder;
}

// Only names inside the folder: the input decides nothing else about where files go.
bool IsContentFile(const std::string& name) {
    static const std::regex allowed(
        R"((content|settings)\.json|(scenes|templates)/[a-z0-9][a-z0-9_-]{0,40}\.json)");
    return std::regex_match(name, allowed);
}

void WriteFolder(std::string_view input) {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    fs::create_directories(Folder() / "scenes");
    fs::create_directories(Folder() / "templates");
    constexpr std::string_view marker = "=== ";
    std::size_t at = input.starts_with(marker) ? 0 : input.find("\n=== ");
    while (at != std::string_view::npos) {
        if (input[at] == '\n') ++at;
        const std::size_t nameEnd = input.find('\n', at);
        if (nameEnd == std::string_view::npos) return;
        const std::string name(input.substr(at + marker.size(), nameEnd - at - marker.size()));
        const std::size_t next = input.find("\n=== ", nameEnd);
        const std::string_view text =
            input.substr(nameEnd + 1, next == std::string_view::npos ? std::string_view::npos
                                                                     : next - nameEnd - 1);
        if (IsContentFile(name)) std::ofstream(Folder() / name, std::ios::binary) << text;
        at = next;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    knitting::fuzz::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteFolder(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const engine::Content content = engine::Content::Load(Folder(), knitting::fuzz::Types());
        engine::StoredSettings settings;
        knitting::fuzz::Play(content, settings);
    } catch (const engine::ContentError&) {
        // Refused with its one line: what bad content should get.
    }
    return 0;
}
