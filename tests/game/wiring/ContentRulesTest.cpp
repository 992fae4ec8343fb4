#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "game/wiring/GameTypes.h"

namespace knitting {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A list of the node, read without adding it where it is absent.
Json& Entries(Json& node, const char* key) {
    static Json none = Json::array();
    return node.contains(key) ? node[key] : none;
}

// The object with `id` in a scene document, searched through every object's children.
Json& ObjectWithId(Json& scene, const std::string& id) {
    std::function<Json*(Json&)> find = [&](Json& object) -> Json* {
        if (object.value("id", "") == id) return &object;
        for (Json& child : Entries(object, "children")) {
            if (Json* found = find(child)) return found;
        }
        return nullptr;
    };
    for (Json& object : scene["objects"])
        if (Json* found = find(object)) return *found;
    throw std::runtime_error("no object " + id);
}

Json& BehaviourOf(Json& object, const std::string& type) {
    for (Json& behaviour : object["behaviours"])
        if (behaviour["type"] == type) return behaviour;
    throw std::runtime_error("no behaviour " + type);
}

// Renames `state` wherever a state machine on the object with `id`, or below it, holds it.
void RenameState(Json& scene, const std::string& id, const std::string& state) {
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

Json& Level(Json& settings, int level) {
    return settings["installer"]["_gameSettings"]["LevelDatas"][level];
}

struct ContentFault {
    const char* name;
    const char* file;  // in the content folder
    std::function<void(Json&)> edit;
    const char* reported;  // the file the line names
    const char* pointer;
    const char* says;

    friend void PrintTo(const ContentFault& row, std::ostream* out) { *out << row.name; }
};

class ContentRulesTest : public ::testing::TestWithParam<ContentFault> {};

// The shipped content with one edit, refused at load with one line: the file, the JSON pointer
// and what is wrong.
TEST_P(ContentRulesTest, ContentTheGameCannotFinishIsRefusedAtLoad) {
    const ContentFault& row = GetParam();
    const fs::path folder = fs::temp_directory_path() /
                            ("knitting-rules-" + std::to_string(::getpid()) + "-" + row.name);
    fs::remove_all(folder);
    fs::copy(KNITTING_CONTENT_DIR, folder, fs::copy_options::recursive);
    Json document = Json::parse(std::ifstream(folder / row.file));
    row.edit(document);
    std::ofstream(folder / row.file) << document.dump(2);

    engine::TypeRegistry types;
    RegisterGameTypes(types);
    try {
        engine::Content::Load(folder, types);
        ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& error) {
        const std::string line = error.what();
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.rfind((folder / row.reported).string() + ": " + row.pointer + ": ", 0), 0u)
            << line;
        EXPECT_NE(line.find(row.says), std::string::npos) << line;
    }
    fs::remove_all(folder);
}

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
