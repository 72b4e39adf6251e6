/*
 * Turns a parsed car description into templates that make copies without rebuilding meshes. Build
 * merges the pieces into meshes once and stores them with the paint and cameras in one shared
 * ShowModel; both templates capture it, and BuildShowModel replays it onto a fresh root for each
 * copy. The race template puts the same hierarchy in a child, adds a trigger box and then runs the
 * fitter. The bounds must be complete before the race template is made, because it captures them
 * by value.
 */
#include "meta/car/CarModelBuilder.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneComponents.h"
#include "game/vehicles/ContentNames.h"
#include "meta/car/BaseUpgradePart.h"
#include "meta/car/CarModel.h"
#include "meta/car/CarNames.h"
#include "meta/car/ColorUpgradePart.h"
#include "skins/SkinHoseModelConfig.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Common::BaseLogic::MetaCar {

namespace {

using Game::Content::MaterialKind;
using engine::render::MeshData;

using Piece = CarMeshPiece;

struct Variant {
    TypeUpgradeCarEnum upgrade;
    std::vector<Piece> pieces;
};

// One swappable category and the name of the object that groups its variants. `variants` keeps the
// description's order, and its first entry is the one a new copy shows.
struct Category {
    TypeCategoryUpgradeCarEnum category;
    const char* holder;
    std::vector<Variant> variants;
};

// What every copy of a show model is made from.
struct ShowModel {
    TypeCarEnum car = TypeCarEnum::Car1;
    glm::vec4 paint{1.0f};
    std::vector<Piece> body;
    std::vector<Category> categories;
    std::vector<CameraSettingData> cameras;
};

// The component goes on the root while _partTransform points at the variant's own object, so
// deactivating a variant does not deactivate the component that refers to it.
template <class Part>
void AddPart(engine::GameObject& root, std::vector<engine::Ref<Part>>& list, TypeUpgradeCarEnum upgrade,
             engine::GameObject* object) {
    auto* part = root.add_component<Part>();
    part->_typeUpgradeCar = upgrade;
    part->_partTransform = object;
    list.emplace_back(part);
}

CarModel& BuildShowModel(engine::GameObject& root, const ShowModel& show) {
    auto* model = root.add_component<CarModel>();
    auto* upgrade = root.add_component<CarUpgrade>();
    model->_carUpgrade = upgrade;
    model->_cameraSettingDataset = show.cameras;
    model->_typeCar = show.car;
    upgrade->_typeCar = show.car;

    // Collects the painted renderers of the body and of all variants, hidden ones included. The
    // colour parts copy this list, so they must be made after the loop over the categories; a
    // variant shown later is then already among their renderers.
    std::vector<engine::Ref<engine::render::MeshRenderer>> painted;
    auto* body = engine::GameObject::create("Body", &root);
    AddCarPieceRenderers(*body, show.body, show.paint, painted);
    for (const Category& category : show.categories) {
        auto* holder = engine::GameObject::create(category.holder, &root);
        for (std::size_t i = 0; i < category.variants.size(); ++i) {
            const Variant& variant = category.variants[i];
            auto* object = engine::GameObject::create(UpgradeName(variant.upgrade), holder);
            AddCarPieceRenderers(*object, variant.pieces, show.paint, painted);
            object->set_active(i == 0);
            switch (category.category) {
            case TypeCategoryUpgradeCarEnum::FrontBumper: AddPart(root, upgrade->_frontBumperUpgradeParts, variant.upgrade, object); break;
            case TypeCategoryUpgradeCarEnum::RearBumper: AddPart(root, upgrade->_rearBumperUpgradeParts, variant.upgrade, object); break;
            case TypeCategoryUpgradeCarEnum::Wheel: AddPart(root, upgrade->_wheelUpgradeParts, variant.upgrade, object); break;
            case TypeCategoryUpgradeCarEnum::Spoiler: AddPart(root, upgrade->_spoilerUpgradeParts, variant.upgrade, object); break;
            default: break;
            }
        }
    }
    // One colour part per colour upgrade, all on the same painted renderers.
    for (int value = static_cast<int>(TypeUpgradeCarEnum::ColorBase); value <= static_cast<int>(TypeUpgradeCarEnum::Color5); ++value) {
        // Walking the values as integers needs ColorBase to Color5 to be consecutive in the enum.
        auto* part = root.add_component<ColorUpgradePart>();
        part->_typeUpgradeCar = static_cast<TypeUpgradeCarEnum>(value);
        part->_partTransform = body;
        part->_meshRenderers = painted;
        upgrade->_colorBaseUpgradeParts.emplace_back(part);
    }
    return *model;
}

} // namespace

