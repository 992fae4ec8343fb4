#pragma once

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/input/InputSource.h"
#include "engine/storage/StoredSettings.h"

namespace knitting::fuzz {

// The frames a fuzz input plays of the game: enough to load the game scene and play into a
// level, few enough for thousands of runs a minute.
constexpr int Frames = 240;

// The game's content types, made once for the whole run.
const engine::TypeRegistry& Types();
// The shipped content, loaded once.
const engine::Content& ShippedContent();

// Plays `Frames` frames of `content` with `settings`, as the program does: by `input`, or by the
// autoplay when there is none. A reported failure (an exception) ends the run quietly; what the
// fuzzer looks for is a crash, a sanitizer report or a hang.
void Play(const engine::Content& content, engine::StoredSettings& settings,
          engine::InputSource* input = nullptr);

// Drops what the game writes to standard error (misuse lines, warnings), which would only slow
// the fuzzer; the sanitizers write their reports past it.
void Silence();

}  // namespace knitting::fuzz
