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

#include <functional>

namespace Common::BaseLogic::MetaCar {

class CarModel;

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
