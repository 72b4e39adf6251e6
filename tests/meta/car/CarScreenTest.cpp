// The car screen as built for the game: the slots' states (badges, marks, what a tap does), offers
// shorter and longer than the slot row, the category buttons' locks, and the panels and their
// buttons. The upgrade rules are a table of answers here, so that every state can be set.

#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetFactory.h"
#include "meta/car/CarFixture.h"
#include "meta/car/CarScreenTemplates.h"
#include "meta/car/CarTurntable.h"
#include "meta/car/PartUpgradeButton.h"
#include "meta/car/ScreenGameMetaCar.h"
#include "meta/car/TypeUpgradeButton.h"

#include <map>
#include <set>

using namespace car_test;

namespace {

using MetaCar::PartUpgradeButton;
using MetaCar::ScreenGameMetaCar;
using SlotState = PartUpgradeButton::SlotState;

// A null object counts as not shown. Only the object's own flag is read, not its parents', so a
// badge's expectation does not depend on the panels around it.
bool Shown(const engine::GameObject* go) { return go && go->active_self(); }

class CarScreenTest : public CarFixture {
protected:
    // The canvas comes first because the screen's root is created under it. The test works on the
    // same builder output as the game, with a text lookup that only puts "text:" before the key,
    // so no localization file is needed.
    CarScreenTest() {
        engine::Log::set_console(false); // the layout names sprites this test does not draw
        auto* canvas = engine::ui::WidgetFactory::canvas("CarTestCanvas", 0);
        auto* root = engine::ui::create_ui_object("ScreenGameMetaCar", &canvas->game_object());
        engine::ui::rect_of(root)->stretch();
        // Built asleep, as a template is, so that everything wakes with its fields set.
        root->set_active(false);
        MetaCar::BuildScreenGameMetaCar(*root, [](std::string_view key) { return "text:" + std::string(key); });
        root->set_active(true);
        screen = root->get_component<ScreenGameMetaCar>();
        // Shown, as the screen manager would.
        root->set_active(true);
        if (auto* panel = screen->panelScreenTransform.get()) panel->set_active(true);
        step();
        categories = StandInUpgrades({TypeCarEnum::Car1})->_categoryUpgradeCarDataset;
    }
    // The console switch is static and so shared with the tests that run afterwards; it is turned
    // back on here.
    ~CarScreenTest() override { engine::Log::set_console(true); }

    // Init with the rules of the tables below.
    void InitScreen() {
        // The callbacks read the fixture's tables when they are called, not now. A test may
        // therefore change owned, inUse, offer or open after InitScreen, and the screen sees the
        // change the next time it asks.
        screen->Init(
            TypeCarEnum::Car1, categories,
            [this](TypeCarEnum, Category, Upgrade u, std::function<void()> ok, std::function<void()>, std::function<void()>) {
                // The tables change before ok() runs, so a slot that asks the rules again on
                // success finds the part both bought and on the car.
                bought_.push_back(u);
                owned.insert(u);
                inUse[*MetaCar::CategoryOf(u)] = u;
                ok();
            },
            [this](TypeCarEnum, Category c, Upgrade u) {
                // Using a part does not make it owned: only inUse changes, replacing the
                // category's previous part. That is why a free part ends as FreeInUse and not as
                // InUse.
                used_.push_back(u);
                inUse[c] = u;
            },
            [this](TypeCarEnum, Upgrade u) { return owned.contains(u); },
            [this](TypeCarEnum, Category c, Upgrade u) { return inUse.contains(c) && inUse[c] == u; },
            [this] { ++exits_; },
            [this](TypeCarEnum, Category c) {
                // Each request for an offer is recorded, which lets a test see whether a tap on a
                // category button got through. A category without an offer gives an empty list.
                opened_.push_back(c);
                return offer.contains(c) ? offer[c] : std::vector<MetaCar::UpgradeCarData>{};
            },
            [this](Category c) { return open.contains(c); }, [this] { ++resets_; }, [this] { ++races_; });
    }

