/*
 * Loads the shipped content with one deliberate fault and checks that the loader refuses it with a
 * single precise line. Each row of the table supplies an edit, which EditedContent applies to a
 * temporary copy, and the file, JSON pointer and wording the error must carry. The helpers at the
 * top change the parsed document in place, and EditedContent writes it back before the load.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "game/wiring/GameTypes.h"
#include "tests/support/EditedContent.h"

namespace knitting {
namespace {

using testing::BehaviourOf;
using testing::EditedContent;
using testing::Entries;
using testing::Json;
using testing::ObjectWithId;

// Renames `state` wherever a state machine on the object with `id`, or below it, holds it.
void RenameState(Json& scene, const std::string& id, const std::string& state) {
    // A std::function that captures itself by reference so that it can call itself for the
    // children. Entries gives an empty list where an object has no behaviours or children, so
    // nothing is added to the document on the way.
    std::function<void(Json&)> rename = [&](Json& object) {
        for (Json& behaviour : Entries(object, "behaviours"))
            if (behaviour["type"] == "AnimationStateMachine")
                for (Json& layer : behaviour["layers"])
                    for (Json& each : layer["states"])
                        if (each["name"] == state) each["name"] = state + "-gone";
        for (Json& child : Entries(object, "children")) rename(child);
    };
    rename(ObjectWithId(scene, id));
}

// Returns a reference into the document, so edits through it reach the file. The level must exist:
// this operator would extend the array with nulls instead of failing.
Json& Level(Json& settings, int level) {
    return settings["installer"]["_gameSettings"]["LevelDatas"][level];
}

// One fault and the error it should cause. The name becomes part of the temporary folder's name
// and of the test's name, so it must be unique and made of letters, digits or underscores. The
// edited file and the reported one can differ, as when an override in the scene clashes with a
// level record in the settings.
struct ContentFault {
    const char* name;
    const char* file;  // in the content folder
    std::function<void(Json&)> edit;
    const char* reported;  // the file the line names
    const char* pointer;
    const char* says;

    // Found by GoogleTest when it prints a parameter; without it the row would be shown as raw
    // bytes.
    friend void PrintTo(const ContentFault& row, std::ostream* out) { *out << row.name; }
};

class ContentRulesTest : public ::testing::TestWithParam<ContentFault> {};

// The shipped content with one edit, refused at load with one line: the file, the JSON pointer
// and what is wrong.
TEST_P(ContentRulesTest, ContentTheGameCannotFinishIsRefusedAtLoad) {
    const ContentFault& row = GetParam();
    // Must stay alive during the load, since its destructor deletes the folder.
    const EditedContent content(row.name, row.file, row.edit);
    engine::TypeRegistry types;
    RegisterGameTypes(types);
    try {
        engine::Content::Load(content.folder, types);
        // Reached only if the load throws nothing. An exception of another type passes the handler
        // below and fails the test as well.
        ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& error) {
        const std::string line = error.what();
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test on path, pointer and separators.
        EXPECT_EQ(
            line.rfind((content.folder / row.reported).string() + ": " + row.pointer + ": ", 0), 0u)
            << line;
        EXPECT_NE(line.find(row.says), std::string::npos) << line;
    }
}

// The pointers hold indices into the shipped scene and settings, so reordering objects, children
// or behaviours there means updating them here. The ring rows cover both the limit, 6 * 5 = 30
// against 24 slots, and the sum itself: 2147483647 twice is 4294967294, which a 32-bit signed
// total could not hold. State names are changed rather than removed, so the machine stays intact
// and just the lookup by name fails.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentRulesTest,
    ::testing::Values(
        ContentFault{"FewerPicturesThanParts", "settings.json",
                     [](Json& s) { Level(s, 0)["UIObjectSprites"].erase(2); }, "settings.json",
                     "/installer/_gameSettings/LevelDatas/0/UIObjectSprites", "has 3 parts"},
        ContentFault{"MorePicturesThanParts", "settings.json",
                     [](Json& s) { Level(s, 1)["UIObjectSprites"].push_back("owl-part-eyes"); },
                     "settings.json", "/installer/_gameSettings/LevelDatas/1/UIObjectSprites",
                     "has 2 parts"},
        ContentFault{"MoreRingsThanSlots", "settings.json",
                     [](Json& s) { Level(s, 1)["RingCounts"] = {5, 5, 5, 5, 5, 5}; },
                     "settings.json", "/installer/_gameSettings/LevelDatas/1/RingCounts",
                     "30 rings, more than the 24 ring slots"},
        ContentFault{
            "ACountTooLargeToAdd", "settings.json",
            [](Json& s) { Level(s, 0)["RingCounts"] = {2147483647, 2147483647, 0, 0, 0, 0}; },
            "settings.json", "/installer/_gameSettings/LevelDatas/0/RingCounts",
            "4294967294 rings"},
        ContentFault{"ANegativeRingCount", "settings.json",
                     [](Json& s) { Level(s, 2)["RingCounts"][0] = -1; }, "settings.json",
                     "/installer/_gameSettings/LevelDatas/2/RingCounts", "negative"},
        ContentFault{"AnOverrideOfAnotherPartCount", "scenes/game.json",
                     [](Json& g) {
                         // The override makes level 0's record, with its 3 pictures, meet level
                         // 1's object with 2 parts. The scene is what changes, but the error
                         // points at the picture list in the settings.
                         Json& flow = BehaviourOf(ObjectWithId(g, "level-flow"), "LevelController");
                         flow["_controlLevel"] = true;
                         flow["_targetLevel"] = 1;
                     },
                     "settings.json", "/installer/_gameSettings/LevelDatas/0/UIObjectSprites",
                     "the level override stages level 1's object, with 2 parts"},
        ContentFault{"ARingSlotWithoutARenderer", "scenes/game.json",
                     [](Json& g) { ObjectWithId(g, "ring-slot-0")["behaviours"] = Json::array(); },
                     "scenes/game.json", "/objects/3/behaviours/0/_dummyRingParent",
                     "mesh renderer"},
        ContentFault{"NoMotorOnTheRotor", "scenes/game.json",
                     [](Json& g) { RenameState(g, "knitter-rotor", "MOTOR"); }, "scenes/game.json",
                     "/objects/3/children/1/behaviours/2/_animator", "\"MOTOR\" on layer 0"},
        ContentFault{"NoHitOnTheSewingMachine", "scenes/game.json",
                     [](Json& g) { RenameState(g, "sewing-machine", "HIT"); }, "scenes/game.json",
                     "/objects/10/behaviours/0", "\"HIT\""},
        ContentFault{"NoPhaseStateOnThePhaseAnimation", "scenes/game.json",
                     [](Json& g) { RenameState(g, "phase-animation", "UI"); }, "scenes/game.json",
                     "/objects/5/behaviours/1", "\"UI\""},
        ContentFault{"NoCompleteOnTheCharacter", "scenes/game.json",
                     [](Json& g) { RenameState(g, "character", "COMPLETE"); }, "scenes/game.json",
                     "/objects/4/behaviours/2", "\"COMPLETE\""}),
    [](const ::testing::TestParamInfo<ContentFault>& info) { return info.param.name; });

}  // namespace
}  // namespace knitting
