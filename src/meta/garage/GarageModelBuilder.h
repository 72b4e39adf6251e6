#pragma once
// GarageModelBuilder: the template of one model of a garage stage, from its model description
// and, on the car stage, the car it carries:
//
//   root "<name>(Clone)"   StageModel
//     "Model"              the model's renderers (one mesh per material kind, made once here and
//                          shared by every copy)
//     "Car"                with a car: a copy of the car's show model (root: CarModel), standing
//                          at the model's main point, turned by its mainTurn, with a box trigger
//                          round the car and the LoaderCarObject; it is the main transform
//     "Main"               without a car: an empty object at the main point, the main transform
// Main thread only.

#include "engine/object/Template.h"
#include "meta/car/CarConfig.h"
#include "meta/garage/GarageModelDescription.h"

#include <memory>
#include <string>

namespace Common::BaseLogic::MetaGarage {

// Either may be null (not both): a model without a car, a car without a stand.
[[nodiscard]] engine::TemplatePtr BuildStageModelTemplate(const std::string& name,
                                                          std::shared_ptr<const GarageModelDescription> model,
                                                          const MetaCar::CarInformationData* car);

} // namespace Common::BaseLogic::MetaGarage
