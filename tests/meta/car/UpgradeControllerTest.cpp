// The car upgrades' rules: the category a visit opens, buying with money or a video, free parts
// and switches (a part bought before is a free switch, never paid twice), dressing the car on
// screen, the unlock-all switch, parts or cars the catalogue does not hold, and saves that point
// past the content.

#include "meta/MetaController.h"
#include "meta/car/CarFixture.h"

#include <algorithm>

using namespace car_test;

namespace {

// Runs the upgrade controller against a small catalogue and an in-memory save, then compares the
// save, the outcome callbacks and the model on screen. A test prepares save and catalogue first,
// because the controller picks the category, repairs fitted parts and applies unlock-all while
// MakeUpgrades makes it. Buy then drives a purchase, and EndRewardedVideo finishes one that waits
// for a video. The helpers here read the save without asking the controller, so they still work
// once it is destroyed and leave no record behind.
class UpgradeControllerTest : public CarFixture {
protected:
    // Opens the first n categories in enum order, values 0 to n - 1; zero opens none. It closes
    // nothing, so a test that calls it again for another case has to empty the open list first.
    void OpenCategories(int n) {
        for (int i = 0; i < n; ++i) data().UnlockCarCategory(static_cast<Category>(i));
    }
    // The upgrade fitted in a category of a car in the save, or None.
    Upgrade Fitted(TypeCarEnum car, Category category) {
        const auto* record = Record(car);
        // A car without a record and a record without that category both give None, so a test that
        // must tell them apart has to look at Record itself.
        if (!record) return Upgrade::None;
        for (const auto& f : record->UpgradeCarData.CurrentTypeUpgradeDataset) {
            if (f.TypeCategoryUpgrade == category) return f.TypeUpgrade;
        }
        return Upgrade::None;
    }
    // Looks the part up in the stored bought list. OnCheckUnlock answers a similar question but
    // makes the record of a new car on the way, base parts included; this check leaves the save as
    // it found it.
    bool Owned(TypeCarEnum car, Upgrade upgrade) {
        const auto* record = Record(car);
        if (!record) return false;
        const auto& owned = record->UpgradeCarData.UnlockTypeUpgrades;
        return std::find(owned.begin(), owned.end(), upgrade) != owned.end();
    }
    // Reads the colour from the first renderer of the first colour part and returns a copy. Both
    // lists must hold something, as front() on an empty one is undefined.
    static glm::vec4 BodyColorOf(MetaCar::CarModel& model) {
        const auto& parts = model.GetCarUpgrade()->_colorBaseUpgradeParts;
        return parts.front()->MeshRenderers().front()->material.base_color;
    }
};

// [SECTION] the category of the visit

TEST_F(UpgradeControllerTest, TheVisitOpensTheNextCategoryWhenEnoughLevelsWereWon) {
    // The first four fields are the input: categories in the catalogue, categories open in the
    // save, wins on the counter and wins needed. The last two are the expected zero-based index
    // and whether that category is new.
    struct Case {
        int configured, open, won, countToNext;
        int index;
        bool isNew;
    };
    // With three of five open, the open indexes are 0 to 2: two wins against a threshold of 3 go
    // back to index 2, three wins give index 3 as new. With five open but three configured, the
    // index is held at 2, the last one the catalogue has.
    const std::vector<Case> cases = {
        // With no category open, the first one opens whatever the counter says.
        {5, 0, 0, 3, 0, true},
        {5, 0, 5, 3, 0, true},
        // Fewer wins than the threshold: back to the last open category.
        {5, 1, 0, 3, 0, false},
        {5, 1, 2, 3, 0, false},
        {5, 3, 2, 3, 2, false},
        // Enough wins: the next one opens.
        {5, 1, 3, 3, 1, true},
        {5, 1, 7, 3, 1, true},
        {5, 3, 3, 3, 3, true},
        {5, 4, 3, 3, 4, true},
        {5, 2, 1, 1, 2, true},
        // Everything open: the last category, never new.
        {5, 5, 0, 3, 4, false},
        {5, 5, 9, 3, 4, false},
        // A catalogue with fewer categories than are open in the save.
        {3, 2, 3, 3, 2, true},
        {3, 3, 3, 3, 2, false},
        {3, 5, 3, 3, 2, false},
        {1, 0, 0, 3, 0, true},
        {1, 1, 3, 3, 0, false},
        // No category configured: nothing to open, nothing to index.
        {0, 0, 0, 3, -1, false},
        {0, 2, 3, 3, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.configured << " configured, " << c.open << " open, " << c.won << " won, threshold "
                                        << c.countToNext);
        // The cases share one save, so the categories opened for the case before must go, or they
        // would add to this one's. The counter needs no clearing, since it is set to a new value
        // below.
        carData().UnlockCategoryCar.clear();
        OpenCategories(c.open);
        data().SetLevelUpToUnlockCarCategory(c.won);
        // Made after the save is filled, because the index and the new flag are settled at this
        // point. The 5 is the number of parts in a category, the last argument the number of
        // categories.
        auto* upgrades = MakeUpgrades(StandInUpgrades({TypeCarEnum::Car1}, 5, c.configured), c.countToNext);
        EXPECT_EQ(upgrades->GetCurrentIndex(), c.index);
        EXPECT_EQ(upgrades->IsNewUpgradeCategory(), c.isNew);
        // Deciding stores nothing: the car scene opens the category.
        EXPECT_EQ(data().CurrentCategoryMetaCar(), c.open);
        EXPECT_EQ(data().CountCompleteToNextCategoryCar(), c.won);
    }
}

// [SECTION] buying

TEST_F(UpgradeControllerTest, MoneyBuysAPartAndPutsItOnTheCarOnScreen) {
    auto cars = StandInCars({TypeCarEnum::Car1});
    auto* upgrades = MakeUpgrades(StandInUpgrades({TypeCarEnum::Car1}));
    auto* model = Instantiate(*cars, TypeCarEnum::Car1);
    upgrades->SetModel(TypeCarEnum::Car1, model);
    data().SetMoney(1000);

    Outcome outcome;
    // Wheel3 costs 200, which takes the money from 1000 to 800. The purchase has three effects,
    // checked one by one below: the part is bought, it is in use in the save, and the model shows
    // it.
    Buy(*upgrades, TypeCarEnum::Car1, Category::Wheel, U("Wheel3"), outcome);
    EXPECT_EQ(outcome.success, 1);
    // Together with the success count this shows that one callback ran once, and that neither the
    // failed nor the skipped one followed it.
    EXPECT_EQ(outcome.calls(), 1);
    EXPECT_EQ(data().Money(), 800);
    EXPECT_TRUE(upgrades->OnCheckUnlock(TypeCarEnum::Car1, U("Wheel3")));
    EXPECT_TRUE(upgrades->OnCheckUse(TypeCarEnum::Car1, Category::Wheel, U("Wheel3")));
    EXPECT_EQ(model->GetCarUpgrade()->ShownUpgrade(Category::Wheel), U("Wheel3"));

    // A colour: the body takes it.
    Buy(*upgrades, TypeCarEnum::Car1, Category::Color, U("Color2"), outcome);
    EXPECT_EQ(data().Money(), 600);
    // A colour is no separate part to show, so it is checked on the body's material. The number
    // matches the one in the colour's name, with 0 for ColorBase.
    EXPECT_EQ(BodyColorOf(*model), StandInColor(TypeCarEnum::Car1, 2));
}

TEST_F(UpgradeControllerTest, TooLittleMoneyShowsTheToastAndStoresNothing) {
    auto* upgrades = MakeUpgrades(StandInUpgrades({TypeCarEnum::Car1}));
    data().SetMoney(299);
    // Makes the car's record before the snapshot is taken. OnCheckUnlock below would otherwise
    // make it, and the final comparison would differ because of the new record, not because of the
    // refused purchase.
    data().UnlockCar(TypeCarEnum::Car1);
    // A copy, not a reference: a reference would follow the save and the comparison at the end
    // could not fail.
    const auto before = carData();
    Outcome outcome;
    Buy(*upgrades, TypeCarEnum::Car1, Category::Spoiler, U("Spoiler4"), outcome);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.calls(), 1);
    EXPECT_EQ(data().Money(), 299);
    EXPECT_EQ(engine::ui::Toast::instance().message(), "text:message_not_enough_money");
    EXPECT_FALSE(upgrades->OnCheckUnlock(TypeCarEnum::Car1, U("Spoiler4")));
    EXPECT_EQ(carData(), before);
}

