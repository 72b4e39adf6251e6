#include "game/tutorial/MaskControl.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <vector>

namespace Common::BaseLogic::Game::Tutorial {

namespace {

using engine::ui::Affine2;
using engine::ui::Rect;
using engine::ui::RectTransform;

glm::vec2 ScreenSize() {
    if (engine::ui::UiSystem::has_current()) return engine::ui::UiSystem::current().screen_size();
    return {1080.0f, 1920.0f};
}

void SetActive(engine::GameObject* go, bool on) {
    if (go && go->active_self() != on) go->set_active(on);
}

// A piece of the dark stretched between two anchors of the back, with its corners' offsets.
void Stretch(engine::GameObject* go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    RectTransform* rt = engine::ui::rect_of(go);
    if (!rt) return;
    rt->set_anchors(anchorMin, anchorMax);
    rt->set_pivot({0.5f, 0.5f});
    rt->set_offset_min(offsetMin);
    rt->set_offset_max(offsetMax);
}

} // namespace

bool MaskControl::PlaceOnScreen(const engine::Transform& element, ScreenPlace& place) {
    // The element and its parents up to the outermost canvas, the element first.
    std::vector<const engine::Transform*> chain;
    std::size_t root = 0;
    bool found = false;
    for (const engine::Transform* t = &element; t; t = t->parent()) {
        chain.push_back(t);
        if (t->game_object().get_component<engine::ui::Canvas>()) {
            root = chain.size() - 1;
            found = true;
        }
    }
    if (!found) return false;
    const auto* canvas = chain[root]->game_object().get_component<engine::ui::Canvas>();
    const glm::vec2 screen = ScreenSize();
    const float scale = canvas->scale_for(screen);
    const glm::vec2 size = screen / scale;

    // The canvas's root covers the whole canvas; every element below is laid out in its parent's
    // rect as the canvas's layout pass does it.
    const auto* rootRect = dynamic_cast<const RectTransform*>(chain[root]);
    const glm::vec2 at = size * (rootRect ? rootRect->pivot() : glm::vec2(0.5f));
    Rect rect{-at, size - at};
    Affine2 placement = Affine2::translation(at);
    for (std::size_t i = root; i-- > 0;) {
        const engine::Transform& t = *chain[i];
        const glm::vec3 s = t.local_scale();
        const glm::quat& q = t.local_rotation();
        const float degrees = (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) ? 0.0f : t.local_euler_angles().z;
        glm::vec2 pos;
        if (const auto* rt = dynamic_cast<const RectTransform*>(&t)) {
            const glm::vec2 amin = rect.point_at(rt->anchor_min());
            const glm::vec2 amax = rect.point_at(rt->anchor_max());
            pos = amin + (amax - amin) * rt->pivot() + rt->anchored_position();
            const glm::vec2 own = rect.size() * (rt->anchor_max() - rt->anchor_min()) + rt->size_delta();
            rect = {-own * rt->pivot(), own * (glm::vec2(1.0f) - rt->pivot())};
        } else {
            pos = glm::vec2(t.local_position());
        }
        placement = placement * Affine2::make(pos, degrees, glm::vec2(s.x, s.y));
    }
    const Rect bounds = placement.bounds(rect);
    place.rect = {bounds.min * scale, bounds.max * scale};
    place.pivot = placement.origin * scale;
    place.canvas_scale = scale;
    return true;
}

void MaskControl::Init() {
    if (auto* b = maskButton.get()) {
        b->on_click.set([this] {
            if (OnMaskClickAction) OnMaskClickAction();
        });
    }
    if (auto* b = endShowButton.get()) {
        b->on_click.set([this] {
            if (OnEndShowClickAction) OnEndShowClickAction();
        });
    }
}

void MaskControl::SetMask(const glm::vec3& position, const glm::vec2& size) {
    const glm::vec2 half = glm::max(size, glm::vec2(0.0f)) * 0.5f;
    _hole = {glm::vec2(position) - half, glm::vec2(position) + half};
    _hasHole = true;
    Fit();
}

bool MaskControl::SetMask(const engine::Transform& target, glm::vec3& position) {
    ScreenPlace where, mine;
    auto* back = backRectTransform.get();
    if (!back || !PlaceOnScreen(target, where) || !PlaceOnScreen(back->transform(), mine) || mine.canvas_scale <= 0.0f) {
        ClearMask();
        return false;
    }
    // From screen pixels into the mask's units, from its bottom-left corner.
    const float k = 1.0f / mine.canvas_scale;
    const glm::vec2 origin = mine.rect.min;
    const Rect hole{(where.rect.min - origin) * k, (where.rect.max - origin) * k};
    position = glm::vec3((where.pivot - origin) * k, 0.0f);
    SetMask(glm::vec3(hole.center(), 0.0f), hole.size());
    return true;
}

void MaskControl::ClearMask() {
    _hole = {};
    _hasHole = false;
    Fit();
}

void MaskControl::Fit() {
    SetActive(maskRectTransform.get(), _hasHole);
    SetActive(edgeRectTransform.get(), _hasHole);
    RectTransform* hole = engine::ui::rect_of(maskRectTransform.get());
    RectTransform* edge = engine::ui::rect_of(edgeRectTransform.get());
    if (!_hasHole) {
        // One piece darkens everything.
        Stretch(backPieces[0].get(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        SetActive(backPieces[0].get(), true);
        for (std::size_t i = 1; i < backPieces.size(); ++i) SetActive(backPieces[i].get(), false);
        return;
    }
    if (hole) {
        hole->set_anchors({0, 0}, {0, 0});
        hole->set_pivot({0.5f, 0.5f});
        hole->set_anchored_position(_hole.center());
        hole->set_size_delta(_hole.size());
    }
    // The frame's fade reaches out from the hole; the dark pieces begin where it ends, on whole
    // screen pixels, so that no seam of light shows between them. They stop at the screen's
    // edges, so a hole reaching off screen leaves no piece of negative size.
    glm::vec2 screen = ScreenSize();
    float scale = 1.0f;
    ScreenPlace mine;
    if (auto* back = backRectTransform.get(); back && PlaceOnScreen(back->transform(), mine) && mine.canvas_scale > 0.0f) {
        scale = mine.canvas_scale;
        screen = mine.rect.size() / scale;
    }
    auto snap = [scale](glm::vec2 v) { return glm::round(v * scale) / scale; };
    const Rect grown{snap(_hole.min - glm::vec2(edgeWidth)), snap(_hole.max + glm::vec2(edgeWidth))};
    if (edge) {
        edge->set_anchors({0, 0}, {0, 0});
        edge->set_pivot({0, 0});
        edge->set_anchored_position(grown.min);
        edge->set_size_delta(grown.size());
    }
    const glm::vec2 lo = glm::clamp(grown.min, glm::vec2(0.0f), screen);
    const glm::vec2 hi = glm::clamp(grown.max, glm::vec2(0.0f), screen);
    // Above and below run the whole width; left and right fill the band between them.
    Stretch(backPieces[0].get(), {0, 0}, {1, 1}, {0, hi.y}, {0, 0});
    Stretch(backPieces[1].get(), {0, 0}, {1, 0}, {0, 0}, {0, lo.y});
    Stretch(backPieces[2].get(), {0, 0}, {0, 0}, {0, lo.y}, {lo.x, hi.y});
    Stretch(backPieces[3].get(), {0, 0}, {1, 0}, {hi.x, lo.y}, {0, hi.y});
    for (const auto& piece : backPieces) SetActive(piece.get(), true);
}

} // namespace Common::BaseLogic::Game::Tutorial
