// One input is a stored-settings file: it is read, saved and read again, and the shipped game
// is played with what it held.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/StoredSettings.h"
#include "fuzz/Play.h"

namespace {

namespace fs = std::filesystem;

fs::path File() {
    return fs::temp_directory_path() / ("knitting-fuzz-settings-" + std::to_string(::getpid())) /
           "settings.json";
}

void Ignore(const std::string&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    knitting::fuzz::Silence();
    knitting::fuzz::ShippedContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = File();
    std::error_code ignored;
    fs::remove_all(file.parent_path(), ignored);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::StoredSettings settings = engine::StoredSettings::Open(file, Ignore);
    settings.Save();
    engine::StoredSettings reread = engine::StoredSettings::Open(file, Ignore);
    knitting::fuzz::Play(knitting::fuzz::ShippedContent(), reread);
    return 0;
}
