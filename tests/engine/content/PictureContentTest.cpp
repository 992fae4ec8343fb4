/*
 * Runs Content::Load on small throwaway content folders and checks what becomes of the pictures
 * their settings name. The fixture writes a minimal set of assets into a new temporary folder,
 * each test adds the picture files it wants, and the load then yields either a Picture to compare
 * with the pixels written or a ContentError whose text is checked. The base settings name two
 * pictures, so a load succeeds only once both PNG files are there.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/Picture.h"
#include "engine/content/PictureFile.h"
#include "engine/content/TypeRegistry.h"

namespace engine {
namespace {

using testing::HasSubstr;

// A folder whose settings asset names the pictures "swatch" and "icon", written by each test.
class PictureContentTest : public ::testing::Test {
protected:
    PictureContentTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pictures-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer it is given, so the folder's name can be
        // taken from the pattern only after this call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder = pattern;
        Write("content.json", R"({"scenes": ["scenes/empty.json"], "settings": "settings.json"})");
        Write("settings.json", R"({"pictures": ["swatch", "icon"]})");
        Write("scenes/empty.json", R"({"objects": []})");
        // WritePng, unlike Write, makes no folders, so this one has to exist before a test saves
        // its first picture.
        std::filesystem::create_directories(folder / "pictures");
    }
    ~PictureContentTest() override {
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing, which would end
        // the process from inside a destructor.
        std::filesystem::remove_all(folder, ignored);
    }

    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((folder / file).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a load reads it.
        std::ofstream(folder / file) << text;
    }
    static Picture Pixels(int width, int height, std::vector<std::uint8_t> rgba) {
        Picture picture;
        picture.width = width;
        picture.height = height;
        picture.rgba = std::move(rgba);
        return picture;
    }
    void WritePng(const std::string& id, const Picture& picture) const {
        ASSERT_EQ(WritePicture(folder / "pictures" / (id + ".png"), picture), std::nullopt);
    }
    std::string Shown(const std::string& file) const { return (folder / file).string(); }
    std::string LoadError() const {
        try {
            Content::Load(folder, types);
        } catch (const ContentError& error) {
            return error.what();
        }
        return "";
    }

    std::filesystem::path folder;
    TypeRegistry types;
};

TEST_F(PictureContentTest, APictureHoldsItsFilesPixels) {
    // A rose pixel beside a half-clear white one, rows from the top.
    const Picture swatch = Pixels(2, 2,
                                  {237, 140, 161, 255, 255, 255, 255, 128,  //
                                   0, 0, 0, 255, 10, 20, 30, 0});
    WritePng("swatch", swatch);
    WritePng("icon", Pixels(1, 1, {1, 2, 3, 4}));
    const Content content = Content::Load(folder, types);
    const Picture* loaded = content.FindPicture("swatch");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->id, "swatch");
    EXPECT_EQ(loaded->width, 2);
    EXPECT_EQ(loaded->height, 2);
    // The last pixel keeps colour 10, 20, 30 under alpha 0, so equality also shows that alpha is
    // not multiplied into the colours on the way through the file.
    EXPECT_EQ(loaded->rgba, swatch.rgba);
}

// The steps build on one another: the swatch stays valid throughout, so the first three errors
// point at index 1, the icon's place in the list.
TEST_F(PictureContentTest, AMissingOrBrokenFileStopsTheLoadAtThePicturesName) {
    const std::string settings = Shown("settings.json");
    WritePng("swatch", Pixels(1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(LoadError(),
              settings + ": /pictures/1: no picture file " + Shown("pictures/icon.png"));

    Write("pictures/icon.png", "not a picture");
    EXPECT_THAT(LoadError(), HasSubstr(settings + ": /pictures/1: cannot read " +
                                       Shown("pictures/icon.png") + ": "));

    WritePng("icon", Pixels(largestPictureSide + 1, 1,
                            std::vector<std::uint8_t>((largestPictureSide + 1) * 4, 255)));
    EXPECT_EQ(LoadError(), settings + ": /pictures/1: cannot read " + Shown("pictures/icon.png") +
                               ": is 4097x1 pixels; a picture is at most 4096 a side");

    // The new list has a single entry, so the error moves to index 0.
    Write("settings.json", R"({"pictures": ["../swatch"]})");
    EXPECT_EQ(LoadError(),
              settings + ": /pictures/0: a picture id cannot start with '.' or hold '/' or '\\'");
}

}  // namespace
}  // namespace engine
