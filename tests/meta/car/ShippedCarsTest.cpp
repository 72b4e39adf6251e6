// The cars the game ships (assets/cars): both catalogues load without one issue and fit each
// other, every car has its six colours and five of each part at sensible prices, stands on the
// ground and frames every category, its name is in every language, and the icons paint from the
// models, are kept in the data folder's cache, and a broken catalogue fails its load cleanly.

#include "engine/services/Paths.h"
#include "engine/services/assets/Addressables.h"
#include "meta/car/CarAssets.h"
#include "meta/car/CarFixture.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <set>

using namespace car_test;

namespace {

// The folder comes from a build definition, so the tests read the source tree's assets and not a
// copy beside the program.
const std::filesystem::path kCars = std::filesystem::path(CARWASH_SOURCE_DIR) / "assets" / "cars";

// issues has to stay the first member: members are initialised in the order they are declared, and
// both loads write into it. A failed load leaves its optional empty, so a test checks the
// optionals before it uses them.
struct Shipped {
    engine::DataIssues issues;
    std::optional<MetaCar::CarConfig> cars = MetaCar::CarConfig::Load(kCars / "CarConfig.json", issues);
    std::optional<MetaCar::UpgradeCarConfig> upgrades = MetaCar::UpgradeCarConfig::Load(kCars / "UpgradeCarConfig.json", issues);
};

TEST(ShippedCars, BothCataloguesLoadWithoutOneIssueAndFitEachOther) {
    Shipped shipped;
    ASSERT_TRUE(shipped.cars && shipped.upgrades);
    // The cross-check reports into the same list as the two loads, so one emptiness check covers
    // both files and their agreement.
    MetaCar::CheckCarContent(*shipped.cars, *shipped.upgrades, "UpgradeCarConfig.json", shipped.issues);
    EXPECT_TRUE(shipped.issues.empty()) << shipped.issues.text();
    ASSERT_EQ(shipped.cars->CarInformationDataset().size(), 3u);
    for (TypeCarEnum car : MetaCar::kAllCars) EXPECT_NE(shipped.cars->Find(car), nullptr);
    const auto& categories = shipped.upgrades->CategoryUpgradeCarDataset();
    ASSERT_EQ(categories.size(), 5u);
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // The position counts, not just the presence: each category must stand where
        // kAllCategories has it. The size asserted above keeps the index inside the list.
        EXPECT_EQ(categories[i].TypeCategoryUpgradeCar(), MetaCar::kAllCategories[i]);
        EXPECT_FALSE(categories[i].NameKey().empty());
    }
}

TEST(ShippedCars, EveryCarOffersSixColoursAndFiveOfEachPartWithAVideoAmongThem) {
    Shipped shipped;
    ASSERT_TRUE(shipped.upgrades);
    ASSERT_EQ(shipped.upgrades->UpgradeCarInformationDataset().size(), 3u);
    for (const auto& offer : shipped.upgrades->UpgradeCarInformationDataset()) {
        SCOPED_TRACE(std::string(MetaCar::CarName(offer.TypeCar())));
        for (Category category : MetaCar::kAllCategories) {
            SCOPED_TRACE(std::string(MetaCar::CategoryName(category)));
            const auto entries = offer.Entries(category);
            const int count = category == Category::Color ? 6 : 5;
            // An assertion, not an expectation, because front() below needs a list that is not
            // empty.
            ASSERT_EQ(static_cast<int>(entries.size()), count);
            // The base part first and free (a new car has it), then parts that cost or need a video.
            EXPECT_EQ(entries.front()->TypeUpgradeCar(), MetaCar::BaseUpgrade(category));
            EXPECT_TRUE(entries.front()->IsFree());
            int videos = 0;
            // Starts at 1 to leave out the base part, the one entry that has to be free.
            for (std::size_t i = 1; i < entries.size(); ++i) {
                EXPECT_FALSE(entries[i]->IsFree()) << MetaCar::UpgradeName(entries[i]->TypeUpgradeCar());
                videos += entries[i]->IsAds() ? 1 : 0;
                // Prices are compared only between neighbours that both cost money, and i > 1
                // leaves out the first part after the base. In a list of 0, 100, 200, a video and
                // 400, only 200 > 100 is checked: the video breaks the chain on both sides.
                if (!entries[i]->IsAds() && !entries[i - 1]->IsAds() && i > 1) {
                    EXPECT_GT(entries[i]->CostUpgrade(), entries[i - 1]->CostUpgrade()) << "prices rise along the list";
                }
            }
            EXPECT_EQ(videos, 1);
        }
        // Six colours that can be told apart.
        for (const auto& a : offer.ColorUpgradeDataset()) {
            // Entries are told apart by address, so two entries with equal colours are still
            // compared, and fail.
            for (const auto& b : offer.ColorUpgradeDataset()) {
                if (&a == &b) continue;
                // The distance is taken in RGB without alpha. Colours 0.1 apart in a single
                // channel are too close, while 0.1 in all three channels gives about 0.17 and
                // passes.
                EXPECT_GT(glm::length(glm::vec3(a.BodyColor() - b.BodyColor())), 0.15f);
            }
        }
    }
}

