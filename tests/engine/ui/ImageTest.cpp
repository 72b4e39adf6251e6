// What images put in the canvas's batch: fills (horizontal, vertical, radial), preserved aspect,
// sliced fills, raw images of render textures, and one draw for sprites and text together.

#include "UiFixture.h"

#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>

using namespace engine;
using namespace engine::ui;

namespace {

// Reads back the geometry that images put into a canvas's batch and compares it with worked-out
// rectangles, areas and texture coordinates. Tests set up an image, step the UI so that the batch
// is rebuilt, then turn its vertices into position and uv rectangles. Positions here have y
// growing downwards, so the top of an image has the smaller y. Most images are centred on (540,
// 960), which fixes the expected edges. The last tests look at the batch's commands too, for the
// texture used and for how many draws are needed.
struct Quad {
    render::UiRect rect; // batch pixels, y down
    glm::vec4 uv;        // of the top-left and bottom-right corners
};

// Vertices come in groups of four, and corners 0 and 2 are taken as opposite ones, top-left and
// bottom-right. This describes a quad fully only when it is an upright rectangle. The loop bound
// skips an incomplete group and copes with an empty batch.
std::vector<Quad> quads_of(const Canvas& canvas) {
    std::vector<Quad> out;
    const auto& v = canvas.batch().vertices();
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        const glm::vec2 a = v[i].position, c = v[i + 2].position;
        out.push_back({{a.x, a.y, c.x - a.x, c.y - a.y}, {v[i].uv.x, v[i].uv.y, v[i + 2].uv.x, v[i + 2].uv.y}});
    }
    return out;
}

// Adds up the plain areas, so overlapping quads would count twice.
float area_of(const std::vector<Quad>& quads) {
    float a = 0.0f;
    for (const Quad& q : quads) a += q.rect.w * q.rect.h;
    return a;
}

class ImageBatch : public test::UiFixture {
protected:
    void SetUp() override {
        canvas_ = make_canvas();
        // A 64 x 32 sprite, twice as wide as tall.
        const std::vector<std::uint8_t> pixels(64 * 32 * 4, 255);
        // The sprite goes into the shared atlas, so its uvs cover just a part of the texture.
        // Tests must measure against the sprite's own uv range and not against 0 to 1.
        sprite_ = ui().atlas().add("test_wide", 64, 32, pixels);
    }
    Image* box(glm::vec2 size) { return make_box(&canvas_->game_object(), "Image", {0, 0}, size); }
    Canvas* canvas_ = nullptr;
    render::Sprite sprite_;
};

struct WipeCase {
    const char* name;
    Image::FillMethod method;
    Image::FillOrigin origin;
    float amount;
    render::UiRect rect; // expected, batch pixels (a 400 x 200 image at the canvas centre)
};

class ImageWipe : public ImageBatch, public ::testing::WithParamInterface<WipeCase> {};

TEST_P(ImageWipe, ShowsTheFilledPartWithItsPartOfTheSprite) {
    const WipeCase& c = GetParam();
    Image* img = box({400, 200});
    img->set_sprite(sprite_);
    img->set_type(Image::Type::Filled);
    img->set_fill_method(c.method);
    img->set_fill_origin(c.origin);
    img->set_fill_amount(c.amount);
    step();
    const std::vector<Quad> q = quads_of(*canvas_);
    // A straight wipe is a single cut rectangle, and the assertion also guards the reads of the
    // first quad below.
    ASSERT_EQ(q.size(), 1u) << c.name;
    EXPECT_NEAR(q[0].rect.x, c.rect.x, 0.01f) << c.name;
    EXPECT_NEAR(q[0].rect.y, c.rect.y, 0.01f) << c.name;
    EXPECT_NEAR(q[0].rect.w, c.rect.w, 0.01f) << c.name;
    EXPECT_NEAR(q[0].rect.h, c.rect.h, 0.01f) << c.name;
    // The uvs cover the same share of the sprite as the part does of the image.
    const glm::vec4 full = sprite_.uv;
    // Dividing by the sprite's uv range gives the share shown: a quarter fill covers 100 of 400
    // pixels and must cover 0.25 of the sprite. Squeezing the whole sprite into the part would
    // give 1.
    EXPECT_NEAR((q[0].uv.z - q[0].uv.x) / (full.z - full.x), c.rect.w / 400.0f, 1e-4f) << c.name;
    EXPECT_NEAR((q[0].uv.w - q[0].uv.y) / (full.w - full.y), c.rect.h / 200.0f, 1e-4f) << c.name;
}

