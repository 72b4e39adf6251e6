// VehicleCatalogue: the list of vehicles and the loading of one by its type.

#include "game/vehicles/ContentNames.h"
#include "game/vehicles/VehicleCatalogue.h"

#include "game/vehicles/ContentTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Common::BaseLogic::Game::Content;
using Common::BaseLogic::Game::LevelSystem::TypeLevelObjectEnum;

// Ties the shipped list to AllVehicles and to the files on disk. Adding a vehicle means changing
// the enumeration, the catalogue and the vehicles folder together, or this test fails.
TEST(VehicleCatalogue, TheShippedCatalogueListsEveryVehicleOnceWithAFile) {
    ContentIssues issues;
    const auto catalogue = VehicleCatalogue::Load(content_test::SourceAssets(), issues);
    ASSERT_TRUE(catalogue) << issues.text();
    EXPECT_TRUE(issues.empty()) << issues.text();
    const auto all = AllVehicles();
    // Comparing whole vectors checks order as well as content, so an entry that is missing,
    // doubled or merely moved fails here.
    EXPECT_EQ(catalogue->Types(), std::vector<TypeLevelObjectEnum>(all.begin(), all.end()));
    for (const VehicleCatalogueEntry& e : catalogue->Entries()) {
        EXPECT_TRUE(std::filesystem::exists(catalogue->PathOf(e))) << catalogue->PathOf(e);
        // The address must follow the enumeration's spelling, so Scate has to be listed as
        // vehicles/Scate.json.
        EXPECT_EQ(e.ObjectLevelConfigAssetReference, "vehicles/" + std::string(VehicleName(e.TypeLevelObject)) + ".json");
    }
}

// A broken entry costs only itself. Of the six entries, index 0 (Bus) and index 5 (UFO) survive,
// while 1 to 4 each break a different rule.
TEST(VehicleCatalogue, BrokenEntriesAreLeftOutWithTheirField) {
    const char* text = R"({"vehicles": [
        {"type": "Bus", "address": "vehicles/Bus.json"},
        {"type": "Rocket", "address": "vehicles/Rocket.json"},
        {"type": "Bus", "address": "vehicles/Bus2.json"},
        {"type": "Taxi"},
        7,
        {"type": "UFO", "address": "vehicles/UFO.json", "unlockImageSprite": "ufo_icon"}
    ]})";
    ContentIssues issues;
    const auto catalogue = VehicleCatalogue::Parse(text, "levels/C.json", "/assets", issues);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->Types(), (std::vector<TypeLevelObjectEnum>{TypeLevelObjectEnum::Bus, TypeLevelObjectEnum::UFO}));
    EXPECT_EQ(catalogue->Find(TypeLevelObjectEnum::UFO)->UnlockImageSprite, "ufo_icon");
    EXPECT_EQ(catalogue->Find(TypeLevelObjectEnum::Taxi), nullptr);
    // Indexes count positions in the file, dropped entries included: the missing address is
    // reported at vehicles[3] although only one entry before it is kept.
    const char* expected[] = {
        "levels/C.json: vehicles[1].type: unknown vehicle 'Rocket'",
        "levels/C.json: vehicles[2].type: Bus is listed twice",
        "levels/C.json: vehicles[3].address: is missing",
        "levels/C.json: vehicles[4]: must be an object",
    };
    for (const char* e : expected) EXPECT_TRUE(issues.mentions(e)) << e << "\n" << issues.text();
    // Exactly four errors means one per broken entry, with no follow-up messages and no complaint
    // about files missing under /assets.
    EXPECT_EQ(issues.errors().size(), 4u);

    // Here nothing usable is left, so the whole catalogue is refused instead of coming back empty.
    // The last text is well formed, but its only entry has an unknown type.
    for (const char* bad : {"", "[]", "{\"vehicles\": 3}", "{\"vehicles\": [{\"type\": \"Nope\"}]}"}) {
        ContentIssues none;
        EXPECT_FALSE(VehicleCatalogue::Parse(bad, "levels/C.json", "/assets", none)) << bad;
        EXPECT_TRUE(none.has_errors());
    }
}

