#pragma once
// VisualController: dresses the wash level and spawns its effects.
//
// At start-up (Init) it picks the level's scenery: the first entry of the list with the level's
// TypeVisualEnum, or, for Random, one entry drawn uniformly (not remembered, so a reloaded level
// may show another). It loads the scenery's settings by address and applies them: the sky
// gradient, fog, light and ambient of the scene's environment, the floor's look and the props of
// the bay (rebuilt under the backdrop object). Later ShowEffect spawns effects by type from the
// scene's pool; each returns itself to the pool when its time is up.
//
//     auto sceneries = LoadSceneries(assets / "visual" / "sceneries.json");
//     RegisterSceneries(engine.assets(), sceneries);
//     co_await visual->Init(config, DefaultEffectsConfig(), level.TypeVisual(), pool);   // in a task
//     camera->ShowFireworks(visual->ShowEffectCallback());
//
// Init faults (its task rethrows to the awaiting caller) when the list is empty, when no entry
// has the asked type, or when the settings fail to load; the messages name the data file. An
// effect type without an entry, or an entry without a template, is skipped silently.
// Main thread only; Init and SetSettings wait only for the asset load.

#include "core/PoolController.h"
#include "core/utilities/IRandomSource.h"
#include "game/visual/VisualConfig.h"
#include "game/visual/VisualTypes.h"

#include "engine/async/Task.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/render/SceneComponents.h"
#include "engine/services/assets/AssetHandle.h"

#include <memory>
#include <optional>
#include <vector>

namespace Common::BaseLogic::Game::VisualSystem {

struct EffectVisualData {
    TypeEffectVisualEnum _typeEffect = TypeEffectVisualEnum::EffectFireworks;
    engine::TemplatePtr _effectObject; // a template whose root carries an EffectObject
    [[nodiscard]] TypeEffectVisualEnum TypeEffect() const { return _typeEffect; }
    [[nodiscard]] const engine::TemplatePtr& EffectObject() const { return _effectObject; }
};

struct EffectsConfig {
    std::vector<EffectVisualData> _effectVisualData;
    [[nodiscard]] const std::vector<EffectVisualData>& EffectVisualDataset() const { return _effectVisualData; }
};

// The game's effects: the fireworks (their template is registered on the first call).
[[nodiscard]] std::shared_ptr<const EffectsConfig> DefaultEffectsConfig();

class VisualController : public engine::Component {
public:
    // The floor renderer; made under this object by Init when the scene gave none.
    engine::Ref<engine::render::MeshRenderer> _baseMeshRenderer;
    // Where the scenery's props go; made under this object by Init when the scene gave none.
    engine::Ref<engine::GameObject> _backdropRoot;

    engine::Task<void> Init(std::shared_ptr<const VisualsConfig> visualsConfig,
                            std::shared_ptr<const EffectsConfig> effectsConfig, TypeVisualEnum typeVisual,
                            PoolController* poolController);
    void InitActions() {}

    // Loads a scenery's settings by address, letting go of the ones held before.
    engine::Task<std::shared_ptr<const VisualInformationConfig>> SetSettings(std::string address);
    // Applies the current settings to the scene.
    void SetWorldSetting();

    // Spawns an effect at a position (identity rotation); onEndSpawn, when given, receives it.
    void ShowEffect(TypeEffectVisualEnum typeEffect, const glm::vec3& position, EffectSpawnedAction onEndSpawn = {});
    // ShowEffect as the callback the cameras take; it does nothing once this controller is gone.
    [[nodiscard]] VisualSystem::ShowEffectAction ShowEffectCallback();

    // The source of the Random scenery draw (the run's shared source unless set).
    void SetRandomSource(Utilities::IRandomSource* random) { _random = random; }

    [[nodiscard]] const std::optional<VisualConfigData>& CurrentVisualConfigData() const { return _currentVisualConfigData; }
    [[nodiscard]] const VisualInformationData* CurrentVisualInformationData() const;

protected:
    void on_destroy() override;

private:
    void EnsureSceneObjects();

    std::shared_ptr<const VisualsConfig> _visualsConfig;
    std::shared_ptr<const EffectsConfig> _effectsConfig;
    engine::Ref<PoolController> _poolController;
    std::optional<VisualConfigData> _currentVisualConfigData;
    std::shared_ptr<const VisualInformationConfig> _currentVisualInformationConfig;
    engine::AssetHandle<VisualInformationConfig> _visualInformationConfigHandle;
    Utilities::IRandomSource* _random = nullptr;
};

} // namespace Common::BaseLogic::Game::VisualSystem