TEST_F(UpgradeControllerTest, APartBoughtBeforeIsAFreeSwitchNeverASecondPayment) {
    auto cars = StandInCars({TypeCarEnum::Car1});
    auto* upgrades = MakeUpgrades(StandInUpgrades({TypeCarEnum::Car1}));
    MakeController();  // rewarded videos, to see that none opens
    auto* model = Instantiate(*cars, TypeCarEnum::Car1);
    upgrades->SetModel(TypeCarEnum::Car1, model);
    data().SetMoney(1000);
    Outcome first;
    Buy(*upgrades, TypeCarEnum::Car1, Category::FrontBumper, U("FrontBumper3"), first);
    ASSERT_EQ(data().Money(), 800);
    // Takes the bought bumper off again, so that buying it a second time has a switch to make and
    // the in-use check in the loop can fail.
    upgrades->SetUpgrade(TypeCarEnum::Car1, Category::FrontBumper, U("FrontBumper1"));

    struct Case {
        const char* what;
        Category category;
        Upgrade upgrade;
    };
    // The tutorial hands out the first colour free while the screen's slot still offers it for
    // money; the video part was bought with a video before.
    upgrades->OnUnlock(TypeCarEnum::Car1, Category::Color, U("Color1"));
    // OnUnlock gives a part without touching the money, which is why the balance expected in the
    // loop is still the 800 left after the bumper.
    upgrades->OnUnlock(TypeCarEnum::Car1, Category::Wheel, U("Wheel5"));
    // Other parts go back on, for the same reason as with the bumper: each purchase in the loop
    // has to change what is in use.
    upgrades->SetUpgrade(TypeCarEnum::Car1, Category::Color, U("ColorBase"));
    upgrades->SetUpgrade(TypeCarEnum::Car1, Category::Wheel, U("Wheel1"));
    for (const Case& c : {Case{"bought for money", Category::FrontBumper, U("FrontBumper3")},
                          Case{"given by the tutorial", Category::Color, U("Color1")},
                          Case{"a video part bought before", Category::Wheel, U("Wheel5")}}) {
        SCOPED_TRACE(c.what);
        Outcome outcome;
        Buy(*upgrades, TypeCarEnum::Car1, c.category, c.upgrade, outcome);
        // Lets a few frames pass, so that a video asked for by mistake would have time to open
        // before the next check looks for it.
        step(3);
        EXPECT_FALSE(ads_.is_full_screen_open()) << "no video for a part already bought";
        EXPECT_EQ(outcome.success, 1);
        EXPECT_EQ(outcome.calls(), 1);
        EXPECT_EQ(data().Money(), 800);
        EXPECT_TRUE(upgrades->OnCheckUse(TypeCarEnum::Car1, c.category, c.upgrade));
    }
    // The three switches are in different categories, so none replaces another and the model can
    // be checked once for all of them after the loop.
    EXPECT_EQ(model->GetCarUpgrade()->ShownUpgrade(Category::FrontBumper), U("FrontBumper3"));
    EXPECT_EQ(model->GetCarUpgrade()->ShownUpgrade(Category::Wheel), U("Wheel5"));
    EXPECT_EQ(BodyColorOf(*model), StandInColor(TypeCarEnum::Car1, 1));
}

