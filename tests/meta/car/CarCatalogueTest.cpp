// The car catalogues as their files describe them: every broken entry is reported with its file
// and field and left out, the rest is kept; the two catalogues are checked against each other.

#include "meta/car/CarAssets.h"
#include "meta/car/CarConfig.h"
#include "meta/car/CarModelDescription.h"
#include "meta/car/CarNames.h"
#include "meta/car/UpgradeCarConfig.h"

#include "meta/car/CarFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace car_test;

namespace {

// A car's lists with one entry each, unless a test gives its own.
std::string CarEntry(const std::string& car, const std::string& colors = R"([{"upgrade": "ColorBase", "color": "#FF0000"}])",
                     const std::string& wheels = R"([{"upgrade": "Wheel1"}])") {
    // The lists are spliced in as raw JSON, so a caller passes whole arrays. Both bumpers and the
    // spoiler are fixed, good entries, which leaves the replaced list as the only source of an
    // error within the car.
    return R"({"car": ")" + car + R"(", "colors": )" + colors + R"(, "frontBumpers": [{"upgrade": "FrontBumper1"}],
               "rearBumpers": [{"upgrade": "RearBumper1"}], "wheels": )" + wheels + R"(, "spoilers": [{"upgrade": "Spoiler1"}]})";
}

// The order is part of the data: the reader compares each entry with the category that belongs at
// its position.
const char* kCategories = R"([{"category": "Color"}, {"category": "FrontBumper"}, {"category": "RearBumper"},
                               {"category": "Wheel"}, {"category": "Spoiler"}])";

TEST(CarCatalogue, NamesOfEveryUpgradeReadBackAndTellTheirCategory) {
    int named = 0;
    // The numbering has gaps (Color1 is 2, Wheel3 is 153), so the loop walks plain integers and
    // lets CategoryOf sort out which of them are upgrades.
    for (int value = 0; value <= 210; ++value) {
        const auto upgrade = static_cast<Upgrade>(value);
        const auto category = MetaCar::CategoryOf(upgrade);
        // Zero is singled out because it must have no category, whatever IsValidTypeUpgradeCar
        // answers for it.
        EXPECT_EQ(category.has_value(), value != 0 && Common::BaseLogic::MetaCar::IsValidTypeUpgradeCar(value)) << value;
        if (!category) continue;
        ++named;
        EXPECT_EQ(MetaCar::ParseUpgradeName(MetaCar::UpgradeName(upgrade)), upgrade) << MetaCar::UpgradeName(upgrade);
        // rfind with start position 0 can match only at the beginning, so this is a prefix test:
        // Wheel3 has to begin with Wheel.
        EXPECT_EQ(MetaCar::UpgradeName(upgrade).rfind(MetaCar::CategoryName(*category), 0), 0u);
    }
    // Six colours (ColorBase and Color1 to Color5) and four part categories of five make 26. The
    // count also keeps the loop from passing with nothing checked.
    EXPECT_EQ(named, 26);
    EXPECT_EQ(MetaCar::UpgradeName(U("Color1")), "Color1");
    EXPECT_EQ(static_cast<int>(U("Color1")), 2);
    EXPECT_EQ(static_cast<int>(U("Wheel3")), 153);
    // Numbers run from 1 to 5 without further digits, and case matters. The result is an optional
    // that U() dereferences unchecked, so names like these must not go through U().
    for (const char* wrong : {"Color0", "Color6", "Wheel", "wheel1", "Wheel12", "None1", ""}) EXPECT_FALSE(MetaCar::ParseUpgradeName(wrong)) << wrong;
}

