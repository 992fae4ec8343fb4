/*
 * Runs content in a fresh Runtime for a fixed number of frames, with the type registry and shipped
 * content built on first use and then shared by later runs.
 */
#include "fuzz/Play.h"

#include <exception>
#include <iostream>
#include <optional>

#include "app/Autoplay.h"
#include "engine/runtime/Runtime.h"
#include "game/wiring/GameTypes.h"

namespace knitting::fuzz {

const engine::TypeRegistry& Types() {
    static const engine::TypeRegistry types = [] {
        engine::TypeRegistry made;
        RegisterGameTypes(made);
        return made;
    }();
    return types;
}

const engine::Content& ShippedContent() {
    static const engine::Content content = engine::Content::Load(KNITTING_CONTENT_DIR, Types());
    return content;
}

void Play(const engine::Content& content, engine::StoredSettings& settings,
          engine::InputSource* input) {
    try {
        engine::Runtime runtime(content, Types(), settings);
        std::optional<Autoplay> autoplay;
        // The optional lives outside this branch so the autoplay lasts through the frames;
        // declared after the runtime it uses, it is destroyed first.
        if (!input) input = &autoplay.emplace(runtime, 1);
        runtime.SetInputSource(input);
        runtime.Start();
        for (int frame = 0; frame < Frames; ++frame) runtime.Step();
    } catch (const std::exception&) {
    }
}

void Silence() {
    // Without a buffer the stream is in a bad state, so later writes through it produce nothing.
    std::cerr.rdbuf(nullptr);
}

}  // namespace knitting::fuzz
