/*
 * Paints two small sprites into atlases through add_painted and checks when the painter runs and
 * when a file in a temporary folder answers in its place. The painter's count is the evidence,
 * going 1, 1, 2, 3, 3, 4 through the test. Each step relies on the files and the count left by the
 * one before, so the steps can't be reordered, and the first atlas stays alive as the reference
 * for the pixel checks.
 */
#include "engine/render/sprites/SpriteAtlas.h"
#include "engine/services/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using engine::render::SpriteAtlas;

namespace {

// Two sprites of distinct pixels, counting how often it was asked to paint.
struct Painter {
    int calls = 0;
    bool operator()(SpriteAtlas& atlas) {
        ++calls;
        // Four bytes a texel: 96 bytes for the 6 x 4 sprite and 60 for the 3 x 5 one. The first
        // climbs by 7 and wraps past 255, the second falls from 255 to 196, so swapped or shifted
        // sprites would show.
        std::vector<std::uint8_t> a(6 * 4 * 4), b(3 * 5 * 4);
        for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint8_t>(i * 7);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(255 - i);
        return atlas.add("a", 6, 4, a, glm::vec4(1, 2, 1, 2)).valid() && atlas.add("b", 3, 5, b).valid();
    }
};

std::vector<std::filesystem::path> cache_files(const std::string& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
    return out;
}

} // namespace

// A later start takes the painted sprites from the data folder's cache: the same pixels and
// borders, without painting; another key paints again beside it; a broken file is painted over.
TEST(SpriteCache, PaintedSpritesComeBackFromTheCacheExactlyAsPainted) {
    test_support::TempDir dir;
    Painter painter;
    // Holds the painter by reference, so a copy of the lambda still counts in the same place.
    auto paint = [&](SpriteAtlas& a) { return painter(a); };
    SpriteAtlas painted(256);
    ASSERT_TRUE(painted.add_painted(dir.path(), "test", "test v1", paint));
    EXPECT_EQ(painter.calls, 1);
    ASSERT_EQ(cache_files(dir.path()).size(), 1u);

    SpriteAtlas cached(256);
    ASSERT_TRUE(cached.add_painted(dir.path(), "test", "test v1", paint));
    EXPECT_EQ(painter.calls, 1) << "taken from the file";
    for (const char* name : {"a", "b"}) {
        EXPECT_EQ(cached.get(name).size, painted.get(name).size) << name;
        EXPECT_EQ(cached.get(name).border, painted.get(name).border) << name;
    }
    const auto pa = painted.texture().pixels(), ca = cached.texture().pixels();
    EXPECT_TRUE(std::equal(pa.begin(), pa.end(), ca.begin(), ca.end())) << "the atlases hold the same pixels";

    SpriteAtlas changed(256);
    ASSERT_TRUE(changed.add_painted(dir.path(), "test", "test v2", paint));
    EXPECT_EQ(painter.calls, 2) << "a new version paints again";
    EXPECT_EQ(cache_files(dir.path()).size(), 2u);

    // Both files are cut, so the test needn't know which one belongs to "test v1".
    for (const auto& file : cache_files(dir.path())) {
        const auto read = engine::Files::read_file(file.string());
        ASSERT_TRUE(read.ok);
        ASSERT_TRUE(engine::Files::write_file_atomic(file.string(), read.contents.substr(0, read.contents.size() - 9)).ok);
    }
    SpriteAtlas repainted(256);
    ASSERT_TRUE(repainted.add_painted(dir.path(), "test", "test v1", paint));
    EXPECT_EQ(painter.calls, 3) << "a short file is painted again";
    const auto ra = repainted.texture().pixels();
    EXPECT_TRUE(std::equal(pa.begin(), pa.end(), ra.begin(), ra.end()));
    SpriteAtlas again(256);
    ASSERT_TRUE(again.add_painted(dir.path(), "test", "test v1", paint));
    EXPECT_EQ(painter.calls, 3) << "and written anew";

    SpriteAtlas uncached(256);
    ASSERT_TRUE(uncached.add_painted({}, "test", "test v1", paint));
    EXPECT_EQ(painter.calls, 4) << "no cache folder: painted every time";
}
