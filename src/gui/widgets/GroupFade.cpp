/*
 * Starts a tween that carries a canvas group's opacity towards a requested value.
 */
#include "gui/widgets/GroupFade.h"

#include "engine/object/Ref.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Common::BaseLogic::UI {

void FadeGroup(engine::ui::CanvasGroup* group, float alpha, float seconds) {
    if (!group) return;
    auto& tweens = engine::tween::tweens();
    tweens.kill_target(group);
    // Both lambdas test this reference on each call, so once the group is gone they read 0 and
    // write nothing.
    engine::Ref<engine::ui::CanvasGroup> ref(group);
    tweens
        .to([ref] { return ref ? ref->alpha() : 0.0f; },
            [ref](float a) {
                if (ref) ref->set_alpha(a);
            },
            alpha, seconds)
        .set_owner(*group);
}

} // namespace Common::BaseLogic::UI
