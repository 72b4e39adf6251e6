/*
 * Builds a race track from configuration and reports the car's progress along it. Init chooses a
 * level, then GeneratePlatforms finds a usable location, joins the platforms end to end and
 * collects two point lists: _path for driving and _pathWorld for scenery. Both use the single
 * _route, which holds the scenery points while PlaceRow runs and the driving points once Init
 * returns. After that, OnUpdate compares the car's depth with _path and passes the share travelled
 * to the listeners.
 */
#include "meta/race/LevelController.h"

#include "core/utilities/Random.h"
#include "engine/render/SceneComponents.h"
#include "engine/services/Log.h"
#include "meta/race/ObjectLevel.h"
#include "meta/race/TrackMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace Common::BaseLogic::MetaRace::LevelSystem {

namespace {

std::string LocationText(TypeLocationEnum type) { return std::string(TypeLocationName(type)); }

// "12.5 m", for messages.
std::string Metres(float metres) {
    char text[32];
    // Four significant digits are kept: 1234.56 becomes "1235 m".
    std::snprintf(text, sizeof text, "%.4g m", static_cast<double>(metres));
    return text;
}

// The platform component of a new copy of `source`, or null (reported; the copy is destroyed).
template <class Platform>
Platform* MakePlatform(const engine::TemplatePtr& source, engine::GameObject* parent, const char* what) {
    if (!source) {
        engine::Log::error(std::string("race location has no ") + what + " template; the track goes on without it");
        return nullptr;
    }
    engine::GameObject* copy = source->instantiate(parent);
    auto* platform = copy->get_component<Platform>();
    if (!platform) {
        engine::Log::error("race template '" + source->name() + "' makes no " + what + "; the track goes on without it");
        // The copy is already in the scene, so it is removed before null is returned.
        engine::destroy(copy);
    }
    return platform;
}

void Append(std::vector<glm::vec3>& to, const std::vector<glm::vec3>& points) {
    to.insert(to.end(), points.begin(), points.end());
}

} // namespace

// [SECTION] set-up

void LevelController::InitAction(std::function<void()> onFinishCarAction,
                                 std::function<engine::Transform*()> onGetPlayerTransformFunc) {
    OnFinishCarAction = std::move(onFinishCarAction);
    OnGetPlayerTransformFunc = std::move(onGetPlayerTransformFunc);
}

void LevelController::Init(std::shared_ptr<const LevelsInforationConfig> levelConfig,
                           std::shared_ptr<const LevelObjectsConfig> levelObjectsConfig, int idLevel,
                           Utilities::IRandomSource* random) {
    _levelConfig = std::move(levelConfig);
    _levelObjectsConfig = std::move(levelObjectsConfig);
    _currentLevel = idLevel;
    SelectLevel(idLevel);
    // With no level the paths are emptied, so RemainingShare answers 1 and the route holds no
    // points of an earlier track.
    if (_currentLevelIndex < 0) {
        _path.clear();
        _pathWorld.clear();
        _route.Cache(_path);
        return;
    }
    GeneratePlatforms(random ? *random : Utilities::Random::Shared());
    // GeneratePlatforms leaves the scenery points in _route; this replaces them with the driving
    // path.
    _route.Cache(_path);
}

void LevelController::SelectLevel(int idLevel) {
    _currentLevelIndex = -1;
    if (!_levelConfig) {
        engine::Log::error("race track: no level list was given; nothing to generate");
        return;
    }
    const LevelsInforationConfig::Choice choice = _levelConfig->ChooseLevel(idLevel);
    // A repair message does not stop the race: the index that comes with it is still used when it
    // is 0 or more.
    if (!choice.Repair.empty()) engine::Log::error("race track: " + choice.Repair);
    _currentLevelIndex = choice.Index;
    if (choice.Index >= 0) _currentLevelData = _levelConfig->LevelData()[static_cast<std::size_t>(choice.Index)];
}

// [SECTION] generation

