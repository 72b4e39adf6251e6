#include "engine/services/Log.h"
#include "engine/services/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(Settings, ValuesSurviveARestart) {
    test_support::TempDir dir;
    {
        engine::Settings s(dir.file("settings.json"));
        s.set_int("FirstSession", 1);
        s.set_int("language", 0);
        s.delete_key("language");
        EXPECT_TRUE(s.save());
    }
    engine::Settings again(dir.file("settings.json"));
    EXPECT_EQ(again.get_int("FirstSession"), 1);
    EXPECT_FALSE(again.has_key("language"));
    EXPECT_EQ(again.get_int("language", 7), 7);
}

TEST(Settings, ABrokenFileStartsEmptyAndKeepsGoodKeys) {
    struct Case { const char* text; bool keepsGood; };
    for (Case c : {Case{"{not json", false}, Case{"[1,2]", false}, Case{"", false},
                   Case{R"({"good":3,"big":99999999999,"text":"x","real":1.5})", true}}) {
        test_support::TempDir dir;
        { std::ofstream(dir.file("s.json")) << c.text; }
        engine::LogCapture log;
        engine::Settings s(dir.file("s.json"));
        EXPECT_EQ(s.has_key("good"), c.keepsGood) << c.text;
        EXPECT_FALSE(s.has_key("big")) << c.text;
        EXPECT_FALSE(s.has_key("text")) << c.text;
        EXPECT_TRUE(log.contains("Settings file")) << c.text;
        EXPECT_TRUE(s.save()) << "a broken file is replaced by a good one";
    }
}

} // namespace
