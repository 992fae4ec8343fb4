#pragma once

#include <string>

namespace engine {

// A named sound clip of the settings asset. Headless, the name is all there is; audio sources
// hold a pointer to one, which stays valid for the whole run.
struct AudioClip {
    std::string id;
};

}  // namespace engine