TEST_F(UpgradeControllerTest, AVideoBuysItsPartOnlyWhenWatchedToTheEnd) {
    auto cars = StandInCars({TypeCarEnum::Car1});
    auto* upgrades = MakeUpgrades(StandInUpgrades({TypeCarEnum::Car1}));
    MakeController();
    auto* model = Instantiate(*cars, TypeCarEnum::Car1);
    upgrades->SetModel(TypeCarEnum::Car1, model);
    // Enough money to pay for a part, so that a charge made by mistake would show in the balance
    // at the end.
    data().SetMoney(5000);

    Outcome skipped;
    Buy(*upgrades, TypeCarEnum::Car1, Category::RearBumper, U("RearBumper5"), skipped);
    // Ends the video before its end. This reaches the skipped callback, not the failed one, and
    // leaves both the save and the model with the base bumper.
    ASSERT_TRUE(EndRewardedVideo(false));
    EXPECT_EQ(skipped.skipped, 1);
    EXPECT_EQ(skipped.calls(), 1);
    EXPECT_FALSE(upgrades->OnCheckUnlock(TypeCarEnum::Car1, U("RearBumper5")));
    EXPECT_EQ(model->GetCarUpgrade()->ShownUpgrade(Category::RearBumper), U("RearBumper1"));

    // A new Outcome, so the skipped attempt does not count in this one. The same part can be asked
    // for again after a skip.
    Outcome watched;
    Buy(*upgrades, TypeCarEnum::Car1, Category::RearBumper, U("RearBumper5"), watched);
    ASSERT_TRUE(EndRewardedVideo(true));
    EXPECT_EQ(watched.success, 1);
    EXPECT_EQ(watched.calls(), 1);
    EXPECT_TRUE(upgrades->OnCheckUnlock(TypeCarEnum::Car1, U("RearBumper5")));
    EXPECT_EQ(model->GetCarUpgrade()->ShownUpgrade(Category::RearBumper), U("RearBumper5"));
    EXPECT_EQ(data().Money(), 5000) << "a video part costs no money";
}

