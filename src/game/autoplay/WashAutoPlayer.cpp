#include "game/autoplay/WashAutoPlayer.h"

#include "engine/input/Input.h"
#include "engine/paint/JetPainter.h"
#include "engine/paint/PaintSurface.h"
#include "engine/render/RenderMath.h"
#include "game/vehicles/VehicleModel.h"
#include "game/vehicles/WashAim.h"
#include "game/level/LevelStep.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Common::BaseLogic::Game {

WashAutoPlayer::WashAutoPlayer(const WashBay& bay, InputController& input, engine::Input& pointer, glm::vec2 grip)
    : bay_(bay), input_(&input), pointerInput_(pointer), grip_(grip), pointer_(grip) {}

bool WashAutoPlayer::TurntableAt(const LevelSystem::LevelStep& step) const {
    // The aims are worked out for the step's angle: washing waits until the turntable stands there.
    return bay_.turntable && std::abs(glm::dot(bay_.turntable->transform().rotation(),
                                               engine::render::euler_degrees(0.0f, step.AngelStep, 0.0f))) > 0.99995f;
}

void WashAutoPlayer::Release() {
    if (down_) pointerInput_.set_mouse_button(0, false);
    down_ = false;
    step_ = nullptr;
}

void WashAutoPlayer::Feed() {
    if (!input_ || !bay_.wash) {
        Release(); // the scene is gone
        return;
    }
    const LevelSystem::LevelStep* step = bay_.wash->CurrentLevelStep();
    if (step != step_) Prepare(step);
    if (input_->IsBlocked() || !step || !TurntableAt(*step)) {
        if (down_) pointerInput_.set_mouse_button(0, false);
        down_ = false;
        return;
    }
    if (!down_) {
        pointer_ = grip_;
        pointerInput_.set_mouse_position(pointer_);
        pointerInput_.set_mouse_button(0, true);
        down_ = true;
        return;
    }
    if (glm::distance(pointer_, grip_) > reach) {
        // Out of reach of a comfortable drag: lift, and grip again next frame.
        pointerInput_.set_mouse_button(0, false);
        down_ = false;
        return;
    }
    const float pitch = input_->Pitch(), yaw = input_->Yaw();
    const bool arrived =
        std::abs(input_->CurrentPitch() - target_.x) < 0.4f && std::abs(input_->CurrentYaw() - target_.y) < 0.4f;
    if (sweeping_) {
        // Crosshatching the whole aim range, as the washability check does, for the dirt the aims
        // found above do not reach.
        if (std::abs(pitch - target_.x) < 0.05f && std::abs(yaw - target_.y) < 0.05f) {
            if (++sweepIndex_ >= waypoints_.size()) {
                sweeping_ = false;
                rounds_ = 0;
                for (Candidate& c : candidates_) c.spent = 0;
            } else {
                target_ = waypoints_[sweepIndex_];
            }
        }
    } else {
        if (current_ >= 0 && arrived) {
            // Dirt the water can't reach from here (behind an edge, facing away) must not hold the
            // player: an aim gets a few frames, then it is given up for this round.
            Candidate& c = candidates_[static_cast<std::size_t>(current_)];
            c.dirt = Dirt(c);
            if (++c.spent > 20 || c.dirt < 2) {
                c.spent = 1000;
                current_ = -1;
            }
        }
        if (current_ < 0) Retarget(pitch, yaw);
    }
    const float speed = 1.5f;  // degrees a frame
    const float dPitch = std::clamp(target_.x - pitch, -speed, speed);
    const float dYaw = std::clamp(target_.y - yaw, -speed, speed);
    const auto& s = input_->AimSettings();
    pointer_ += glm::vec2(dYaw / s.yawSensitivity, -dPitch / s.pitchSensitivity);
    pointerInput_.set_mouse_position(pointer_);
}