bool LevelController::FindLocation() {
    const TypeLocationEnum wanted = _currentLevelData.TypeLocation();
    auto hasLocation = [this](TypeLocationEnum type) -> Location* {
        for (const auto& location : _locations) {
            if (Location* l = location.get(); l && l->TypeLocation() == type) return l;
        }
        return nullptr;
    };
    // A location is playable only with both parts: settings from the configuration and a Location
    // in the scene of the same type.
    _levelSettings = _levelObjectsConfig ? _levelObjectsConfig->Find(wanted) : nullptr;
    Location* location = hasLocation(wanted);
    if (!_levelSettings || !location) {
        engine::Log::error("race level " + std::to_string(_currentLevelIndex) + " is set in " + LocationText(wanted) +
                           (_levelSettings ? ", which the scene has no Location for" : ", which has no settings") +
                           "; it plays in another location");
        // Both are dropped even if one was found, so the settings of one location are never paired
        // with the Location of another. The first complete pair in configuration order then wins.
        _levelSettings = nullptr;
        location = nullptr;
        if (_levelObjectsConfig) {
            for (const auto& settings : _levelObjectsConfig->LevelSettings()) {
                if (Location* l = hasLocation(settings.TypeLocation())) {
                    _levelSettings = &settings;
                    location = l;
                    break;
                }
            }
        }
    }
    if (!location) {
        engine::Log::error("race track: no location has both settings and a Location in the scene; nothing to generate");
        return false;
    }
    _currentLocation = location;
    location->game_object().set_active(true);
    return true;
}

void LevelController::GeneratePlatforms(Utilities::IRandomSource& random) {
    // Results are cleared before the search, so a failed FindLocation leaves empty lists rather
    // than the points of a previous track.
    _path.clear();
    _pathWorld.clear();
    _scenery.clear();
    _sceneryLeftCount = 0;
    _sceneryLength = 0.0f;
    if (!FindLocation()) return;
    Location& location = *_currentLocation.get();
    engine::GameObject* parent = _spawnLocationObjectsTransform.get();
    const glm::vec2 size = _currentLevelData.SizePlatform();

    // This is the joint where the next piece begins. A missing piece leaves it unchanged, so
    // without a start platform the road itself begins at z = -45.
    glm::vec3 end = kStartPosition;
    if (BasePlatform* start = MakePlatform<BasePlatform>(location.StartPlatform(), parent, "start platform")) {
        start->Init(kStartPosition);
        start->SetSize({size.x, 5.0f});
        _startPlatform = start;
        // The start platform adds no points to either list, so with a road present the progress
        // stays 0 until the car reaches the road's start.
        end = start->PositionEnd();
    }

    if (auto* road = MakePlatform<LevelSystem::RoadPlatform>(location.RoadPlatform(), parent, "road")) {
        road->Init(end);
        road->SetSize(size);
        // CountMoney is evaluated before GenerateMoney runs and so draws from the source first.
        // Changing the order of draws changes the track that a given random sequence produces.
        road->GenerateMoney(_currentLevelData.CountMoney(random), random);
        Append(_path, road->Path());
        Append(_pathWorld, road->Path());
        _roadPlatform = road;
        end = road->PositionEnd();
    }

    if (auto* finish = MakePlatform<LevelSystem::FinishPlatform>(location.FinishPlatform(), parent, "finish platform")) {
        // The callback holds a Ref instead of a bare this, so a crossing after the controller is
        // gone does nothing. OnFinishCarAction is looked up at the crossing, so one set later
        // still applies.
        engine::Ref<LevelController> self(this);
        finish->Init(
            [self] {
                if (LevelController* c = self.get(); c && c->OnFinishCarAction) c->OnFinishCarAction();
            },
            end);
        finish->SetSize({size.x, 1.0f});
        // The two lists differ only here: the scenery points run on to the end marker, while
        // driving ends with the platform.
        Append(_path, finish->Path());
        Append(_pathWorld, finish->PathWorld());
        _finishPlatform = finish;
    }

    // Starting at 1 also covers an empty list; with fewer than two points the length stays 0 and
    // no scenery is placed.
    for (std::size_t i = 1; i < _pathWorld.size(); ++i) _sceneryLength += glm::length(_pathWorld[i] - _pathWorld[i - 1]);
    // PlaceRow reads its positions from _route, so the scenery points must be cached before either
    // row is placed.
    _route.Cache(_pathWorld);

    // Widths that are not finite or lie below 1 count as 1, in line with the floors' minimum
    // scale: 0.5 becomes 1, 1.5 stays.
    const float width = std::isfinite(size.x) && size.x > 1.0f ? size.x : 1.0f;
    if (_sceneryLength > 0.0f) {
        // The left row goes first, which gives _scenery its order; both rows draw from the same
        // source, so swapping them changes both.
        _sceneryLeftCount = PlaceRow(true, _sceneryLength, width, random);
        PlaceRow(false, _sceneryLength, width, random);
    }

    if (_levelSettings->SkyboxMaterial()) _levelSettings->SkyboxMaterial()->Apply(engine::render::SceneDrawing::environment());
}