TEST_F(UpgradeControllerTest, AVideoWithoutRewardedVideosInTheSceneFails) {
    // No MakeController here, so there is no one to show the video. The purchase has to report
    // failure at once; without a callback the caller would go on waiting.
    auto* upgrades = MakeUpgrades(StandInUpgrades({TypeCarEnum::Car1}));
    Outcome outcome;
    Buy(*upgrades, TypeCarEnum::Car1, Category::Color, U("Color5"), outcome);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.calls(), 1);
    EXPECT_FALSE(upgrades->OnCheckUnlock(TypeCarEnum::Car1, U("Color5")));
}

TEST_F(UpgradeControllerTest, AVideoWatchedAfterTheSceneWentStillBuysThePart) {
    auto* upgrades = MakeUpgrades(StandInUpgrades({TypeCarEnum::Car1}));
    MakeController();
    Outcome outcome;
    Buy(*upgrades, TypeCarEnum::Car1, Category::Spoiler, U("Spoiler5"), outcome);
    // The controller goes while its video is still open, so what runs at the video's end must be
    // able to store the part without it. From here on the test reads the save through Owned and
    // Fitted and leaves the upgrades pointer alone.
    engine::destroy(&upgrades->game_object());
    ASSERT_TRUE(EndRewardedVideo(true));
    EXPECT_TRUE(Owned(TypeCarEnum::Car1, U("Spoiler5")));
    EXPECT_EQ(Fitted(TypeCarEnum::Car1, Category::Spoiler), U("Spoiler5"));
}

TEST_F(UpgradeControllerTest, FreePartsArePutInUseWithoutBeingBoughtAndNeverPay) {
    auto config = StandInUpgrades({TypeCarEnum::Car1});
    // A free part (no price, no video) and one whose price is below zero.
    config->_upgradeCarInformationDataset[0]._wheelUpgradeDataset[2]._costUpgrade = 0;
    // Index 3 is Wheel4, as the list starts with Wheel1. Prices are changed before the controller
    // is made. Taken off as it stands, -500 would turn the player's 100 into 600.
    config->_upgradeCarInformationDataset[0]._wheelUpgradeDataset[3]._costUpgrade = -500;
    auto* upgrades = MakeUpgrades(config);
    data().SetMoney(100);

    // The car screen switches to a free part: in use, not bought.
    upgrades->SetUpgrade(TypeCarEnum::Car1, Category::Wheel, U("Wheel3"));
    EXPECT_TRUE(upgrades->OnCheckUse(TypeCarEnum::Car1, Category::Wheel, U("Wheel3")));
    // In use and bought are stored apart: a switch to a free part changes the first and leaves the
    // bought list as it was.
    EXPECT_FALSE(upgrades->OnCheckUnlock(TypeCarEnum::Car1, U("Wheel3")));

    // Buying a free part costs nothing; a price below zero never pays the player.
    Outcome outcome;
    Buy(*upgrades, TypeCarEnum::Car1, Category::Wheel, U("Wheel4"), outcome);
    EXPECT_EQ(outcome.success, 1);
    EXPECT_EQ(data().Money(), 100);
    // Going through a purchase does enter the part in the bought list, even at no cost, unlike the
    // switch to Wheel3 above.
    EXPECT_TRUE(upgrades->OnCheckUnlock(TypeCarEnum::Car1, U("Wheel4")));
}

