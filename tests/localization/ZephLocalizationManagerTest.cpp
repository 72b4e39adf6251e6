/*
 * Covers the shared localization manager, which is made on first access, takes its language from
 * the device and is made again once its object is gone. A manager already in the scene is used
 * instead of a new one. The last test turns to the language the player picks in the data manager,
 * which stores the choice and tells its listeners.
 */
#include "localization/ZephTextSource.h"

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/services/SystemLanguage.h"
#include "persistence/DataManager.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

using Common::BaseLogic::Data::DataManager;
using Common::BaseLogic::Data::ILanguageListener;
using Common::BaseLogic::Data::TypeLanguageEnum;
using ZephTools::ZephLocalizationManager;

namespace {

class ZephLocalizationManagerTest : public test::EngineFixture {
protected:
    // The override is static and would carry over into the next test.
    ~ZephLocalizationManagerTest() override { engine::SystemLanguage::clear_override(); }
    test_support::ScopedDataDir data;
};

TEST_F(ZephLocalizationManagerTest, TheSharedSourceIsMadeOnDemandAndReadsTheGamesDictionary) {
    struct Case { const char* device; const char* code; const char* settings; };
    for (Case c : {Case{"RU", "RU", "Настройки"}, Case{"CN", "CN", "设置"}, Case{"JP", "JP", "設定"},
                   Case{"DE", "DE", "Einstellungen"}, Case{"PT", "PT", "Configurações"}, Case{"EN", "EN", "Settings"}}) {
        ASSERT_TRUE(engine::SystemLanguage::set_override(c.device));
        // Replacing the engine drops the manager of the previous case, so Instance has to make one
        // that sees the new device language.
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessSoundService>());
        ASSERT_FALSE(ZephLocalizationManager::IsAwake());
        auto& manager = ZephLocalizationManager::Instance();
        EXPECT_EQ(manager.game_object().name(), "Auto_ZephLocalizationManager");
        EXPECT_EQ(manager.language(), c.code);
        EXPECT_EQ(manager.GetLocalText("settings_title"), c.settings) << c.device;
        EXPECT_EQ(&ZephLocalizationManager::Instance(), &manager);
    }
}

TEST_F(ZephLocalizationManagerTest, AManagerPlacedInTheSceneIsUsed) {
    // No step runs before the access: the component has to be found as soon as it is added.
    auto* placed = engine::GameObject::create("Texts")->add_component<ZephLocalizationManager>();
    EXPECT_EQ(&ZephLocalizationManager::Instance(), placed);
}

TEST_F(ZephLocalizationManagerTest, AGoneManagerIsMadeAgainOnTheNextAccess) {
    auto& first = ZephLocalizationManager::Instance();
    engine::destroy(&first.game_object());
    // The object is gone after this step, and the reference `first` must not be used from here on.
    step();
    EXPECT_FALSE(ZephLocalizationManager::IsAwake());
    EXPECT_EQ(ZephLocalizationManager::Instance().GetLocalText("button_ok"), "OK");
}

struct LanguageLog : ILanguageListener {
    std::vector<TypeLanguageEnum> seen;
    void OnLanguageChange(TypeLanguageEnum l) override { seen.push_back(l); }
};

TEST_F(ZephLocalizationManagerTest, ThePlayersLanguageChoiceIsStoredAndTold) {
    auto& dm = DataManager::Instance();
    dm.Init("P", false, std::nullopt, "EN");
    step();
    LanguageLog log;
    dm.AddLanguageListener(&log);
    // Added twice on purpose: a change is still told once, and a single removal is enough.
    dm.AddLanguageListener(&log);
    dm.SetLanguage(TypeLanguageEnum::Russian, true);
    EXPECT_EQ(log.seen, std::vector<TypeLanguageEnum>{TypeLanguageEnum::Russian});
    // Russian is stored as 0 and English as 1; the default -1 would mean that nothing was stored.
    EXPECT_EQ(eng().settings().get_int("language", -1), 0);
    EXPECT_TRUE(dm.IsDataDirty());
    dm.SetLanguage(TypeLanguageEnum::English, false);
    EXPECT_EQ(eng().settings().get_int("language", -1), 1);
    dm.RemoveLanguageListener(&log);
    dm.SetLanguage(TypeLanguageEnum::Russian, false);
    // Russian and English were told; the switch back to Russian came after the removal.
    EXPECT_EQ(log.seen.size(), 2u);
}

} // namespace
