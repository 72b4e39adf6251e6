// The headless renderer and the CPU half of drawing it shares with the GL one: culling, draw
// order, particle quads, UI batching and the counts a frame reports.

#include "RenderTestSupport.h"

#include "engine/backend/headless/NullRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderMath.h"
#include "engine/render/VisibleSet.h"
#include "engine/render/text/TextLayout.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine::render;

namespace {

// Leaves the pose at its default; the tests put visible things at positive z and read z as depth.
// With 60 degrees of vertical view, half the height at depth 10 is 10 * tan(30), about 5.77, and
// half the width is that times the aspect.
Camera forward_camera(int w = 100, int h = 100) {
    Camera c;
    c.fov_y_degrees = 60.0f;
    c.near_plane = 0.5f;
    c.far_plane = 100.0f;
    c.set_screen_size(w, h);
    return c;
}

// glm::quat takes w first, so this is the identity rotation and the matrix only moves.
glm::mat4 at(const glm::vec3& p) { return trs(p, glm::quat(1, 0, 0, 0)); }

} // namespace

TEST(NullRenderer, CountsWhatTheGlRendererWouldDraw) {
    const Mesh box(primitives::box());
    const Material paint;
    DrawList list;
    // x runs from -2 to 2, well inside the 5.77 that the square view reaches at this depth.
    for (int i = 0; i < 5; ++i) list.add(box, paint, at({-2.0f + i, 0, 10}));
    for (int i = 0; i < 3; ++i) list.add(box, paint, at({0, 0, -10.0f - i})); // behind
    list.add(box, paint, at({100, 0, 10}));                                    // far to the right
    list.add(box, paint, at({0, 0, 150}));                                     // past the far plane

    ParticleEmitterSettings s;
    // No update() follows, so the burst of 20 is exactly what is alive when the scene is drawn.
    s.lifetime_min = s.lifetime_max = 10.0f;
    ParticleSystem fountain(s, 4), idle(s, 5);
    fountain.position = {0, 0, 8};
    fountain.burst(20);
    list.add(fountain);
    list.add(idle); // nothing alive: nothing drawn

    NullRenderer r;
    const Camera cam = forward_camera();
    Environment env;
    r.begin_frame(100, 100);
    r.draw_scene(cam, list, env);
    // The counts of the frame in progress are published by end_frame(), so they still read zero
    // here.
    EXPECT_EQ(r.stats().draw_calls, 0) << "stats describe the last finished frame only";
    r.end_frame();

    const RenderStats& st = r.stats();
    const int box_triangles = static_cast<int>(box.triangle_count());
    EXPECT_EQ(st.scene_passes, 1);
    // Three behind, one to the side and one past the far plane. The idle particle system is not
    // counted as culled.
    EXPECT_EQ(st.culled, 5);
    // A particle system is one draw however many particles it holds.
    EXPECT_EQ(st.draw_calls, 5 + 1 + 1); // boxes, the sky, the fountain
    // The sky is a single triangle and each particle a quad of two, so 41 triangles come on top of
    // the boxes.
    EXPECT_EQ(st.triangles, 5 * box_triangles + 1 + 20 * 2);
    EXPECT_EQ(st.particles, 20);
    EXPECT_EQ(r.frames(), 1);

    env.sky.enabled = false;
    r.begin_frame(100, 100);
    r.draw_scene(cam, list, env);
    r.end_frame();
    EXPECT_EQ(r.stats().draw_calls, 5 + 1);

    // An empty frame replaces the counts of the one before instead of adding to them, and it still
    // counts as a frame.
    r.begin_frame(100, 100);
    r.end_frame();
    EXPECT_EQ(r.stats().draw_calls, 0);
    EXPECT_EQ(r.stats().triangles, 0);
    EXPECT_EQ(r.frames(), 3);
}

