#pragma once

#include <string>

namespace engine {

// A named picture of the settings asset. Headless, the name is all there is; interface images
// hold a pointer to one, which stays valid for the whole run.
struct Picture {
    std::string id;
};

}  // namespace engine
