// Every text of the dictionary, in all six languages, in every box of the game that shows it, on
// the screens the game is played on: shrunk to fit where it must, it lies within its box and
// breaks only between words (Chinese and Japanese between characters, never before closing
// punctuation, never with a lone character on the last line).
//
// The boxes are found by building every layout of the game with a lookup that notes which key
// gave which text; the texts that the screens put in later (skin names, the unlock hint, the win
// title of a race, the policy window, the toasts) are listed by hand below. Every key of the
// dictionary must be shown somewhere or be listed as not shown in this version.

#include "ads/AdsConfig.h"
#include "core/utilities/StringParser.h"
#include "engine/object/Template.h"
#include "engine/services/Paths.h"
#include "engine/services/SystemLanguage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/WidgetFactory.h"
#include "game/screens/GameScreenTemplates.h"
#include "game/screens/ScreenGame.h"
#include "game/screens/ScreenTexts.h"
#include "game/screens/ScreenWin.h"
#include "localization/LocalizationSource.h"
#include "localization/ZephLocalizeMe.h"
#include "localization/ZephTextSource.h"
#include "game/tutorial/ScreenTutor.h"
#include "game/tutorial/TutorController.h"
#include "game/tutorial/TutorTemplates.h"
#include "game/tutorial/TutorTip.h"
#include "menu/MenuTemplates.h"
#include "meta/race/RaceScreenTemplates.h"
#include "meta/garage/GarageAssets.h"
#include "meta/garage/GarageTemplates.h"
#include "meta/garage/ScreenGameMetaGarage.h"
#include "meta/garage/StageMetaGarageButton.h"
#include "meta/car/CarScreenTemplates.h"
#include "meta/car/ScreenGameMetaCar.h"
#include "meta/car/TypeUpgradeButton.h"
#include "meta/car/UpgradeCarConfig.h"
#include "persistence/DataManager.h"
#include "policy/PolicyView.h"
#include "policy/PolicyWindow.h"
#include "scenes/SceneLooks.h"
#include "scenes/ScreenTemplates.h"
#include "skins/ScreenShopHoseSkin.h"
#include "skins/ScreenUnlockSkin.h"
#include "skins/SkinTemplates.h"
#include "skins/SkinsHoseConfig.h"
#include "../engine/ui/UiFixture.h"
#include "support/TextBreaks.h"

#include <pugixml.hpp>

#include <map>
#include <set>

using namespace Common::BaseLogic;
using engine::GameObject;
using engine::ui::Text;

namespace {

constexpr const char* kLanguages[] = {"EN", "RU", "CN", "JP", "DE", "PT"};
// Pixels a canvas unit on the screens the game is played on: the 540-pixel desktop window and
// phones 720 and 1080 pixels wide (the canvas keeps its width of 1080 units).
constexpr float kScales[] = {0.5f, 720.0f / 1080.0f, 1.0f};
// The widest level and race number a box is checked with.
constexpr const char* kWideNumber = "1234";

// Keys of the dictionary that no box of this version shows: the side games' screens (the garage,
// the car, the race and their tips) and words kept for screens to come.
const std::set<std::string> kNotShownYet = {
    "tap_to_play", "button_back", "button_close", "label_in_use", "label_locked", "shop_buy", "shop_watch_video",
    "shop_random_unlock", "shop_select", "shop_selected", "unlock_skin_unlocked", "garage_stage",
    "garage_build", "car_upgrade", "car_category_locked", "race_collected", "tutor_garage_build",
    "tutor_car_upgrade", "tutor_car_race", "car_name_thunder", "car_name_roadster", "car_name_zippy",
    "race_location_city", "race_location_desert", "race_location_seaside",
};

std::vector<std::string> DictionaryKeys() {
    pugi::xml_document doc;
    const auto file = engine::Paths::assets_dir() / "localization" / "Localization.xml";
    EXPECT_TRUE(doc.load_file(file.c_str())) << file;
    std::vector<std::string> keys;
    for (pugi::xml_node entry : doc.document_element().children()) {
        if (entry.type() == pugi::node_element) keys.emplace_back(entry.name());
    }
    return keys;
}

// The name of an element and its parents, for the messages.
std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const GameObject* p = go.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

void ActivateAll(GameObject& go) {
    go.set_active(true);
    for (engine::Transform* child : go.transform().children()) ActivateAll(child->game_object());
}

// A text of the dictionary as a box shows it.
struct Shown {
    std::string key;
    std::string text;
};

class TextFit : public test::UiFixture {
protected:
    // The dictionary in one language, and what each looked-up key gave.
    struct Language {
        std::string code;
        ZephTools::LocalizationSource source{ZephTools::LocalizationSource::FolderReader(engine::Paths::assets_dir() / "localization")};
        std::map<std::string, std::set<std::string>> keysOfText;
        explicit Language(std::string c) : code(std::move(c)) {
            source.resource = "Localization";
            source.runtimeLanguageDefinition = false;
            source.language = code;
            source.Init();
        }
        std::string Look(std::string_view key) {
            std::string text = source.GetLocalText(key);
            keysOfText[text].insert(std::string(key));
            return text;
        }
        std::function<std::string(std::string_view)> Lookup() {
            return [this](std::string_view key) { return Look(key); };
        }
    };