    // The category is derived from the part, so the two cannot disagree. The part must belong to a
    // category, since the optional is dereferenced unchecked.
    static MetaCar::UpgradeCarData Entry(Upgrade u, std::int64_t cost, bool ads) {
        MetaCar::UpgradeCarData e;
        e._typeCategoryUpgradeCar = *MetaCar::CategoryOf(u);
        e._typeUpgradeCar = u;
        e._costUpgrade = cost;
        e._isAds = ads;
        return e;
    }

    // at() throws for an index past the row, so a wrong slot number fails the test instead of
    // reading outside the vector.
    PartUpgradeButton& Slot(std::size_t j) { return *screen->_partUpgradeButtons.at(j); }

    ScreenGameMetaCar* screen = nullptr;
    std::vector<MetaCar::CategoryUpgradeCarData> categories;
    std::map<Category, std::vector<MetaCar::UpgradeCarData>> offer;
    std::set<Upgrade> owned;
    std::map<Category, Upgrade> inUse;
    // The remaining categories, Wheel among them, start locked; tests add to this set to open one.
    std::set<Category> open{Category::Color, Category::FrontBumper};
    std::vector<Upgrade> bought_, used_;
    std::vector<Category> opened_;
    int exits_ = 0, resets_ = 0, races_ = 0;
};

// [SECTION] the slots

TEST_F(CarScreenTest, EachSlotShowsItsStateAndATapDoesWhatTheStateSays) {
    // One row of the table: the rules' answers and the entry go in, then come the expected state,
    // badges, mark, tappability and tap. The price is compared only where the money badge is
    // expected.
    struct Case {
        const char* what;
        bool bought, used, ads;
        std::int64_t cost;
        SlotState state;
        bool money, video, mark, tappable;
        const char* tap;  // "buy", "use" or "nothing"
        const char* price;
    };
    // The rows fix the order in which the rules win. Bought comes before the video flag and the
    // price, the video flag comes before the price (700 with a video is still ForVideo), and only
    // then does the cost decide: 300 is ForMoney, 0 and -40 are free.
    const std::vector<Case> cases = {
        {"bought and in use", true, true, false, 300, SlotState::InUse, false, false, true, false, "nothing", ""},
        {"bought, not in use", true, false, false, 300, SlotState::Owned, false, false, false, true, "use", ""},
        // Owned is owned: a part bought by video or for money is a free switch, no badge.
        {"bought by video, not in use", true, false, true, 0, SlotState::Owned, false, false, false, true, "use", ""},
        {"bought by video, in use", true, true, true, 0, SlotState::InUse, false, false, true, false, "nothing", ""},
        {"a video entry", false, false, true, 0, SlotState::ForVideo, false, true, false, true, "buy", ""},
        {"a video entry with a price", false, false, true, 700, SlotState::ForVideo, false, true, false, true, "buy", ""},
        {"for money", false, false, false, 300, SlotState::ForMoney, true, false, false, true, "buy", "300"},
        {"for much money", false, false, false, 12500, SlotState::ForMoney, true, false, false, true, "buy", "12.5K"},
        {"free, in use", false, true, false, 0, SlotState::FreeInUse, false, false, true, false, "nothing", ""},
        {"free, not in use", false, false, false, 0, SlotState::Free, false, false, false, true, "use", ""},
        {"below 0 is free", false, false, false, -40, SlotState::Free, false, false, false, true, "use", ""},
    };
    InitScreen();
    const Upgrade part = U("FrontBumper3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same slot serves every row without rebuilding the screen, so a badge left on by the
        // row before would show up as a failure here.
        owned.clear();
        inUse.clear();
        bought_.clear();
        used_.clear();
        if (c.bought) owned.insert(part);
        if (c.used) inUse[Category::FrontBumper] = part;
        offer[Category::FrontBumper] = {Entry(part, c.cost, c.ads)};
        // Opening makes the slot read the tables, so they have to be filled before this call.
        screen->OnOpenCategoryUpgrade(TypeCarEnum::Car1, Category::FrontBumper);
        PartUpgradeButton& slot = Slot(0);
        // Names are compared instead of enum values so that a failure prints a readable state.
        EXPECT_EQ(PartUpgradeButton::StateName(slot.State()), std::string(PartUpgradeButton::StateName(c.state)));
        EXPECT_EQ(Shown(slot._moneyButtonTransform.get()), c.money);
        EXPECT_EQ(Shown(slot._adsButtonTransform.get()), c.video);
        EXPECT_EQ(Shown(&slot._useImage->game_object()), c.mark);
        EXPECT_FALSE(Shown(slot._lockTransform.get()));
        EXPECT_EQ(slot._upgradeButton->is_interactable(), c.tappable);
        if (c.money) {
            EXPECT_EQ(slot._costUpgradeText->text(), c.price);
        }

        // The click is made for the rows that are not tappable too; there it must reach neither
        // callback.
        slot._upgradeButton->click();
        const std::string tap = c.tap;
        EXPECT_EQ(bought_.size(), tap == "buy" ? 1u : 0u);
        EXPECT_EQ(used_.size(), tap == "use" ? 1u : 0u);
        // After any change the slot shows what the rules say now: on the car.
        if (tap != "nothing") {
            // A part for 300 is bought, enters owned and ends as InUse. A bought part that is
            // merely switched stays owned and also ends as InUse. A part for 0 goes through the
            // use callback, which leaves owned alone, so it ends as FreeInUse.
            EXPECT_EQ(PartUpgradeButton::StateName(slot.State()), std::string(c.bought || tap == "buy" ? "InUse" : "FreeInUse"));
        }
    }
}

TEST_F(CarScreenTest, APurchaseThatFailsOrIsSkippedChangesNothingAndPlaysTheFailClip) {
    InitScreen();
    offer[Category::Color] = {Entry(U("Color1"), 300, false), Entry(U("Color5"), 0, true)};
    int calls = 0;
    for (auto& slot : screen->_partUpgradeButtons) {
        // Replaces the purchase action of each slot with one that never reports success. The
        // counter picks the outcome: the first tap gives 1 % 2 = 1 and calls failed, the second
        // gives 2 % 2 = 0 and calls skipped.
        slot->OnUpgradeStageAction = [&calls](TypeCarEnum, Category, Upgrade, std::function<void()>, std::function<void()> failed,
                                              std::function<void()> skipped) { (++calls % 2 ? failed : skipped)(); };
    }
    screen->OnOpenCategoryUpgrade(TypeCarEnum::Car1, Category::Color);
    // Counted before the taps, so that clips played earlier do not enter the result.
    const int before = sound().count_calls("play_sound", "fail");
    Slot(0)._upgradeButton->click();
    Slot(1)._upgradeButton->click();
    EXPECT_EQ(calls, 2);
    // The stub touches neither owned nor inUse, so both slots must still show the offer they had.
    EXPECT_EQ(Slot(0).State(), SlotState::ForMoney);
    EXPECT_EQ(Slot(1).State(), SlotState::ForVideo);
    EXPECT_EQ(sound().count_calls("play_sound", "fail"), before + 2) << "the fail clip, once a tap";
}

TEST_F(CarScreenTest, OffersShorterThanTheSlotRowLeaveTheSurplusSlotsOffAndLongerOnesAreCut) {
    ASSERT_EQ(screen->_partUpgradeButtons.size(), static_cast<std::size_t>(MetaCar::kCarScreenSlots));
    InitScreen();
    // Before any category opens, no slot shows an entry.
    for (auto& slot : screen->_partUpgradeButtons) EXPECT_FALSE(slot->game_object().active_self());

    // The order matters, which is why this is a list and not a map: 3 parts, then 6, then 1, then
    // none. Going from 6 to 1 and from 1 to 0 shows that slots filled by a longer offer are
    // switched off and lose their entry.
    const std::vector<std::pair<Category, std::vector<MetaCar::UpgradeCarData>>> offers = {
        {Category::FrontBumper, {Entry(U("FrontBumper1"), 0, false), Entry(U("FrontBumper2"), 100, false), Entry(U("FrontBumper3"), 200, false)}},
        {Category::Color, {Entry(U("ColorBase"), 0, false), Entry(U("Color1"), 100, false), Entry(U("Color2"), 200, false),
                           Entry(U("Color3"), 300, false), Entry(U("Color4"), 400, false), Entry(U("Color5"), 0, true)}},
        {Category::FrontBumper, {Entry(U("FrontBumper1"), 0, false)}},
        {Category::Wheel, {}},
    };
    for (const auto& [category, entries] : offers) {
        SCOPED_TRACE(testing::Message() << MetaCar::CategoryName(category) << " with " << entries.size() << " parts");
        offer[category] = entries;
        // A new capture for each offer, opened before the category is, keeps the message of one
        // offer from counting for the next.
        engine::LogCapture log;
        screen->OnOpenCategoryUpgrade(TypeCarEnum::Car1, category);
        for (std::size_t j = 0; j < screen->_partUpgradeButtons.size(); ++j) {
            PartUpgradeButton& slot = Slot(j);
            const bool has = j < entries.size();
            EXPECT_EQ(slot.game_object().active_self(), has) << "slot " << j;
            EXPECT_EQ(slot.Entry().has_value(), has) << "slot " << j;
            if (has) {
                EXPECT_EQ(slot.Entry()->TypeUpgradeCar(), entries[j].TypeUpgradeCar());
            } else {
                EXPECT_EQ(slot.State(), SlotState::Off);
                // A slot switched off takes no tap even when clicked from code.
                slot.Tap();
            }
        }
        // The message must appear exactly when the offer is longer than the row; an offer that
        // fits must not log it.
        EXPECT_EQ(log.count("the last ones are not shown") > 0, entries.size() > screen->_partUpgradeButtons.size());
        // Holds for Wheel as well, which is locked and has no parts: the lock sits on the category
        // button, not on this call.
        EXPECT_TRUE(screen->IsUpgradePanelOpen());
        EXPECT_EQ(screen->OpenCategory(), category);
    }
    // The taps on the slots switched off above must not have reached the buy or use callback.
    EXPECT_TRUE(bought_.empty());
    EXPECT_TRUE(used_.empty());
}

// [SECTION] categories and panels

TEST_F(CarScreenTest, CategoriesNotOpenAreLockedAndTakeNoTapOpenOnesOpenTheirParts) {
    InitScreen();
    ASSERT_FALSE(screen->IsUpgradePanelOpen());
    // The loop indexes both lists with the same i, and expects the buttons to follow the
    // catalogue's order.
    ASSERT_EQ(screen->_typeUpgradeButtons.size(), categories.size());
    for (std::size_t i = 0; i < categories.size(); ++i) {
        auto& button = *screen->_typeUpgradeButtons[i];
        const Category category = categories[i].TypeCategoryUpgradeCar();
        SCOPED_TRACE(MetaCar::CategoryName(category));
        EXPECT_EQ(button.TypeCategoryUpgrade(), category);
        const bool isOpen = open.contains(category);
        EXPECT_EQ(button.IsLocked(), !isOpen);
        EXPECT_EQ(Shown(button._lockTransform.get()), !isOpen);
        EXPECT_EQ(button._openButton->is_interactable(), isOpen);
        opened_.clear();
        // Locked buttons are clicked too; for them no offer may be requested.
        button._openButton->click();
        EXPECT_EQ(opened_.size(), isOpen ? 1u : 0u);
        if (isOpen) {
            EXPECT_EQ(opened_.front(), category);
            EXPECT_TRUE(screen->IsUpgradePanelOpen());
            // The tabs mark the open category.
            for (auto& tab : screen->_tabUpgradeButtons) EXPECT_EQ(tab->IsSelected(), tab->TypeCategoryUpgrade() == category);
            // Closes the parts panel again, so that the next open category has to open it itself
            // and cannot pass on a panel left open.
            screen->ShowCategoryList();
        }
    }
    // A category opened later loses its lock at the next refresh.
    open.insert(Category::Wheel);
    // The lock is not watched: the button asks for it again when the buttons are updated. The enum
    // value serves as the index below, so the buttons must stand in the order of the enum.
    screen->UpdateButtons();
    EXPECT_FALSE(screen->_typeUpgradeButtons[static_cast<std::size_t>(Category::Wheel)]->IsLocked());
}

TEST_F(CarScreenTest, TheButtonsLeaveRaceAndGoBackToTheListWithTheOverviewCamera) {
    InitScreen();
    offer[Category::Color] = {Entry(U("ColorBase"), 0, false)};
    screen->OnOpenCategoryUpgrade(TypeCarEnum::Car1, Category::Color);
    ASSERT_FALSE(screen->_showStageButtons.empty());
    screen->_showStageButtons.front()->click();
    EXPECT_FALSE(screen->IsUpgradePanelOpen());
    EXPECT_EQ(screen->OpenCategory(), std::nullopt);
    // Counted since the fixture was made, so neither Init nor opening the category may have reset
    // the camera; only going back to the list does.
    EXPECT_EQ(resets_, 1);
    ASSERT_FALSE(screen->_exitMenuButtons.empty());
    screen->_exitMenuButtons.front()->click();
    EXPECT_EQ(exits_, 1);
    screen->_raceButton->click();
    EXPECT_EQ(races_, 1);
    EXPECT_EQ(screen->MainBackButtonTransform(), &screen->_exitMenuButtons.front()->game_object());
}

} // namespace