// The whole image starts at (340, 860). A quarter from the right starts at 340 + 400 - 100 = 640,
// and the bottom half starts at y 960 because y grows downwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageWipe,
    ::testing::Values(
        WipeCase{"horizontal from the left", Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0.25f, {340, 860, 100, 200}},
        WipeCase{"horizontal from the right", Image::FillMethod::Horizontal, Image::FillOrigin::Right, 0.25f, {640, 860, 100, 200}},
        WipeCase{"vertical from the bottom", Image::FillMethod::Vertical, Image::FillOrigin::Bottom, 0.5f, {340, 960, 400, 100}},
        WipeCase{"vertical from the top", Image::FillMethod::Vertical, Image::FillOrigin::Top, 0.5f, {340, 860, 400, 100}},
        WipeCase{"full", Image::FillMethod::Horizontal, Image::FillOrigin::Left, 1.0f, {340, 860, 400, 200}}));

TEST_F(ImageBatch, AnEmptyFillDrawsNothing) {
    Image* img = box({400, 200});
    img->set_type(Image::Type::Filled);
    img->set_fill_amount(0.0f);
    step();
    EXPECT_TRUE(canvas_->batch().empty());
    // Amounts outside 0 to 1 are clamped when they are set, so the getter shows the limit without
    // a step.
    img->set_fill_amount(-3.0f);
    EXPECT_EQ(img->fill_amount(), 0.0f);
    img->set_fill_amount(7.0f);
    EXPECT_EQ(img->fill_amount(), 1.0f);
}

// Share of a square swept by a radial fill: per quarter, the part below the ray at angle phi.
float radial_share(float amount) {
    float share = 0.0f;
    for (int q = 0; q < 4; ++q) {
        // Splits the amount into progress per quarter: 0.4 gives 1, 0.6, 0 and 0.
        const float p = std::clamp(amount * 4.0f - static_cast<float>(q), 0.0f, 1.0f);
        const float phi = p * glm::half_pi<float>();
        // Up to 45 degrees the swept part of a quarter is a triangle of area tan(phi) / 2; beyond
        // that it is the square less the triangle still missing. Both give 0.5 at 45 degrees. The
        // ends are handled first, which keeps tan away from 90 degrees. For 0.4 the second quarter
        // is at 54 degrees and gives about 0.637, so the total share is about 0.409.
        const float quarter = p <= 0.0f ? 0.0f : p >= 1.0f ? 1.0f : phi <= glm::quarter_pi<float>() ? std::tan(phi) * 0.5f : 1.0f - 0.5f / std::tan(phi);
        share += quarter * 0.25f;
    }
    return share;
}

TEST_F(ImageBatch, RadialFillSweepsFromItsOriginInItsDirection) {
    Image* img = box({300, 300});
    img->set_type(Image::Type::Filled);
    img->set_fill_method(Image::FillMethod::Radial360);
    for (float amount : {0.1f, 0.25f, 0.4f, 0.5f, 0.8f, 1.0f}) {
        for (bool clockwise : {true, false}) {
            img->set_fill_origin(Image::FillOrigin::Top);
            img->set_fill_clockwise(clockwise);
            img->set_fill_amount(amount);
            step();
            const std::vector<Quad> q = quads_of(*canvas_);
            // The tolerance of 0.02 is 1800 of the 90000 square pixels, which leaves room for a
            // slanted edge built from upright rectangles.
            EXPECT_NEAR(area_of(q) / (300.0f * 300.0f), radial_share(amount), 0.02f) << amount << " " << clockwise;
            // Just 0.1 and 0.25 pass this test. Larger amounts reach into a second quarter, where
            // these bounds no longer hold.
            if (amount <= 0.25f) {
                // The first quarter from the top: the upper right (clockwise) or upper left.
                for (const Quad& part : q) {
                    EXPECT_LE(part.rect.y + part.rect.h, 960.01f) << "above the centre";
                    if (clockwise) EXPECT_GE(part.rect.x, 539.99f) << "right of the centre";
                    else EXPECT_LE(part.rect.x + part.rect.w, 540.01f) << "left of the centre";
                }
            }
        }
    }
    // From the bottom, half a turn clockwise covers the left half.
    img->set_fill_origin(Image::FillOrigin::Bottom);
    img->set_fill_clockwise(true);
    img->set_fill_amount(0.5f);
    step();
    for (const Quad& part : quads_of(*canvas_)) EXPECT_LE(part.rect.x + part.rect.w, 540.01f);
}

