#pragma once
// CarModelBuilder: turns a car's model description into the two templates the car catalogue
// keeps (CarConfig):
//
//   the show model   root "Car<n>(Clone)": CarModel, CarUpgrade and one upgrade part per colour
//                    and per variant; children "Body" and one holder per swappable category
//                    ("FrontBumpers", "RearBumpers", "Wheels", "Spoilers") with an object per
//                    variant, named after its upgrade, holding that variant's renderers. Copies
//                    start with the first variant of each category shown and the body in the
//                    file's paint colour.
//   the race model   root "CarRace<n>(Clone)": a box trigger round the car (its bounds) and the
//                    show model as the child "Model", so the race car is dressed like the show
//                    car. The race layer fits its driving component onto the root through the
//                    fitter given here (it must implement ICarRaceModel for the car controller
//                    to start it); without one the race model is a car that does not drive.
//
// The meshes are made once, when Build runs, and shared by every copy: per body or variant, one
// mesh per material kind and one for the painted pieces, whose vertex colour is white so that
// the renderer's base colour is the body colour. Main thread only.

#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/render/Geometry.h"
#include "meta/car/CarModelDescription.h"
#include "engine/object/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneComponents.h"

#include <memory>
#include <vector>

#include <functional>

namespace Common::BaseLogic::MetaCar {

class CarModel;

// One mesh of a body or variant: its pieces of one material kind, painted or not, merged. The
// garage's models are made the same way.
struct CarMeshPiece {
    Game::Content::MaterialKind kind = Game::Content::MaterialKind::Paint;
    bool painted = false;
    std::shared_ptr<const engine::render::Mesh> mesh;
};
// The pieces' meshes, one per material kind and one for the painted pieces (whose vertex colour
// is white, so that the renderer's base colour is the paint); `bounds` grows by every piece.
[[nodiscard]] std::vector<CarMeshPiece> MergeCarPieces(const std::vector<CarPieceDescription>& pieces,
                                                       engine::render::Aabb& bounds);
// A renderer a piece on new children of `parent`; the painted ones wear `paint` and are added to
// `painted`.
void AddCarPieceRenderers(engine::GameObject& parent, const std::vector<CarMeshPiece>& pieces, const glm::vec4& paint,
                          std::vector<engine::Ref<engine::render::MeshRenderer>>& painted);

// Fits the race layer's components onto a new race model (root) whose visible car is `model`.
using RaceCarFitter = std::function<void(engine::GameObject& root, CarModel& model)>;

struct CarModelTemplates {
    engine::TemplatePtr model;
    engine::TemplatePtr race;
    engine::render::Aabb bounds;  // of the body and every variant, model space
};

class CarModelBuilder {
public:
    [[nodiscard]] static CarModelTemplates Build(const CarModelDescription& description, RaceCarFitter fitter = {});
};

} // namespace Common::BaseLogic::MetaCar