// [SECTION] the turntable

namespace {

// The camera settings frame the car in its rest pose: a close-up must find the car there, from
// wherever the overview's spin left it, by the short way round, and stay.
TEST(CarTurntable, AfterSpinningItTurnsBackToItsRestAngleTheShortWayAndStays) {
    engine::Engine eng{std::make_unique<engine::HeadlessSoundService>()};
    // 350 lies close to the wrap at 360, where a plain subtraction of angles would send the car
    // the long way round.
    for (float restAngle : {0.0f, 90.0f, 350.0f}) {
        SCOPED_TRACE(restAngle);
        MetaCar::CarTurntable* turntable = nullptr;
        {
            engine::WorldBatch batch(eng.world());
            turntable = engine::GameObject::create("Turntable")->add_component<MetaCar::CarTurntable>();
        }
        turntable->_restAngle = restAngle;
        turntable->Spin();
        // 1020 ticks of 1/60 s are 17 seconds of spinning, after which the car must not happen to
        // stand within a degree of its rest angle.
        for (int i = 0; i < 60 * 17; ++i) eng.tick(1.0f / 60.0f);
        EXPECT_GT(std::abs(turntable->Angle() - restAngle), 1.0f) << "it turned";
        EXPECT_FALSE(turntable->IsAtRest());
        turntable->Rest();
        float travelled = 0.0f;
        float last = turntable->Angle();
        for (int i = 0; i < 60 * 4; ++i) {
            eng.tick(1.0f / 60.0f);
            // Wraps the step into -180 to 180, so passing 360 does not look like a jump. From 359
            // to 2 the difference is -357; plus 540 is 183, fmod leaves 183, minus 180 gives a
            // step of 3. Adding 540 instead of 180 keeps the dividend positive, because fmod keeps
            // its sign.
            float d = std::fmod(turntable->Angle() - last + 540.0f, 360.0f) - 180.0f;
            // Absolute steps add up to the path travelled, so overshooting and coming back would
            // count as well.
            travelled += std::abs(d);
            last = turntable->Angle();
        }
        EXPECT_TRUE(turntable->IsAtRest());
        // The short way is at most half a turn; the extra 0.5 leaves room for rounding over the
        // 240 steps.
        EXPECT_LE(travelled, 180.5f) << "the short way round";
        eng.tick(1.0f / 60.0f);
        EXPECT_TRUE(turntable->IsAtRest());
        // The engine is shared by the three angles, so this turntable goes before the next one is
        // made.
        engine::destroy(&turntable->game_object());
        eng.tick(1.0f / 60.0f);
    }
}

} // namespace