TEST(ShippedCars, EveryCarStandsOnTheGroundAndEveryCategoryHasItsView) {
    Shipped shipped;
    ASSERT_TRUE(shipped.cars);
    for (const auto& entry : shipped.cars->CarInformationDataset()) {
        SCOPED_TRACE(std::string(MetaCar::CarName(entry.TypeCar())));
        const auto& bounds = entry.Bounds();
        EXPECT_NEAR(bounds.min.y, 0.0f, 0.05f) << "the wheels stand on the ground";
        const glm::vec3 size = bounds.max - bounds.min;
        // Length runs along z and width along x. The limits catch a model built in the wrong scale
        // or turned sideways.
        EXPECT_GT(size.z, 3.2f);
        EXPECT_LT(size.z, 5.0f);
        EXPECT_LT(size.x, 2.6f);
        EXPECT_NEAR(bounds.center().x, 0.0f, 0.05f) << "the car is symmetric";
        const auto* description = entry.Description();
        ASSERT_NE(description, nullptr);
        ASSERT_EQ(description->cameras.size(), 5u);
        for (const auto& view : description->cameras) {
            // The offset is compared with the bounds directly, so both must be given in the car's
            // own coordinates.
            EXPECT_FALSE(bounds.contains(view.OffsetCamera)) << "the camera stands outside the car";
            EXPECT_GT(view.RotationCamera.x, 0.0f) << "and looks down at it";
        }
        // Each wheel set has four wheels: the icon's front left one and its three fellows.
        for (const auto& wheels : description->wheels) {
            int tyres = 0;
            // Wheels are counted by the piece name "tyre"; renaming that piece in the catalogue
            // breaks this count.
            for (const auto& piece : wheels.pieces) tyres += piece.part.name == "tyre" ? 1 : 0;
            EXPECT_EQ(tyres, 4) << MetaCar::UpgradeName(wheels.upgrade);
        }
    }
}

TEST(ShippedCars, TheCarsNamesHaveATextInEverySixLanguages) {
    Shipped shipped;
    ASSERT_TRUE(shipped.cars);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((std::filesystem::path(CARWASH_SOURCE_DIR) / "assets" / "localization" / "Localization.xml").c_str()));
    const pugi::xml_node root = document.child("Localization");
    std::set<std::string> names;
    for (const auto& entry : shipped.cars->CarInformationDataset()) {
        SCOPED_TRACE(entry.NameKey());
        // The name key is itself the element's name in the XML. A missing element gives an empty
        // node, which tests as false.
        const pugi::xml_node text = root.child(entry.NameKey().c_str());
        ASSERT_TRUE(text) << "no text for the key";
        // pugixml returns an empty string for an attribute that does not exist, so a missing
        // language fails just like a blank one.
        for (const char* language : {"EN", "RU", "CN", "JP", "DE", "PT"}) EXPECT_STRNE(text.attribute(language).value(), "") << language;
        names.insert(text.attribute("EN").value());
    }
    // The set drops duplicates, so 3 means that no two cars share an English name.
    EXPECT_EQ(names.size(), 3u);
}

// [SECTION] the icons, through their addresses

class ShippedCarIcons : public test::EngineFixture {
protected:
    // The data folder is a member and so is in place before this body registers the assets; the
    // destructor's body likewise runs while the folder still exists.
    ShippedCarIcons() { MetaCar::RegisterCarAssets(eng().assets(), {}, kCars); }
    ~ShippedCarIcons() override { MetaCar::UnregisterCarAssets(eng().assets()); }

    template <class T>
    std::shared_ptr<const T> Load(const std::string& address) {
        // Loading is asynchronous and needs the engine to run, so frames are stepped until the
        // handle is done or the limit of 10 is reached. A failed load comes back as null, which
        // the tests check for.
        auto handle = eng().assets().load_asset_async<T>(address);
        step_until([&] { return handle.is_done(); }, 10);
        return handle.result();
    }
    test_support::ScopedDataDir dir;
};

// The share of a picture's pixels that are drawn, and their mean (unpremultiplied) colour.
std::pair<float, glm::vec3> Coverage(const MetaCar::CarIconPicture& picture) {
    int drawn = 0;
    glm::vec3 sum(0.0f);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const glm::vec4 c = picture.At(x, y);
            // Soft edge pixels are skipped along with the empty ones, so the mean is taken from
            // solid paint and is not mixed with the background.
            if (c.a < 0.99f) continue;
            ++drawn;
            sum += glm::vec3(c);
        }
    }
    // A picture with nothing drawn returns a share of 0 and black instead of dividing by zero.
    // With 4 solid pixels in a 4 by 4 picture the share is 0.25.
    return {static_cast<float>(drawn) / static_cast<float>(picture.width * picture.height), drawn ? sum / static_cast<float>(drawn) : sum};
}