TEST_F(ImageBatch, PreserveAspectFitsTheSpriteInTheMiddle) {
    Image* img = box({300, 300});
    img->set_sprite(sprite_);
    img->set_preserve_aspect(true);
    step();
    std::vector<Quad> q = quads_of(*canvas_);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(q[0].rect.w, 300.0f, 0.01f);
    // The sprite is twice as wide as tall, so width is the limit: 300 across gives 150 down. The
    // spare 150 is split evenly, which puts the top at 960 - 75.
    EXPECT_NEAR(q[0].rect.h, 150.0f, 0.01f);
    EXPECT_NEAR(q[0].rect.y, 960.0f - 75.0f, 0.01f);
    img->set_preserve_aspect(false);
    step();
    q = quads_of(*canvas_);
    EXPECT_NEAR(q[0].rect.h, 300.0f, 0.01f);
    // Native size: the sprite's own pixels.
    img->set_native_size(2.0f);
    EXPECT_EQ(rect_of(&img->game_object())->size_delta(), glm::vec2(128, 64));
}

TEST_F(ImageBatch, ASlicedFillShortensTheSliceAndKeepsItsCorners) {
    const std::vector<std::uint8_t> pixels(48 * 48 * 4, 255);
    // The border of 16 on each side cuts the 48 pixel sprite into three columns and three rows,
    // hence the nine quads expected later.
    const render::Sprite bar = ui().atlas().add("test_bar", 48, 48, pixels, glm::vec4(16));
    Image* img = box({600, 80});
    img->set_sprite(bar);
    img->set_type(Image::Type::Sliced);
    img->set_fill_amount(0.5f);
    step();
    const std::vector<Quad> q = quads_of(*canvas_);
    EXPECT_EQ(q.size(), 9u);
    float right = 0.0f, left = 1e9f;
    for (const Quad& part : q) {
        left = std::min(left, part.rect.x);
        right = std::max(right, part.rect.x + part.rect.w);
    }
    EXPECT_NEAR(left, 240.0f, 0.01f);
    // Half of the 600 width, starting at x 240, ends at 540. All nine pieces remain, so the
    // right-hand corners move inwards and the middle gives up the width.
    EXPECT_NEAR(right, 540.0f, 0.01f);
    EXPECT_NEAR(q[0].rect.w, 16.0f, 0.01f) << "the corner keeps its size";
}

TEST_F(ImageBatch, RawImagesShowRenderTexturesUpright) {
    render::RenderTexture target(256, 128);
    GameObject* go = create_ui_object("Preview", &canvas_->game_object());
    rect_of(go)->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {256, 128});
    auto* raw = go->add_component<RawImage>();
    raw->set_texture(&target);
    step();
    std::vector<Quad> q = quads_of(*canvas_);
    ASSERT_EQ(q.size(), 1u);
    // The v coordinate runs from 1 at the top to 0 at the bottom, which turns the picture the
    // right way up.
    EXPECT_EQ(q[0].uv, glm::vec4(0, 1, 1, 0)) << "render targets hold their bottom row first";
    EXPECT_EQ(canvas_->batch().commands().back().texture, &target);
    raw->set_uv_rect({0.5f, 0, 0.5f, 1});
    step();
    q = quads_of(*canvas_);
    // Choosing the right half of the texture changes u to 0.5 to 1, while the vertical flip stays
    // in place.
    EXPECT_EQ(q[0].uv, glm::vec4(0.5f, 1, 1, 0));
}

TEST_F(ImageBatch, SpritesAndTextShareOneDraw) {
    for (int i = 0; i < 20; ++i) {
        Image* img = make_box(&canvas_->game_object(), "Row", {0, -800.0f + i * 80.0f}, {900, 70});
        img->set_sprite(sprite_);
        GameObject* label = create_ui_object("Label", &img->game_object());
        rect_of(label)->stretch();
        label->add_component<Text>()->set_text("Row " + std::to_string(i));
    }
    step();
    // The twenty sprites alone give 20 quads, so passing 60 shows that the letters were drawn as
    // well. Without this check a single draw could simply mean that the text was absent.
    EXPECT_GT(canvas_->batch().quad_count(), 60u);
    // Sprites and labels alternate from row to row, so one command is possible only if both use
    // the same texture and state.
    EXPECT_EQ(canvas_->batch().commands().size(), 1u);
    EXPECT_EQ(ui().stats().draw_commands, 1u);
}

} // namespace
