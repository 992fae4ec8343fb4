// Writes every picture of a description as a PNG file, or with --check says which files in a
// folder differ from it:
//     make_pictures [--check] DESCRIPTION FOLDER
// The description is {"pictures": [{"id": "swatch-rose", "size": [w, h], "layers": [...]}]},
// each layer a flat shape (tools/pictures/Layer.h) painted in order over a clear picture.
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/PictureFile.h"
#include "tools/pictures/Layer.h"

namespace {

engine::Picture Paint(const nlohmann::json& description) {
    engine::Picture picture(description.at("id").get<std::string>());
    picture.width = description.at("size").at(0).get<int>();
    picture.height = description.at("size").at(1).get<int>();
    picture.rgba.assign(static_cast<std::size_t>(picture.width * picture.height) * 4, 0);
    for (const auto& layer : description.at("layers")) tools::Layer(layer).PaintOver(picture);
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::cerr << "usage: make_pictures [--check] DESCRIPTION FOLDER\n";
        return 2;
    }
    const std::string descriptionFile = argv[check ? 2 : 1];
    const std::filesystem::path folder = argv[check ? 3 : 2];
    try {
        std::ifstream in(descriptionFile);
        const nlohmann::json description = nlohmann::json::parse(in);
        if (!check) std::filesystem::create_directories(folder);
        int differing = 0;
        for (const auto& entry : description.at("pictures")) {
            const engine::Picture painted = Paint(entry);
            const std::filesystem::path file = folder / (painted.id + ".png");
            if (!check) {
                if (const auto problem = engine::WritePicture(file, painted)) {
                    std::cerr << file.string() << ": " << *problem << "\n";
                    return 1;
                }
                continue;
            }
            engine::Picture found;
            const auto problem = engine::ReadPicture(file, found);
            if (problem || found.width != painted.width || found.height != painted.height ||
                found.rgba != painted.rgba) {
                std::cerr << file.string() << ": differs from " << descriptionFile
                          << "; run make_pictures " << descriptionFile << " " << folder.string()
                          << "\n";
                ++differing;
            }
        }
        return differing == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << descriptionFile << ": " << error.what() << "\n";
        return 2;
    }
}