TEST_F(UpgradeControllerTest, BuyingForACarNotOnScreenStoresItAndLeavesTheModelAlone) {
    auto cars = StandInCars({TypeCarEnum::Car1, TypeCarEnum::Car2});
    auto* upgrades = MakeUpgrades(StandInUpgrades({TypeCarEnum::Car1, TypeCarEnum::Car2}));
    auto* model = Instantiate(*cars, TypeCarEnum::Car1);
    upgrades->SetModel(TypeCarEnum::Car1, model);
    data().SetMoney(1000);
    Outcome outcome;
    Buy(*upgrades, TypeCarEnum::Car2, Category::Spoiler, U("Spoiler2"), outcome);
    EXPECT_EQ(outcome.success, 1);
    EXPECT_TRUE(upgrades->OnCheckUse(TypeCarEnum::Car2, Category::Spoiler, U("Spoiler2")));
    EXPECT_EQ(model->GetCarUpgrade()->ShownUpgrade(Category::Spoiler), U("Spoiler1"));
    // A purchase does not change the current car. That is done by SetModel, when a car is put on
    // screen.
    EXPECT_EQ(carData().CurrentTypeCar, TypeCarEnum::Car1);
}

// [SECTION] what the catalogue does not hold

TEST_F(UpgradeControllerTest, ACarOrPartMissingFromTheCatalogueFailsCleanly) {
    auto config = StandInUpgrades({TypeCarEnum::Car1}, 3);  // Car1 with three of each part; no Car2
    // The car list holds Car2 while the upgrade catalogue does not, so a Car2 model can be made
    // below and offered to SetModel.
    auto cars = StandInCars({TypeCarEnum::Car1, TypeCarEnum::Car2});
    auto* upgrades = MakeUpgrades(config);
    auto* model = Instantiate(*cars, TypeCarEnum::Car1);
    upgrades->SetModel(TypeCarEnum::Car1, model);
    data().SetMoney(1000);
    // Starts after the setup, so what it holds comes from the calls under test.
    engine::LogCapture log;

    struct Case {
        const char* what;
        TypeCarEnum car;
        Category category;
        Upgrade upgrade;
        const char* logged;
    };
    // Each case breaks one thing and keeps the rest valid, so the expected message names the check
    // that refused it. The value 9 lies outside the five categories.
    for (const Case& c : {Case{"a car not in the catalogue", TypeCarEnum::Car2, Category::Wheel, U("Wheel2"), "Car2 is not in the upgrade catalogue"},
                          Case{"a part not on offer", TypeCarEnum::Car1, Category::Wheel, U("Wheel5"), "offers no Wheel5"},
                          Case{"a part of another category", TypeCarEnum::Car1, Category::Wheel, U("Spoiler2"), "offers no Spoiler2"},
                          Case{"a category that names none", TypeCarEnum::Car1, static_cast<Category>(9), U("Wheel2"), "names no category"}}) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, or a message from an earlier one could satisfy the check. The
        // snapshot below is taken again for the same reason.
        log.clear();
        const auto before = carData();
        Outcome outcome;
        EXPECT_NO_THROW(Buy(*upgrades, c.car, c.category, c.upgrade, outcome));
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_EQ(outcome.calls(), 1);
        // The switch and the unlock get the same bad input as the purchase. They have no callback
        // to report through, so the unchanged save and the log are what shows the refusal.
        EXPECT_NO_THROW(upgrades->SetUpgrade(c.car, c.category, c.upgrade));
        EXPECT_NO_THROW(upgrades->OnUnlock(c.car, c.category, c.upgrade));
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(data().Money(), 1000);
        EXPECT_EQ(carData(), before) << "nothing is stored";
    }
    EXPECT_EQ(model->GetCarUpgrade()->ShownUpgrade(Category::Wheel), U("Wheel1"));

    // A car the catalogue lacks offers nothing, and is not dressed or made current.
    EXPECT_TRUE(upgrades->LoadUpgradeCategory(TypeCarEnum::Car2, Category::Wheel).empty());
    auto* other = Instantiate(*cars, TypeCarEnum::Car2);
    EXPECT_NO_THROW(upgrades->SetModel(TypeCarEnum::Car2, other));
    EXPECT_EQ(carData().CurrentTypeCar, TypeCarEnum::Car1);
    // The refused car leaves the earlier model in place, so the model on screen and the current
    // car in the save still belong together.
    EXPECT_EQ(upgrades->CurrentModel(), model);
    EXPECT_NO_THROW(upgrades->SetModel(TypeCarEnum::Car1, nullptr));
}

