/*
 * Connects the two skin screens to the SkinHoseController through callbacks, so the calls between
 * them are gathered here. The shop is initialised first and gets its actions after the await; the
 * unlock screen takes its callbacks as part of Init, so they are made beforehand. Callbacks may
 * run long after these functions end, so they hold engine::Ref handles and test them at each call
 * instead of keeping the references passed in.
 */
#include "skins/SkinScreens.h"

#include "persistence/DataManager.h"
#include "skins/ScreenShopHoseSkin.h"
#include "skins/ScreenUnlockSkin.h"
#include "skins/SkinHoseController.h"

namespace Common::BaseLogic::Skins {

engine::Task<void> InitShopScreen(ScreenShopHoseSkin& shop, SkinHoseController& skins, std::function<void()> onCloseAction) {
    engine::Ref<ScreenShopHoseSkin> screen(&shop);
    engine::Ref<SkinHoseController> c(&skins);
    // Made before the await, so that no temporary lives across it.
    engine::Task<void> init = shop.Init(skins.GetRenderTexture(), skins.GetSkinInformationGameDataset(),
                                        skins.GetSkinHoseInformationShopData(), skins.GetCostUnlock());
    co_await init;
    // Either object may have gone while the shop was loading; the references must not be used
    // then.
    if (!screen || !c) co_return;
    engine::Ref<Data::DataManager> dm(&Data::DataManager::Instance());
    // With the controller gone the answers steer towards doing nothing: no skin is unlocked, the
    // shop counts as fully open, Skin1 is current and there is no skin to draw. Spending likewise
    // fails without the DataManager.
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
    // Empty when there is no skin in progress or the target is already unlocked, so the shop gets
    // no progress for a skin the player owns.
    shop.OnGetUnlockingSkinFunc = [c]() -> std::optional<ScreenShopHoseSkin::UnlockingSkin> {
        const SkinHoseInformationData* target = c ? c->GetDataUnlockGameSkin() : nullptr;
        if (!target || c->IsUnlockSkin(target->TypeSkin())) return std::nullopt;
        return ScreenShopHoseSkin::UnlockingSkin{target->TypeSkin(), c->GetPercentUnlockingSkin()};
    };
}

engine::Task<void> InitUnlockScreen(ScreenUnlockSkin& unlock, SkinHoseController& skins, std::function<void()> onDone) {
    engine::Ref<SkinHoseController> c(&skins);
    // Shared, because `next` is copied into both callbacks below and the copies should use one
    // onDone. It may be empty, which `next` tests.
    auto done = std::make_shared<std::function<void()>>(std::move(onDone));
    // The callbacks are made before the await, so that no temporary lives across it.
    std::function<void()> next = [done] {
        if (*done) (*done)();
    };
    // The controller is updated before onDone runs, so whatever follows already sees the claimed
    // skin, or the reset progress in `skipped`.
    std::function<void()> claimed = [c, next] {
        if (c) c->UnlockGameSkin();
        next();
    };
    std::function<void()> skipped = [c, next] {
        if (c) c->ResetUnlockingSkin();
        next();
    };
    // Read before the await, so `skins` is not touched after it.
    std::string icon = skins.GetNextUnlockSkinGameSprite();
    std::string lockIcon = skins.GetNextUnlockSkinLockGameSprite();
    const float before = skins.GetLastPercentUnlockingSkin();
    const float after = skins.GetPercentUnlockingSkin();
    // `next` may be moved here only because `claimed` and `skipped` already hold their own copies.
    engine::Task<void> init = unlock.Init(std::move(icon), std::move(lockIcon), before, after, std::move(next), std::move(claimed),
                                          std::move(skipped), false, nullptr);
    co_await init;
}

} // namespace Common::BaseLogic::Skins
