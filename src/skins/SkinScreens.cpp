#include "skins/SkinScreens.h"

#include "persistence/DataManager.h"
#include "skins/ScreenShopHoseSkin.h"
#include "skins/ScreenUnlockSkin.h"
#include "skins/SkinHoseController.h"

namespace Common::BaseLogic::Skins {

engine::Task<void> InitShopScreen(ScreenShopHoseSkin& shop, SkinHoseController& skins, std::function<void()> onCloseAction) {
    engine::Ref<ScreenShopHoseSkin> screen(&shop);
    engine::Ref<SkinHoseController> c(&skins);
    co_await shop.Init(skins.GetRenderTexture(), skins.GetSkinInformationGameDataset(), skins.GetSkinHoseInformationShopData(),
                       skins.GetCostUnlock());
    if (!screen || !c) co_return;
    engine::Ref<Data::DataManager> dm(&Data::DataManager::Instance());
    shop.InitActions(
        std::move(onCloseAction), [c](TypeSkinHoseEnum type) { return c && c->IsUnlockSkin(type); },
        [dm](std::int64_t price) { return dm && dm->SpendMoney(price); }, [c] { return !c || c->IsAllSkinShopOpen(); },
        [c] { return c ? c->GetCurrentSkin() : TypeSkinHoseEnum::Skin1; },
        [c]() -> std::optional<TypeSkinHoseEnum> { return c ? c->GenerateIdUnlockSkin() : std::nullopt; },
        [c] {
            if (c) c->HideShowModel();
        },
        [c](TypeSkinHoseEnum type) {
            if (c) c->SetSkin(type);
        },
        [c](TypeSkinHoseEnum type) {
            if (c) c->ShowModel(type);
        },
        [c](TypeSkinHoseEnum type) {
            if (c) c->UnlockShopSkin(type);
        });
}

engine::Task<void> InitUnlockScreen(ScreenUnlockSkin& unlock, SkinHoseController& skins, std::function<void()> onDone) {
    engine::Ref<SkinHoseController> c(&skins);
    auto done = std::make_shared<std::function<void()>>(std::move(onDone));
    auto finish = [done] {
        if (*done) (*done)();
    };
    co_await unlock.Init(
        skins.GetNextUnlockSkinGameSprite(), skins.GetNextUnlockSkinLockGameSprite(), skins.GetLastPercentUnlockingSkin(),
        skins.GetPercentUnlockingSkin(), finish,
        [c, finish] {
            if (c) c->UnlockGameSkin();
            finish();
        },
        [c, finish] {
            if (c) c->ResetUnlockingSkin();
            finish();
        },
        false, nullptr);
}

} // namespace Common::BaseLogic::Skins
