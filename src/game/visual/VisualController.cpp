/*
 * Picks one scenery from the configured list, loads its settings by address and applies them to
 * the scene, then spawns pooled effects on request. Init drives the first half: it stores the
 * configs, chooses an entry, awaits SetSettings and ends in SetWorldSetting, which rewrites the
 * shared environment and rebuilds the props. ShowEffect needs the effects list and the pool that
 * Init stored, so before Init it does nothing. The asset handle is kept as a member from load
 * until the next SetSettings call or on_destroy.
 */
#include "game/visual/VisualController.h"

#include "core/utilities/Random.h"
#include "game/visual/EffectObject.h"
#include "game/visual/Fireworks.h"
#include "game/visual/SceneryBackdrop.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/services/assets/Addressables.h"

#include <stdexcept>
#include <string>

namespace Common::BaseLogic::Game::VisualSystem {

// The template is looked up before it is registered, so later calls reuse the existing one and
// only build a new config around it.
std::shared_ptr<const EffectsConfig> DefaultEffectsConfig() {
    engine::TemplatePtr fireworks = engine::Templates::find(kFireworksTemplate);
    if (!fireworks) {
        fireworks = RegisterFireworksTemplate();
    }
    auto config = std::make_shared<EffectsConfig>();
    config->_effectVisualData.push_back({TypeEffectVisualEnum::EffectFireworks, fireworks});
    return config;
}

// The configs come in by value because this coroutine suspends at the load and must own what it
// uses afterwards. Both selection errors are thrown before the load starts, and the scene is
// changed only after the load succeeds.
engine::Task<void> VisualController::Init(std::shared_ptr<const VisualsConfig> visualsConfig,
                                          std::shared_ptr<const EffectsConfig> effectsConfig, TypeVisualEnum typeVisual,
                                          PoolController* poolController) {
    _visualsConfig = std::move(visualsConfig);
    _effectsConfig = std::move(effectsConfig);
    _poolController = engine::Ref<PoolController>(poolController);

    // The fallback text covers a null config as well as one with no file name, so the messages
    // below can be built in either case.
    const std::string source = _visualsConfig && !_visualsConfig->source.empty() ? _visualsConfig->source : "the scenery list";
    if (!_visualsConfig || _visualsConfig->VisualConfigDataset().empty()) {
        throw std::runtime_error(source + ": no scenery is configured; add entries to \"sceneries\"");
    }
    const auto& dataset = _visualsConfig->VisualConfigDataset();
    const VisualConfigData* chosen = nullptr;
    // The clamp keeps the index valid even if a random source returns the upper bound: with 3
    // entries, 3 becomes 2. An empty list was rejected above, so the clamp's upper limit is at
    // least 0.
    if (typeVisual == TypeVisualEnum::Random) {
        Utilities::IRandomSource& random = _random ? *_random : Utilities::Random::Shared();
        const int index = random.Range(0, static_cast<int>(dataset.size()));
        chosen = &dataset[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(dataset.size()) - 1))];
    } else {
        // The first match wins; a later entry with the same type can be reached only through the
        // Random draw.
        for (const auto& entry : dataset) {
            if (entry.TypeVisual() == typeVisual) {
                chosen = &entry;
                break;
            }
        }
    }
    if (!chosen) {
        throw std::runtime_error(source + ": no scenery has typeVisual \"" + std::string(TypeVisualName(typeVisual)) +
                                 "\"; add one or change the level's scenery");
    }
    // This is set before the load, so while the load is pending the current entry already names
    // the new scenery although the settings in use are still the earlier ones.
    _currentVisualConfigData = *chosen;
    const std::string address = chosen->InformationConfigAssetReference();

    auto config = co_await SetSettings(address);
    if (!config) {
        // SetSettings leaves its handle in the member even when the load fails, which is why the
        // reason can be read from it here.
        throw std::runtime_error("scenery settings \"" + address + "\" did not load: " +
                                 _visualInformationConfigHandle.error());
    }
    _currentVisualInformationConfig = std::move(config);
    SetWorldSetting();
}

engine::Task<std::shared_ptr<const VisualInformationConfig>> VisualController::SetSettings(std::string address) {
    if (_visualInformationConfigHandle.is_valid()) {
        _visualInformationConfigHandle.release();
    }
    _visualInformationConfigHandle = engine::Addressables::current().load_asset_async<VisualInformationConfig>(address);
    // The wait is on a local copy, which lives in the coroutine frame, so replacing or releasing
    // the member meanwhile does not pull the awaited handle away.
    auto handle = _visualInformationConfigHandle;
    co_return co_await handle;
}

