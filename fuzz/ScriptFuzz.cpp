// One input is a script of input: what parses is played on the shipped game.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/ScriptError.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/StoredSettings.h"
#include "fuzz/Play.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    knitting::fuzz::Silence();
    knitting::fuzz::ShippedContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::ScriptedInput script = engine::ScriptedInput::Parse(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
        engine::StoredSettings settings;
        knitting::fuzz::Play(knitting::fuzz::ShippedContent(), settings, &script);
    } catch (const engine::ScriptError&) {
        // Refused with its one line.
    }
    return 0;
}
