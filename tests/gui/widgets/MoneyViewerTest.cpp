/*
 * Checks a money label that counts towards the balance plus an optional reward. The viewer gets
 * its sources as functions passed to Init: one registers a listener and returns the current
 * amount, its partner removes the listener again. The first fixture feeds it from simple sources
 * whose listener and removal count can be inspected, the second from the real data manager. Tests
 * call UpdateMoney themselves as the frame step, and OnDestroy to end the registration.
 */
#include "gui/widgets/MoneyViewer.h"

#include "core/utilities/StringParser.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetFactory.h"
#include "engine/services/Settings.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

#include <filesystem>
#include <memory>
#include <optional>

#include <vector>

using namespace Common::BaseLogic;
using namespace Common::BaseLogic::UI;
using Utilities::StringParser;

namespace {

// A balance that registers one listener, like the data manager.
struct MoneySource {
    std::int64_t money = 0;
    Data::IMoneyListener* listener = nullptr;
    int removes = 0;
    // Stores the new value before telling the listener, so a listener that reads the balance back
    // during the call already sees it. The old value goes along as the second argument.
    void Set(std::int64_t value) {
        std::int64_t old = money;
        money = value;
        if (listener) listener->OnMoneyChange(money, old);
    }
};

// Has no setter: a test that changes the reward calls the listener directly with the new amount.
struct RewardSource {
    std::int64_t reward = 0;
    IRewardListener* listener = nullptr;
    int removes = 0;
};

class MoneyViewerTest : public test::EngineFixture {
protected:
    // The label has to exist before Init, because Init already writes the first amount to it.
    MoneyViewerTest() {
        canvas = engine::ui::WidgetFactory::canvas("Canvas", 0);
        viewer._moneyText = engine::ui::WidgetFactory::label(&canvas->game_object(), "", 60.0f);
    }
    void InitMoneyOnly() {
        viewer.Init(
            [this](Data::IMoneyListener* l) {
                // Registering also returns the present balance, so the viewer has a starting
                // amount without waiting for a change.
                money.listener = l;
                return money.money;
            },
            [this](Data::IMoneyListener* l) {
                // Clears the listener only if the pointer is the registered one, so a null
                // listener afterwards proves that the viewer passed the same pointer both times.
                if (money.listener == l) money.listener = nullptr;
                ++money.removes;
            });
    }
    // Both removers here just count their calls and leave the listener pointers set.
    void InitWithReward() {
        viewer.Init(
            [this](Data::IMoneyListener* l) {
                money.listener = l;
                return money.money;
            },
            [this](Data::IMoneyListener*) { ++money.removes; },
            [this](IRewardListener* l) {
                reward.listener = l;
                return reward.reward;
            },
            [this](IRewardListener*) { ++reward.removes; });
    }
    [[nodiscard]] std::string Label() const { return viewer._moneyText->text(); }