TEST(CarCatalogue, ABrokenUpgradeEntryIsReportedWithItsFieldAndLeftOut) {
    // One fault per row. The three counts show how far the damage spreads: to the entry, to its
    // list or to the category list.
    struct Case {
        const char* what;
        std::string cars;           // the "cars" list
        std::string categories;     // the "categories" list
        const char* reported;       // a fragment of the one error
        std::size_t carsKept;
        std::size_t wheelsKept;     // of the first car kept
        std::size_t categoriesKept;
    };
    // A fault costs the smallest unit that holds it: of Wheel1, Spoiler2 and Wheel3 two wheels
    // stay, and a bad cost drops its whole wheel entry. Two faults differ: a missing ColorBase is
    // reported but the car stays, and the category list ends at its first misplaced entry, so
    // three given categories leave one and a single error.
    const std::vector<Case> cases = {
        {"an unknown car", "[" + CarEntry("Car1") + ", " + CarEntry("Car7") + "]", kCategories, "cars[1].car: unknown car 'Car7'", 1, 1, 5},
        {"a car twice", "[" + CarEntry("Car2") + ", " + CarEntry("Car2") + "]", kCategories, "cars[1].car: Car2 is given twice", 1, 1, 5},
        {"a part of another category", "[" + CarEntry("Car1", R"([{"upgrade": "ColorBase", "color": "#FF0000"}])",
                                                      R"([{"upgrade": "Wheel1"}, {"upgrade": "Spoiler2"}, {"upgrade": "Wheel3"}])") + "]",
         kCategories, "cars[0].wheels[1].upgrade: 'Spoiler2' is not a Wheel upgrade", 1, 2, 5},
        {"a part twice", "[" + CarEntry("Car1", R"([{"upgrade": "ColorBase", "color": "#FF0000"}])",
                                        R"([{"upgrade": "Wheel1"}, {"upgrade": "Wheel1", "cost": 5}])") + "]",
         kCategories, "cars[0].wheels[1].upgrade: Wheel1 is offered twice for Car1", 1, 1, 5},
        {"a price that is not a number", "[" + CarEntry("Car1", R"([{"upgrade": "ColorBase", "color": "#FF0000"}])",
                                                        R"([{"upgrade": "Wheel1"}, {"upgrade": "Wheel2", "cost": "cheap"}])") + "]",
         kCategories, "cars[0].wheels[1].cost", 1, 1, 5},
        {"a colour without its colour", "[" + CarEntry("Car1", R"([{"upgrade": "ColorBase", "color": "#FF0000"}, {"upgrade": "Color1"}])") + "]",
         kCategories, "cars[0].colors[1].color: is missing", 1, 1, 5},
        {"no colour of a new car", "[" + CarEntry("Car1", R"([{"upgrade": "Color1", "color": "#FF0000"}])") + "]", kCategories,
         "cars[0].colors: has no ColorBase", 1, 1, 5},
        {"categories out of order", "[" + CarEntry("Car1") + "]",
         R"([{"category": "Color"}, {"category": "RearBumper"}, {"category": "FrontBumper"}])",
         "categories[1].category: 'RearBumper' stands where FrontBumper belongs", 1, 1, 1},
        {"an unknown category", "[" + CarEntry("Car1") + "]", R"([{"category": "Color"}, {"category": "Roof"}])",
         "categories[1].category: 'Roof' stands where FrontBumper belongs", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each row, as the check for exactly one error would otherwise count those of
        // earlier rows.
        engine::DataIssues issues;
        const std::string text = R"({"categories": )" + c.categories + R"(, "cars": )" + c.cars + "}";
        const auto config = MetaCar::UpgradeCarConfig::Parse(text, "cars/UpgradeCarConfig.json", issues);
        ASSERT_TRUE(config.has_value());
        // Exactly one error means that the fault is reported once and sets off no follow-up
        // errors; the assert stops the row before the finer checks.
        ASSERT_EQ(issues.errors().size(), 1u) << issues.text();
        EXPECT_TRUE(issues.mentions(std::string("cars/UpgradeCarConfig.json: ") + c.reported)) << issues.text();
        EXPECT_EQ(config->UpgradeCarInformationDataset().size(), c.carsKept);
        // front() on an empty list is undefined, and a failed size check above does not stop the
        // test.
        if (!config->UpgradeCarInformationDataset().empty()) {
            EXPECT_EQ(config->UpgradeCarInformationDataset().front().WheelUpgradeDataset().size(), c.wheelsKept);
        }
        EXPECT_EQ(config->CategoryUpgradeCarDataset().size(), c.categoriesKept);
    }
}

TEST(CarCatalogue, AnUpgradeEntryReadsWithItsDefaults) {
    engine::DataIssues issues;
    // Wheel1 gives no more than its name, Wheel2 sets cost and icon and carries one unknown field,
    // and only Color2 asks for a video. Each default can so be read next to a given value.
    const std::string text = R"({"categories": )" + std::string(kCategories) + R"(, "cars": [)" +
                             CarEntry("Car3", R"([{"upgrade": "ColorBase", "color": "#336699"}, {"upgrade": "Color2", "color": "#FFFFFF", "isAds": true}])",
                                      R"([{"upgrade": "Wheel1"}, {"upgrade": "Wheel2", "cost": 450, "icon": "Mine/Wheel", "tint": 1}])") + "]}";
    const auto config = MetaCar::UpgradeCarConfig::Parse(text, "u.json", issues);
    ASSERT_TRUE(config.has_value());
    // The unknown field counts as a warning, so the catalogue has no errors and the wheel that
    // carries it is kept.
    EXPECT_FALSE(issues.has_errors());
    EXPECT_TRUE(issues.mentions("u.json: cars[0].wheels[1].tint: unknown field")) << "a misspelt field is a warning";
    const auto* car = config->Find(TypeCarEnum::Car3);
    ASSERT_NE(car, nullptr);
    const auto* wheel = car->Find(Category::Wheel, U("Wheel2"));
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->CostUpgrade(), 450);
    EXPECT_FALSE(wheel->IsAds());
    // The entry has no category field of its own; the category follows from the list it stands in.
    EXPECT_EQ(wheel->TypeCategoryUpgradeCar(), Category::Wheel);
    EXPECT_EQ(wheel->ModelSprite(), "Mine/Wheel");
    // The icon given in the file replaces only the small sprite. The big one still comes from the
    // default path, built from the car and upgrade names.
    EXPECT_EQ(wheel->ModelBigSprite(), "CarIconBig/Car3/Wheel2");
    EXPECT_TRUE(car->Find(Category::Wheel, U("Wheel1"))->IsFree());
    // The comparison is exact, so the expected values are written as byte / 255 quotients: #336699
    // gives about 0.2, 0.4 and 0.6, with alpha 1.
    EXPECT_EQ(config->BodyColor(TypeCarEnum::Car3, U("ColorBase")), glm::vec4(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f));
    EXPECT_TRUE(car->FindColor(U("Color2"))->IsAds());
    // Index 3 is Wheel, the fourth category in the fixed order that starts with Color at 0.
    EXPECT_EQ(config->CategoryUpgradeCarDataset()[3].UpgradeSprite(), "CarCategoryIcon/Wheel");
    EXPECT_FALSE(config->BodyColor(TypeCarEnum::Car1, U("ColorBase")).has_value());

    // A separate collector, so that the warning from the good text above cannot mix with this
    // result.
    engine::DataIssues broken;
    // Text that breaks off is not JSON at all, so there is no catalogue to return, unlike a broken
    // entry, which costs only itself.
    EXPECT_FALSE(MetaCar::UpgradeCarConfig::Parse("{\"cars\": [", "u.json", broken).has_value());
    EXPECT_TRUE(broken.has_errors());
}

// [SECTION] model files

std::string Piece(const std::string& extra = "") {
    // The extra text lands just before the closing brace, so it has to bring its own leading
    // comma, as in , "paint": true.
    return R"({"shape": "box", "size": [1, 0.2, 0.5], "position": [-0.5, 0.5, 1])" + extra + "}";
}

// Builds a complete model of Car2 in which only the wheels, and if wanted the cameras, differ
// between tests. An empty cameras argument stands for a good setting in all five categories, so a
// test of missing cameras has to pass at least one.
std::string ModelText(const std::string& wheels, const std::string& cameras = "") {
    std::string cams = cameras;
    if (cams.empty()) {
        for (const char* c : {"Color", "FrontBumper", "RearBumper", "Wheel", "Spoiler"}) {
            // The separator is left out while the list is still empty, as JSON allows no leading
            // comma.
            cams += std::string(cams.empty() ? "" : ", ") + R"({"category": ")" + c + R"(", "offset": [1, 2, 3], "rotation": [10, 20, 0]})";
        }
    }
    // Wraps one upgrade with one good piece into a whole variant list, for the categories a test
    // does not vary.
    auto one = [](const char* upgrade) { return std::string(R"([{"upgrade": ")") + upgrade + R"(", "parts": [)" + Piece() + "]}]"; };
    return R"({"car": "Car2", "paint": "#123456", "body": [)" + Piece(R"(, "paint": true)") + R"(],
              "frontBumpers": )" + one("FrontBumper1") + R"(, "rearBumpers": )" + one("RearBumper1") + R"(,
              "wheels": )" + wheels + R"(, "spoilers": )" + one("Spoiler1") + R"(, "cameras": [)" + cams + "]}";
}

TEST(CarCatalogue, AModelFileKeepsWhatIsGoodAndReportsEveryBrokenPiece) {
    struct Case {
        const char* what;
        std::string wheels;
        std::string cameras;
        const char* reported;
        std::size_t wheelsKept;
    };
    // Each row leaves one wheel, for different reasons: a bad shape costs only that piece, and
    // Wheel1 lives on through its other one; a zero size takes the only piece of Wheel2, and the
    // variant goes with it; of two equal variants one stays; a missing camera setting is reported
    // and costs no wheel.
    const std::vector<Case> cases = {
        {"an unknown shape", R"([{"upgrade": "Wheel1", "parts": [)" + Piece() + R"(, {"shape": "blob"}]}])", "",
         "wheels[0].parts[1].shape: unknown name 'blob'", 1},
        {"a variant keeping no piece", R"([{"upgrade": "Wheel1", "parts": [)" + Piece() + R"(]}, {"upgrade": "Wheel2", "parts": [{"shape": "box", "size": [0, 1, 1]}]}])", "",
         "wheels[1].parts[0].size[0]", 1},
        {"a variant of another category", R"([{"upgrade": "Wheel1", "parts": [)" + Piece() + R"(]}, {"upgrade": "Color2", "parts": [)" + Piece() + "]}]", "",
         "wheels[1].upgrade: 'Color2' is not a Wheel upgrade", 1},
        {"a variant twice", R"([{"upgrade": "Wheel2", "parts": [)" + Piece() + R"(]}, {"upgrade": "Wheel2", "parts": [)" + Piece() + "]}]", "",
         "wheels[1].upgrade: Wheel2 is given twice", 1},
        {"a camera setting missing", R"([{"upgrade": "Wheel1", "parts": [)" + Piece() + "]}]",
         R"({"category": "Color", "offset": [1, 2, 3], "rotation": [0, 0, 0]})", "cameras: has no setting for FrontBumper", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::DataIssues issues;
        const auto model = MetaCar::CarModelReader::Parse(ModelText(c.wheels, c.cameras), "models/Car2.json", issues);
        // All these faults leave a usable model, so the reader has to return one along with the
        // report.
        ASSERT_TRUE(model.has_value()) << issues.text();
        EXPECT_TRUE(issues.mentions(std::string("models/Car2.json: ") + c.reported)) << issues.text();
        EXPECT_EQ(model->wheels.size(), c.wheelsKept);
        // The body is the same good piece in every row and must not suffer from faults in the
        // wheels or cameras.
        EXPECT_EQ(model->body.size(), 1u);
    }
    // Nothing to show without a car name or a body.
    engine::DataIssues issues;
    EXPECT_FALSE(MetaCar::CarModelReader::Parse(R"({"car": "Van", "body": []})", "m.json", issues).has_value());
    EXPECT_TRUE(issues.mentions("m.json: car: unknown car 'Van'"));
    // The shape cube is not known, box is, so the only piece is dropped and the body ends up
    // empty, which makes the whole model unusable.
    EXPECT_FALSE(MetaCar::CarModelReader::Parse(R"({"car": "Car1", "body": [{"shape": "cube"}]})", "m.json", issues).has_value());
    EXPECT_TRUE(issues.mentions("m.json: body: keeps no piece"));
}

TEST(CarCatalogue, AMirroredPieceStandsForItselfAndItsCopyAcrossTheCar) {
    engine::DataIssues issues;
    const std::string wheels = R"([{"upgrade": "Wheel1", "parts": [{"shape": "cylinder", "radius": 0.3, "height": 0.2,
        "position": [-0.8, 0.3, 1.2], "rotation": [10, 20, 90], "mirror": true, "paint": true}]}])";
    const auto model = MetaCar::CarModelReader::Parse(ModelText(wheels), "m.json", issues);
    ASSERT_TRUE(model.has_value());
    // Stricter than a check for errors: a warning, for instance about an unknown field, would fail
    // here too.
    EXPECT_TRUE(issues.empty()) << issues.text();
    const auto& pieces = model->wheels.front().pieces;
    // One part in the file makes two pieces in memory, so the number of pieces can exceed the
    // number of parts written.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].part.position, glm::vec3(-0.8f, 0.3f, 1.2f));
    EXPECT_EQ(pieces[1].part.position, glm::vec3(0.8f, 0.3f, 1.2f));
    // A reflection across the plane x = 0 flips the x position and turns rotations about y and z
    // around, while a rotation about x stays: (10, 20, 90) becomes (10, -20, -90).
    EXPECT_EQ(pieces[1].part.rotation, glm::vec3(10.0f, -20.0f, -90.0f));
    EXPECT_TRUE(pieces[1].painted);
    EXPECT_EQ(model->paint, glm::vec4(0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1.0f));
}

