/*
 * Builds the privacy-policy scene from the bottom up: canvas, text source, view with its two
 * windows, and last the manager, which is handed the others. Both windows are built whatever the
 * orientation and start inactive; PolicyView::Init later shows the one that fits.
 */
#include "policy/PolicyScene.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/WidgetFactory.h"
#include "policy/PolicyConfig.h"

namespace PolicyPopup {

PolicyManager* BuildPolicyScene(const PolicySceneSetup& setup) {
    // Any value other than Portrait gets the landscape canvas, while the manager is given the
    // value unchanged.
    const bool portrait = setup.orientation == PolicyViewOrientation::Portrait;
    auto* canvas = engine::ui::WidgetFactory::canvas("PolicyCanvas", setup.canvasSortOrder,
                                                     portrait ? glm::vec2(1080, 1920) : glm::vec2(1920, 1080),
                                                     portrait ? 0.0f : 1.0f);

    auto* texts = engine::GameObject::create("PolicyTexts")->add_component<ZephTools::ZephTextSource>();
    texts->Source().resource = setup.textResource;
    texts->Source().runtimeLanguageDefinition = true;

    engine::GameObject* viewObject = engine::ui::WidgetFactory::group(&canvas->game_object(), "PolicyView");
    auto* fade = viewObject->add_component<engine::ui::CanvasGroup>();
    // PolicyView::update raises this alpha until it reaches 1, so a view that started opaque would
    // skip the fade.
    fade->set_alpha(0.0f);
    auto* view = viewObject->add_component<PolicyView>();
    view->windowLandscape = PolicyWindow::Build(viewObject, PolicyViewOrientation::Landscape);
    view->windowPortrait = PolicyWindow::Build(viewObject, PolicyViewOrientation::Portrait);
    view->transitionCanvas = fade;
    view->transitionsDuration = setup.transitionsDuration;

    auto* manager = engine::GameObject::create("PolicyManager")->add_component<PolicyManager>();
    manager->textSource = texts;
    manager->view = view;
    manager->viewOrientation = setup.orientation;
    // The config is loaded only when the setup gives no link of its own.
    manager->urlLink = setup.urlLink.empty() ? PolicyConfig::Load().urlLink : setup.urlLink;
    manager->typeStyle = setup.typeStyle;
    manager->skipPolicy = setup.skipPolicy;
    manager->styles = setup.styles;
    return manager;
}

} // namespace PolicyPopup