TEST_F(ShippedCarIcons, EveryKindOfIconPaintsFromItsModelAndIsKeptInTheCache) {
    for (const char* address : {"CarIcon/Car1/Color1", "CarIconBig/Car2/Wheel4", "CarIcon/Car3/Spoiler5", "CarIcon/Car1/FrontBumper3",
                                "CarIcon/Car2/RearBumper2", "CarCategoryIcon/Color", "CarCategoryIcon/Spoiler"}) {
        SCOPED_TRACE(address);
        const auto icon = Load<MetaCar::CarIcon>(address);
        ASSERT_NE(icon, nullptr);
        // Only the addresses with "Big" in them give the large picture; the category icons have
        // the normal size.
        const int expected = std::string(address).find("Big") != std::string::npos ? MetaCar::kBigIconSize : MetaCar::kIconSize;
        EXPECT_EQ(icon->Texture().width(), expected);
    }
    int cached = 0;
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(dir.path()) / "cache")) {
        // rfind with position 0 can match only at the start, so this tests the prefix. Other files
        // in the cache folder are not counted.
        cached += file.path().filename().string().rfind("car-icon-", 0) == 0 ? 1 : 0;
    }
    // One file for each of the seven addresses above; the exact number relies on the cache folder
    // being empty when the test starts.
    EXPECT_EQ(cached, 7);
    // An address whose car or part does not exist fails its load; nothing throws.
    EXPECT_EQ(Load<MetaCar::CarIcon>("CarIcon/Car4/Wheel1"), nullptr);
}

TEST(ShippedCarIconPictures, AnIconShowsItsColourAndOnlyItsPart) {
    Shipped shipped;
    ASSERT_TRUE(shipped.cars && shipped.upgrades);
    const auto& car = *shipped.cars->Find(TypeCarEnum::Car1)->Description();
    const auto red = Coverage(MetaCar::PaintUpgradeIcon(car, U("Color1"), *shipped.upgrades->BodyColor(TypeCarEnum::Car1, U("Color1"))));
    const auto blue = Coverage(MetaCar::PaintUpgradeIcon(car, U("Color2"), *shipped.upgrades->BodyColor(TypeCarEnum::Car1, U("Color2"))));
    EXPECT_GT(red.first, 0.15f);
    // The channels' difference is tested, not an exact colour, because the painted picture need
    // not hold the catalogue's colour unchanged.
    EXPECT_GT(red.second.r - red.second.b, 0.2f) << "the red car's icon is red";
    EXPECT_GT(blue.second.b - blue.second.r, 0.2f) << "the blue car's icon is blue";
    // A wheel's icon is one wheel: round, filling its square; a bumper is wide and low.
    const auto wheel = MetaCar::PaintUpgradeIcon(car, U("Wheel2"), car.paint);
    const auto bumper = MetaCar::PaintUpgradeIcon(car, U("FrontBumper1"), car.paint);
    EXPECT_GT(Coverage(wheel).first, 0.35f);
    // A relative limit: if the wheel covers 0.4 of its square, the bumper must stay below 0.2.
    EXPECT_LT(Coverage(bumper).first, Coverage(wheel).first * 0.5f);
    // Two wheel variants in the same paint must give different pixels, so the icon really follows
    // the chosen part.
    EXPECT_NE(wheel.rgba, MetaCar::PaintUpgradeIcon(car, U("Wheel3"), car.paint).rgba);
}

TEST_F(ShippedCarIcons, ABrokenCatalogueFailsItsLoadWithoutAnException) {
    test_support::TempDir broken;
    // The JSON stops in the middle of an object. The stream is a temporary and closes at the end
    // of the statement, so the text is on disk before anything loads it.
    std::ofstream(std::filesystem::path(broken.path()) / "CarConfig.json") << "{\"cars\": [ {\"car\": ";
    // The fixture has already registered the shipped folder, so that registration is removed
    // before the broken folder takes its place. The fixture's destructor then removes the new one.
    MetaCar::UnregisterCarAssets(eng().assets());
    MetaCar::RegisterCarAssets(eng().assets(), {}, broken.path());
    engine::LogCapture log;
    EXPECT_EQ(Load<MetaCar::CarConfig>("CarConfig"), nullptr);
    // This catalogue was not written to the folder at all, so a missing file is covered next to a
    // malformed one.
    EXPECT_EQ(Load<MetaCar::UpgradeCarConfig>("UpgradeCarConfig"), nullptr);
    EXPECT_TRUE(log.contains("CarConfig.json")) << "the log names the file";
}

// Goes through the registered addresses and the asynchronous load, where the tests on Shipped call
// the loaders directly.
TEST_F(ShippedCarIcons, TheShippedCatalogueLoadsByItsAddress) {
    const auto cars = Load<MetaCar::CarConfig>("CarConfig");
    ASSERT_NE(cars, nullptr);
    EXPECT_EQ(cars->CarInformationDataset().size(), 3u);
    const auto upgrades = Load<MetaCar::UpgradeCarConfig>("UpgradeCarConfig");
    ASSERT_NE(upgrades, nullptr);
    EXPECT_EQ(upgrades->UpgradeCarInformationDataset().size(), 3u);
}

} // namespace
