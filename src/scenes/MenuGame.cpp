#include "scenes/MenuGame.h"

#include "engine/async/Scheduler.h"
#include "engine/object/GameObject.h"
#include "engine/services/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toast.h"
#include "engine/ui/WidgetFactory.h"
#include "localization/ZephTextSource.h"
#include "menu/PopupSetting.h"
#include "menu/ScreenMenu.h"
#include "menu/ScreenTop.h"
#include "persistence/DataManager.h"
#include "ui/GUIController.h"
#include "ui/loading/FakeLoadingController.h"

namespace Common::BaseLogic::Scenes {

namespace {
using UI::GUIController;

void ComingSoon() { engine::ui::Toast::show(ZephTools::ZephLocalizationManager::Instance().GetLocalText("coming_soon")); }
} // namespace

void MenuGame::StartGame() {
    engine::Log::info("game_universal: StartGame");
    engine::start_routine(this, Run());
}

engine::Routine MenuGame::Run() {
    auto* fake = game_object().get_component<UI::FakeLoadingController>();
    if (fake) {
        co_await fake->Init();
        engine::Ref<MenuGame> self(this);
        fake->StartMenu(fakeTimeValue, 0.0f, nullptr, [self] {
            if (self) self->ShowMenu();
        }, [self] { return self && self->_ready; }, timeStop, StateGameEnum::Menu);
    }
    auto& gui = GUIController::Instance();
    auto* top = co_await gui.CreateScreen<UI::ScreenTop>("ScreenTop");
    auto* menu = co_await gui.CreateScreen<UI::ScreenMenu>("ScreenMenu");
    auto* popup = co_await gui.CreateScreen<UI::PopupSetting>("PopupSetting");
    if (!top || !menu || !popup) {
        engine::Log::error("The menu's screens could not be made; see the lines above");
        co_return;
    }
    engine::Ref<Data::DataManager> dm(&Data::DataManager::Instance());
    top->Init(
        [dm](Data::IMoneyListener* l) {
            if (!dm) return std::int64_t{0};
            dm->AddMoneyListener(l);
            return dm->Money();
        },
        [dm](Data::IMoneyListener* l) {
            if (dm) dm->RemoveMoneyListener(l);
        });
    top->InitSettings([] { GUIController::Instance().PushScreen<UI::PopupSetting>(true); });
    menu->Init(false, ComingSoon, ComingSoon, ComingSoon);
    _ready = true;
    if (!fake) {
        ShowMenu();
    }
}

void MenuGame::ShowMenu() {
    auto& gui = GUIController::Instance();
    gui.ShowScreen<UI::ScreenTop>(false);
    gui.ShowScreen<UI::ScreenMenu>(false);
}

void BuildMenuScene() {
    using engine::ui::WidgetFactory;
    // The backdrop: a bright wash bay seen from the front, drawn flat until the 3D bay comes.
    auto* back = WidgetFactory::canvas("Backdrop", -10);
    auto* sky = WidgetFactory::image(&back->game_object(), "Sky", "", {1, 1, 1, 1}, {1080, 1920});
    engine::ui::rect_of(&sky->game_object())->stretch();
    sky->set_gradient({0.45f, 0.78f, 1.0f, 1.0f}, {0.80f, 0.93f, 1.0f, 1.0f});
    sky->set_raycast_target(false);
    auto* floor = WidgetFactory::image(&back->game_object(), "Floor", "", {1, 1, 1, 1}, {1080, 700});
    engine::ui::rect_of(&floor->game_object())->place({0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, 700});
    floor->set_gradient({0.62f, 0.70f, 0.80f, 1.0f}, {0.42f, 0.50f, 0.62f, 1.0f});
    floor->set_raycast_target(false);
    auto* table = WidgetFactory::image(&back->game_object(), "Turntable", "circle", {0.95f, 0.80f, 0.25f, 1}, {900, 260});
    engine::ui::rect_of(&table->game_object())->place({0.5f, 0}, {0.5f, 0.5f}, {0, 640}, {900, 260});
    table->set_raycast_target(false);

    auto* canvas = WidgetFactory::canvas("GameCanvas", 0);
    auto* guiObject = engine::GameObject::create("GUIController", &canvas->game_object());
    auto* gui = guiObject->add_component<GUIController>();
    gui->CanvasObject = &canvas->game_object();

    auto* game = engine::GameObject::create("MenuGame");
    game->add_component<UI::FakeLoadingController>();
    game->add_component<MenuGame>();
}

} // namespace Common::BaseLogic::Scenes
