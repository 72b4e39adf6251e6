/*
 * Checks how scenery JSON becomes settings, and what is logged and dropped when the data is wrong.
 * The tests start from one complete scenery text, change a single field with With, wrap the result
 * with Document and pass it to ParseSceneries while a LogCapture listens. A fault in a scenery's
 * own fields drops that scenery, a fault in a prop drops just the prop, and the rest still loads.
 * The last tests read the shipped file from disk and check that type and prop names convert both
 * ways.
 */
#include "game/visual/VisualConfig.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

using namespace Common::BaseLogic::Game::VisualSystem;
using nlohmann::json;

namespace {

// The base for the tests below, so its values matter to them: the fog starts at 10, the light
// direction has length 2, and the first prop has a snow cap but no colour while the second has a
// colour but no snow cap.
const char* kGood = R"({
  "typeVisual": "Visual2", "name": "Dusk",
  "sky": { "top": "#102030", "horizon": "#FF8000", "bottom": "#804000", "horizonHeight": 0.1, "softness": 0.4 },
  "fog": { "color": "#FFA07A80", "start": 10, "end": 30 },
  "light": { "direction": [0, -2, 0], "color": "#FFFFFF", "intensity": 0.7 },
  "ambient": "#404040", "groundAmbient": "#202020",
  "ground": { "color": "#C0C0C0", "tileSize": 2, "size": 40 },
  "props": [ { "kind": "lamp", "position": [1, 0, 2], "rotation": 90, "scale": 1.5, "snowCap": true },
             { "kind": "wall", "position": [0, 0, 9], "length": 12, "color": "#FF0000" } ]
})";

// Joins scenery texts with commas into one list, so A and B become { "sceneries": [A,B] }. An
// entry need not be an object, which lets a test pass "[1, 2]", but it must be valid JSON, or
// json::parse throws here before the code under test is reached.
json Document(const std::vector<std::string>& sceneries) {
    std::string text = R"({ "sceneries": [)";
    for (std::size_t i = 0; i < sceneries.size(); ++i) {
        text += (i ? "," : "") + sceneries[i];
    }
    return json::parse(text + "] }");
}

// The good scenery with one field replaced (a JSON pointer and a value; null removes the field).
std::string With(const std::string& pointer, const json& value) {
    // Parsed anew on each call, so a change made for one case does not carry over into the next.
    json s = json::parse(kGood);
    if (value.is_null()) {
        const json::json_pointer p(pointer);
        // Erasing needs the containing object and the key apart: "/light/direction" splits into
        // "/light" and "direction", and "/fog" into the root and "fog". As null means removal, a
        // field that holds a JSON null cannot be made this way.
        s[p.parent_pointer()].erase(p.back());
    } else {
        s[json::json_pointer(pointer)] = value;
    }
    return s.dump();
}

