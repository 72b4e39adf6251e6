// Where the local ads' fill comes from: the --ads-fill flag over the settings file.

#include "app/CommandLine.h"
#include "engine/services/ads/LocalAdsSettings.h"

#include <gtest/gtest.h>

using Common::BaseLogic::App::parse;

namespace {

TEST(AdsFillFlag, TakesTheThreeFillsAndExplainsAWrongOne) {
    struct Case {
        const char* value;
        bool ok;
    };
    // "fail" alone is refused because it needs its count, as in "fail:3".
    const Case cases[] = {{"always", true}, {"never", true}, {"fail:3", true}, {"fail", false}, {"half", false}};
    for (const Case& c : cases) {
        auto r = parse({"--headless", "--ads-fill", c.value});
        EXPECT_EQ(r.error.empty(), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(r.options.ads_fill, c.value);
        } else {
            // The error has to name the accepted forms, so that whoever typed the flag can correct
            // it.
            EXPECT_NE(r.error.find("--ads-fill takes always, never or fail:N"), std::string::npos) << r.error;
        }
    }
    EXPECT_FALSE(parse({"--ads-fill"}).error.empty()) << "the flag needs its value";
    EXPECT_TRUE(parse({"--headless"}).options.ads_fill.empty()) << "without the flag the file decides";
}

// The file gives the banner a fill of its own next to the general one. The flag must replace both:
// "never" and "fail:1" all become "fail:2", or the banner would keep following the file.
TEST(AdsFillFlag, OverridesTheFileForEveryFormat) {
    auto s = engine::ads::LocalAdsSettings::parse(R"({"fill": "never", "banner_fill": "fail:1"})", "test");
    auto r = parse({"--ads-fill", "fail:2"});
    ASSERT_TRUE(r.error.empty());
    // Dereferenced without a check because parse has already accepted this value as a fill.
    s.set_fill_everywhere(*engine::ads::FillRule::parse(r.options.ads_fill));
    for (const char* format : {"interstitial", "rewarded", "banner"}) {
        EXPECT_EQ(s.fill_for(format).to_string(), "fail:2") << format;
    }
}

} // namespace
