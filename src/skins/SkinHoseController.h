#pragma once
// SkinHoseController: the wash scene's owner of the hose skins. It loads every skin's models by
// address, puts the current skin's hose model on the wash bay's hose, keeps one hidden preview
// per skin that the preview camera draws into the shop's render texture, answers the shop and
// the unlock screen, keeps the target game skin valid, and, as a level listener, lets go of what
// the level no longer needs once washing starts. Which skins are unlocked, the current skin, the
// target and its progress live in the save data and change only through the DataManager.
//
// The main game, in its scene:
//
//     auto* skins = object->add_component<Skins::SkinHoseController>();
//     co_await skins->Init(Skins::SkinsHoseConfig::LoadDefault());   // before the level is built
//     ... the wash bay is built ...
//     skins->SetHoseRoot(bay.hose);          // the skin's model replaces the stock nozzle
//     level->AddProgressListener(skins);     // releases unused models when washing starts
//     ... after a won level ...
//     skins->AddPercentUnlockSkin();
//     if (skins->IsUnlockScreenDue()) { /* the unlock screen, fed from the queries below */ }
//     else { /* the win screen at once */ }
//
// Call order: Init once (awaited) before any other operation but SetHoseRoot and the set-up
// fields. SetHoseRoot may come before or after Init. The preview camera, its render texture and
// the two parents may be set in the fields before Init; Init makes the missing ones (a small
// stage far below the bay, see SkinPreviewStage). From the level's Wash stage on only the skin
// on the hose stays loaded: the previews are gone and the shop must not be opened again.
// Everything runs on the main thread.

#include "core/utilities/IRandomSource.h"
#include "engine/async/Task.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/assets/AssetHandle.h"
#include "game/level/ILevelListener.h"
#include "skins/SkinHoseModelConfig.h"
#include "skins/SkinsHoseConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Common::BaseLogic::Skins {

class SkinHoseController : public engine::Component, public Game::LevelSystem::ILevelListener {
public:
    // One skin's loaded model asset.
    class SkinModelDataset {
    public:
        static constexpr int kMaxCounter = 1000;

        explicit SkinModelDataset(TypeSkinHoseEnum typeSkin) : TypeSkin(typeSkin) {}
        SkinModelDataset(const SkinModelDataset&) = delete;
        SkinModelDataset& operator=(const SkinModelDataset&) = delete;

        TypeSkinHoseEnum TypeSkin;
        bool IsBlockedRemove = false; // never released before the scene ends
        int Counter = 0;              // hose models of this skin in the scene, 0..1000
        std::shared_ptr<const Skins::SkinHoseModelConfig> SkinHoseModelConfig;

        // Starts the load at once (loads of several datasets run together) and returns the task
        // that awaits it and stores the result; null when the load failed.
        engine::Task<std::shared_ptr<const Skins::SkinHoseModelConfig>> InitSkinConfig(const std::string& address);
        void SpawnSkin();
        void DestroySkin();
        // Gives the asset back (when the handle is valid).
        void DestroySkinCharacterConfig();
        [[nodiscard]] bool HoldsAsset() const { return _skinHoseModelConfigHandle.is_valid(); }

    private:
        engine::Task<std::shared_ptr<const Skins::SkinHoseModelConfig>> AwaitConfig();
        engine::AssetHandle<Skins::SkinHoseModelConfig> _skinHoseModelConfigHandle;
    };

    struct ModelView {
        TypeSkinHoseEnum TypeSkin = TypeSkinHoseEnum::Skin1;
        engine::Ref<engine::GameObject> ModelTransform;
    };

    // [SECTION] set in the scene before Init; Init makes what is left empty
    engine::Ref<engine::GameObject> _cameraTransform;             // the preview camera's object
    std::shared_ptr<engine::render::RenderTexture> _shopTexture;  // what the preview camera draws into
    engine::Ref<engine::GameObject> _modelViewContent;            // parent of the preview models
    engine::Ref<engine::GameObject> _modelWashHoseContent;        // parent of the hose model

    // [SECTION] start-up and wiring
    // Stores the catalogue, loads every skin's models together, builds the previews, puts the
    // current skin on the hose, applies the unlock-all switch and repairs the target. A skin
    // whose model cannot be loaded is reported and wears the stock nozzle (it has no preview).
    engine::Task<void> Init(std::shared_ptr<const SkinsHoseConfig> config);
    // Points the controller at the wash bay's hose: the hose model then sits under it with its
    // tip where the child "Jet" starts (the jet is kept), and the stock nozzle meshes under the
    // hose are hidden while a skin's model is there. Null detaches it (the model is parked).
    void SetHoseRoot(engine::GameObject* hose);
    // The random source of the draws (Random::Shared() when null); tests pass their own.
    void SetRandomSource(Utilities::IRandomSource* random) { _random = random; }