// Walks along the route from distance 0, choosing a random kind at each stop and stepping on by
// that kind's size plus a random gap.
int LevelController::PlaceRow(bool isLeft, float length, float width, Utilities::IRandomSource& random) {
    const auto& kinds = _levelSettings->ObjectsInformation();
    const char* side = isLeft ? "left" : "right";
    if (kinds.empty()) {
        engine::Log::error("race location " + LocationText(_levelSettings->TypeLocation()) +
                           " has no scenery; the " + side + " side of the road stays empty");
        return 0;
    }
    engine::Transform* parent = _spawnLocationObjectsTransform ? &_spawnLocationObjectsTransform->transform() : nullptr;
    // Enough for a row that moves on by the least step all the way.
    const float fit = std::ceil(length / kMinAdvance) + 1.0f;
    // A length of 200 m allows 201 places, one of 5000 m is cut to 4096. The comparison is made in
    // float, so a huge length is never cast to int.
    const int cap = fit < static_cast<float>(kMaxPlacements) ? static_cast<int>(fit) : kMaxPlacements;
    // Holds what this row has already logged: the index for a missing template, kinds.size() +
    // index for a short step. With 5 kinds, kind 2 uses 2 and 7, so each fault is reported once.
    std::set<std::size_t> reported;

    // Both rows begin at the start of the route, the first object unturned.
    glm::vec3 position = _route.GetRoutePosition(0.0f);
    glm::vec3 direction{0.0f};
    float distance = 0.0f;
    int placed = 0;
    // The length is tested at the end, so even a route shorter than one step gets a place.
    do {
        if (placed >= cap) {
            engine::Log::error("race scenery: the " + std::string(side) + " row stopped after " + std::to_string(cap) +
                               " objects at " + Metres(distance) + " of " + Metres(length));
            break;
        }
        // The clamp keeps the index inside the list even if the source returns its upper bound:
        // with 3 kinds, a 3 becomes 2.
        const std::size_t index = static_cast<std::size_t>(
            std::clamp(random.Range(0, static_cast<int>(kinds.size())), 0, static_cast<int>(kinds.size()) - 1));
        const ObjectsInformation& kind = kinds[index];

        WorldObject* world = nullptr;
        if (kind.WorldObject()) {
            engine::GameObject* copy = kind.WorldObject()->instantiate(position, glm::quat(1, 0, 0, 0), nullptr);
            // The direction was worked out for this very position at the end of the previous pass.
            // It is zero for the first object, and a zero vector gives look_at nothing to aim at.
            if (glm::dot(direction, direction) > 0.0f) copy->transform().look_at(position + direction);
            world = copy->get_component<WorldObject>();
        } else if (reported.insert(index).second) {
            engine::Log::error("race scenery " + std::to_string(index) + " of " +
                               LocationText(_levelSettings->TypeLocation()) + " has no template; its places stay empty");
        }

        // A size of 4 with a gap between 1 and 3 moves the row on by 5 to 7 metres.
        float advance = kind.Size() + TrackMath::RandomBetween(random, kind.OffsetZ().x, kind.OffsetZ().y);
        // Written as a negation so that NaN is caught too. A zero or negative step would otherwise
        // pile objects up until the cap.
        if (!(advance >= kMinAdvance)) {
            if (reported.insert(kinds.size() + index).second) {
                engine::Log::error("race scenery " + std::to_string(index) + " of " +
                                   LocationText(_levelSettings->TypeLocation()) + " moves its row on by " +
                                   Metres(advance) + "; it moves on by " + Metres(kMinAdvance) +
                                   " instead (give it a size and gaps that add up to more)");
            }
            advance = kMinAdvance;
        }
        distance += advance;
        position = _route.GetRoutePosition(distance);
        const glm::vec3 ahead = _route.GetRoutePosition(distance + kLookAhead);
        // The cast also yields null for a missing world object. Only an ObjectLevel draws a
        // sideways offset, so the number of draws depends on the template.
        if (auto* roadside = dynamic_cast<ObjectLevel*>(world)) {
            // The offset grows with the road: a draw of 12 at width 1.5 becomes 18, which keeps
            // objects clear of the widened floor in proportion.
            const float offset = width * TrackMath::RandomBetween(random, kind.OffsetX().x, kind.OffsetX().y);
            roadside->Init(isLeft, offset, parent, &random);
        }
        if (world) _scenery.emplace_back(world);
        direction = ahead - position;
        // Places left empty by a missing template count as well, so the cap bounds the loop
        // itself.
        ++placed;
    } while (distance < length);
    return placed;
}