TEST(CarCatalogue, ACarWhoseModelIsMissingOrAnotherCarsIsLeftOut) {
    test_support::TempDir dir;
    const std::filesystem::path folder = dir.path();
    std::filesystem::create_directories(folder / "models");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the catalogue reads it.
    std::ofstream(folder / "models" / "Car2.json") << ModelText(R"([{"upgrade": "Wheel1", "parts": [)" + Piece() + "]}]");
    engine::DataIssues issues;
    // Model paths are relative to the folder passed in. Car1 points at a file that calls itself
    // Car2, Car2 points at its own, and the file for Car3 does not exist, so only the middle entry
    // can stay.
    const auto config = MetaCar::CarConfig::Parse(R"({"cars": [
        {"car": "Car1", "name": "car_name_one", "model": "models/Car2.json"},
        {"car": "Car2", "name": "car_name_two", "model": "models/Car2.json"},
        {"car": "Car3", "model": "models/Nowhere.json"}]})", "CarConfig.json", folder, issues);
    ASSERT_TRUE(config.has_value());
    ASSERT_EQ(config->CarInformationDataset().size(), 1u);
    const auto* car = config->Find(TypeCarEnum::Car2);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->NameKey(), "car_name_two");
    // The entry names a single model file, yet both the show model and the race model must be
    // there.
    EXPECT_TRUE(car->Model() && car->CarRaceModel());
    EXPECT_TRUE(issues.mentions("CarConfig.json: cars[0].model: ")) << issues.text();
    EXPECT_TRUE(issues.mentions("is the model of Car2, not of Car1")) << issues.text();
    EXPECT_TRUE(issues.mentions("CarConfig.json: cars[2].model: ")) << issues.text();
    EXPECT_EQ(issues.errors().size(), 3u) << issues.text();  // two entries, plus the file that cannot be read

    engine::DataIssues notObject;
    // A top level that is not an object gives no catalogue at all, whereas the bad entries above
    // were left out one by one.
    EXPECT_FALSE(MetaCar::CarConfig::Parse("[1, 2]", "CarConfig.json", folder, notObject).has_value());
    EXPECT_TRUE(notObject.has_errors());
}