TEST(SceneryData, AGoodSceneryReadsEveryField) {
    // The capture has to exist before the parse, or the errors counted below would be missed.
    engine::LogCapture log;
    const SceneryFile file = ParseSceneries(Document({kGood}), "test.json");
    EXPECT_EQ(log.errors(), 0);
    ASSERT_EQ(file.config.VisualConfigDataset().size(), 1u);
    const VisualConfigData& entry = file.config.VisualConfigDataset()[0];
    EXPECT_EQ(entry.TypeVisual(), TypeVisualEnum::Visual2);
    // The address is the scenery's name behind "Visual/". The config entry and the loaded settings
    // carry the same address, which is what joins the two lists.
    EXPECT_EQ(entry.InformationConfigAssetReference(), "Visual/Dusk");
    ASSERT_EQ(file.informations.size(), 1u);
    EXPECT_EQ(file.informations[0].first, "Visual/Dusk");
    const VisualInformationData& d = file.informations[0].second->VisualInformationData();
    ASSERT_TRUE(d.SkyboxObjectMaterial());
    // The two hex digits 80 are 128, and 128 / 255 is about 0.502; the fourth pair of the fog
    // colour gives its alpha in the same way.
    EXPECT_NEAR(d.SkyboxObjectMaterial()->horizon.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(d.SkyboxObjectMaterial()->horizon_height, 0.1f);
    EXPECT_NEAR(d.FogColor().a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(d.fogStart, 10.0f);
    EXPECT_FLOAT_EQ(d.fogEnd, 30.0f);
    // The text gives (0, -2, 0), so a length of 1 shows that the vector was scaled and not just
    // copied.
    EXPECT_NEAR(glm::length(d.light.direction), 1.0f, 1e-6f) << "the light direction is normalised";
    EXPECT_FLOAT_EQ(d.light.intensity, 0.7f);
    ASSERT_TRUE(d.BaseObjectMaterial());
    EXPECT_FLOAT_EQ(d.BaseObjectMaterial()->tileSize, 2.0f);
    EXPECT_FLOAT_EQ(d.BaseObjectMaterial()->size, 40.0f);
    ASSERT_EQ(d.props.size(), 2u);
    EXPECT_EQ(d.props[0].kind, PropKind::Lamp);
    EXPECT_FLOAT_EQ(d.props[0].rotation, 90.0f);
    EXPECT_FLOAT_EQ(d.props[0].scale, 1.5f);
    // A prop without a colour keeps the field empty, so absence can be told from a chosen colour.
    EXPECT_FALSE(d.props[0].color);
    EXPECT_TRUE(d.props[0].snowCap);
    EXPECT_FALSE(d.props[1].snowCap);
    EXPECT_EQ(d.props[1].kind, PropKind::Wall);
    EXPECT_FLOAT_EQ(d.props[1].length, 12.0f);
    ASSERT_TRUE(d.props[1].color);
    EXPECT_FLOAT_EQ(d.props[1].color->r, 1.0f);
}

TEST(SceneryData, ABrokenSceneryIsReportedByFileAndFieldAndLeftOut) {
    struct Case {
        const char* name;
        std::string scenery;
        const char* message; // part of the logged line
    };
    // Each case breaks one field of the good scenery, so the message can have one cause. With
    // "/fog/end" set to 5, for example, the start stays at 10 and the end now lies before it. The
    // expected texts say sceneries[1] because the broken scenery comes second.
    const Case cases[] = {
        {"unknown scenery type", With("/typeVisual", "Visual9"), "test.json: sceneries[1].typeVisual: unknown name 'Visual9'; use one of Visual1"},
        {"Random is no scenery", With("/typeVisual", "Random"), "sceneries[1].typeVisual"},
        {"no type", With("/typeVisual", nullptr), "sceneries[1].typeVisual: is missing"},
        {"no name", With("/name", nullptr), "sceneries[1].name: is missing"},
        {"empty name", With("/name", ""), "sceneries[1].name: must not be empty"},
        {"no fog", With("/fog", nullptr), "sceneries[1].fog: is missing"},
        {"colour without #", With("/fog/color", "FFA07A"), "sceneries[1].fog.color: 'FFA07A' is not a colour"},
        {"colour not hex", With("/sky/top", "#12345G"), "sceneries[1].sky.top: '#12345G' is not a colour"},
        {"colour as a number", With("/ambient", 42), "sceneries[1].ambient: must be a colour text, not 42"},
        {"fog ends before it starts", With("/fog/end", 5), "sceneries[1].fog.end: must be beyond fog.start"},
        {"zero light", With("/light/direction", json::array({0, 0, 0})), "sceneries[1].light.direction: must not be zero"},
        {"short vector", With("/light/direction", json::array({0, 1})), "sceneries[1].light.direction: must be a list of 3 numbers, not a list of 2"},
        {"text for a number", With("/ground/tileSize", "big"), "sceneries[1].ground.tileSize: must be a number, not the text 'big'"},
        {"zero tiles", With("/ground/tileSize", 0), "sceneries[1].ground.tileSize: 0 is out of range; give a number above 0"},
        {"props not a list", With("/props", "lamp"), "sceneries[1].props: must be a list"},
        {"scenery not an object", "[1, 2]", "sceneries[1]: must be an object"},
        {"same name twice", With("/name", "Noon"), "sceneries[1].name: 'Noon' is used by an earlier scenery"},
    };
    // The good neighbour gets a name of its own, or it would clash with the "Dusk" of the broken
    // ones. The last case takes the name "Noon" to cause that clash.
    const std::string noon = With("/name", "Noon");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        // The good scenery goes first, so the duplicate name is found on the second entry and the
        // first one is kept.
        const SceneryFile file = ParseSceneries(Document({noon, c.scenery}), "test.json");
        // On failure the last log line is shown; the check for an empty log is needed because
        // back() on an empty list is undefined.
        EXPECT_TRUE(log.contains(c.message)) << (log.lines().empty() ? std::string("no log line") : log.lines().back());
        EXPECT_TRUE(log.contains("test.json: sceneries[1]: scenery left out"));
        ASSERT_EQ(file.config.VisualConfigDataset().size(), 1u) << "the good scenery still loads";
        EXPECT_EQ(file.informations[0].first, "Visual/Noon");
    }
}

TEST(SceneryData, ABrokenPropIsReportedAndLeftOutAndTheSceneryKept) {
    struct Case {
        const char* name;
        json prop;
        const char* message;
    };
    // The nested braces build JSON objects: a list made up of pairs that start with a text becomes
    // an object, while {0, 0, 0} stays a list of numbers.
    const Case cases[] = {
        {"unknown kind", {{"kind", "lampp"}, {"position", {0, 0, 0}}},
         "sceneries[0].props[1].kind: unknown name 'lampp'; use one of wall, hedge"},
        {"no position", {{"kind", "cone"}}, "sceneries[0].props[1].position: is missing"},
        {"bad colour", {{"kind", "cone"}, {"position", {0, 0, 0}}, {"color", "red"}}, "sceneries[0].props[1].color"},
        {"zero scale", {{"kind", "cone"}, {"position", {0, 0, 0}}, {"scale", 0}}, "sceneries[0].props[1].scale: 0 is out of range; give a number above 0"},
        {"negative length", {{"kind", "wall"}, {"position", {0, 0, 0}}, {"length", -3}}, "sceneries[0].props[1].length"},
        {"snow as text", {{"kind", "pine"}, {"position", {0, 0, 0}}, {"snowCap", "yes"}},
         "sceneries[0].props[1].snowCap: must be true or false, not the text 'yes'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json s = json::parse(kGood);
        // Put between the lamp and the wall, which is why the messages say props[1]. Once it is
        // dropped, the lamp and the wall must be left in their old order, so the parse has gone on
        // past the fault.
        s["props"].insert(s["props"].begin() + 1, c.prop);
        engine::LogCapture log;
        const SceneryFile file = ParseSceneries(Document({s.dump()}), "test.json");
        EXPECT_TRUE(log.contains(c.message)) << (log.lines().empty() ? std::string("no log line") : log.lines().back());
        EXPECT_TRUE(log.contains("test.json: sceneries[0].props[1]: prop left out"));
        ASSERT_EQ(file.informations.size(), 1u);
        const auto& props = file.informations[0].second->VisualInformationData().props;
        ASSERT_EQ(props.size(), 2u);
        EXPECT_EQ(props[0].kind, PropKind::Lamp);
        EXPECT_EQ(props[1].kind, PropKind::Wall);
    }
}

TEST(SceneryData, AFileWithoutTheListOrUnreadableGivesNoSceneryAndSaysWhy) {
    engine::LogCapture log;
    // The key is "scenery" and not "sceneries", so the document is valid JSON but lacks the list.
    EXPECT_TRUE(ParseSceneries(json::parse(R"({"scenery": []})"), "a.json").config.VisualConfigDataset().empty());
    EXPECT_TRUE(log.contains("a.json: sceneries: missing"));
    const SceneryFile missing = LoadSceneries("/no/such/dir/sceneries.json");
    EXPECT_TRUE(missing.config.VisualConfigDataset().empty());
    // The path is kept even when nothing could be read, so a later fault about the empty config
    // can still name the file to look at.
    EXPECT_EQ(missing.config.source, "/no/such/dir/sceneries.json");
    EXPECT_TRUE(log.contains("/no/such/dir/sceneries.json: cannot read the scenery file"));
}

TEST(SceneryData, TheShippedFileHasFourCleanSceneriesOneForEachType) {
    engine::LogCapture log;
    // CARWASH_SOURCE_DIR must be defined by the build as a string literal; with it the test does
    // not depend on the working directory.
    const SceneryFile file = LoadSceneries(std::string(CARWASH_SOURCE_DIR) + "/assets/visual/sceneries.json");
    EXPECT_EQ(log.errors(), 0) << (log.lines().empty() ? std::string() : log.lines().front());
    std::set<TypeVisualEnum> types;
    std::set<std::string> addresses;
    for (const auto& entry : file.config.VisualConfigDataset()) {
        types.insert(entry.TypeVisual());
        addresses.insert(entry.InformationConfigAssetReference());
    }
    EXPECT_EQ(types, (std::set<TypeVisualEnum>{TypeVisualEnum::Visual1, TypeVisualEnum::Visual2, TypeVisualEnum::Visual3,
                                               TypeVisualEnum::Visual4}));
    // The set of types would hide two sceneries of one type, but this count would not: names are
    // unique within a file, so a fifth scenery would bring a fifth address.
    EXPECT_EQ(addresses.size(), 4u);
    for (const auto& [address, info] : file.informations) {
        SCOPED_TRACE(address);
        const VisualInformationData& d = info->VisualInformationData();
        EXPECT_TRUE(d.SkyboxObjectMaterial());
        EXPECT_TRUE(d.BaseObjectMaterial());
        EXPECT_GE(d.props.size(), 6u) << "a bay dressed with a backdrop and props";
    }
}

TEST(SceneryData, NamesGoBothWays) {
    // Random has a name too, although a scenery may not use it as its type.
    for (auto t : {TypeVisualEnum::Random, TypeVisualEnum::Visual1, TypeVisualEnum::Visual2, TypeVisualEnum::Visual3,
                   TypeVisualEnum::Visual4}) {
        EXPECT_EQ(TypeVisualFromName(TypeVisualName(t)), t);
    }
    // The kinds are written out by hand, so a new kind is not covered until it is added here and
    // to the list in the backdrop test.
    for (auto k : {PropKind::Wall, PropKind::Hedge, PropKind::Fence, PropKind::Pillar, PropKind::Lamp, PropKind::Cone,
                   PropKind::Bucket, PropKind::Palm, PropKind::Pine, PropKind::SnowPile, PropKind::Tyres, PropKind::Sign,
                   PropKind::Bush}) {
        EXPECT_EQ(PropKindFromName(PropKindName(k)), k);
    }
    EXPECT_FALSE(PropKindFromName("Lamp")) << "names are case-sensitive, as written in the data";
}

} // namespace