// [SECTION] progress

void LevelController::AddProgressListener(ILevelListener* listener) {
    // The list holds bare pointers and owns nothing, so a listener must be removed before it is
    // destroyed. Null and repeated entries are ignored, so one removal is enough.
    if (!listener) return;
    if (std::find(_levelListeners.begin(), _levelListeners.end(), listener) != _levelListeners.end()) return;
    _levelListeners.push_back(listener);
}

void LevelController::RemoveProgressListener(ILevelListener* listener) {
    const auto it = std::find(_levelListeners.begin(), _levelListeners.end(), listener);
    if (it != _levelListeners.end()) _levelListeners.erase(it);
}

void LevelController::ChangeProgressListener(ILevelListener* listener, bool isAdd) {
    if (isAdd) {
        AddProgressListener(listener);
    } else {
        RemoveProgressListener(listener);
    }
}

// For a path from z = -35 to z = 165, a car at 15 has (165 - 15) / 200 = 0.75 still ahead.
float LevelController::RemainingShare(float z, const std::vector<glm::vec3>& path) {
    if (path.empty()) return 1.0f;
    const float z0 = path.front().z;
    const float z1 = path.back().z;
    const float span = z1 - z0;
    // A single point, or a path at one depth, would divide by zero below; a NaN span is also
    // caught here.
    if (!(std::abs(span) > 1e-6f)) return z >= z1 ? 0.0f : 1.0f;
    const float held = TrackMath::ClampBetween(z, z0, z1);
    return TrackMath::ClampBetween((z1 - held) / span, 0.0f, 1.0f);
}

void LevelController::OnUpdate() {
    if (!OnGetPlayerTransformFunc) return;
    const engine::Transform* player = OnGetPlayerTransformFunc();
    // Without a player nothing is reported, so listeners keep their last value.
    if (!player) return;
    // Only depth counts, so steering sideways changes nothing, and _path makes the share complete
    // at the driving path's end, not at the scenery marker.
    DisplayProgress(RemainingShare(player->position().z, _path));
}

void LevelController::DisplayProgress(float remaining) {
    if (_levelListeners.empty()) return;
    const float travelled = 1.0f - remaining;
    // A listener may leave (or others join) while the others are told; those that left are skipped.
    const std::vector<ILevelListener*> listeners = _levelListeners;
    for (ILevelListener* listener : listeners) {
        // The live list is checked before the pointer is used, since a listener removed during
        // this round may already be destroyed. One added meanwhile is not in the copy and is first
        // told in the next round.
        if (std::find(_levelListeners.begin(), _levelListeners.end(), listener) == _levelListeners.end()) continue;
        listener->OnProgressChange(travelled, 0);
    }
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
