/*
 * Turns the race's data files into templates for the track. Load reads the levels and the location
 * list, and passes each parsed description to BuildLocation, which makes the floor, money, road,
 * start, finish, backdrop and scenery templates and fills the matching LevelSettings. Models are
 * built up front and captured by shared pointer, so the builder functions need neither the files
 * nor the descriptions later. BuildLocations then creates the Location objects from the finished
 * content.
 */
#include "meta/race/RaceContent.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/SceneComponents.h"
#include "engine/services/Files.h"
#include "meta/race/FinishPlatform.h"
#include "meta/race/LocationReader.h"
#include "meta/race/FloorRoadPlatform.h"
#include "meta/race/ObjectLevel.h"
#include "meta/race/PickupAnimator.h"
#include "meta/race/PickupBurst.h"
#include "meta/race/RoadPlatform.h"
#include "meta/race/StartPlatform.h"
#include "meta/race/TrackModel.h"
#include "meta/race/WaveObjects.h"
#include "meta/race/WorldObstacleMoney.h"

#include <memory>

namespace Common::BaseLogic::MetaRace::LevelSystem {

namespace {

using engine::GameObject;
using ModelPtr = std::shared_ptr<const TrackModel>;

// The position is in the parent's space, so nested calls add up their offsets, as the chain of
// links in BuildGroup does.
GameObject* Child(GameObject& parent, const char* name, const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject* child = GameObject::create(name, &parent);
    child->transform().set_local_position(position);
    return child;
}

// The x-mirror of a local turn (degrees): the sense of the turns about y and z reverses.
glm::vec3 MirrorTurn(const glm::vec3& degrees) { return {degrees.x, -degrees.y, -degrees.z}; }
// Mirrors places and steps alike: (1.5, 0, 2) becomes (-1.5, 0, 2), with height and depth kept.
glm::vec3 MirrorPlace(const glm::vec3& position) { return {-position.x, position.y, position.z}; }

// [SECTION] floors and platforms

engine::TemplatePtr FloorTemplate(const FloorDescription& f, const std::string& location) {
    // Everything the builder needs is copied into locals here; it captures by value and uses
    // nothing of `f`, which may be gone by the time it runs.
    const ModelPtr floor = TrackModel::Build(f.floor);
    const ModelPtr edge = TrackModel::Build(f.edge);
    const ModelPtr edgeMirrored = TrackModel::Build(f.edge, true);
    const ModelPtr parts = TrackModel::Build(f.parts);
    const float length = f.length;
    const bool ground = f.ground;
    return std::make_shared<const engine::Template>(
        "Race/" + location + "/Floor/" + f.name, [=](GameObject& root) {
            auto* piece = root.add_component<FloorRoadPlatform>();
            parts->AddTo(root);
            GameObject* surface = Child(root, "Floor");
            floor->AddTo(*surface);
            // The floor's volume, 20 m wide before the width scale, just below the top.
            auto* collider = surface->add_component<engine::BoxCollider>();
            collider->size = {2.0f * FloorRoadPlatform::kHalfWidth, 0.5f, length};
            // The shift by half the length makes the volume run from z = 0 to z = length, the
            // stretch LayFloors reserves for this piece.
            collider->center = {0.0f, -0.2f, length * 0.5f};
            // The tag must sit on the object that holds the collider: ObjectLevel::CheckDelete
            // looks at that object's tag, not at its parent's.
            if (ground) surface->set_tag(std::string(ObjectLevel::kGroundTag));
            // On a floor piece left is +x and right is -x, whereas ObjectLevel::Init puts its left
            // variant at -offset. The edge is used as drawn on this side and mirrored on the
            // other.
            GameObject* left = Child(root, "Left", {FloorRoadPlatform::kHalfWidth, 0.0f, 0.0f});
            edge->AddTo(*left);
            GameObject* right = Child(root, "Right", {-FloorRoadPlatform::kHalfWidth, 0.0f, 0.0f});
            edgeMirrored->AddTo(*right);
            GameObject* end = Child(root, "End", {0.0f, 0.0f, length});
            piece->_floorTransform = surface;
            piece->_leftTransform = left;
            piece->_rightTransform = right;
            piece->_endTransform = end;
        });
}

// Lays the floors from the platform's origin along +z; returns where the last one ends.
float LayFloors(GameObject& root, const std::vector<engine::TemplatePtr>& floors, const std::vector<float>& lengths,
                std::vector<engine::Ref<FloorRoadPlatform>>& laid, std::vector<float>* starts = nullptr) {
    // Lengths of 20 and 30 put the pieces at 0 and 20 and return 50; `starts`, when given,
    // receives 0 and 20. Without floors the result is 0. `lengths` needs an entry for every floor,
    // as both are read with the same index.
    float z = 0.0f;
    for (std::size_t i = 0; i < floors.size(); ++i) {
        GameObject* piece = floors[i]->instantiate(&root);
        piece->transform().set_local_position({0.0f, 0.0f, z});
        piece->set_name("Floor (" + std::to_string(i) + ")");
        laid.emplace_back(piece->get_component<FloorRoadPlatform>());
        if (starts) starts->push_back(z);
        z += lengths[i];
    }
    return z;
}

// Parallel lists: lengths[i] belongs to templates[i], so an entry added to one needs its partner
// in the other.
struct PlatformFloors {
    std::vector<engine::TemplatePtr> templates;
    std::vector<float> lengths;
};

// Follows the platform's own order of names, so a floor named twice is laid twice. A name without
// a template is left out of both lists, which keeps them in step. The result of d.Floor is used
// without a null check, so `made` must come from the floors of the same description.
PlatformFloors FloorsOf(const PlatformDescription& p, const LocationDescription& d,
                        const std::vector<std::pair<std::string, engine::TemplatePtr>>& made) {
    PlatformFloors out;
    for (const std::string& name : p.floors) {
        for (const auto& [floorName, floorTemplate] : made) {
            if (floorName == name) {
                out.templates.push_back(floorTemplate);
                out.lengths.push_back(d.Floor(name)->length);
            }
        }
    }
    return out;
}

// [SECTION] money

engine::TemplatePtr MoneyTemplate(const MoneyDescription& m, const std::string& location) {
    const ModelPtr coin = TrackModel::Build(m.parts);
    const ModelPtr base = TrackModel::Build(m.base);
    const MoneyDescription money = m;
    return std::make_shared<const engine::Template>("Race/" + location + "/Money", [=](GameObject& root) {
        auto* pickup = root.add_component<WorldObstacleMoney>();
        pickup->_cost = money.cost;
        auto* trigger = root.add_component<engine::BoxCollider>();
        trigger->is_trigger = true;
        trigger->size = money.trigger;
        trigger->center = {0.0f, 1.0f, 0.0f};
        pickup->_collider = trigger;
        GameObject* look = Child(root, "Coin");
        coin->AddTo(*look);
        GameObject* glow = Child(root, "Base");
        base->AddTo(*glow);
        pickup->_disableObjects.emplace_back(glow);
        auto* animator = root.add_component<PickupAnimator>();
        // The animator moves the coin alone; the trigger on the root and the base stay in place
        // while the coin bobs, so the area that collects the pickup does not wander.
        animator->_target = look;
        pickup->_animator = animator;

        engine::render::ParticleEmitterSettings sparkle;
        // No steady stream: with rate 0 and emitting off, the particles come from PickupBurst's
        // single burst.
        sparkle.rate = 0.0f;
        sparkle.lifetime_min = 0.45f;
        sparkle.lifetime_max = 0.8f;
        sparkle.speed_min = 2.5f;
        sparkle.speed_max = 5.0f;
        sparkle.spread_degrees = 75.0f;
        sparkle.gravity = {0.0f, -7.0f, 0.0f};
        sparkle.size_over_life = {{0.0f, 0.45f}, {1.0f, 0.08f}};
        // Fades to the same colour with alpha 0, so the sparkle turns transparent without changing
        // its hue on the way.
        glm::vec4 fade = money.sparkle;
        fade.a = 0.0f;
        sparkle.color_over_life = {{0.0f, money.sparkle}, {1.0f, fade}};
        // Leaves room for a whole burst, which is 24 particles by default; a larger PickupBurst
        // count has to be weighed against this limit.
        sparkle.max_particles = 64;
        GameObject* effect = Child(root, "Sparkle", {0.0f, 1.0f, 0.0f});
        auto* particles = effect->add_component<engine::render::ParticleRenderer>(sparkle, 7u);
        particles->system.emitting = false;
        auto* burst = effect->add_component<PickupBurst>();
        burst->_particles = particles;
        // Starts inactive because PickupBurst throws its particles on activation: switching this
        // object on is what sets off the sparkle.
        effect->set_active(false);
        pickup->_deathEffects.emplace_back(effect);
    });
}

// [SECTION] scenery

struct GroupModels {
    // A copy, so that the scenery builder carries the group's settings itself.
    SceneryGroup group;
    ModelPtr parts[2]; // as drawn, mirrored
    ModelPtr top[2];
};

// One group of a variant; turning groups join the helpers.
void BuildGroup(GameObject& variant, const GroupModels& g, bool mirrored, ObjectLevel& scenery) {
    const int m = mirrored ? 1 : 0;
    const SceneryGroup& d = g.group;
    GameObject* group = Child(variant, "Group", mirrored ? MirrorPlace(d.position) : d.position);
    group->transform().set_local_euler_angles(mirrored ? MirrorTurn(d.rotation) : d.rotation);
    // Both variants add to the same list, so ObjectLevel::Init also turns the groups of the hidden
    // side. The turn takes effect only when the scenery's randomRotate is set as well.
    if (d.turn) scenery._helperTransforms.emplace_back(group);
    // Without links the group is rigid: its parts sit directly on it, and its top model is not
    // used.
    if (d.links <= 0) {
        g.parts[m]->AddTo(*group);
        return;
    }
    auto* wave = group->add_component<Utilities::WaveObjects>();
    // The sway axis is mirrored like a turn, so that the right variant's chain moves as the mirror
    // image of the left one's.
    wave->_rotationVector = mirrored ? MirrorTurn(d.swayAxis) : d.swayAxis;
    wave->_rotationOffset = d.sway;
    wave->_positionOffset = 0.0f;
    const glm::vec3 step = mirrored ? MirrorPlace(d.step) : d.step;
    const glm::vec3 bend = mirrored ? MirrorTurn(d.bend) : d.bend;
    GameObject* previous = group;
    for (int i = 0; i < d.links; ++i) {
        // Each link is the child of the one before, so steps and bends add up along the chain.
        // With a step of (0, 2, 0) and no bend, three links stand at heights 0, 2 and 4 and the
        // top at 6; with a bend of 10 degrees about x, the third link leans by 20. The first link
        // takes neither step nor bend, so the foot stays at the group's origin.
        GameObject* link = Child(*previous, "Link", i == 0 ? glm::vec3(0.0f) : step);
        if (i > 0) link->transform().set_local_euler_angles(bend);
        g.parts[m]->AddTo(*link);
        // The first link stands still: the chain sways from its foot.
        if (i > 0 && d.sway > 0.0f) wave->AddTransformForWave(link);
        previous = link;
    }
    // Sits one step beyond the last link and, as its child, follows its sway; it gets no bend of
    // its own and is not handed to the wave. With a single link it hangs on the still foot.
    GameObject* top = Child(*previous, "Top", step);
    g.top[m]->AddTo(*top);
}

engine::TemplatePtr SceneryTemplate(const SceneryDescription& s, const std::string& location) {
    // Index 0 is the look as drawn, for the left variant, and index 1 its mirror image, the same
    // order as in GroupModels.
    const ModelPtr look[2] = {TrackModel::Build(s.parts), TrackModel::Build(s.parts, true)};
    std::vector<GroupModels> groups;
    for (const SceneryGroup& g : s.groups) {
        GroupModels models{g, {TrackModel::Build(g.parts), TrackModel::Build(g.parts, true)},
                           {TrackModel::Build(g.top), TrackModel::Build(g.top, true)}};
        groups.push_back(std::move(models));
    }
    // The ground check's box: the footprint given, else what the parts cover (at least 1 m).
    const engine::render::Aabb bounds = look[0]->Bounds();
    // Only the scenery's own parts are measured, not its groups: an object made of groups alone
    // gets a box of 1 by 1 m at the origin unless a footprint is given.
    glm::vec2 centre(0.0f);
    glm::vec2 footprint(1.0f);
    if (!bounds.empty()) {
        centre = {bounds.center().x, bounds.center().z};
        // Parts from x = -0.2 to 0.4 and z = -1 to 2 give a width of 0.6, raised to 1, and a depth
        // of 3.
        footprint = glm::max(glm::vec2(1.0f), glm::vec2(bounds.max.x - bounds.min.x, bounds.max.z - bounds.min.z));
    }
    // A given footprint replaces the size only; the box stays centred on the parts.
    if (s.footprint) footprint = *s.footprint;
    const SceneryDescription d = s;
    return std::make_shared<const engine::Template>("Race/" + location + "/" + s.name, [=](GameObject& root) {
        auto* scenery = root.add_component<ObjectLevel>();
        scenery->_mainColor = d.color;
        scenery->_needRandomRotate = d.randomRotate;
        // Every object carries both variants, each with its own box and relay; ObjectLevel::Init
        // later decides which one shows.
        for (int side = 0; side < 2; ++side) {
            const bool mirrored = side == 1;
            GameObject* variant = Child(root, mirrored ? "Right" : "Left");
            look[side]->AddTo(*variant);
            for (const GroupModels& g : groups) BuildGroup(*variant, g, mirrored, *scenery);
            auto* box = variant->add_component<engine::BoxCollider>();
            box->is_trigger = true;
            box->size = {footprint.x, 3.0f, footprint.y};
            // At 3 m high and centred at 1.5 the box stands on the object's ground level. Its
            // centre is mirrored in x along with the parts, or it would miss an off-centre look on
            // the right side.
            box->center = {mirrored ? -centre.x : centre.x, 1.5f, centre.y};
            auto* relay = variant->add_component<TriggerEventReceiver>();
            relay->_collider = box;
            if (mirrored) {
                scenery->_rightTransform = variant;
                scenery->_righTriggerEventReceiver = relay;
            } else {
                scenery->_leftTransform = variant;
                scenery->_lefTriggerEventReceiver = relay;
            }
        }
    });
}

} // namespace

// [SECTION] a location

LocationContent RaceContent::BuildLocation(const LocationDescription& d, LevelSettings& settings) {
    LocationContent content;
    content.type = d.type;
    content.name = d.name;
    content.nameKey = d.nameKey;

    std::vector<std::pair<std::string, engine::TemplatePtr>> floors;
    for (const FloorDescription& f : d.floors) floors.emplace_back(f.name, FloorTemplate(f, d.name));
    // A road floor name that matches nothing leaves content.floor null, which the road builder
    // below checks. If several floors share the name, the last one is used.
    for (const auto& [name, made] : floors) {
        if (name == d.roadFloor) content.floor = made;
    }
    content.money = MoneyTemplate(d.money, d.name);

    // Local copies for the road builder: naming content.floor inside it would capture the whole
    // LocationContent instead of one pointer.
    const engine::TemplatePtr floor = content.floor;
    const engine::TemplatePtr money = content.money;
    const float edgeMargin = d.money.edgeMargin;
    content.road = std::make_shared<const engine::Template>("Race/" + d.name + "/Road", [=](engine::GameObject& root) {
        auto* road = root.add_component<RoadPlatform>();
        road->_floorTemplate = floor;
        road->_money = money;
        road->_edgeMargin = edgeMargin;
        // Without a floor the road keeps its component and settings but has no first piece and no
        // end marker.
        if (!floor) return;
        engine::GameObject* first = floor->instantiate(&root);
        first->set_name("Part Platform (0)");
        auto* piece = first->get_component<FloorRoadPlatform>();
        road->_floorTransform = piece;
        // The road begins with one piece, so that piece's end marker serves as the end of the
        // whole road.
        if (piece) road->_endTransform = piece->_endTransform;
    });

    const PlatformFloors startFloors = FloorsOf(d.start, d, floors);
    const ModelPtr startDressing = TrackModel::Build(d.start.parts);
    content.start = std::make_shared<const engine::Template>("Race/" + d.name + "/Start", [=](engine::GameObject& root) {
        auto* start = root.add_component<StartPlatform>();
        startDressing->AddTo(root);
        const float length = LayFloors(root, startFloors.templates, startFloors.lengths, start->_floorTransforms);
        // Unlike the road, which borrows its piece's marker, a platform of several floors gets its
        // own at their total length.
        start->_endTransform = Child(root, "End", {0.0f, 0.0f, length});
    });

    const PlatformFloors finishFloors = FloorsOf(d.finish, d, floors);
    const ModelPtr finishDressing = TrackModel::Build(d.finish.parts);
    const int line = d.finish.line;
    const float sceneryEnd = d.finish.sceneryEnd;
    content.finish = std::make_shared<const engine::Template>("Race/" + d.name + "/Finish", [=](engine::GameObject& root) {
        auto* finish = root.add_component<FinishPlatform>();
        finishDressing->AddTo(root);
        std::vector<float> starts;
        const float length = LayFloors(root, finishFloors.templates, finishFloors.lengths, finish->_floorTransforms, &starts);
        finish->_endTransform = Child(root, "End", {0.0f, 0.0f, length});
        // Measured from the platform's end: with floors of 50 in all and a sceneryEnd of 100, the
        // marker stands at z = 150.
        finish->_endWorldPositionTransform = Child(root, "SceneryEnd", {0.0f, 0.0f, length + sceneryEnd});
        // The line is the index of a finish floor. Too large an index falls back to the first
        // floor, and so does a negative one, since the cast turns it into a huge number.
        const std::size_t at = static_cast<std::size_t>(line) < starts.size() ? static_cast<std::size_t>(line) : 0;
        const float lineZ = starts.empty() ? 0.0f : starts[at] + finishFloors.lengths[at] * 0.5f;
        engine::GameObject* gate = Child(root, "FinishLine", {0.0f, 0.0f, lineZ});
        // Wider than any road, so that the line holds at every width.
        auto* box = gate->add_component<engine::BoxCollider>();
        box->is_trigger = true;
        box->size = {400.0f, 10.0f, 1.0f};
        box->center = {0.0f, 5.0f, 0.0f};
        auto* relay = gate->add_component<TriggerEventReceiver>();
        relay->_collider = box;
        finish->_triggerEventReceiver = relay;
    });

    const ModelPtr backdrop = TrackModel::Build(d.backdrop);
    content.backdrop = std::make_shared<const engine::Template>(
        "Race/" + d.name + "/Backdrop", [=](engine::GameObject& root) { backdrop->AddTo(root); });

    // Starts from defaults, so nothing the caller left in `settings` survives.
    settings = LevelSettings{};
    settings._typeLocation = d.type;
    settings._skyboxMaterial = d.look;
    settings._nameKey = d.nameKey;
    for (const SceneryDescription& s : d.scenery) {
        ObjectsInformation info;
        info._worldObject = SceneryTemplate(s, d.name);
        info._size = s.size;
        info._offsetZ = s.offsetZ;
        info._offsetX = s.offsetX;
        // The weight becomes repeated entries: weights 3 and 1 give four entries, so an even draw
        // over the list takes the first object three times in four. A weight of 0 or less leaves
        // the object out. The copies share one template.
        for (int copy = 0; copy < s.weight; ++copy) settings._objectsInformation.push_back(info);
    }
    return content;
}

// [SECTION] the files

RaceContent RaceContent::Load(const std::filesystem::path& assets, engine::DataIssues& issues) {
    RaceContent content;
    content.Levels = std::make_shared<const LevelsInforationConfig>(
        LevelsInforationConfig::LoadOrDefault(assets / LevelsInforationConfig::kFile, issues));

    auto objects = std::make_shared<LevelObjectsConfig>();
    const std::filesystem::path list = assets / kLocationsFile;
    const auto read = engine::Files::read_file(list.string());
    // An unreadable list is reported but does not stop the load: the result then has its levels
    // and no locations.
    if (!read.ok) {
        issues.error(list.string() + ": cannot read the list of race locations (" + read.error + ")");
    } else {
        engine::DataReader r(list.string(), issues);
        if (const auto root = r.parse_object(read.contents, "{\"locations\": [\"locations/City.json\"]}")) {
            r.unknown_keys(*root, "", {"locations"});
            if (const nlohmann::json* files = r.list(*root, "", "locations", engine::Need::Required)) {
                for (std::size_t i = 0; i < files->size(); ++i) {
                    std::string file;
                    // A bad entry or an unreadable location file costs only that location; the
                    // loop goes on with the next.
                    if (!r.read_text((*files)[i], r.index("locations", i), file, true)) continue;
                    // File names in the list are relative to the list's own folder, not to the
                    // assets root.
                    auto description = LocationReader::ReadFile(list.parent_path() / file, issues);
                    if (!description) continue;
                    // The first file for a type wins. The check comes before BuildLocation, so a
                    // duplicate adds neither a location nor settings.
                    if (content.Find(description->type)) {
                        r.error(r.index("locations", i), file + " is a second file for " +
                                                             std::string(TypeLocationName(description->type)) +
                                                             "; it is left out");
                        continue;
                    }
                    LevelSettings settings;
                    // Content and settings are added in the same pass, which keeps Locations and
                    // _levelSettings in the same order with one entry each per location.
                    content.Locations.push_back(BuildLocation(*description, settings));
                    objects->_levelSettings.push_back(std::move(settings));
                }
            }
        }
    }
    content.Objects = objects;

    // Runs after all location files are read, as only then is it known which types are missing.
    // The level is reported but stays in the list.
    for (std::size_t i = 0; i < content.Levels->LevelData().size(); ++i) {
        const TypeLocationEnum type = content.Levels->LevelData()[i].TypeLocation();
        if (!content.Find(type)) {
            issues.error((assets / LevelsInforationConfig::kFile).string() + ": levels[" + std::to_string(i) +
                         "].location: " + std::string(TypeLocationName(type)) +
                         " has no location file; the level plays in another location");
        }
    }
    return content;
}

std::vector<engine::Ref<Location>> RaceContent::BuildLocations(engine::GameObject* parent) const {
    std::vector<engine::Ref<Location>> made;
    for (const LocationContent& l : Locations) {
        engine::GameObject* object = engine::GameObject::create("Location " + l.name, parent);
        auto* location = object->add_component<Location>();
        location->_typeLocation = l.type;
        location->_startPlatform = l.start;
        location->_roadPlatform = l.road;
        location->_finishPlatform = l.finish;
        // The backdrop is a child of the location's object, so it is shown and hidden together
        // with it.
        if (l.backdrop) l.backdrop->instantiate(object);
        // Switched off once it is filled; the caller activates the location it wants to use. The
        // returned list keeps the order of Locations.
        object->set_active(false);
        made.emplace_back(location);
    }
    return made;
}

// Returns null when no location has the type. The pointer leads into Locations, so don't keep it
// across changes to that list.
const LocationContent* RaceContent::Find(TypeLocationEnum type) const {
    for (const LocationContent& l : Locations) {
        if (l.type == type) return &l;
    }
    return nullptr;
}

} // namespace Common::BaseLogic::MetaRace::LevelSystem