TEST(VehicleCatalogue, LoadingAVehicleChecksItsFileAndType) {
    test_support::TempDir dir;
    const std::filesystem::path root = dir.path();
    std::filesystem::create_directories(root / "vehicles");
    std::ofstream(root / "vehicles/Bus.json") << content_test::SmallVehicle().dump();
    // The content is valid, so only the comparison of its type with the catalogue entry can refuse
    // it.
    std::ofstream(root / "vehicles/Taxi.json") << content_test::SmallVehicle().dump();  // says Bus
    std::ofstream(root / "vehicles/UFO.json") << "{ not json";
    // Tram is listed but has no file, while Metro further down is not listed at all; the two cases
    // give different messages.
    const char* text = R"({"vehicles": [
        {"type": "Bus", "address": "vehicles/Bus.json"},
        {"type": "Taxi", "address": "vehicles/Taxi.json"},
        {"type": "UFO", "address": "vehicles/UFO.json"},
        {"type": "Tram", "address": "vehicles/Tram.json"}
    ]})";
    ContentIssues issues;
    const auto catalogue = VehicleCatalogue::Parse(text, "levels/C.json", root, issues);
    ASSERT_TRUE(catalogue);
    VehicleBuildOptions options;
    options.drawing = false;
    options.maskSide = 64;

    ContentIssues bus;
    const auto model = catalogue->LoadVehicle(TypeLevelObjectEnum::Bus, options, bus);
    ASSERT_TRUE(model) << bus.text();
    EXPECT_EQ(model->Type, TypeLevelObjectEnum::Bus);
    EXPECT_EQ(model->File, (root / "vehicles/Bus.json").string());

    // Messages about a file start with its full path, the root joined with the address. Metro has
    // no entry and so no path, and its message names the catalogue instead.
    const struct {
        TypeLevelObjectEnum type;
        std::string expected;
    } failures[] = {
        {TypeLevelObjectEnum::Taxi, (root / "vehicles/Taxi.json").string() + ": vehicle: the file describes Bus, but the catalogue lists it for Taxi"},
        {TypeLevelObjectEnum::UFO, (root / "vehicles/UFO.json").string() + ": not valid JSON"},
        {TypeLevelObjectEnum::Tram, (root / "vehicles/Tram.json").string() + ": the vehicle file does not exist"},
        {TypeLevelObjectEnum::Metro, "vehicle catalogue: no entry for Metro"},
    };
    for (const auto& f : failures) {
        // A fresh list for each failure keeps an earlier message from satisfying a later check.
        ContentIssues why;
        EXPECT_FALSE(catalogue->LoadVehicle(f.type, options, why));
        EXPECT_TRUE(why.mentions(f.expected)) << f.expected << "\n" << why.text();
    }
}

TEST(ContentNames, VehicleNamesMatchTheEnumerationBothWays) {
    // The 19 values from 0 to 18 must survive the trip to a name and back, though AllVehicles
    // holds only 18 of them. A new enumeration value means raising this limit and the count below.
    for (int i = 0; i <= 18; ++i) {
        const auto type = static_cast<TypeLevelObjectEnum>(i);
        const std::string_view name = VehicleName(type);
        EXPECT_NE(name, "?") << i;
        EXPECT_EQ(ParseVehicleName(name), type) << name;
    }
    EXPECT_EQ(VehicleName(TypeLevelObjectEnum::Scate), "Scate");
    EXPECT_FALSE(ParseVehicleName("taxi")) << "names are case-sensitive, as the enumeration spells them";
    EXPECT_EQ(AllVehicles().size(), 18u);
    EXPECT_EQ(ParseShapeName("rounded_box"), PrimitiveShape::RoundedBox);
    EXPECT_EQ(ParseMaterialName("chrome"), MaterialKind::Chrome);
    EXPECT_FALSE(ParseMaterialName("Chrome"));
}