TEST(NullRenderer, ARenderTextureTargetUsesItsOwnAspect) {
    const Mesh box(primitives::box());
    const Material paint;
    DrawList list;
    // At depth 10 the view reaches 5.77 up and down. The 100 by 400 screen has aspect 0.25 and
    // reaches 1.44 sideways, the 400 by 100 texture has aspect 4 and reaches 23.1, so x 15 is seen
    // only in the texture.
    list.add(box, paint, at({15, 0, 10})); // only inside a wide view
    NullRenderer r;
    const Camera tall = forward_camera(100, 400);
    RenderTexture wide(400, 100);
    r.begin_frame(100, 400);
    r.draw_scene(tall, list, Environment{});
    r.draw_scene(tall, list, Environment{}, &wide);
    r.end_frame();
    EXPECT_EQ(r.stats().scene_passes, 2);
    EXPECT_EQ(r.stats().culled, 1);                 // the screen pass
    EXPECT_EQ(r.stats().draw_calls, 1 + 1 + 1);     // sky, sky and the box in the texture
}

TEST(NullRenderer, HasNoPixelsAndWarnsAboutDrawingOutsideAFrame) {
    NullRenderer r;
    engine::LogCapture log;
    // No begin_frame() has been called. This call and the draw_ui() below each log one line, which
    // makes the two counted.
    r.draw_scene(forward_camera(), DrawList{}, Environment{});
    QuadBatch batch;
    batch.begin({10, 10});
    r.draw_ui(batch);
    EXPECT_EQ(log.count("outside a frame"), 2);
    EXPECT_TRUE(log.contains("begin_frame"));

    // Filled beforehand, so finding it empty later proves that a failed read clears the image
    // rather than leaving old pixels in it.
    Image img{2, 2, std::vector<std::uint8_t>(16, 9)};
    r.begin_frame(64, 32);
    r.end_frame();
    EXPECT_FALSE(r.read_pixels(img));
    EXPECT_TRUE(img.empty());
    // The size is the one given to the last begin_frame().
    EXPECT_EQ(r.drawable_size(), glm::ivec2(64, 32));
    EXPECT_STREQ(r.name(), "null");
}

TEST(NullRenderer, UiCommandsAreDrawCalls) {
    Texture atlas(4, 4, TextureFormat::Rgba8, 255), other(4, 4, TextureFormat::Rgba8, 255);
    Texture page(8, 8, TextureFormat::R8, 255);
    QuadBatch b;
    b.begin({540, 960});
    // Plain rectangles sample this one white point of the atlas, so they can share a command with
    // sprites from the same texture.
    b.set_white(&atlas, {0.5f, 0.5f});
    b.add_rect({0, 0, 10, 10}, glm::vec4(1));
    b.add_glyph_quad({0, 0, 5, 5}, &page, {0, 0, 1, 1}, glm::u8vec4(255));
    b.add_rect({0, 0, 10, 10}, glm::vec4(1));
    // The first three quads share a command, which has room for one colour texture and one glyph
    // page. This image needs a second colour texture and so a second command.
    b.add_image({20, 20, 10, 10}, other);
    NullRenderer r;
    r.begin_frame(540, 960);
    r.draw_ui(b);
    r.end_frame();
    EXPECT_EQ(r.stats().draw_calls, 2);
    EXPECT_EQ(r.stats().ui_quads, 4);
    // Two triangles for each of the four quads.
    EXPECT_EQ(r.stats().triangles, 8);
}

// [SECTION] draw order