// Groups by the pair of material and painted flag, in order of first appearance. Two painted Paint
// pieces, one unpainted Paint piece and one Glass piece give three meshes. An empty list gives
// none and leaves `bounds` as it was.
std::vector<CarMeshPiece> MergeCarPieces(const std::vector<CarPieceDescription>& pieces, engine::render::Aabb& bounds) {
    std::vector<std::pair<CarMeshPiece, MeshData>> merged;
    for (const CarPieceDescription& piece : pieces) {
        Game::Content::PartDescription part = piece.part;
        // This overrides any colour the file gives a painted piece, as a tint here would mix with
        // the paint.
        if (piece.painted) part.color = glm::vec4(1.0f);
        MeshData placed = Skins::PlacePart(part, glm::vec3(0.0f));
        for (const glm::vec3& p : placed.positions) bounds.expand(p);
        auto it = std::find_if(merged.begin(), merged.end(), [&](const auto& m) {
            return m.first.kind == part.material && m.first.painted == piece.painted;
        });
        // Appending to an empty mesh would drop its colours, so a group's first piece is taken whole.
        if (it == merged.end()) merged.emplace_back(CarMeshPiece{part.material, piece.painted, nullptr}, std::move(placed));
        else it->second.append(placed);
    }
    std::vector<CarMeshPiece> out;
    for (auto& [piece, data] : merged) {
        // Meshes are made only once all pieces are merged, since the shared Mesh is const and
        // cannot be appended to afterwards.
        piece.mesh = std::make_shared<const engine::render::Mesh>(std::move(data));
        out.push_back(piece);
    }
    return out;
}

void AddCarPieceRenderers(engine::GameObject& parent, const std::vector<CarMeshPiece>& pieces, const glm::vec4& paint,
                          std::vector<engine::Ref<engine::render::MeshRenderer>>& painted) {
    for (const CarMeshPiece& piece : pieces) {
        const std::string name = piece.painted ? "Paint" : std::string(Game::Content::MaterialName(piece.kind));
        auto* go = engine::GameObject::create(name, &parent);
        auto* renderer = go->add_component<engine::render::MeshRenderer>();
        renderer->mesh = piece.mesh;
        // Painted pieces get the Paint finish whatever material the file gave them, so the body
        // colour has one finish across the car.
        renderer->material = Skins::MaterialFinish(piece.painted ? MaterialKind::Paint : piece.kind);
        if (piece.painted) {
            renderer->material.base_color = paint;
            painted.emplace_back(renderer);
        }
    }
}

CarModelTemplates CarModelBuilder::Build(const CarModelDescription& description, RaceCarFitter fitter) {
    CarModelTemplates out;
    auto show = std::make_shared<ShowModel>();
    show->car = description.car;
    show->paint = description.paint;
    show->cameras = description.cameras;
    show->body = MergeCarPieces(description.body, out.bounds);
    const std::pair<TypeCategoryUpgradeCarEnum, const char*> holders[] = {
        {TypeCategoryUpgradeCarEnum::FrontBumper, "FrontBumpers"},
        {TypeCategoryUpgradeCarEnum::RearBumper, "RearBumpers"},
        {TypeCategoryUpgradeCarEnum::Wheel, "Wheels"},
        {TypeCategoryUpgradeCarEnum::Spoiler, "Spoilers"},
    };
    for (const auto& [category, holder] : holders) {
        Category c{category, holder, {}};
        for (const CarVariantDescription& variant : description.Variants(category)) {
            c.variants.push_back({variant.upgrade, MergeCarPieces(variant.pieces, out.bounds)});
        }
        show->categories.push_back(std::move(c));
    }
    const std::string name(CarName(description.car));
    // The lambda co-owns the ShowModel through the shared pointer, so the template does not depend
    // on `description` after this call.
    out.model = std::make_shared<const engine::Template>(
        name, [show](engine::GameObject& root) { (void)BuildShowModel(root, *show); });

    const engine::render::Aabb bounds = out.bounds;
    out.race = std::make_shared<const engine::Template>(
        "CarRace" + name, [show, bounds, fitter = std::move(fitter)](engine::GameObject& root) {
            auto* trigger = root.add_component<engine::BoxCollider>();
            trigger->is_trigger = true;
            // With bounds from (-1, 0, -2) to (1, 1.5, 2) the trigger is centred at (0, 0.75, 0)
            // and sized (2, 1.5, 4). Empty bounds fall back to a unit box at the origin.
            trigger->center = bounds.empty() ? glm::vec3(0.0f) : bounds.center();
            trigger->size = bounds.empty() ? glm::vec3(1.0f) : bounds.max - bounds.min;
            auto* child = engine::GameObject::create("Model", &root);
            CarModel& model = BuildShowModel(*child, *show);
            // The fitter runs last so that it finds the trigger and the finished model in place.
            if (fitter) fitter(root, model);
        });
    return out;
}

} // namespace Common::BaseLogic::MetaCar
