// Textures on the CPU side: sub-rectangle updates (the dirt mask after a jet stroke) and the
// changed rectangle the renderer uploads; GPU resource ids; writing screenshots as PNG files.

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/services/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <vector>

using namespace engine::render;

namespace {

// Counts up from start and wraps from 255 to 0. With the default start the first 255 bytes are
// non-zero, so written texels can be told from a zero fill.
std::vector<std::uint8_t> ramp(std::size_t n, std::uint8_t start = 1) {
    std::vector<std::uint8_t> v(n);
    std::iota(v.begin(), v.end(), start);
    return v;
}

// Emptied on each call, so a file left by an earlier run can't satisfy or upset a check. Each test
// passes its own name, or it would delete the other's files.
std::filesystem::path temp_dir(const char* name) {
    const std::filesystem::path dir = std::filesystem::path(CARWASH_BINARY_DIR) / "test-data" / "render" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST(Texture, UpdateRegionWritesTheRectangleAndMarksOnlyIt) {
    struct Case {
        const char* name;
        TextureFormat format;
        int x, y, w, h;
        TexelRect written; // the part inside the 16 x 8 texture
    };
    // The last two cases are clipped. Columns 14 to 18 stop at 15 and rows 6 to 9 stop at 7,
    // leaving 2 x 2; columns -2 to 1 and rows -3 to 1 start at 0, also leaving 2 x 2.
    const Case cases[] = {
        {"inside, mask", TextureFormat::R8, 3, 2, 4, 3, {3, 2, 4, 3}},
        {"inside, colour", TextureFormat::Rgba8, 10, 5, 6, 3, {10, 5, 6, 3}},
        {"over the right and bottom edges", TextureFormat::R8, 14, 6, 5, 4, {14, 6, 2, 2}},
        {"over the left and top edges", TextureFormat::Rgba8, -2, -3, 4, 5, {0, 0, 2, 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Texture t(16, 8, k.format, 0);
        const int bpt = t.bytes_per_texel();
        (void)t.take_dirty_rect();
        // Read after the first take, so what follows measures update_region alone.
        const auto before = t.revision();
        const std::vector<std::uint8_t> data = ramp(static_cast<std::size_t>(k.w * k.h * bpt));
        ASSERT_TRUE(t.update_region(k.x, k.y, k.w, k.h, data));
        EXPECT_GT(t.revision(), before);
        const TexelRect d = t.take_dirty_rect();
        EXPECT_EQ(d.x, k.written.x);
        EXPECT_EQ(d.y, k.written.y);
        EXPECT_EQ(d.w, k.written.w);
        EXPECT_EQ(d.h, k.written.h);
        EXPECT_TRUE(t.take_dirty_rect().empty()); // taken once
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool inside = x >= k.written.x && x < k.written.x + k.written.w && y >= k.written.y &&
                                    y < k.written.y + k.written.h;
                for (int c = 0; c < bpt; ++c) {
                    const std::uint8_t got = t.pixels()[(static_cast<std::size_t>(y) * 16 + x) * bpt + c];
                    // The source is indexed from the rectangle as asked for, not as clipped. In
                    // the last case texel 0, 0 comes from source column 2, row 3: byte (3 * 4 + 2)
                    // * 4 = 56, which holds 57. Texels outside must keep the fill of 0.
                    const std::uint8_t want =
                        inside ? data[(static_cast<std::size_t>(y - k.y) * k.w + (x - k.x)) * bpt + c] : 0;
                    ASSERT_EQ(got, want) << "texel " << x << ", " << y << " channel " << c;
                }
            }
        }
    }
}

TEST(Texture, StridedUpdatesAndDirtyRectanglesAddUp) {
    Texture t(32, 32, TextureFormat::R8, 255);
    (void)t.take_dirty_rect();
    // A 2 x 2 window out of a 5-texel-wide source.
    const std::vector<std::uint8_t> src = ramp(5 * 2);
    // The final 5 is the source's row length, so the second row starts at byte 5 and gives 6 and
    // 7. Reading the source as tightly packed would give 3 and 4.
    ASSERT_TRUE(t.update(4, 4, 2, 2, src, 5));
    EXPECT_EQ(t.pixels()[4 * 32 + 4], 1);
    EXPECT_EQ(t.pixels()[4 * 32 + 5], 2);
    EXPECT_EQ(t.pixels()[5 * 32 + 4], 6);
    EXPECT_EQ(t.pixels()[5 * 32 + 5], 7);
    t.mark_dirty(20, 10, 3, 3);
    // Two marks merge into the smallest rectangle around both: columns 4 to 22 and rows 4 to 12,
    // so 19 wide and 9 high.
    const TexelRect d = t.take_dirty_rect();
    EXPECT_EQ(d.x, 4);
    EXPECT_EQ(d.y, 4);
    EXPECT_EQ(d.w, 19);
    EXPECT_EQ(d.h, 9);
}

TEST(Texture, RefusesWhatItCannotWrite) {
    Texture t(8, 8, TextureFormat::Rgba8, 7);
    (void)t.take_dirty_rect();
    // Taken before the refusals: a refused update must leave the revision, the dirty rectangle and
    // the pixels alone, or the renderer would upload for nothing.
    const auto revision = t.revision();
    engine::LogCapture log;
    EXPECT_FALSE(t.update_region(0, 0, 4, 4, ramp(4 * 4 * 4 - 1))); // one byte short
    EXPECT_TRUE(log.contains("shorter"));
    // Column 8 is the first one past an 8-wide texture, so touching the edge doesn't count as
    // overlapping.
    EXPECT_FALSE(t.update_region(8, 0, 2, 2, ramp(16)));  // wholly outside
    EXPECT_FALSE(t.update_region(0, 0, 0, 2, ramp(16)));  // no width
    EXPECT_EQ(t.revision(), revision);
    EXPECT_TRUE(t.take_dirty_rect().empty());
    for (std::uint8_t v : t.pixels()) ASSERT_EQ(v, 7);

    // One bad value in each call: no width, a width beyond what create accepts, and 15 bytes where
    // 4 x 4 needs 16.
    EXPECT_FALSE(t.create(0, 4, TextureFormat::R8));
    EXPECT_FALSE(t.create(9000, 4, TextureFormat::R8));
    EXPECT_FALSE(t.create(4, 4, TextureFormat::R8, ramp(15)));
    EXPECT_EQ(t.width(), 8); // left as it was
    EXPECT_EQ(t.format(), TextureFormat::Rgba8);
}

TEST(Texture, ANewSizeIsANewLayoutThatUploadsWhole) {
    Texture t(4, 4, TextureFormat::R8);
    const auto layout = t.layout_revision();
    // Both shapes hold 16 texels, so the layout must change for the new sides and format even when
    // the texel count doesn't. The ramp is 64 bytes long and ends in 64.
    ASSERT_TRUE(t.create(8, 2, TextureFormat::Rgba8, ramp(8 * 2 * 4)));
    EXPECT_GT(t.layout_revision(), layout);
    EXPECT_TRUE(t.take_dirty_rect().empty()); // empty with a new revision: send everything
    EXPECT_EQ(t.pixels().size(), 64u);
    EXPECT_EQ(t.pixels()[63], 64);
}

TEST(GpuResource, EveryResourceAndEveryCopyHasItsOwnIdAndReportsItsEnd) {
    std::vector<std::uint64_t> released;
    // The listener is shared by all resources and writes to a local vector, so it has to be taken
    // off before this test returns.
    GpuResource::set_release_listener([&](std::uint64_t id) { released.push_back(id); });
    std::uint64_t a_id = 0, b_id = 0, rt_id = 0;
    {
        Texture a(2, 2, TextureFormat::R8);
        Texture b = a;
        RenderTexture rt(64, 32);
        // Kept outside the block, because the objects are gone by the time their ids are looked
        // for.
        a_id = a.resource_id();
        b_id = b.resource_id();
        rt_id = rt.resource_id();
        EXPECT_NE(a_id, b_id);
        EXPECT_NE(a_id, rt_id);
        EXPECT_EQ(rt.kind(), TextureBase::Kind::RenderTarget);
        EXPECT_FLOAT_EQ(rt.aspect(), 2.0f);
        const auto r = rt.revision();
        rt.resize(64, 32);
        EXPECT_EQ(rt.revision(), r); // same size: nothing to redo
        // Sizes are clamped instead of refused: 100000 comes down to 4096 and 0 goes up to 1.
        rt.resize(100000, 0);
        EXPECT_EQ(rt.width(), 4096);
        EXPECT_EQ(rt.height(), 1);
        EXPECT_GT(rt.revision(), r);
    }
    // After the block, so the three releases are heard, and before the vector goes.
    GpuResource::set_release_listener({});
    EXPECT_NE(std::find(released.begin(), released.end(), a_id), released.end());
    EXPECT_NE(std::find(released.begin(), released.end(), b_id), released.end());
    EXPECT_NE(std::find(released.begin(), released.end(), rt_id), released.end());
}

// [SECTION] PNG files

TEST(SavePng, WritesPixelsThatReadBackTheSame) {
    const std::filesystem::path dir = temp_dir("png");
    const int w = 7, h = 5;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    // 37 is odd, so the 140 bytes are all different and a swapped channel, row or column can't go
    // unnoticed. Alpha varies too.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const std::string path = (dir / "frame.png").string();
    ASSERT_TRUE(save_png(path, w, h, rgba));

    int rw = 0, rh = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds. The buffer belongs to
    // stb_image and goes back through stbi_image_free.
    unsigned char* back = stbi_load(path.c_str(), &rw, &rh, &channels, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), back)) << "pixels differ after the round trip";
    stbi_image_free(back);