TEST(VisibleSet, OpaqueFrontToBackTransparentBackToFront) {
    const Mesh box(primitives::box({0.2f, 0.2f, 0.2f}));
    Material solid, glass;
    glass.blend = BlendMode::Alpha;
    DrawList list;
    // Sorted by depth these are list items 1, 2, 3 and 0. The two at depth 3 show whether ties
    // keep their order.
    const float opaque_depths[] = {5, 1, 3, 3};
    // Blended surfaces mix with what is already drawn, so the farthest must come first: 8, 4, 2.
    const float transparent_depths[] = {2, 8, 4};
    for (float d : opaque_depths) list.add(box, solid, at({0, 0, d}));
    for (float d : transparent_depths) list.add(box, glass, at({0, 0, d}));
    VisibleSet v;
    v.build(forward_camera(), 1.0f, list);
    ASSERT_EQ(v.opaque().size(), 4u);
    ASSERT_EQ(v.transparent().size(), 3u);
    // The fourth column of the model matrix is the translation, and its z is the distance ahead of
    // this camera.
    const auto depth = [](const DrawItem* i) { return i->model[3].z; };
    EXPECT_EQ(depth(v.opaque()[0]), 1.0f);
    EXPECT_EQ(depth(v.opaque()[3]), 5.0f);
    // Equal depths keep the order they were added in.
    EXPECT_EQ(v.opaque()[1], &list.items()[2]);
    EXPECT_EQ(v.opaque()[2], &list.items()[3]);
    EXPECT_EQ(depth(v.transparent()[0]), 8.0f);
    EXPECT_EQ(depth(v.transparent()[1]), 4.0f);
    EXPECT_EQ(depth(v.transparent()[2]), 2.0f);
    EXPECT_EQ(v.culled(), 0);
}

TEST(VisibleSet, SkipsItemsWithNothingToDraw) {
    const Mesh empty;
    const Mesh box(primitives::box());
    const Material m;
    DrawList list;
    list.add(empty, m, at({0, 0, 5})); // the list holds it, the set does not draw it
    list.add(box, m, at({0, 0, 5}));
    ASSERT_EQ(list.items().size(), 2u);
    VisibleSet v;
    v.build(forward_camera(), 1.0f, list);
    EXPECT_EQ(v.opaque().size(), 1u);
    // The count is for things outside the view; an empty mesh is skipped without adding to it.
    EXPECT_EQ(v.culled(), 0);
    list.clear();
    EXPECT_TRUE(list.items().empty());
}

// [SECTION] UI batch

TEST(QuadBatch, SpritesAndTextOfOnePageShareACommand) {
    Texture atlas(4, 4, TextureFormat::Rgba8, 255), other(4, 4, TextureFormat::Rgba8, 255);
    Texture page_a(8, 8, TextureFormat::R8), page_b(8, 8, TextureFormat::R8);
    QuadBatch b;
    b.begin({100, 100});
    b.set_white(&atlas, {0.5f, 0.5f});
    // A command has one place for a colour texture and one for a glyph page, and a quad opens a
    // new command only when its place is taken by another texture. Here the seven quads split into
    // 4, 2 and 1. The last cannot rejoin the first command, because quads must be drawn in the
    // order they were added.
    b.add_rect({0, 0, 10, 10}, glm::vec4(1));
    b.add_glyph_quad({0, 0, 4, 4}, &page_a, {0, 0, 1, 1}, glm::u8vec4(255));
    b.add_rect({10, 0, 10, 10}, glm::vec4(1));
    b.add_glyph_quad({4, 0, 4, 4}, &page_a, {0, 0, 1, 1}, glm::u8vec4(255));
    b.add_glyph_quad({8, 0, 4, 4}, &page_b, {0, 0, 1, 1}, glm::u8vec4(255)); // another page: new command
    b.add_image({0, 50, 10, 10}, other); // that command has no colour texture yet, so it takes this one
    b.add_rect({0, 0, 10, 10}, glm::vec4(1)); // back to the atlas: new command
    ASSERT_EQ(b.commands().size(), 3u);
    EXPECT_EQ(b.commands()[0].quad_count, 4u);
    EXPECT_EQ(b.commands()[0].texture, &atlas);
    EXPECT_EQ(b.commands()[0].glyph_page, &page_a);
    EXPECT_EQ(b.commands()[1].first_quad, 4u);
    EXPECT_EQ(b.commands()[1].quad_count, 2u);
    EXPECT_EQ(b.commands()[1].glyph_page, &page_b);
    EXPECT_EQ(b.commands()[1].texture, &other);
    EXPECT_EQ(b.commands()[2].texture, &atlas);
    // A new command starts with both places empty; the page of the one before is not carried over.
    EXPECT_EQ(b.commands()[2].glyph_page, nullptr);
    EXPECT_EQ(b.quad_count(), 7u);
    // Vertices say which texture they sample.
    EXPECT_EQ(b.vertices()[0].glyph, 0.0f);
    // Four vertices a quad, so vertex 4 starts the second quad, the first glyph.
    EXPECT_EQ(b.vertices()[4].glyph, 1.0f);
}

