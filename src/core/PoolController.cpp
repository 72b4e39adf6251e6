/*
 * Hands out copies of templates and takes them back, keeping one list entry per poolable copy with
 * its template, category and in-use mark. A request first runs Init() and drops entries whose
 * object has died, then looks for a free copy of the same template. Failing that, it makes a new
 * copy or, while real instantiation is disabled, substitutes a random free copy of the same
 * category. DestroyFromPool() frees the entry again, or destroys an object that has none.
 */
#include "core/PoolController.h"

#include "engine/object/GameObject.h"
#include "engine/services/Log.h"

namespace Common::BaseLogic {

void PoolController::Init() {
    if (isInit) {
        return;
    }
    // Marked first: making the advance copies hands them out, which calls Init() again.
    isInit = true;
    // Only InstantiateFromPool() reads this flag, so clearing it matters for a request made from
    // inside a copy's Activate() during this work: it gets a real copy instead of a substitute or
    // nullptr.
    bool disabled = disabledRealInstantiate;
    disabledRealInstantiate = false;
    for (auto& type : poolTypes) {
        for (auto& source : type.templatesForPool) {
            Pregenerate(source, type.countPregenerateByPrefab, type.poolType);
        }
    }
    // Pregenerate() leaves its copies marked as used, so they are taken back here. Two poolable
    // templates with a count of 3 end as six free copies.
    for (auto& entry : poolObjects) {
        if (entry.isUsed) {
            DestroyFromPool(entry.lifeObject.get());
        }
    }
    disabledRealInstantiate = disabled;
}

void PoolController::Pregenerate(const engine::TemplatePtr& source, int count, PoolType type) {
    if (!source) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = source->instantiate(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        auto* pooled = copy->get_component<IPoolObject>();
        if (!pooled) {
            // Not poolable: a plain copy would stay active and unowned. Nothing is made in advance.
            engine::destroy(copy);
            return;
        }
        copy->transform().set_parent(&transform(), true);
        pooled->SetIsPooledObject(true);
        poolObjects.push_back(WaitPoolObject{source, engine::Ref<engine::GameObject>(copy), pooled, false, type});
        // Handing the copy out runs its Activate() once, and the caller's later take-back runs
        // Deactivate(), so it has been through a full cycle before its first real use.
        HandOut(poolObjects.back(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    }
}

void PoolController::DropDeadEntries() {
    // A copy destroyed by someone else is forgotten rather than handed out dead.
    std::erase_if(poolObjects, [](const WaitPoolObject& e) { return !e.lifeObject.valid(); });
}

engine::GameObject* PoolController::HandOut(WaitPoolObject& entry, const glm::vec3& position, const glm::quat& rotation) {
    engine::GameObject* go = entry.lifeObject.get();
    entry.isUsed = true;
    go->transform().set_position(position);
    go->transform().set_rotation(rotation);
    go->set_active(true);
    // The copy is already placed and active when Activate() runs. It is told its own template,
    // which differs from the requested one when a substitute was picked.
    entry.poolObject->Activate(entry.sourceTemplate);
    return go;
}

engine::GameObject* PoolController::InstantiateFromPool(const engine::TemplatePtr& source, const glm::vec3& position,
                                                        const glm::quat& rotation, PoolType poolType) {
    Init();
    if (!source) {
        engine::Log::error("PoolController: asked for a copy of an empty template");
        return nullptr;
    }
    DropDeadEntries();
    for (auto& entry : poolObjects) {
        if (entry.sourceTemplate == source && !entry.isUsed) {
            return HandOut(entry, position, rotation);
        }
    }
    if (disabledRealInstantiate) {
        // Collects the list positions of the free copies of this category, whatever their
        // template. With positions 2, 5 and 7 free, count is 3 and a pick of 1 hands out entry 5.
        // The buffer is kept between calls and doubles when full, so the 101st candidate grows it
        // from 100 to 200.
        std::size_t count = 0;
        for (std::size_t i = 0; i < poolObjects.size(); ++i) {
            if (poolObjects[i].poolType == poolType && !poolObjects[i].isUsed) {
                if (count == processIndicies.size()) {
                    processIndicies.resize(processIndicies.size() * 2);
                }
                processIndicies[count++] = static_cast<int>(i);
            }
        }
        // Must return before the pick: count is unsigned, so count - 1 would wrap round to a huge
        // upper bound.
        if (count == 0) {
            return nullptr;
        }
        std::uniform_int_distribution<std::size_t> pick(0, count - 1);
        return HandOut(poolObjects[static_cast<std::size_t>(processIndicies[pick(_random)])], position, rotation);
    }
    engine::GameObject* copy = source->instantiate(position, rotation);
    auto* pooled = copy->get_component<IPoolObject>();
    if (!pooled) {
        return copy; // a plain copy, not owned by the pool
    }
    copy->transform().set_parent(&transform(), true);
    pooled->SetIsPooledObject(true);
    poolObjects.push_back(WaitPoolObject{source, engine::Ref<engine::GameObject>(copy), pooled, true, poolType});
    return HandOut(poolObjects.back(), position, rotation);
}

void PoolController::DestroyFromPool(engine::GameObject* object) {
    if (!object) {
        return;
    }
    object->transform().set_parent(&transform(), true);
    for (auto& entry : poolObjects) {
        if (entry.lifeObject.get() == object) {
            // Deactivate() runs while the object is still active, and a used entry is marked free
            // only at the end, so a request made from inside Deactivate() cannot receive this same
            // copy.
            entry.poolObject->Deactivate();
            object->set_active(false);
            entry.isUsed = false;
            return;
        }
    }
    engine::destroy(object);
}

// Only the first category entry of this type receives the template. Without such an entry nothing
// is stored and no copy is made.
void PoolController::AddObjectToPoolByType(const engine::TemplatePtr& source, PoolType poolType) {
    for (auto& type : poolTypes) {
        if (type.poolType != poolType) {
            continue;
        }
        type.templatesForPool.push_back(source);
        bool disabled = disabledRealInstantiate;
        disabledRealInstantiate = false;
        Pregenerate(source, type.countPregenerateByPrefab, poolType);
        for (auto& entry : poolObjects) {
            if (entry.sourceTemplate == source && entry.isUsed) {
                DestroyFromPool(entry.lifeObject.get());
            }
        }
        disabledRealInstantiate = disabled;
        return;
    }
}

// Used copies are taken back first, so each gets its Deactivate() before it is destroyed. isInit
// stays set, so later requests make copies on demand and the advance copies are not made again.
void PoolController::ClearPool() {
    for (auto& entry : poolObjects) {
        if (entry.isUsed) {
            DestroyFromPool(entry.lifeObject.get());
        }
    }
    for (auto& entry : poolObjects) {
        engine::destroy(entry.lifeObject.get());
    }
    poolObjects.clear();
}

int PoolController::FreeCount(const engine::TemplatePtr& source) const {
    int n = 0;
    for (auto& e : poolObjects) {
        // Entries of dead objects stay listed until the next request drops them, so they are left
        // out of the count here.
        if (e.sourceTemplate == source && !e.isUsed && e.lifeObject.valid()) {
            ++n;
        }
    }
    return n;
}

} // namespace Common::BaseLogic
