#include "core/GameManager.h"
#include "engine/ui/Button.h"
#include "menu/PopupSetting.h"
#include "menu/ScreenMenu.h"
#include "menu/ScreenTop.h"
#include "scenes/MenuGame.h"
#include "scenes/SceneNames.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"
#include "ui/GUIController.h"
#include "ui/loading/ScreenFakeLoading.h"

using namespace Common::BaseLogic;

namespace {

class MenuSceneTest : public test::EngineFixture {
protected:
    void SetUp() override {
        Scenes::RegisterAll(eng());
        eng().scenes().load_first(Scenes::kLoading);
    }
    test_support::ScopedDataDir data;
};

TEST_F(MenuSceneTest, TheWashScenesStartUpEndsOnTheMenuUnderTheTopBar) {
    auto shown = [] {
        if (!UI::GUIController::IsAwake()) return false;
        auto* menu = UI::GUIController::Instance().FoundScreen<UI::ScreenMenu>();
        return menu && menu->IsShowed();
    };
    ASSERT_TRUE(step_until([&] { return UI::GUIController::IsAwake() &&
                                        UI::GUIController::Instance().FoundScreen<UI::ScreenFakeLoading>(); }, 120))
        << "the loading bar comes first";
    EXPECT_FALSE(shown());
    ASSERT_TRUE(step_until(shown, 600));
    auto& gui = UI::GUIController::Instance();
    auto* top = gui.FoundScreen<UI::ScreenTop>();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->IsShowed());
    EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Menu);

    top->_settingButton->click();
    auto* popup = gui.FoundScreen<UI::PopupSetting>();
    ASSERT_NE(popup, nullptr);
    step(2);
    EXPECT_TRUE(popup->IsShowed());
    EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Pause);
    gui.PopScreen();
    step(2);
    EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Menu);
}

} // namespace