// [SECTION] a new car, dressing, the offer

TEST_F(UpgradeControllerTest, ANewCarRecordStartsWithTheBasePartsBoughtAndInUse) {
    auto cars = StandInCars({TypeCarEnum::Car3});
    auto* upgrades = MakeUpgrades(StandInUpgrades({TypeCarEnum::Car3}));
    // The order of these checks matters: the list and the in-use check must come while there is no
    // record, since OnCheckUnlock makes one. A missing record gives an empty optional, which is
    // different from a list with nothing in it.
    ASSERT_EQ(Record(TypeCarEnum::Car3), nullptr);
    EXPECT_FALSE(upgrades->GetTypeUpgradeDataset(TypeCarEnum::Car3).has_value()) << "no record, no list";
    EXPECT_FALSE(upgrades->OnCheckUse(TypeCarEnum::Car3, Category::Color, U("ColorBase"))) << "no record yet";
    EXPECT_TRUE(upgrades->OnCheckUnlock(TypeCarEnum::Car3, U("ColorBase")));  // makes the record
    const auto* record = Record(TypeCarEnum::Car3);
    ASSERT_NE(record, nullptr);
    // Both comparisons depend on order. The bought list runs colour, spoiler, wheel, front bumper,
    // rear bumper, while the fitted list has the bumpers right after the colour and the spoiler
    // last.
    EXPECT_EQ(record->UpgradeCarData.UnlockTypeUpgrades,
              (std::vector<Upgrade>{U("ColorBase"), U("Spoiler1"), U("Wheel1"), U("FrontBumper1"), U("RearBumper1")}));
    EXPECT_EQ(upgrades->GetTypeUpgradeDataset(TypeCarEnum::Car3),
              (std::vector<CarUpgradeData>{{Category::Color, U("ColorBase")}, {Category::FrontBumper, U("FrontBumper1")},
                                           {Category::RearBumper, U("RearBumper1")}, {Category::Wheel, U("Wheel1")},
                                           {Category::Spoiler, U("Spoiler1")}}));

    // Dressed on screen: the base parts show and the body wears the new car's colour.
    auto* model = Instantiate(*cars, TypeCarEnum::Car3);
    upgrades->SetModel(TypeCarEnum::Car3, model);
    EXPECT_EQ(carData().CurrentTypeCar, TypeCarEnum::Car3);
    // Colour is left out because it has no part to show; the body colour after the loop covers it,
    // with 0 for ColorBase.
    for (Category category : {Category::FrontBumper, Category::RearBumper, Category::Wheel, Category::Spoiler}) {
        EXPECT_EQ(model->GetCarUpgrade()->ShownUpgrade(category), MetaCar::BaseUpgrade(category));
    }
    EXPECT_EQ(BodyColorOf(*model), StandInColor(TypeCarEnum::Car3, 0));
}

