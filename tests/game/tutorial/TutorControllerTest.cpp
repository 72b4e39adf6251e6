// The tip lists: reading a tip file, the controller's places, and the game's own tip files with
// their texts in every language.

#include "engine/services/DataReader.h"
#include "game/tutorial/TutorController.h"
#include "game/tutorial/TutorTemplates.h"
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Tutorial = Common::BaseLogic::Game::Tutorial;
using Tutorial::TutorController;
using Tutorial::TutorTipData;

namespace {

// Only the last test reads from here; the others feed the reader inline text or a file in a
// temporary directory.
const std::filesystem::path kAssets = std::filesystem::path(CARWASH_SOURCE_DIR) / "assets";

TEST(TutorTips, AFileIsReadFieldByField) {
    engine::DataIssues issues;
    // The numbers within each array differ, so swapped components would show: fingerMove [5, -6,
    // 7] has to come back as (5, -6, 7).
    const auto tips = Tutorial::ReadTutorTips(R"({"tips": [
        {"message": "tutor_car_upgrade", "tipType": "Dialog", "anchorType": "BottomRight",
         "anchoredPosition": [-20, 340], "arrowDirection": "Right", "isNeedActionOnClick": true,
         "isNeedFinger": true, "fingerMove": [5, -6, 7], "fingerZAngle": -30, "isNeedPause": true},
        {}
    ]})",
                                              "car.json", issues);
    EXPECT_TRUE(issues.empty()) << issues.text();
    // These two checks stop the test on failure, because the lines below index the list and
    // dereference its optional entries.
    ASSERT_EQ(tips.size(), 2u);
    ASSERT_TRUE(tips[0] && tips[1]);
    const TutorTipData& t = *tips[0];
    EXPECT_EQ(t._message, "tutor_car_upgrade");
    EXPECT_EQ(t._tipType, Tutorial::TipType::Dialog);
    EXPECT_EQ(t._anchorType, Tutorial::AnchorTipType::BottomRight);
    EXPECT_EQ(t._anchoredPosition, glm::vec2(-20, 340));
    EXPECT_EQ(t._arrowDirection, Tutorial::ArrowDirectionType::Right);
    EXPECT_TRUE(t._isNeedActionOnClick && t._isNeedFinger && t._isNeedPause);
    EXPECT_EQ(t._fingerMove, glm::vec3(5, -6, 7));
    EXPECT_EQ(t._fingerZAngle, -30.0f);
    // An empty entry is the default tip: a text bubble in the middle that closes at any tap.
    EXPECT_TRUE(tips[1]->_message.empty());
    EXPECT_EQ(tips[1]->_anchorType, Tutorial::AnchorTipType::None);
    EXPECT_FALSE(tips[1]->_isNeedActionOnClick || tips[1]->_isNeedPause);
}

TEST(TutorTips, ABrokenEntryKeepsItsPlaceAndEveryFaultNamesItsFileAndField) {
    engine::DataIssues issues;
    // The first entry holds four separate faults: an unknown enum name, a one-number position, a
    // string for a bool and an unknown key. The second is no object at all, and the third is good,
    // so the reader has to carry on past each fault.
    const auto tips = Tutorial::ReadTutorTips(R"({"tips": [
        {"message": "a", "tipType": "Bubble", "anchoredPosition": [1], "isNeedPause": "yes", "colour": 1},
        7,
        {"message": "c", "arrowDirection": "Top"}
    ]})",
                                              "garage.json", issues);
    // A tip is found by its index, so the bad entry stays as an empty optional. Dropping it would
    // move "c" from place 2 to place 1.
    ASSERT_EQ(tips.size(), 3u);
    ASSERT_TRUE(tips[0].has_value());
    EXPECT_EQ(tips[0]->_message, "a");
    // A field that can't be read falls back to its default while the rest of the entry is kept;
    // "yes" does not count as true.
    EXPECT_EQ(tips[0]->_tipType, Tutorial::TipType::OnlyText);
    EXPECT_FALSE(tips[0]->_isNeedPause);
    EXPECT_FALSE(tips[1].has_value());
    ASSERT_TRUE(tips[2].has_value());
    EXPECT_EQ(tips[2]->_arrowDirection, Tutorial::ArrowDirectionType::Top);
    // Each fault is looked up as file name, colon, path, for example "garage.json:
    // tips[0].tipType". A fault of the whole entry stops at the index, "tips[1]".
    for (const char* field : {"tips[0].tipType", "tips[0].anchoredPosition", "tips[0].isNeedPause", "tips[0].colour", "tips[1]"}) {
        EXPECT_TRUE(issues.mentions(std::string("garage.json: ") + field)) << field << "\n" << issues.text();
    }
    // Text that doesn't parse, a top level that is an array, and an object without the "tips" key
    // each give no tips and an error. Every text gets its own issue list, so one text's error
    // can't pass for another's.
    for (const char* text : {"not json", "[1, 2]", "{\"tip\": []}"}) {
        engine::DataIssues bad;
        EXPECT_TRUE(Tutorial::ReadTutorTips(text, "bad.json", bad).empty()) << text;
        EXPECT_TRUE(bad.has_errors()) << text;
    }
}