// Null until a load has succeeded. The pointer leads into the shared config, so do not keep it
// across another Init.
const VisualInformationData* VisualController::CurrentVisualInformationData() const {
    return _currentVisualInformationConfig ? &_currentVisualInformationConfig->VisualInformationData() : nullptr;
}

// Creates only what has no valid reference, so objects assigned by the scene are kept and repeated
// calls add no duplicates.
void VisualController::EnsureSceneObjects() {
    if (!_baseMeshRenderer.valid()) {
        _baseMeshRenderer = engine::Ref<engine::render::MeshRenderer>(SceneryBackdrop::BuildGround(game_object()));
    }
    if (!_backdropRoot.valid()) {
        engine::GameObject* root = engine::GameObject::create("Backdrop", &game_object());
        _backdropRoot = engine::Ref<engine::GameObject>(root);
    }
}

void VisualController::SetWorldSetting() {
    const VisualInformationData* data = CurrentVisualInformationData();
    if (!data) {
        return;
    }
    EnsureSceneObjects();
    engine::render::Environment& environment = engine::render::SceneDrawing::environment();
    // The present environment serves as the base, so whatever the scenery leaves out, such as an
    // absent sky, keeps its present value.
    environment = EnvironmentOf(*data, environment);
    if (data->BaseObjectMaterial()) {
        SceneryBackdrop::ApplyGround(*_baseMeshRenderer, *data->BaseObjectMaterial());
    }
    engine::GameObject* backdrop = _backdropRoot.get();
    for (engine::Transform* child : backdrop->transform().children()) {
        engine::destroy(&child->game_object());
    }
    // The old props go at the end of the frame; the new ones are drawn from this frame on.
    engine::GameObject* props = engine::GameObject::create("Props", backdrop);
    // The new props sit under a fresh child of the backdrop, which is what the loop above finds
    // and removes at the next change.
    SceneryBackdrop::BuildProps(*props, *data);
}

void VisualController::ShowEffect(TypeEffectVisualEnum typeEffect, const glm::vec3& position,
                                  EffectSpawnedAction onEndSpawn) {
    PoolController* pool = _poolController.get();
    if (!_effectsConfig || !pool) {
        return;
    }
    const EffectVisualData* entry = nullptr;
    for (const auto& e : _effectsConfig->EffectVisualDataset()) {
        if (e.TypeEffect() == typeEffect) {
            entry = &e;
            break;
        }
    }
    if (!entry || !entry->EffectObject()) {
        return;
    }
    engine::GameObject* spawned =
        pool->InstantiateFromPool(entry->EffectObject(), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), PoolType::Effect);
    if (!spawned) {
        return;
    }
    // The finish callback holds a reference to the pool instead of this controller, so it works
    // after the controller is gone; if the pool has gone too, the object is destroyed instead. A
    // spawned object without an EffectObject gets no such callback.
    if (auto* effect = spawned->get_component<EffectObject>()) {
        engine::Ref<PoolController> poolRef = _poolController;
        effect->Init([poolRef](engine::GameObject* done) {
            if (PoolController* p = poolRef.get()) {
                p->DestroyFromPool(done);
            } else {
                engine::destroy(done);
            }
        });
    }
    // Called last, so the receiver gets an object that is already placed and has its finish
    // callback.
    if (onEndSpawn) {
        onEndSpawn(spawned);
    }
}

// The lambda checks a Ref instead of capturing a bare this, so cameras may hold the callback
// longer than the controller exists.
VisualSystem::ShowEffectAction VisualController::ShowEffectCallback() {
    engine::Ref<VisualController> self(this);
    return [self](TypeEffectVisualEnum type, const glm::vec3& position, EffectSpawnedAction onEndSpawn) {
        if (VisualController* controller = self.get()) {
            controller->ShowEffect(type, position, std::move(onEndSpawn));
        }
    };
}

void VisualController::on_destroy() {
    if (_visualInformationConfigHandle.is_valid()) {
        _visualInformationConfigHandle.release();
    }
}

} // namespace Common::BaseLogic::Game::VisualSystem