    // [SECTION] the hose
    void SpawnSkin(TypeSkinHoseEnum typeSkin);
    void SetSkin(TypeSkinHoseEnum typeSkin);
    void UnlockShopSkin(TypeSkinHoseEnum typeSkin);
    // The target becomes unlocked and current; the hose in the scene changes with the next level.
    void UnlockGameSkin();

    // [SECTION] the preview
    void ShowModel(TypeSkinHoseEnum typeSkin);
    void HideShowModel();
    void DestroyModelView();

    // [SECTION] queries
    [[nodiscard]] bool IsUnlockSkin(TypeSkinHoseEnum typeSkin) const;
    [[nodiscard]] TypeSkinHoseEnum GetCurrentSkin() const;
    [[nodiscard]] bool IsAllSkinShopOpen() const;
    [[nodiscard]] bool IsAllSkinGameOpen() const;
    // A random locked shop skin; empty (logged) when every shop skin is unlocked.
    [[nodiscard]] std::optional<TypeSkinHoseEnum> GenerateIdUnlockSkin();
    // A shuffled pick among all shop skins; empty when the shop list is empty.
    [[nodiscard]] std::optional<TypeSkinHoseEnum> GetRandomSkin(int indexSkin);
    // Whether the unlock screen is to be shown after a won level: the target is a game skin that
    // is still locked. When false, the win screen follows at once.
    [[nodiscard]] bool IsUnlockScreenDue() const;

    // [SECTION] progress towards the target
    void AddPercentUnlockSkin();
    [[nodiscard]] float GetPercentUnlockingSkin() const;
    [[nodiscard]] float GetLastPercentUnlockingSkin() const;
    [[nodiscard]] bool CanUnlockSkin() const;
    void ResetUnlockingSkin();
    // Moves the target when it is not a game skin or is unlocked already (Init does this).
    void CheckUnlockingGameSkin();
    // The target's icons; empty when no catalogue is set or the target is not a game skin.
    [[nodiscard]] std::string GetNextUnlockSkinGameSprite() const;
    [[nodiscard]] std::string GetNextUnlockSkinLockGameSprite() const;
    // The target's game entry; null when no catalogue is set or the target is not a game skin.
    [[nodiscard]] const SkinHoseInformationData* GetDataUnlockGameSkin() const;
    // The entry of a skin, looked up in the game list, then the shop list; null when it has none.
    [[nodiscard]] const SkinHoseInformationData* GetSkinData(TypeSkinHoseEnum typeSkin) const;

    // [SECTION] releasing
    void DestroySkin(TypeSkinHoseEnum typeSkin);
    void DestroyNotUsedSkin();

    // [SECTION] for the screens
    [[nodiscard]] engine::render::RenderTexture* GetRenderTexture() const { return _shopTexture.get(); }
    [[nodiscard]] std::vector<SkinHoseInformationGameData> GetSkinInformationGameDataset() const;
    [[nodiscard]] std::vector<SkinHoseInformationShopData> GetSkinHoseInformationShopData() const;
    [[nodiscard]] std::int64_t GetCostUnlock() const { return _skinsConfig ? _skinsConfig->CostUnlock() : 0; }

    // [SECTION] ILevelListener
    void OnProgressChange(float currentProgress, int countComplete) override;
    void OnLevelStageChange(Game::LevelSystem::LevelStageEnum currentLevelStage) override;

    // [SECTION] state, for tests and tools
    [[nodiscard]] const std::vector<ModelView>& ObjectsModelView() const { return _objectsModelView; }
    [[nodiscard]] std::vector<const SkinModelDataset*> SkinModelDatasets() const;
    [[nodiscard]] const SkinModelDataset* CurrentSkinModelDataset() const { return _currentSkinModelDataset; }
    [[nodiscard]] engine::GameObject* CurrentSkinHoseTransform() const { return _currentSkinHoseTransform.get(); }
    [[nodiscard]] const std::shared_ptr<const SkinsHoseConfig>& SkinsConfig() const { return _skinsConfig; }

protected:
    void on_destroy() override;

private:
    void EnsureStage();
    void ShowStockHose(bool visible);
    void UnlockAllKeepingCurrent();
    [[nodiscard]] SkinModelDataset* FindDataset(TypeSkinHoseEnum typeSkin) const;
    [[nodiscard]] bool IsGameSkin(TypeSkinHoseEnum typeSkin) const;
    [[nodiscard]] Utilities::IRandomSource& RandomSource() const;

    std::vector<ModelView> _objectsModelView;
    std::shared_ptr<const SkinsHoseConfig> _skinsConfig;
    engine::Ref<engine::GameObject> _currentSkinHoseTransform;
    SkinModelDataset* _currentSkinModelDataset = nullptr;
    std::vector<std::unique_ptr<SkinModelDataset>> _skinModelDatasetList;
    std::vector<engine::Ref<engine::GameObject>> _stockHoseParts; // the bay's own nozzle, hidden under a skin
    engine::Ref<engine::GameObject> _parking;                     // holds the hose model while no hose is set
    Utilities::IRandomSource* _random = nullptr;
};

} // namespace Common::BaseLogic::Skins