TEST(QuadBatch, ClipsAxisAlignedQuadsOnTheCpu) {
    Texture atlas(4, 4, TextureFormat::Rgba8, 255);
    struct Case {
        const char* name;
        UiRect rect;
        bool drawn;
        UiRect expected;
        glm::vec4 expected_uv;
    };
    // Covers 10 to 30 on both axes. The second case spans x 20 to 40 and loses its right half, so
    // u stops at 0.5. The third spans 0 to 20 and loses its left and top halves, so its uv starts
    // at 0.5.
    const UiRect clip{10, 10, 20, 20};
    const Case cases[] = {
        {"inside", {12, 12, 4, 4}, true, {12, 12, 4, 4}, {0, 0, 1, 1}},
        {"over the right edge", {20, 10, 20, 10}, true, {20, 10, 10, 10}, {0, 0, 0.5f, 1}},
        {"over the top-left corner", {0, 0, 20, 20}, true, {10, 10, 10, 10}, {0.5f, 0.5f, 1, 1}},
        {"outside", {40, 40, 5, 5}, false, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QuadBatch b;
        b.begin({100, 100});
        b.push_clip(clip);
        b.add_quad(k.rect, &atlas, {0, 0, 1, 1}, glm::vec4(1));
        b.pop_clip();
        ASSERT_EQ(b.quad_count(), k.drawn ? 1u : 0u);
        // A quad wholly outside leaves no vertices to look at.
        if (!k.drawn) continue;
        const UiVertex* v = b.vertices().data();
        // Vertex 0 is the top-left corner and vertex 2 the bottom-right, which together fix the
        // rectangle.
        EXPECT_EQ(v[0].position, glm::vec2(k.expected.x, k.expected.y));
        EXPECT_EQ(v[2].position, glm::vec2(k.expected.right(), k.expected.bottom()));
        EXPECT_TRUE(render_test::near(glm::vec3(v[0].uv, 0), glm::vec3(k.expected_uv.x, k.expected_uv.y, 0), 1e-6f));
        EXPECT_TRUE(render_test::near(glm::vec3(v[2].uv, 0), glm::vec3(k.expected_uv.z, k.expected_uv.w, 0), 1e-6f));
        EXPECT_FALSE(b.commands()[0].scissor.has_value()); // clipping cost no extra state
    }
}

TEST(QuadBatch, NestedClipsIntersectAndRotatedQuadsUseAScissor) {
    Texture atlas(4, 4, TextureFormat::Rgba8, 255);
    QuadBatch b;
    b.begin({100, 100});
    b.push_clip({0, 0, 50, 50});
    b.push_clip({25, 25, 50, 50});
    // The clips 0 to 50 and 25 to 75 meet in 25 to 50, and this upright quad is cut to that.
    b.add_quad({0, 0, 100, 100}, &atlas, {0, 0, 1, 1}, glm::vec4(1));
    // A turned quad cut by an upright rectangle is no longer a quad, so it keeps its corners and
    // the clip becomes a scissor on a new command.
    b.add_quad({30, 30, 10, 10}, &atlas, {0, 0, 1, 1}, glm::vec4(1), 45.0f);
    b.pop_clip();
    b.pop_clip();
    // Turned as well, but with no clip left it needs no scissor, which again splits the command.
    b.add_quad({0, 0, 10, 20}, &atlas, {0, 0, 1, 1}, glm::vec4(1), 90.0f);
    ASSERT_EQ(b.commands().size(), 3u);
    EXPECT_EQ(b.vertices()[0].position, glm::vec2(25, 25));
    EXPECT_EQ(b.vertices()[2].position, glm::vec2(50, 50));
    ASSERT_TRUE(b.commands()[1].scissor.has_value());
    EXPECT_EQ(*b.commands()[1].scissor, (UiRect{25, 25, 25, 25}));
    EXPECT_FALSE(b.commands()[2].scissor.has_value());
    // A quarter turn clockwise on screen around the centre (5, 10): the top-left corner moves to
    // the top-right of the turned quad.
    const glm::vec2 tl = b.vertices()[8].position;
    // The corner lies at (-5, -10) from the centre. With y pointing down, a clockwise quarter turn
    // takes (x, y) to (-y, x), giving (10, -5) and so (15, 5).
    EXPECT_NEAR(tl.x, 15.0f, 1e-4f);
    EXPECT_NEAR(tl.y, 5.0f, 1e-4f);
}

TEST(QuadBatch, RenderTexturesShowUprightAndInvisibleQuadsAreDropped) {
    Texture image(4, 4, TextureFormat::Rgba8);
    RenderTexture target(16, 16);
    QuadBatch b;
    b.begin({100, 100});
    b.add_image({0, 0, 10, 10}, image);
    b.add_image({0, 0, 10, 10}, target);
    b.add_image({0, 0, 10, 10}, image, glm::vec4(1, 1, 1, 0)); // fully transparent
    ASSERT_EQ(b.quad_count(), 2u);
    EXPECT_EQ(b.vertices()[0].uv, glm::vec2(0, 0));
    EXPECT_EQ(b.vertices()[4].uv, glm::vec2(0, 1)); // a render target's top row is its last
}

TEST(QuadBatch, NineSliceKeepsCornersAndShrinksThemInSmallRects) {
    Texture atlas(64, 64, TextureFormat::Rgba8, 255);
    Sprite panel{&atlas, {0, 0, 1, 1}, {64, 64}, {16, 16, 16, 16}};
    QuadBatch b;
    b.begin({500, 500});
    b.add_nine_slice(panel, {0, 0, 200, 100});
    ASSERT_EQ(b.quad_count(), 9u);
    // Quad 0 is the top-left corner piece, and its vertex 2 is the inner corner. The border of 16
    // in a 64 texel sprite gives uv 0.25.
    EXPECT_EQ(b.vertices()[2].position, glm::vec2(16, 16)); // the top-left corner keeps its size
    EXPECT_EQ(b.vertices()[2].uv, glm::vec2(0.25f, 0.25f));
    // begin() empties the batch, so the indices below start again at the new panel.
    b.begin({500, 500});
    b.add_nine_slice(panel, {0, 0, 20, 100}, glm::vec4(1), 1.0f);
    // Two borders of 16 need 32 but the width is 20, so each shrinks to 10. The height has room,
    // so the vertical border stays 16: the axes are squeezed separately.
    EXPECT_EQ(b.vertices()[2].position, glm::vec2(10, 16)); // borders squeezed to fit the width
    b.begin({500, 500});
    b.add_nine_slice(panel, {0, 0, 200, 100}, glm::vec4(1), 0.5f);
    // The last argument scales the borders, 16 * 0.5 = 8.
    EXPECT_EQ(b.vertices()[2].position, glm::vec2(8, 8));
}

TEST(QuadBatch, TextIsPlacedAtItsOriginAndTinted) {
    ASSERT_TRUE(render_test::fonts().loaded());
    TextStyle st;
    st.color = {1, 1, 1, 1};
    const TextLayout t = TextLayout::build(render_test::fonts(), "Hi", st, {0, 0});
    ASSERT_EQ(t.quads().size(), 2u);
    QuadBatch b;
    b.begin({200, 200});
    b.add_text(t, {50, 60}, glm::vec4(1, 0.5f, 1, 0.5f));
    ASSERT_EQ(b.quad_count(), 2u);
    // Quad positions in a layout are relative to its own origin; add_text() only shifts them.
    EXPECT_EQ(b.vertices()[0].position, glm::vec2(t.quads()[0].rect.x + 50, t.quads()[0].rect.y + 60));
    // 0.5 * 255 is 127.5, rounded up to 128.
    EXPECT_EQ(b.vertices()[0].color, glm::u8vec4(255, 128, 255, 128));
    EXPECT_EQ(b.commands().size(), 1u);
}
