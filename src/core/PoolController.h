#pragma once
// PoolController: keeps reusable copies of scene-object templates (mainly visual effects), so
// showing an effect reuses an object instead of making and destroying one each time.
//
// A template takes part in pooling when its copy carries a component implementing IPoolObject;
// other templates are handed out as plain new copies (not owned, destroyed when taken back).
// Each copy is either free (inactive, under the pool's object) or handed out (active). The pool
// belongs to its scene; Init() makes the advance copies once.

#include "engine/object/Component.h"
#include "engine/object/Template.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <random>
#include <vector>

namespace Common::BaseLogic {

enum class PoolType : std::int32_t { Effect = 0, Object = 1, PartCharacter = 2, UiElement = 3, Projectile = 4 };

class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    [[nodiscard]] virtual bool IsPooledObject() const = 0;
    virtual void SetIsPooledObject(bool pooled) = 0;
    // The copy is being handed out; `source` is the template it was made from.
    virtual void Activate(const engine::TemplatePtr& source) = 0;
    // The copy is being taken back.
    virtual void Deactivate() = 0;
};

struct PoolTypeObjects {
    PoolType poolType = PoolType::Effect;
    int countPregenerateByPrefab = 0;
    std::vector<engine::TemplatePtr> templatesForPool;
};

struct WaitPoolObject {
    engine::TemplatePtr sourceTemplate;
    engine::Ref<engine::GameObject> lifeObject;
    IPoolObject* poolObject = nullptr;
    bool isUsed = false;
    PoolType poolType = PoolType::Effect;
};

class PoolController : public engine::Component {
public:
    std::vector<PoolTypeObjects> poolTypes;
    bool disabledRealInstantiate = false;

    void Init();
    void InitActions() {}
    // A copy placed at the position and rotation, or nullptr (see the class comment).
    engine::GameObject* InstantiateFromPool(const engine::TemplatePtr& source, const glm::vec3& position,
                                            const glm::quat& rotation, PoolType poolType);
    void DestroyFromPool(engine::GameObject* object);
    void AddObjectToPoolByType(const engine::TemplatePtr& source, PoolType poolType);
    void ClearPool();

    [[nodiscard]] const std::vector<WaitPoolObject>& PoolObjects() const { return poolObjects; }
    [[nodiscard]] bool IsInit() const { return isInit; }
    [[nodiscard]] int FreeCount(const engine::TemplatePtr& source) const;
    // The random source of the "any free copy" choice (seedable for tests).
    std::mt19937& Random() { return _random; }

private:
    engine::GameObject* HandOut(WaitPoolObject& entry, const glm::vec3& position, const glm::quat& rotation);
    void Pregenerate(const engine::TemplatePtr& source, int count, PoolType type);
    void DropDeadEntries();

    std::vector<WaitPoolObject> poolObjects;
    std::vector<int> processIndicies = std::vector<int>(100);
    bool isInit = false;
    std::mt19937 _random{std::random_device{}()};
};

} // namespace Common::BaseLogic
