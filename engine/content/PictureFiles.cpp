/*
 * Turns each picture id in the settings into a path below pictures/ and decodes that file into the
 * Picture already waiting in the map. Problems are reported at the id's own place in the list.
 */
#include "engine/content/PictureFiles.h"

#include "engine/content/PictureFile.h"

namespace engine {

void LoadPictureFiles(const FieldReader& reader, const FieldReader::Json& settings,
                      const std::filesystem::path& folder,
                      std::map<std::string, std::unique_ptr<Picture>, std::less<>>& pictures) {
    const auto names = settings.find("pictures");
    if (names == settings.end()) return;
    for (std::size_t i = 0; i < names->size(); ++i) {
        const FieldReader::Pointer at = FieldReader::Pointer("/pictures") / i;
        const std::string id = (*names)[i].get<std::string>();
        // A picture id names a file inside pictures/, never a way out of it.
        if (id.front() == '.' || id.find_first_of("/\\") != std::string::npos)
            reader.Fail(at, "a picture id cannot start with '.' or hold '/' or '\\'");
        const std::filesystem::path file = folder / "pictures" / (id + ".png");
        std::error_code error;
        // With an error code, a file system error counts as "no such file" instead of throwing.
        if (!std::filesystem::is_regular_file(file, error))
            reader.Fail(at, "no picture file " + file.string());
        // The map must already hold the id, as at() throws otherwise. Filling in place keeps
        // pointers to the Picture valid.
        if (const auto problem = ReadPicture(file, *pictures.at(id)))
            reader.Fail(at, "cannot read " + file.string() + ": " + *problem);
    }
}

}  // namespace engine