    engine::ui::Canvas* canvas = nullptr;
    MoneySource money;
    RewardSource reward;
    // Declared after the sources that its callbacks refer to, so it is destroyed before them.
    MoneyViewer viewer;
};

TEST_F(MoneyViewerTest, CountsAFifthOfTheWayPerFrameAndLandsExactlyOnTheBalance) {
    InitMoneyOnly();
    EXPECT_EQ(Label(), StringParser::GetShortMoney(0));
    money.Set(1000);
    EXPECT_EQ(viewer.ShownValue(), 0) << "counting waits for the frame";
    std::vector<std::int64_t> shown;
    // The limit of 100 ends the loop should the counter never reach the balance.
    for (int frame = 0; frame < 100 && viewer.ShownValue() != 1000; ++frame) {
        viewer.UpdateMoney();
        shown.push_back(viewer.ShownValue());
        EXPECT_EQ(Label(), StringParser::GetShortMoney(viewer.ShownValue()));
    }
    ASSERT_GE(shown.size(), 4u);
    // Each frame adds a fifth of what is left: 1000 / 5 = 200, then 800 / 5 = 160 makes 360, then
    // 640 / 5 = 128 makes 488.
    EXPECT_EQ(shown[0], 200);
    EXPECT_EQ(shown[1], 360);
    EXPECT_EQ(shown[2], 488);
    EXPECT_EQ(shown.back(), 1000);
    // Fixes the length of the count. Fifths alone, in exact arithmetic, would still be about 1.2
    // short after 30 frames (1000 times 0.8 to the power 30), so the landing on 1000 needs more
    // than the repeated fifth.
    EXPECT_EQ(shown.size(), 30u);
    viewer.UpdateMoney();
    EXPECT_EQ(viewer.ShownValue(), 1000) << "stays on the balance";
}

TEST_F(MoneyViewerTest, AFastCounterShowsTheNewBalanceInTheSameFrame) {
    viewer._isFastCounter = true;
    money.money = 5;
    InitMoneyOnly();
    // UpdateMoney is not called in this test, so the listener call itself must bring both the
    // value and the label up to date.
    money.Set(12345);
    EXPECT_EQ(viewer.ShownValue(), 12345);
    EXPECT_EQ(Label(), "12.3K");
}

TEST_F(MoneyViewerTest, InitShowsTheBalanceAndRewardAtOnce) {
    money.money = 12345;
    reward.reward = 1000;
    InitWithReward();
    // Balance and reward are shown as one sum, 12345 + 1000 = 13345, with no counting up from
    // zero.
    EXPECT_EQ(viewer.ShownValue(), 13345);
    EXPECT_EQ(Label(), StringParser::GetShortMoney(13345));
    ASSERT_NE(reward.listener, nullptr);
    // Dropping the reward to 0 lowers the target by 1000, so this also covers counting downwards,
    // from 13345 to 12345.
    reward.listener->OnMoneyRewardChange(0);
    for (int i = 0; i < 100; ++i) viewer.UpdateMoney();
    EXPECT_EQ(viewer.ShownValue(), 12345);
    EXPECT_EQ(Label(), "12.3K");
}

TEST_F(MoneyViewerTest, OnDestroyUnregistersFromBothSourcesOnce) {
    InitWithReward();
    viewer.OnDestroy();
    // The second call must find nothing left to remove, which keeps both counts at 1.
    viewer.OnDestroy();
    EXPECT_EQ(money.removes, 1);
    EXPECT_EQ(reward.removes, 1);
}

TEST_F(MoneyViewerTest, WithoutARewardSourceTheRewardPartIsZero) {
    money.money = 700;
    // Init is given just the two money functions, so OnDestroy must also manage without a reward
    // remover.
    InitMoneyOnly();
    EXPECT_EQ(viewer.ShownValue(), 700);
    viewer.OnDestroy();
    EXPECT_EQ(money.listener, nullptr);
    EXPECT_EQ(money.removes, 1);
}

} // namespace

namespace {

class MoneyViewerWithDataManager : public test::EngineFixture {
protected:
    MoneyViewerWithDataManager() {
        // Members are constructed before this body runs, so the path of dir is ready for the
        // settings file.
        eng().set_settings(std::make_unique<engine::Settings>(std::filesystem::path(dir.path()) / "settings.json"));
    }
    test_support::ScopedDataDir dir;
};

TEST_F(MoneyViewerWithDataManager, FollowsTheBalanceUntilDestroyed) {
    auto& dm = Data::DataManager::Instance();
    dm.Init("TestProfile", true, std::nullopt, "EN");
    step();
    auto* canvas = engine::ui::WidgetFactory::canvas("Canvas", 0);
    MoneyViewer viewer;
    viewer._moneyText = engine::ui::WidgetFactory::label(&canvas->game_object(), "", 60.0f);
    // AddMoneyListener and Money are separate calls here, so the function joins them into the form
    // that Init expects: register, then return the balance.
    viewer.Init(
        [&dm](Data::IMoneyListener* l) {
            dm.AddMoneyListener(l);
            return dm.Money();
        },
        [&dm](Data::IMoneyListener* l) { dm.RemoveMoneyListener(l); });
    const std::int64_t start = dm.Money();
    EXPECT_EQ(viewer.ShownValue(), start);
    // The listener moves the target at once, while the shown value follows through UpdateMoney.
    // The 40 calls below are more than the 30 that a gap of 1000 takes.
    dm.AddMoney(1000);
    EXPECT_EQ(viewer.TargetValue(), start + 1000);
    for (int i = 0; i < 40; ++i) viewer.UpdateMoney();
    EXPECT_EQ(viewer.ShownValue(), start + 1000);
    EXPECT_EQ(viewer._moneyText->text(), StringParser::GetShortMoney(start + 1000));
    // The data manager was handed a pointer to this local viewer, so the viewer unregisters before
    // it goes out of scope. The money added afterwards shows that the target no longer moves.
    viewer.OnDestroy();
    dm.AddMoney(1000);
    EXPECT_EQ(viewer.TargetValue(), start + 1000) << "no longer told";
}

} // namespace