    // The image type writes through the same helper, top row first.
    Image img{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    ASSERT_TRUE(img.write_png((dir / "two.png").string()));
    // Red sits in the top byte and alpha in the lowest, so the bytes 255, 0, 0, 255 read as
    // 0xFF0000FF. A column past the right edge reads as 0.
    EXPECT_EQ(img.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(img.pixel(1, 0), 0x0000FFFFu);
    EXPECT_EQ(img.pixel(2, 0), 0u);
}

TEST(SavePng, FailsCleanlyWithAReason) {
    const std::filesystem::path dir = temp_dir("png-fail");
    struct Case {
        const char* name;
        std::string path;
        int w, h;
        std::size_t bytes;
        const char* reason;
    };
    // Each row breaks one thing. The missing folder comes with a full 2 * 2 * 4 = 16 bytes, while
    // the short buffer has 63 of the 64 needed.
    const Case cases[] = {
        {"folder missing", (dir / "no" / "such" / "folder" / "x.png").string(), 2, 2, 16, "cannot write"},
        {"no size", (dir / "a.png").string(), 0, 4, 16, "is not a picture"},
        {"negative size", (dir / "b.png").string(), 4, -1, 16, "is not a picture"},
        {"short buffer", (dir / "c.png").string(), 4, 4, 63, "needed"},
        {"no name", "", 1, 1, 4, "no file name"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::LogCapture log;
        const std::vector<std::uint8_t> px(k.bytes, 128);
        // Starts as true, so the check below fails unless save_png really returned false.
        bool ok = true;
        EXPECT_NO_THROW(ok = save_png(k.path, k.w, k.h, px));
        EXPECT_FALSE(ok);
        EXPECT_TRUE(log.contains(k.reason)) << (log.lines().empty() ? "" : log.lines().back());
        if (!k.path.empty()) {
            EXPECT_FALSE(std::filesystem::exists(k.path));
        }
    }
    EXPECT_FALSE(Image{}.write_png((dir / "empty.png").string()));
}
