/*
 * Ties text sources to the engine: each component reads from the assets' localization folder, and
 * one manager is shared. Instance() tries the remembered manager, then the current world, and
 * creates one only when both fail.
 */
#include "localization/ZephTextSource.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/services/Paths.h"

namespace ZephTools {

ZephTextSource::ZephTextSource()
    : _source(LocalizationSource::FolderReader(engine::Paths::assets_dir() / "localization")) {}

void ZephLocalizationManager::awake() {
    // The first manager keeps the role; another one waking later doesn't replace it.
    if (!instance.valid()) {
        instance = engine::Ref<ZephLocalizationManager>(this);
    }
}

ZephLocalizationManager& ZephLocalizationManager::Instance() {
    if (ZephLocalizationManager* known = instance.get()) {
        return *known;
    }
    if (auto* found = engine::World::current().find_object_of_type<ZephLocalizationManager>()) {
        instance = engine::Ref<ZephLocalizationManager>(found);
        return *found;
    }
    auto* go = engine::GameObject::create("Auto_ZephLocalizationManager");
    auto* made = go->add_component<ZephLocalizationManager>();
    // Must be set before Init(), which reads the resource by this name.
    made->Source().resource = "Localization";
    made->Source().runtimeLanguageDefinition = true;
    instance = engine::Ref<ZephLocalizationManager>(made);
    made->Init();
    return *made;
}

} // namespace ZephTools
