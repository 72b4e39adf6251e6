/*
 * Drives the top bar and the menu through the screen manager, with taps and keys as well as direct
 * clicks. The screens are made from templates, then shown, and get their callbacks from Init. The
 * top bar follows the balance as a money listener, while the menu hands its clicks to the actions
 * it was given. Tests step a frame before tapping, because tap points come from the last layout
 * pass.
 */
#include "core/utilities/StringParser.h"
#include "engine/services/Application.h"
#include "menu/MenuFixture.h"
#include "menu/ScreenMenu.h"
#include "menu/ScreenTop.h"

using Common::BaseLogic::Data::DataManager;
using Common::BaseLogic::Data::IMoneyListener;
using Common::BaseLogic::UI::ScreenMenu;
using Common::BaseLogic::UI::ScreenTop;
using Utilities::StringParser;

namespace {

class MenuScreensTest : public menu_test::MenuFixture {
protected:
    ScreenTop* MakeTop() {
        auto* top = Create<ScreenTop>(std::string(MenuTemplates::kScreenTop));
        if (!top) return nullptr;
        // The removal may come while the scene is torn down: it holds the manager by handle.
        engine::Ref<DataManager> dm(&data());
        // The first callback both registers the bar and returns the current balance, so the bar
        // has a value to show before any change is told.
        top->Init(
            [dm](IMoneyListener* l) {
                dm->AddMoneyListener(l);
                return dm->Money();
            },
            [dm](IMoneyListener* l) {
                if (dm) dm->RemoveMoneyListener(l);
            });
        gui->ShowScreen(top, false);
        step();
        return top;
    }
    ScreenMenu* MakeMenu() {
        auto* menu = Create<ScreenMenu>(std::string(MenuTemplates::kScreenMenu));
        if (menu) {
            gui->ShowScreen(menu, false);
            step(20); // past the appear effect
        }
        return menu;
    }
};

// ---- the top bar ----

TEST_F(MenuScreensTest, TheTopBarShowsTheBalanceInTheShortFormAndFollowsIt) {
    // Set before the bar exists, so the label can get 1999 only from the value that the add
    // callback returns.
    data().SetMoney(1999);
    auto* top = MakeTop();
    ASSERT_NE(top, nullptr);
    const auto& label = *top->_moneyViewer._moneyText;
    EXPECT_EQ(label.text(), StringParser::GetShortMoney(1999));
    // The balance goes from 1999 to 2000, 125000 and 2000125000; small and huge jumps must all
    // finish within the same limit.
    for (std::int64_t add : {1, 123000, 2000000000}) {
        data().AddMoney(add);
        // The counter counts up over a few frames and lands on the balance.
        EXPECT_TRUE(step_until([&] { return top->_moneyViewer.ShownValue() == data().Money(); }, 120)) << add;
        EXPECT_EQ(label.text(), StringParser::GetShortMoney(data().Money()));
    }
}

TEST_F(MenuScreensTest, AGoneTopBarNoLongerListensToTheMoney) {
    auto* top = MakeTop();
    ASSERT_NE(top, nullptr);
    // Destroying the bar has to run the remove callback from Init, as the manager was given a
    // plain pointer to the listener.
    engine::destroy(&top->game_object());
    step();
    data().AddMoney(50); // would reach a destroyed listener
    EXPECT_EQ(data().Money(), 50);
}

TEST_F(MenuScreensTest, TheSettingsButtonIsHiddenUntilInitSettingsWhichTakesItsClicksOver) {
    auto* top = MakeTop();
    ASSERT_NE(top, nullptr);
    auto& group = *top->_settingButtonCanvasGroup;
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    int earlier = 0, opened = 0;
    top->_settingButton->on_click.add([&] { ++earlier; });
    top->InitSettings([&] { ++opened; });
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    EXPECT_TRUE(group.interactable());
    EXPECT_TRUE(group.blocks_raycasts());
    step();
    Tap(CentreOf(top->_settingButton->game_object()));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(earlier, 0) << "the listeners laid out before are replaced";
}

TEST_F(MenuScreensTest, AHiddenSettingsButtonIsNeitherSeenNorPressed) {
    auto* top = MakeTop();
    ASSERT_NE(top, nullptr);
    int opened = 0;
    top->InitSettings([&] { ++opened; });
    step();
    // Taken while the button is shown and used for both taps, so that only its visibility differs
    // between them.
    const glm::vec2 at = CentreOf(top->_settingButton->game_object());
    top->HideSetting();
    auto& group = *top->_settingButtonCanvasGroup;
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    EXPECT_FALSE(group.interactable());
    EXPECT_FALSE(group.blocks_raycasts());
    step();
    Tap(at);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(ui->is_pointer_over_ui(0));
    top->ShowSetting();
    step();
    Tap(at);
    EXPECT_EQ(opened, 1) << "shown again, it works again";
}

// ---- the menu ----

TEST_F(MenuScreensTest, TheGarageButtonIsThereOnlyWhenTheGarageIsOpen) {
    auto* menu = MakeMenu();
    ASSERT_NE(menu, nullptr);
    const glm::vec2 at = CentreOf(menu->_metaGarageButton->game_object());
    // Closed, open and closed again: Init can be repeated, and the last round shows that it also
    // takes the button away.
    for (bool open : {false, true, false}) {
        int garage = 0;
        menu->Init(open, nullptr, nullptr, [&] { ++garage; });
        step();
        EXPECT_EQ(menu->_metaGarageButton->game_object().active_self(), open);
        Tap(at);
        // Open, the tap and this click count one each, which makes 2. Closed, even a direct click
        // must do nothing.
        menu->_metaGarageButton->click();
        EXPECT_EQ(garage, open ? 2 : 0) << "open " << open;
    }
}

TEST_F(MenuScreensTest, EachMenuButtonCallsItsOwnAction) {
    auto* menu = MakeMenu();
    ASSERT_NE(menu, nullptr);
    int start = 0, shop = 0, garage = 0;
    menu->Init(true, [&] { ++start; }, [&] { ++shop; }, [&] { ++garage; });
    step();
    Tap(CentreOf(menu->_startButton->game_object()));
    EXPECT_EQ(start, 1);
    Tap(CentreOf(menu->_shopButton->game_object()));
    EXPECT_EQ(shop, 1);
    Tap(CentreOf(menu->_metaGarageButton->game_object()));
    EXPECT_EQ(garage, 1);
    // The checks above look at one counter at a time; the sum also catches a button that sets off
    // another one's action.
    EXPECT_EQ(start + shop + garage, 3);

    // A second Init replaces the earlier actions, so the two clicks below leave the sum at 2.
    menu->Init(true, nullptr, nullptr, nullptr); // no actions: the buttons only click
    menu->_startButton->click();
    menu->_shopButton->click();
    EXPECT_EQ(start + shop, 2);
}

TEST_F(MenuScreensTest, TheBackKeyOnTheMenuQuitsWithoutAsking) {
    auto* menu = MakeMenu();
    ASSERT_NE(menu, nullptr);
    // The quit request is static: cleared here so that an older one does not count, and at the end
    // so that none is left behind.
    engine::Application::reset_quit();
    bool press = true;
    // The hook holds `press` by reference: the key is down in the first frame and up in the
    // second, and the hook must be removed before `press` goes out of scope.
    const int hook = eng().add_hook(engine::FramePhase::Input, [&] { eng().input().set_key(engine::Key::Escape, press); });
    step();
    press = false;
    step();
    eng().remove_hook(hook);
    EXPECT_TRUE(engine::Application::quit_requested());
    EXPECT_EQ(gui->CountScreenInStack(), 0) << "no confirmation popup";
    engine::Application::reset_quit();
}

} // namespace

