// The level progress bar of the game screen, as the stock layout builds it: one segment per wash
// step between the vehicles' pictures, then the end segment.

#include "engine/render/Texture.h"
#include "game/screens/ScreenGame.h"
#include "game/screens/GameScreensFixture.h"

#include <memory>
#include <vector>

using Common::BaseLogic::Game::ProgressViewer;
using Common::BaseLogic::Game::ScreenGame;
using Common::BaseLogic::Game::VehiclePicture;
using Common::BaseLogic::Game::VehiclePictureSlot;

namespace {

// Checks the progress bar inside a real game screen: the fixture makes the screen, Init builds the
// segments, and the tests then drive the bar by hand. OnProgressChange takes a report, and
// UpdateProgress moves the shown value towards it one tick at a time, so a gliding bar has to be
// ticked before its segments are read. A fast bar takes the new value at once. Further tests cover
// building the bar a second time, its fade-in and the pictures at its two ends, which come in
// through the same Init.
class ProgressViewerTest : public screens_test::GameScreensFixture {
protected:
    ProgressViewer* MakeBar(int steps, bool fast = false) {
        screen = Create<ScreenGame>(Common::BaseLogic::Game::kScreenGameAddress);
        if (!screen) return nullptr;
        // Set before Init, so that the bar is in the chosen mode from the moment it is built.
        screen->_progressViewer._isFastCounter = fast;
        screen->Init({}, 1, {}, {}, steps, nullptr, nullptr, nullptr);
        // The bar is a member of the screen, so the pointer lasts only as long as the screen does.
        // A later Init on the same screen rebuilds the bar behind this same pointer.
        return &screen->_progressViewer;
    }
    // Glides until the shown value stops moving (as many ticks as it takes).
    static void Settle(ProgressViewer& bar) {
        // The exact comparison ends the loop only when the shown value lands on the target itself,
        // not merely near it. The limit of 1000 ticks keeps a bar that never gets there from
        // hanging the test.
        for (int i = 0; i < 1000 && bar.CurrentProgress() != bar.TargetProgress(); ++i) bar.UpdateProgress();
    }
    ScreenGame* screen = nullptr;
};

// The expected look of one segment. The two values are separate because a segment can be lit
// without any fill, as the end segment is at full progress.
struct Segment {
    bool on;
    float fill;
};

struct BarCase {
    const char* what;
    int steps;
    bool fast;
    float progress; // reported with `complete`; a negative progress: no report
    // In the fast cases exactly this many segments are lit, whatever the progress says.
    int complete;
    std::vector<Segment> parts; // the step segments, then the end segment
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.what; }

class ProgressViewerCases : public ProgressViewerTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressViewerCases, SegmentsFollowTheProgress) {
    const BarCase& c = GetParam();
    auto* bar = MakeBar(c.steps, c.fast);
    ASSERT_NE(bar, nullptr);
    if (c.progress >= 0.0f) bar->OnProgressChange(c.progress, c.complete);
    // A fast bar is left unticked: its cases describe the state straight after the report, before
    // any glide.
    if (!c.fast) Settle(*bar);
    const auto& parts = bar->Parts();
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(parts.size(), c.parts.size()) << c.what;
    EXPECT_EQ(parts.back().get(), bar->_endPart.get()) << "the end segment comes last";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ASSERT_TRUE(parts[i]) << c.what << " segment " << i;
        EXPECT_EQ(parts[i]->IsOn(), c.parts[i].on) << c.what << " segment " << i;
        EXPECT_NEAR(parts[i]->Value(), c.parts[i].fill, 2e-3f) << c.what << " segment " << i;
    }
    // The first step has no separator; every later one has.
    for (int i = 0; i < c.steps; ++i) EXPECT_EQ(parts[static_cast<std::size_t>(i)]->PointShown(), i > 0) << c.what << " " << i;
    EXPECT_FLOAT_EQ(bar->OnePartProgress(), 1.0f / static_cast<float>(c.steps));
}

