#pragma once
// LevelController (race): the track of one race. Init picks the level for the race number,
// generates the track under the spawn parent (start platform, road with its money, finish
// platform, rows of scenery left and right of the route, the location's sky) and keeps the
// driving path as the route; while the race runs, OnUpdate turns the car's forward position into
// the share of the track travelled and tells the progress listeners.
//
// Calling order (once per race scene):
//   1. set _spawnLocationObjectsTransform and _locations (the scene's Location objects);
//   2. InitAction(onFinishCar, onGetPlayerTransform);
//   3. Init(levels, objects, DataManager.LastMetaRaceLevel) generates everything at once;
//   4. register with the update dispatcher and add the progress listeners.
//
// The track runs along +z: the start platform from (0, 0, -45), then the road, then the finish.
// The route of the scenery reaches from the road's start to the finish's scenery end marker; the
// driving path (the route after Init) from the road's start to the finish platform's end.
//
// Broken content never stops a race from being generated: a race number below 0 plays race 0; a
// location without settings or without a Location in the scene plays in another one; a missing
// template leaves its part out; each is logged, as is scenery whose sizes would not move the row
// along (it advances by kMinAdvance) and a row that would not end (it stops after its cap).

#include "core/IUpdatable.h"
#include "core/utilities/IRandomSource.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "game/level/ILevelListener.h"
#include "meta/race/FinishPlatform.h"
#include "meta/race/LevelData.h"
#include "meta/race/LevelObjectsConfig.h"
#include "meta/race/LevelsInforationConfig.h"
#include "meta/race/Location.h"
#include "meta/race/RoadPlatform.h"
#include "meta/race/TrackRoute.h"
#include "meta/race/WorldObject.h"

#include <functional>
#include <memory>
#include <vector>

namespace Common::BaseLogic::MetaRace::LevelSystem {

using Game::LevelSystem::ILevelListener;

class LevelController : public engine::Component, public IUpdatable {
public:
    // Where the start platform begins (world).
    static constexpr glm::vec3 kStartPosition{0.0f, 0.0f, -45.0f};
    // Metres ahead on the route at which a scenery object looks.
    static constexpr float kLookAhead = 0.1f;
    // The least a scenery row moves on after each object, metres, and the most objects a row
    // places, whatever the content says.
    static constexpr float kMinAdvance = 1.0f;
    static constexpr int kMaxPlacements = 4096;

    std::function<void()> OnFinishCarAction;
    std::function<engine::Transform*()> OnGetPlayerTransformFunc;

    engine::Ref<engine::GameObject> _spawnLocationObjectsTransform;
    std::vector<engine::Ref<Location>> _locations;
    engine::Ref<Location> _currentLocation;
    std::shared_ptr<const LevelsInforationConfig> _levelConfig;
    int _currentLevel = 0;
    int _indexCharacter = 0;
    std::shared_ptr<const LevelObjectsConfig> _levelObjectsConfig;
    const LevelSettings* _levelSettings = nullptr; // inside _levelObjectsConfig
    std::vector<glm::vec3> _path;
    std::vector<glm::vec3> _pathWorld;
    std::vector<ILevelListener*> _levelListeners;

    void InitAction(std::function<void()> onFinishCarAction, std::function<engine::Transform*()> onGetPlayerTransformFunc);
    // `idLevel` is the number of races finished. Draws from `random` (the shared source when
    // null). Both configurations must stay alive while the controller does (they are held).
    void Init(std::shared_ptr<const LevelsInforationConfig> levelConfig,
              std::shared_ptr<const LevelObjectsConfig> levelObjectsConfig, int idLevel,
              Utilities::IRandomSource* random = nullptr);

    [[nodiscard]] const LevelSystem::LevelData& CurrentLevelData() const { return _currentLevelData; }
    // Index of the level in the list; -1 before Init or when the list is empty.
    [[nodiscard]] int CurrentLevelIndex() const { return _currentLevelIndex; }

    // The smoothed point of the route at route distance `dist`.
    [[nodiscard]] glm::vec3 GetRoutePosition(float dist) { return _route.GetRoutePosition(dist); }
    [[nodiscard]] TrackRoute& Route() { return _route; }
    // Length of the scenery route (the straight distances between its points).
    [[nodiscard]] float SceneryLength() const { return _sceneryLength; }

    void AddProgressListener(ILevelListener* listener);
    void RemoveProgressListener(ILevelListener* listener);
    void ChangeProgressListener(ILevelListener* listener, bool isAdd);
    // Tells the listeners 1 - remaining (the share travelled) with 0 completed steps.
    void UpdateProgress(float remaining) { DisplayProgress(remaining); }

    // The share of the driving path still ahead of a car at depth z: (z1 - z) / (z1 - z0) with z
    // held between the path's first (z0) and last (z1) depths. 1 with no path; with the two
    // depths equal, 0 once z has reached them and 1 before.
    [[nodiscard]] static float RemainingShare(float z, const std::vector<glm::vec3>& path);

    // [SECTION] what Init made
    [[nodiscard]] BasePlatform* StartPlatform() const { return _startPlatform.get(); }
    [[nodiscard]] LevelSystem::RoadPlatform* RoadPlatform() const { return _roadPlatform.get(); }
    [[nodiscard]] LevelSystem::FinishPlatform* FinishPlatform() const { return _finishPlatform.get(); }
    // Every scenery object placed, left row first (an entry reads empty once its object is gone).
    [[nodiscard]] const std::vector<engine::Ref<WorldObject>>& Scenery() const { return _scenery; }
    [[nodiscard]] int SceneryLeftCount() const { return _sceneryLeftCount; }

    // [SECTION] IUpdatable
    [[nodiscard]] engine::GameObject* Obj() override { return &game_object(); }
    void OnUpdate() override;

private:
    void SelectLevel(int idLevel);
    void GeneratePlatforms(Utilities::IRandomSource& random);
    [[nodiscard]] bool FindLocation();
    // One row of scenery; returns the objects placed.
    int PlaceRow(bool isLeft, float length, float width, Utilities::IRandomSource& random);
    void DisplayProgress(float remaining);

    LevelSystem::LevelData _currentLevelData;
    int _currentLevelIndex = -1;
    TrackRoute _route;
    float _sceneryLength = 0.0f;
    engine::Ref<BasePlatform> _startPlatform;
    engine::Ref<LevelSystem::RoadPlatform> _roadPlatform;
    engine::Ref<LevelSystem::FinishPlatform> _finishPlatform;
    std::vector<engine::Ref<WorldObject>> _scenery;
    int _sceneryLeftCount = 0;
};

} // namespace Common::BaseLogic::MetaRace::LevelSystem
