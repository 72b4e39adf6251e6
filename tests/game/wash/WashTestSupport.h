#pragma once
// Helpers for the wash controller's tests: small square surfaces whose dirty share is set
// exactly, texel by texel, and wash steps made of them.

#include "game/level/LevelStep.h"
#include "support/PaintTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace wash_test {

// A 1 x 1 wall with a 10 x 10 mask: 100 counted texels.
inline std::unique_ptr<engine::paint::PaintSurface> Surface() { return paint_test::make_surface(paint_test::wall_mesh(1.0f), 10); }

// Leaves exactly round(share x counted) texels dirty (fully), the rest clean.
inline void SetDirtyShare(engine::paint::PaintSurface& surface, float share) {
    surface.set_enabled(true);
    surface.fill(255);
    const auto counted = surface.counted_texels();
    ASSERT_EQ(counted, 100u) << "the shares of the tests are in hundredths of a 10 x 10 mask";
    const auto dirty = static_cast<std::size_t>(std::lround(share * static_cast<float>(counted)));
    const engine::paint::PaintBrush brush{0.03f, 1.0f, 1.0f};  // a third of a texel: one texel a stamp
    const engine::paint::ObjectMetric metric;
    std::vector<engine::paint::BakedTexel> texels(surface.texels().begin(), surface.texels().end());
    for (const engine::paint::BakedTexel& t : texels) {
        if (surface.differing_texels() <= dirty) break;
        (void)surface.stamp(brush, t.position, -paint_test::normal_of(t), metric);
    }
    ASSERT_EQ(surface.differing_texels(), dirty) << "the test surface could not be set to a dirty share of " << share;
}

inline Common::BaseLogic::Game::LevelSystem::WashObjectDataPaint Data(engine::paint::PaintSurface* surface,
                                                                      float basePercent) {
    Common::BaseLogic::Game::LevelSystem::WashObjectDataPaint d;
    d.Name = "surface";
    d.BaseProgressStep = basePercent;
    d.SurfaceChangeCounter = engine::paint::ChangeCounter(surface);
    d.SurfaceTexture = surface;
    return d;
}

// A step counting `surfaces` (the first is the main one) with the given thresholds.
inline Common::BaseLogic::Game::LevelSystem::LevelStep Step(const std::vector<engine::paint::PaintSurface*>& surfaces,
                                                            const std::vector<float>& basePercents, float angle = 0.0f) {
    Common::BaseLogic::Game::LevelSystem::LevelStep step;
    step.AngelStep = angle;
    step.MainWashObjectDataPaint = Data(surfaces[0], basePercents[0]);
    for (std::size_t i = 1; i < surfaces.size(); ++i) step.SecondWashObjectDataPaint.push_back(Data(surfaces[i], basePercents[i]));
    return step;
}

} // namespace wash_test