void WashAutoPlayer::Prepare(const LevelSystem::LevelStep* step) {
    step_ = step;
    candidates_.clear();
    current_ = -1;
    rounds_ = 0;
    sweeping_ = false;
    waypoints_.clear();
    const auto& l = input_->AimSettings();
    bool forth = true;
    for (float p = l.pitchMin; p <= l.pitchMax + 1e-3f; p += 1.0f, forth = !forth) {
        waypoints_.push_back({p, forth ? l.yawMin : l.yawMax});
        waypoints_.push_back({p, forth ? l.yawMax : l.yawMin});
    }
    for (float y = l.yawMin; y <= l.yawMax + 1e-3f; y += 1.0f, forth = !forth) {
        waypoints_.push_back({forth ? l.pitchMin : l.pitchMax, y});
        waypoints_.push_back({forth ? l.pitchMax : l.pitchMin, y});
    }
    Content::VehicleModel* vehicle = bay_.wash ? bay_.wash->Vehicle() : nullptr;
    if (!step || !vehicle) return;
    std::vector<engine::paint::PaintSurface*> counted;
    for (const auto* s : step->CountedSurfaces()) counted.push_back(s->SurfaceTexture);
    const auto targets = vehicle->PaintTargets(Content::WashAim::TurntableMatrix(step->AngelStep));
    engine::paint::JetPainter probe;
    const float radius = 0.12f;  // inside the brush's reach
    // The texels of each counted surface by cells of the radius, so that the texels near a hit
    // are found among a few cells instead of the whole surface.
    struct Cells {
        std::unordered_map<std::int64_t, std::vector<std::uint32_t>> byCell;
    };
    auto key = [radius](const glm::vec3& p, int dx, int dy, int dz) {
        const auto c = [radius](float v, int d) { return static_cast<std::int64_t>(std::floor(v / radius)) + d; };
        return (c(p.x, dx) & 0x1FFFFF) | ((c(p.y, dy) & 0x1FFFFF) << 21) | ((c(p.z, dz) & 0x1FFFFF) << 42);
    };
    std::unordered_map<const engine::paint::PaintSurface*, Cells> cells;
    for (auto* surface : counted) {
        auto& grid = cells[surface].byCell;
        const auto texels = surface->texels();
        for (std::size_t i = 0; i < texels.size(); ++i) grid[key(texels[i].position, 0, 0, 0)].push_back(static_cast<std::uint32_t>(i));
    }
    for (float p = l.pitchMin; p <= l.pitchMax + 1e-3f; p += 0.75f) {
        for (float y = l.yawMin; y <= l.yawMax + 1e-3f; y += 0.75f) {
            const auto hit = probe.cast(bay_.rig.JetAt(p, y), targets);
            if (!hit || std::find(counted.begin(), counted.end(), hit->surface) == counted.end()) continue;
            Candidate c{{p, y}, hit->surface, {}, 0};
            const auto texels = hit->surface->texels();
            const auto& grid = cells[hit->surface].byCell;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dz = -1; dz <= 1; ++dz) {
                        const auto found = grid.find(key(hit->object, dx, dy, dz));
                        if (found == grid.end()) continue;
                        for (std::uint32_t i : found->second) {
                            if (glm::distance(texels[i].position, hit->object) < radius) c.texels.push_back(i);
                        }
                    }
                }
            }
            c.dirt = static_cast<int>(c.texels.size());
            if (!c.texels.empty()) candidates_.push_back(std::move(c));
        }
    }
}

int WashAutoPlayer::Dirt(const Candidate& c) {
    int n = 0;
    const auto texels = c.surface->texels();
    for (std::uint32_t i : c.texels) n += c.surface->texel(texels[i].x, texels[i].y) > c.surface->clean_threshold() ? 1 : 0;
    return n;
}

void WashAutoPlayer::Retarget(float pitch, float yaw) {
    // Near first, and rather where much is still dirty. Dirt only ever goes, so a candidate's
    // remembered dirt can only flatter it: the best by remembered dirt is counted again, and kept
    // once it stays the best (a lazy greedy pick that counts few candidates a call).
    const glm::vec2 from(pitch, yaw);
    auto score = [&](const Candidate& c) {
        const float share = static_cast<float>(c.dirt) / static_cast<float>(c.texels.size());
        return glm::distance(c.aim, from) * (1.5f - share);
    };
    int best = -1;
    for (;;) {
        best = -1;
        float bestScore = 1e9f;
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            const Candidate& c = candidates_[i];
            if (c.dirt < 2 || c.spent >= 1000) continue;
            const float s = score(c);
            if (s < bestScore) {
                bestScore = s;
                best = static_cast<int>(i);
            }
        }
        if (best < 0) break;
        Candidate& c = candidates_[static_cast<std::size_t>(best)];
        const int dirt = Dirt(c);
        if (dirt == c.dirt) break;
        c.dirt = dirt;
    }
    if (best < 0 && !candidates_.empty() && ++rounds_ < 3) {
        // Everything tried once: another round over what is still dirty.
        for (Candidate& c : candidates_) c.spent = 0;
        Retarget(pitch, yaw);
        return;
    }
    if (best < 0) {
        sweeping_ = true;
        sweepIndex_ = 0;
        target_ = waypoints_.front();
        return;
    }
    current_ = best;
    target_ = candidates_[static_cast<std::size_t>(best)].aim;
}

} // namespace Common::BaseLogic::Game