// With three steps a segment covers a third of the progress. At 0.5 the first is full and the
// second holds (0.5 - 1/3) / (1/3) = 0.5; at 0.2 the first holds 0.2 * 3 = 0.6. The gliding cases
// light the step under way as well, the fast ones just the completed steps.
INSTANTIATE_TEST_SUITE_P(
    Screens, ProgressViewerCases,
    ::testing::Values(
        BarCase{"three steps, untouched", 3, false, -1.0f, 0, {{false, 0}, {false, 0}, {false, 0}, {false, 0}}},
        BarCase{"half way, one of three washed", 3, false, 0.5f, 1, {{true, 1}, {true, 0.5f}, {false, 0}, {false, 0}}},
        BarCase{"the first step under way", 3, false, 0.2f, 0, {{true, 0.6f}, {false, 0}, {false, 0}, {false, 0}}},
        BarCase{"four steps all washed", 4, false, 1.0f, 4, {{true, 1}, {true, 1}, {true, 1}, {true, 1}, {true, 0}}},
        BarCase{"one step", 1, false, 0.3f, 0, {{true, 0.3f}, {false, 0}}},
        BarCase{"fast: the sprites follow at once, the fills stay", 3, true, 0.5f, 1,
                {{true, 0}, {false, 0}, {false, 0}, {false, 0}}},
        BarCase{"fast: every step lit, the end only by the glide", 2, true, 1.0f, 2, {{true, 0}, {true, 0}, {false, 0}}}),
    screens_test::CaseName());

TEST_F(ProgressViewerTest, TheShownProgressGlidesAFifteenthOfTheWayPerTick) {
    auto* bar = MakeBar(3);
    ASSERT_NE(bar, nullptr);
    bar->OnProgressChange(0.6f, 1);
    EXPECT_FLOAT_EQ(bar->CurrentProgress(), 0.0f) << "the report only sets the target";
    bar->UpdateProgress();
    // The first tick covers 0.6 / 15 = 0.04. The next takes a fifteenth of the remaining 0.56, so
    // the steps shrink as the target comes nearer.
    EXPECT_NEAR(bar->CurrentProgress(), 0.04f, 1e-6f);
    bar->UpdateProgress();
    EXPECT_NEAR(bar->CurrentProgress(), 0.04f + 0.56f / 15.0f, 1e-6f);
    // 70 ticks in all leave 0.6 * (14/15)^70, about 0.005, so the value stands near 0.595.
    for (int i = 0; i < 68; ++i) bar->UpdateProgress();
    EXPECT_GT(bar->CurrentProgress(), 0.594f);
}

TEST_F(ProgressViewerTest, TheFastCounterJumps) {
    auto* bar = MakeBar(3, true);
    ASSERT_NE(bar, nullptr);
    bar->OnProgressChange(0.7f, 2);
    EXPECT_FLOAT_EQ(bar->CurrentProgress(), 0.7f);
    bar->UpdateProgress();
    EXPECT_FLOAT_EQ(bar->CurrentProgress(), 0.7f) << "nothing left to glide";
}

TEST_F(ProgressViewerTest, InitAgainBuildsTheBarAnew) {
    auto* bar = MakeBar(4);
    ASSERT_NE(bar, nullptr);
    bar->OnProgressChange(0.8f, 3);
    Settle(*bar);
    screen->Init({}, 2, {}, {}, 2, nullptr, nullptr, nullptr);
    step(); // the old segments go at the end of the frame
    ASSERT_EQ(bar->Parts().size(), 3u);
    EXPECT_EQ(bar->CountComplete(), 0);
    EXPECT_FLOAT_EQ(bar->CurrentProgress(), 0.0f);
    for (const auto& part : bar->Parts()) {
        EXPECT_FALSE(part->IsOn());
        EXPECT_FLOAT_EQ(part->Value(), 0.0f);
    }
    // The bar has three parts but this transform holds two children: the step segments sit here
    // and the end segment does not.
    const auto segments = bar->_contentTransform->transform().children().size();
    EXPECT_EQ(segments, 2u) << "no segment of the first bar is left";
}