namespace {

TEST_F(MenuScreensTest, FlyingMoneyEndsOnTheMoneyIconAfterOneAndAHalfSeconds) {
    auto* top = MakeTop();
    ASSERT_NE(top, nullptr);
    std::function<void(engine::GameObject*)> showEffect;
    // This Init works the other way round: it fills `showEffect` with the function that starts the
    // flight.
    top->Init(showEffect);
    ASSERT_TRUE(showEffect);
    auto* effect = engine::ui::create_ui_object("FlyMoney", &canvas->game_object());
    engine::ui::rect_of(effect)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    step();
    const glm::vec3 icon = top->_rewardImage->transform().position();
    const glm::vec3 from = effect->transform().position();
    // The effect has to start well away from the icon, or the distances below would prove nothing.
    ASSERT_GT(glm::distance(icon, from), 10.0f);
    showEffect(effect);
    EXPECT_EQ(effect->transform().parent(), &top->transform());
    step(45); // 0.75 s
    const float halfway = glm::distance(effect->transform().position(), icon);
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, glm::distance(from, icon));
    // 45 and 50 frames make 95, about 1.58 s at 60 frames a second, just past the end of the
    // flight.
    step(50);
    EXPECT_LT(glm::distance(effect->transform().position(), icon), 0.5f);
}

} // namespace