TEST(CarCatalogue, TheTwoCataloguesAreCheckedAgainstEachOther) {
    auto cars = StandInCars({TypeCarEnum::Car1}, 4);  // four of each part
    auto upgrades = StandInUpgrades({TypeCarEnum::Car1, TypeCarEnum::Car2}, 5);
    // Index 0 is Car1, the first car passed in. Cutting its spoilers to three takes Spoiler5 off
    // the offer, so it is no missing part, and leaves the modelled Spoiler4 without an offer.
    upgrades->_upgradeCarInformationDataset[0]._spoilerUpgradeDataset.resize(3);  // Spoiler4 is never offered
    engine::DataIssues issues;
    MetaCar::CheckCarContent(*cars, *upgrades, "UpgradeCarConfig.json", issues);
    EXPECT_TRUE(issues.mentions("UpgradeCarConfig.json: Car2: the car catalogue (CarConfig.json) has no usable model of Car2"));
    // Car1 offers five of each part but has models for four, so the fifth of each is missing;
    // spoilers are absent here because their offer was cut.
    for (const char* missing : {"FrontBumper5", "RearBumper5", "Wheel5"}) {
        EXPECT_TRUE(issues.mentions(std::string(missing) + " is on offer but test/Car1.json has no part for it")) << missing;
    }
    // One error for Car2, which has no model, and three for the missing parts of Car1. The single
    // parts of Car2 are not reported on top.
    EXPECT_EQ(issues.errors().size(), 4u) << issues.text();
    // A part that is modelled but not offered is only a warning, unlike an offer without a part,
    // which is an error.
    ASSERT_EQ(issues.warnings().size(), 1u) << issues.text();
    EXPECT_TRUE(issues.mentions("test/Car1.json: Spoiler4: Spoiler4 is never offered"));
}

} // namespace
