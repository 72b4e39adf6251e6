#pragma once
// PolicyWindow: the privacy-policy window itself: a header, the main text (rich text carrying
// the link to the policy page, with a LinkOpener on it), an OK button with its label, and the
// window's image. The view fills the texts; SetStyle() gives it a look.
//
// Build() makes the stock layout, inactive, for a landscape or a portrait screen; a scene may
// instead lay out its own and set the fields.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "policy/PolicyViewStyle.h"

#include <optional>

namespace engine {
class GameObject;
}

namespace PolicyPopup {

class PolicyWindow : public engine::Component {
public:
    engine::Ref<engine::ui::Text> headerText;
    engine::Ref<engine::ui::Text> mainText;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Text> okText;
    engine::Ref<engine::ui::Image> windowImage;
    engine::Ref<engine::ui::Image> okButtonImage;

    // Applies the style now (colours, link colour, sprites); none leaves the layout's look.
    void SetStyle(const std::optional<PolicyViewStyle>& style);
    [[nodiscard]] const std::optional<PolicyViewStyle>& Style() const { return _style; }

    // The stock layout under `parent`, inactive.
    static PolicyWindow* Build(engine::GameObject* parent, PolicyViewOrientation orientation);

private:
    std::optional<PolicyViewStyle> _style;
};

} // namespace PolicyPopup
