#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/content/FieldReader.h"

namespace engine {

struct Picture;

// Fills every picture the settings asset names under "pictures" (already listed in `pictures`)
// from `pictures/<id>.png` in the content folder. A missing or unreadable file stops the load at
// the picture's name in the settings.
void LoadPictureFiles(const FieldReader& reader, const FieldReader::Json& settings,
                      const std::filesystem::path& folder,
                      std::map<std::string, std::unique_ptr<Picture>, std::less<>>& pictures);

}  // namespace engine