TEST_F(ProgressViewerTest, TheBarFadesInWhenBuilt) {
    auto* bar = MakeBar(3);
    ASSERT_NE(bar, nullptr);
    gui->ShowScreen(screen, false);
    auto& group = *bar->_progressTransformCanvasGroup;
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    StepSeconds(ProgressViewer::kFadeSeconds * 0.5f);
    // Wide bounds: half way through, the fade only has to be under way, whatever curve it follows.
    EXPECT_GT(group.alpha(), 0.1f);
    EXPECT_LT(group.alpha(), 0.95f);
    StepSeconds(ProgressViewer::kFadeSeconds * 0.5f + 0.1f);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
}

// [SECTION] the vehicles' pictures

TEST_F(ProgressViewerTest, APictureIsATextureASpriteOrTheNeutralBadge) {
    auto texture = std::make_shared<engine::render::Texture>();
    texture->create(4, 4, engine::render::TextureFormat::Rgba8, std::vector<std::uint8_t>(64, 255));
    ui_->atlas().add("vehicle_taxi", 2, 2, std::vector<std::uint8_t>(16, 255));
    struct Case {
        const char* what;
        VehiclePicture picture;
        VehiclePictureSlot::Shown shown;
    };
    const Case cases[] = {
        {"a portrait", VehiclePicture::FromTexture(texture), VehiclePictureSlot::Shown::Texture},
        {"a sprite of the atlas", VehiclePicture::FromSprite("vehicle_taxi"), VehiclePictureSlot::Shown::Sprite},
        {"a sprite the atlas lacks", VehiclePicture::FromSprite("vehicle_none"), VehiclePictureSlot::Shown::Badge},
        {"no picture: no next vehicle", VehiclePicture{}, VehiclePictureSlot::Shown::Badge},
        {"both: the portrait wins", VehiclePicture{"vehicle_taxi", texture}, VehiclePictureSlot::Shown::Texture},
    };
    // One bar serves all the cases, so each Init must also take away what the case before it
    // showed. The sprite case, for example, follows a portrait and must leave the raw image
    // inactive and without a texture.
    auto* bar = MakeBar(2);
    ASSERT_NE(bar, nullptr);
    for (const Case& c : cases) {
        screen->Init({}, 1, c.picture, {}, 2, nullptr, nullptr, nullptr);
        auto& slot = bar->_startImage;
        EXPECT_EQ(slot.WhatIsShown(), c.shown) << c.what;
        EXPECT_EQ(slot._rawImage->game_object().active_self(), c.shown == VehiclePictureSlot::Shown::Texture) << c.what;
        EXPECT_EQ(slot._image->game_object().active_self(), c.shown == VehiclePictureSlot::Shown::Sprite) << c.what;
        EXPECT_EQ(slot._badgeIcon->game_object().active_self(), c.shown == VehiclePictureSlot::Shown::Badge) << c.what;
        EXPECT_EQ(slot._rawImage->texture(), c.shown == VehiclePictureSlot::Shown::Texture ? texture.get() : nullptr);
        EXPECT_EQ(bar->_endImage.WhatIsShown(), VehiclePictureSlot::Shown::Badge) << "the next vehicle has none here";
    }
}

TEST_F(ProgressViewerTest, TheSlotKeepsItsPortraitAliveWhileItShowsIt) {
    auto* bar = MakeBar(2);
    ASSERT_NE(bar, nullptr);
    auto texture = std::make_shared<engine::render::Texture>();
    std::weak_ptr<engine::render::Texture> watch = texture;
    // Moving the pointer in leaves the test without a share of its own, so the weak pointer tells
    // exactly when the slot's side lets go.
    screen->Init({}, 1, VehiclePicture::FromTexture(std::move(texture)), {}, 2, nullptr, nullptr, nullptr);
    EXPECT_FALSE(watch.expired());
    // No frame is stepped before the next check: the portrait has to be released within Init
    // itself.
    screen->Init({}, 1, {}, {}, 2, nullptr, nullptr, nullptr);
    EXPECT_TRUE(watch.expired()) << "let go once another picture is shown";
}

} // namespace
