/*
 * Turns a garage model description into a template that can be instantiated many times. The pieces
 * are merged once, up front, and the instances share that result. Each instance gets a StageModel
 * whose main transform is either a car that can be hit through a trigger box, or an empty marker
 * object.
 */
#include "meta/garage/GarageModelBuilder.h"

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderMath.h"
#include "meta/car/CarModelBuilder.h"
#include "meta/garage/LoaderCarObject.h"
#include "meta/garage/StageModel.h"

#include <vector>

namespace Common::BaseLogic::MetaGarage {

// Both the model and the car may be null: without a model there are no pieces and the main point
// is the origin; without a car the marker is used.
engine::TemplatePtr BuildStageModelTemplate(const std::string& name, std::shared_ptr<const GarageModelDescription> model,
                                            const MetaCar::CarInformationData* car) {
    struct Made {
        std::vector<MetaCar::CarMeshPiece> pieces;
        glm::vec4 paint{1.0f};
        glm::vec3 main{0.0f};
        float turn = 0.0f;
        engine::TemplatePtr car;
        engine::render::Aabb carBounds;
    };
    // Shared with the template's lambda, which runs after this function has returned.
    auto made = std::make_shared<Made>();
    if (model) {
        engine::render::Aabb bounds;
        made->pieces = MetaCar::MergeCarPieces(model->pieces, bounds);
        made->paint = model->paint;
        made->main = model->main;
        made->turn = model->mainTurn;
    }
    if (car) {
        // The template and the bounds are taken out now, so the lambda does not need the car
        // pointer later.
        made->car = car->Model();
        made->carBounds = car->Bounds();
    }
    return std::make_shared<const engine::Template>(name, [made](engine::GameObject& root) {
        auto* stageModel = root.add_component<StageModel>();
        auto* body = engine::GameObject::create("Model", &root);
        std::vector<engine::Ref<engine::render::MeshRenderer>> painted;
        MetaCar::AddCarPieceRenderers(*body, made->pieces, made->paint, painted);
        if (made->car) {
            engine::GameObject* carObject = made->car->instantiate(&root);
            carObject->set_name("Car");
            carObject->transform().set_local_position(made->main);
            carObject->transform().set_local_rotation(engine::render::euler_degrees(0.0f, made->turn, 0.0f));
            auto* trigger = carObject->add_component<engine::BoxCollider>();
            trigger->is_trigger = true;
            const engine::render::Aabb& b = made->carBounds;
            trigger->center = b.empty() ? glm::vec3(0.0f, 0.7f, 0.0f) : b.center();
            // Bounds from (-1, 0, -2) to (1, 1.5, 2) give the centre (0, 0.75, 0) and the size (2,
            // 1.5, 4). Empty bounds fall back to a box 1.4 high centred at 0.7, so it stands on
            // the car's origin.
            trigger->size = b.empty() ? glm::vec3(2.0f, 1.4f, 4.4f) : b.max - b.min;
            carObject->add_component<LoaderCarObject>();
            stageModel->_mainTransform = carObject;
        } else {
            // Only the position is used here; the turn applies to a car.
            auto* main = engine::GameObject::create("Main", &root);
            main->transform().set_local_position(made->main);
            stageModel->_mainTransform = main;
        }
    });
}

} // namespace Common::BaseLogic::MetaGarage