class TutorControllerTest : public test::EngineFixture {};

TEST_F(TutorControllerTest, GetTutorTipAnswersNoneWhereThereIsNoTip) {
    test_support::TempDir dir;
    const auto file = std::filesystem::path(dir.path()) / "scene.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(file) << R"({"tips": [{"message": "one"}, "broken", {"message": "three"}]})";
    TutorController& controller = *engine::GameObject::create("Game")->add_component<TutorController>();
    // Load answers false because of the string entry, yet the two readable tips stay available.
    EXPECT_FALSE(controller.Load(file));
    ASSERT_EQ(controller.Count(), 3);
    ASSERT_NE(controller.GetTutorTip(0), nullptr);
    EXPECT_EQ(controller.GetTutorTip(0)->_message, "one");
    EXPECT_EQ(controller.GetTutorTip(1), nullptr);
    ASSERT_NE(controller.GetTutorTip(2), nullptr);
    EXPECT_EQ(controller.GetTutorTip(2)->_message, "three");
    // With three entries, 3 is the first index past the end, and -1 tries the lower bound.
    for (int past : {3, 4, 1000, -1}) EXPECT_EQ(controller.GetTutorTip(past), nullptr) << past;

    // A failed load also clears the list from the load before: the count goes from 3 to 0, and
    // place 0, which held "one", answers null.
    EXPECT_FALSE(controller.Load(std::filesystem::path(dir.path()) / "missing.json"));
    EXPECT_EQ(controller.Count(), 0);
    EXPECT_EQ(controller.GetTutorTip(0), nullptr);
}

// The side games' tips: the garage's one (the car) and the car scene's two (the first colour,
// then on to the race), each text in all six languages.
TEST(TutorTips, TheGamesTipFilesReadCleanlyAndEveryTextIsInEveryLanguage) {
    pugi::xml_document dictionary;
    ASSERT_TRUE(dictionary.load_file((kAssets / "localization" / "Localization.xml").c_str()));
    // This is a handle into the document, so the dictionary has to outlive it.
    const pugi::xml_node root = dictionary.document_element();
    std::vector<std::string> keys = {std::string(Tutorial::kTutorButtonKey)};
    // The counts are exact, so adding or removing a tip in one of these files means changing its
    // number here.
    const struct {
        const char* scene;
        std::size_t tips;
    } scenes[] = {{"game_meta_garage", 1}, {"game_meta_car", 2}};
    for (const auto& s : scenes) {
        const auto file = kAssets / "tutorial" / (std::string(s.scene) + ".json");
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::DataIssues issues;
        const auto tips = Tutorial::ReadTutorTips(text, file.string(), issues);
        EXPECT_TRUE(issues.empty()) << issues.text();
        ASSERT_EQ(tips.size(), s.tips) << s.scene;
        for (const auto& tip : tips) {
            ASSERT_TRUE(tip.has_value()) << s.scene;
            EXPECT_FALSE(tip->_message.empty()) << s.scene;
            keys.push_back(tip->_message);
        }
    }
    for (const std::string& key : keys) {
        // Each key is an element name under the root, with one attribute per language. A missing
        // child comes back as a null node, which tests false.
        const pugi::xml_node entry = root.child(key.c_str());
        ASSERT_TRUE(entry) << key << " is not in the dictionary";
        for (const char* code : {"EN", "RU", "CN", "JP", "DE", "PT"}) {
            // pugixml gives an empty string for a missing attribute, so an absent language fails
            // just as an empty text does.
            EXPECT_STRNE(entry.attribute(code).value(), "") << key << " " << code;
        }
    }
}

} // namespace