TEST_F(UpgradeControllerTest, OpeningACategoryOffersItsPartsAndFramesTheCamera) {
    auto cars = StandInCars({TypeCarEnum::Car1});
    auto* upgrades = MakeUpgrades(StandInUpgrades({TypeCarEnum::Car1}));
    std::vector<MetaCar::CameraSettingData> framed;
    // The callback holds a reference to the local list, so the list has to live as long as
    // categories are being opened.
    upgrades->InitAction([&framed](const MetaCar::CameraSettingData& view) { framed.push_back(view); });

    // Without a model there is nothing to frame.
    EXPECT_EQ(upgrades->LoadUpgradeCategory(TypeCarEnum::Car1, Category::Wheel).size(), 5u);
    EXPECT_TRUE(framed.empty());

    auto* model = Instantiate(*cars, TypeCarEnum::Car1);
    upgrades->SetModel(TypeCarEnum::Car1, model);
    const auto colours = upgrades->LoadUpgradeCategory(TypeCarEnum::Car1, Category::Color);
    // Stops the test on a wrong size, as front() below needs an entry.
    ASSERT_EQ(colours.size(), 5u);
    EXPECT_TRUE(std::none_of(colours.begin(), colours.end(), [](const auto& e) { return e.TypeUpgradeCar() == Upgrade::ColorBase; }))
        << "the colour of a new car is never offered";
    EXPECT_EQ(colours.front().TypeUpgradeCar(), U("Color1"));
    const auto spoilers = upgrades->LoadUpgradeCategory(TypeCarEnum::Car1, Category::Spoiler);
    ASSERT_EQ(spoilers.size(), 5u);
    // Unlike ColorBase, the base spoiler is on offer, so the player can go back to it.
    EXPECT_EQ(spoilers.front().TypeUpgradeCar(), U("Spoiler1"));
    // Two views for the two categories opened with a model on screen. The earlier opening without
    // one added nothing, and neither did SetModel itself.
    ASSERT_EQ(framed.size(), 2u);
    EXPECT_EQ(framed[0], *model->GetCameraSetting(Category::Color));
    EXPECT_EQ(framed[1], *model->GetCameraSetting(Category::Spoiler));
    // Shows that the model's two views differ; if they were equal, the checks above could not
    // notice a mix-up.
    EXPECT_NE(framed[0], framed[1]);
}

// [SECTION] unlock-all

TEST_F(UpgradeControllerTest, UnlockAllBuysEveryPartOpensEveryCategoryAndStopsTheCarGameComingBack) {
    // Set before the controller is made, since that is when everything is given. The counter of 3
    // and the single open category are there to be changed: to 0 and to 5.
    SetUnlockAll(true);
    data().StageMetaGarageUp(0);  // the car game is reachable
    data().SetLevelUpToUnlockCarCategory(3);
    OpenCategories(1);
    auto* upgrades = MakeUpgrades(StandInUpgrades({TypeCarEnum::Car1, TypeCarEnum::Car2}));

    for (TypeCarEnum car : {TypeCarEnum::Car1, TypeCarEnum::Car2}) {
        SCOPED_TRACE(std::string(MetaCar::CarName(car)));
        const auto* offer = upgrades->GetUpgradeCarConfig()->Find(car);
        for (Category category : MetaCar::kAllCategories) {
            for (const auto* entry : offer->Entries(category)) EXPECT_TRUE(Owned(car, entry->TypeUpgradeCar())) << MetaCar::UpgradeName(entry->TypeUpgradeCar());
            // The list must not be empty here, as back() needs an entry. Giving the parts in list
            // order would leave this same one fitted.
            EXPECT_EQ(Fitted(car, category), offer->Entries(category).back()->TypeUpgradeCar()) << "the last of the list in use";
        }
    }
    EXPECT_FALSE(upgrades->IsNewUpgradeCategory());
    // With all five open the visit falls back to the last one, index 4, which is not new.
    EXPECT_EQ(upgrades->GetCurrentIndex(), 4);
    EXPECT_EQ(data().CurrentCategoryMetaCar(), 5);
    for (Category category : MetaCar::kAllCategories) EXPECT_TRUE(upgrades->OnCheckUnlockUpgradeCategory(category));
    EXPECT_EQ(data().CountCompleteToNextCategoryCar(), 0);

    // The meta gate: the car counter no longer grows and the car game is not due.
    auto* gate = engine::GameObject::create("Meta")->add_component<Common::BaseLogic::Meta::MetaController>();
    gate->Init(std::make_shared<const Common::BaseLogic::Meta::MetaGameConfig>());
    // Four more wins are reported after the counter went back to 0, so a counter that still grew
    // would have moved by now.
    for (int win = 0; win < 4; ++win) gate->LevelUpToUnlockCarCategory();
    EXPECT_FALSE(gate->CheckMetaCarGame());
}