    GameObject* Layout(const char* name) {
        GameObject* root = engine::ui::create_ui_object(name, &canvas_->game_object());
        engine::ui::rect_of(root)->stretch();
        return root;
    }

    // Sets every text in its box at every scale; returns the keys seen.
    void Check(const std::string& language, const Text& text, glm::vec2 box, const Shown& shown) {
        for (float scale : kScales) {
            const engine::render::TextLayout layout = text.layout_for(shown.text, ui().fonts(), box, scale);
            const std::string where = language + " " + shown.key + " \"" + shown.text + "\" in " + PathOf(text.game_object()) +
                                      " (" + std::to_string(static_cast<int>(box.x)) + " x " +
                                      std::to_string(static_cast<int>(box.y)) + " at scale " + std::to_string(scale) + ")";
            std::string lines;
            for (const auto& l : layout.line_texts()) lines += " [" + l + "]";
            EXPECT_TRUE(layout.fits()) << "overflows: " << where << lines;
            EXPECT_EQ(test::BadBreak(layout.plain_text(), layout.line_texts()), "") << where << lines;
            EXPECT_TRUE(layout.missing().empty()) << "a character no font draws: " << where;
        }
        seen_.insert(shown.key);
    }

    engine::ui::Canvas* canvas_ = nullptr;
    std::set<std::string> seen_;
};

TEST_F(TextFit, EveryTextOfTheDictionaryFitsEveryBoxThatShowsItInEveryLanguage) {
    engine::Log::set_console(false); // the layouts name sprites this test does not draw
    Scenes::RegisterScreenTemplates(eng());
    const auto skins = Skins::SkinsHoseConfig::LoadDefault();
    ASSERT_NE(skins, nullptr);
    const Ads::AdsConfig ads = Ads::AdsConfig::Load(Ads::AdsConfig::DefaultPath());
    const auto garageContent = MetaGarage::LoadGarageContent();
    ASSERT_GT(garageContent->stages->Count(), 0);
    auto* garageTips = engine::GameObject::create("GarageTips")->add_component<Game::Tutorial::TutorController>();
    garageTips->Load(Game::Tutorial::TutorController::TipsPath("game_meta_garage"));
    ASSERT_NE(garageTips->GetTutorTip(0), nullptr);
    const auto carUpgrades = MetaCar::UpgradeCarConfig::LoadDefault();
    ASSERT_NE(carUpgrades, nullptr);
    const auto& carCategories = carUpgrades->CategoryUpgradeCarDataset();
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        Language lang(code);
        ASSERT_EQ(lang.source.language, code);
        canvas_ = make_canvas(std::string("Fit") + code);

        // [SECTION] every layout of the game
        UI::MenuTemplates::BuildScreenMenu(*Layout("ScreenMenu"), lang.Lookup());
        UI::MenuTemplates::BuildScreenTop(*Layout("ScreenTop"));
        UI::MenuTemplates::BuildPopupSetting(*Layout("PopupSetting"), lang.Lookup(), "https://example.com");
        GameObject* gameRoot = Layout("ScreenGame");
        Game::BuildScreenGame(*gameRoot, lang.Lookup());
        GameObject* winRoot = Layout("ScreenWin");
        Game::BuildScreenWin(*winRoot, lang.Lookup());
        GameObject* shopRoot = Layout("ScreenShopHoseSkin");
        Skins::BuildScreenShopHoseSkin(*shopRoot, lang.Lookup());
        MetaRace::BuildScreenGameMetaRace(*Layout("ScreenGameMetaRace"), lang.Lookup());
        GameObject* carRoot = Layout("ScreenGameMetaCar");
        MetaCar::BuildScreenGameMetaCar(*carRoot, lang.Lookup());
        GameObject* unlockRoot = Layout("ScreenUnlockSkin");
        Skins::BuildScreenUnlockSkin(*unlockRoot, lang.Lookup());
        GameObject* garageRoot = Layout("ScreenGameMetaGarage");
        MetaGarage::BuildScreenGameMetaGarage(*garageRoot, lang.Lookup());
        GameObject* tutorRoot = Layout("ScreenTutor");
        Game::Tutorial::BuildScreenTutor(*tutorRoot, lang.Lookup());
        engine::Templates::find("ScreenFakeLoading")->instantiate(Layout("ScreenFakeLoading"));
        Scenes::BuildLoadingLook();
        auto* policyTexts = engine::GameObject::create("PolicyTexts")->add_component<ZephTools::ZephTextSource>();
        policyTexts->Source().resource = "Localization";
        policyTexts->Source().runtimeLanguageDefinition = false;
        policyTexts->Source().language = code;
        auto* view = Layout("PolicyView")->add_component<PolicyPopup::PolicyView>();
        view->windowPortrait = PolicyPopup::PolicyWindow::Build(&view->game_object(), PolicyPopup::PolicyViewOrientation::Portrait);
        view->windowLandscape = view->windowPortrait;
        const engine::Language device = *engine::SystemLanguage::from_code(code);
        view->systemLanguage = [device] { return device; };
        view->Init(PolicyPopup::PolicyViewOrientation::Portrait, std::nullopt, "https://example.com/privacy", *policyTexts);
        step(); // the screens wake (and hide their parts)
        for (auto* root : eng().world().find_objects_of_type<engine::ui::Canvas>(true)) ActivateAll(root->game_object());
        ui().layout();

        // [SECTION] what the screens put in later, box by box
        std::map<const Text*, std::vector<Shown>> later;
        auto add = [&](const Text* box, const std::string& key, const std::string& text) {
            ASSERT_NE(box, nullptr) << key;
            later[box].push_back({key, text});
        };
        auto* shop = shopRoot->get_component<Skins::ScreenShopHoseSkin>();
        for (const auto& s : skins->SkinInformationShopDataset()) add(shop->_skinNameText.get(), s.NameKey(), lang.Look(s.NameKey()));
        for (const auto& s : skins->SkinInformationGameDataset()) add(shop->_skinNameText.get(), s.NameKey(), lang.Look(s.NameKey()));
        auto* unlock = unlockRoot->get_component<Skins::ScreenUnlockSkin>();
        for (const auto& key : {unlock->_hintKey, unlock->_readyKey}) add(unlock->_hintText.get(), key, lang.Look(key));
        // The car screen: each category's name on its tile and in the upgrade panel's header.
        auto* car = carRoot->get_component<MetaCar::ScreenGameMetaCar>();
        for (const auto& category : carCategories) {
            add(car->_categoryNameText.get(), category.NameKey(), lang.Look(category.NameKey()));
            for (const auto& tile : car->_typeUpgradeButtons) add(tile->_nameText.get(), category.NameKey(), lang.Look(category.NameKey()));
        }
        auto* win = winRoot->get_component<Game::ScreenWin>();
        add(win->_titleText.get(), "title_win_race", Game::NumberedText(lang.Look("title_win_race"), 1234));
        // The garage: each stage's name on every stage button, the garage tip in the bubble.
        auto* garage = garageRoot->get_component<MetaGarage::ScreenGameMetaGarage>();
        for (const auto& stage : garageContent->stages->StageDataset()) {
            for (const auto& button : garage->_stageButtons) add(button->_nameText.get(), stage.NameKey(), lang.Look(stage.NameKey()));
        }
        auto* tip = tutorRoot->get_component_in_children<Game::Tutorial::TutorTip>();
        ASSERT_NE(tip, nullptr);
        for (const auto& data : garageTips->_tutorTipDataset) {
            if (!data || data->_message.empty()) continue;
            add(data->_tipType == Game::Tutorial::TipType::OnlyText ? tip->_messageText.get() : tip->_dialogText.get(), data->_message,
                lang.Look(data->_message));
        }
        auto* window = view->windowPortrait.get();
        add(window->headerText.get(), "header_text", window->headerText->text());
        add(window->mainText.get(), "main_text", window->mainText->text());
        add(window->mainText.get(), "main_text_policy", window->mainText->text());
        add(window->okText.get(), "button_ok", window->okText->text());

        // [SECTION] every box
        for (auto* text : eng().world().find_objects_of_type<Text>(true)) {
            if (!text->game_object().active_in_hierarchy()) continue;
            std::vector<Shown> shown = later[text];
            if (auto* me = text->game_object().get_component<ZephTools::ZephLocalizeMe>()) {
                shown.push_back({me->code, lang.source.GetLocalText(me->code)});
            }
            for (const auto& [looked, keys] : lang.keysOfText) {
                const std::size_t at = looked.find("{0}");
                const std::string& now = text->text();
                bool match = looked == now;
                std::string widest = looked;
                if (at != std::string::npos && now.size() > looked.size() - 3 && now.starts_with(looked.substr(0, at)) &&
                    now.ends_with(looked.substr(at + 3))) {
                    const std::string number = now.substr(at, now.size() - (looked.size() - 3));
                    match = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
                    // Level numbers grow; a multiplier zone shows its own number.
                    widest = keys.contains("win_multiplier") ? now : Utilities::StringParser::FillPlaceholder(looked, kWideNumber);
                }
                if (match && !looked.empty()) {
                    for (const auto& key : keys) shown.push_back({key, widest});
                }
            }
            const glm::vec2 box = engine::ui::rect_of(&text->game_object())->rect().size();
            for (const Shown& s : shown) Check(code, *text, box, s);
        }

        // [SECTION] the toasts, each in the pill it sizes for itself
        const std::string toasts[] = {shop->_keyNotMoney, std::string(Game::kVideoFailedKey), std::string(Game::kVideoSkippedKey),
                                      ads.msgError, ads.msgSkipped,
                                      std::string(Common::BaseLogic::Data::DataManager::kCannotSaveKey)};
        auto& toast = engine::ui::Toast::instance();
        for (const std::string& key : toasts) {
            const std::string text = lang.source.GetLocalText(key);
            toast.show_message(text);
            ui().layout();
            auto* label = toast.game_object().get_components_in_children<Text>().front();
            Check(code, *label, engine::ui::rect_of(&label->game_object())->rect().size(), {key, text});
        }

        for (auto* root : eng().world().find_objects_of_type<engine::ui::Canvas>(true)) {
            if (&root->game_object() != &toast.game_object()) engine::destroy(&root->game_object());
        }
        engine::destroy(&policyTexts->game_object());
        step();
    }
    engine::Log::set_console(true);

    // [SECTION] every key is shown somewhere, or known not to be
    for (const std::string& key : DictionaryKeys()) {
        EXPECT_TRUE(seen_.contains(key) || kNotShownYet.contains(key)) << key << ": no box shows it; list it as not shown";
        EXPECT_FALSE(seen_.contains(key) && kNotShownYet.contains(key)) << key << " is shown now; take it off the list";
    }
}

} // namespace