TEST_F(UpgradeControllerTest, WithoutUnlockAllNothingIsGiven) {
    SetUnlockAll(false);
    auto* upgrades = MakeUpgrades(StandInUpgrades({TypeCarEnum::Car1}));
    // The first category is offered as new but not yet opened, which is why the count below is
    // still 0.
    EXPECT_TRUE(upgrades->IsNewUpgradeCategory());
    EXPECT_EQ(data().CurrentCategoryMetaCar(), 0);
    EXPECT_FALSE(Owned(TypeCarEnum::Car1, U("Wheel2")));
}

// [SECTION] saves that point past the content

TEST_F(UpgradeControllerTest, StoredPartsTheCatalogueDoesNotOfferAreRepairedWhenRead) {
    // Car1 is offered three of each part; the save fits parts from a richer build and one entry
    // whose part is of another category.
    auto config = StandInUpgrades({TypeCarEnum::Car1}, 3);
    // Leaves Spoiler2 and Spoiler3 on offer, so the first on offer and the base spoiler are no
    // longer the same part.
    config->_upgradeCarInformationDataset[0]._spoilerUpgradeDataset.erase(
        config->_upgradeCarInformationDataset[0]._spoilerUpgradeDataset.begin());  // no Spoiler1: the first on offer stands in
    data().UnlockCar(TypeCarEnum::Car1);
    auto& fitted = carData().CarDataset.front().UpgradeCarData.CurrentTypeUpgradeDataset;
    // Two entries are on offer and stay: Color3 and RearBumper2. Three are not: FrontBumper5 is
    // past the three bumpers, Color4 is no wheel, and Spoiler1 was just removed.
    fitted = {{Category::Color, U("Color3")}, {Category::FrontBumper, U("FrontBumper5")}, {Category::RearBumper, U("RearBumper2")},
              {Category::Wheel, U("Color4")}, {Category::Spoiler, U("Spoiler1")}};
    // Capturing starts before the controller is made, because the repair and its messages happen
    // there.
    engine::LogCapture log;
    auto* upgrades = MakeUpgrades(config);
    EXPECT_EQ(Fitted(TypeCarEnum::Car1, Category::Color), U("Color3")) << "on offer: kept";
    EXPECT_EQ(Fitted(TypeCarEnum::Car1, Category::RearBumper), U("RearBumper2")) << "on offer: kept";
    EXPECT_EQ(Fitted(TypeCarEnum::Car1, Category::FrontBumper), U("FrontBumper1"));
    EXPECT_EQ(Fitted(TypeCarEnum::Car1, Category::Wheel), U("Wheel1"));
    // The replacement is the first entry of the category's list, not the fixed base part: Spoiler1
    // would again be something the catalogue does not offer.
    EXPECT_EQ(Fitted(TypeCarEnum::Car1, Category::Spoiler), U("Spoiler2"));
    EXPECT_TRUE(log.contains("fits FrontBumper5 as the FrontBumper of Car1"));
    EXPECT_TRUE(log.contains("fits Color4 as the Wheel of Car1"));
    // One message for each replaced part: FrontBumper5, Color4 and Spoiler1. The two kept parts
    // are not reported.
    EXPECT_EQ(log.count("which the upgrade catalogue does not offer"), 3);

    // What is dressed is what is offered.
    auto cars = StandInCars({TypeCarEnum::Car1});
    auto* model = Instantiate(*cars, TypeCarEnum::Car1);
    upgrades->SetModel(TypeCarEnum::Car1, model);
    EXPECT_EQ(model->GetCarUpgrade()->ShownUpgrade(Category::FrontBumper), U("FrontBumper1"));
    EXPECT_EQ(model->GetCarUpgrade()->ShownUpgrade(Category::Spoiler), U("Spoiler2"));
    // Color3 was kept, so the body wears colour 3 and not the base colour.
    EXPECT_EQ(BodyColorOf(*model), StandInColor(TypeCarEnum::Car1, 3));
}

} // namespace
