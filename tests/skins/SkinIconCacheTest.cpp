// The skin icons' cache files: a picture written reads back the same, and a file that does not
// hold a whole picture reads as nothing (the icon is then painted again).

#include "skins/SkinAssets.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Common::BaseLogic::Skins::ReadCachedIcon;
using Common::BaseLogic::Skins::SkinIconPainter;
using Common::BaseLogic::Skins::WriteCachedIcon;

TEST(SkinIconCache, APictureReadsBackWholeAndADamagedFileReadsAsNothing) {
    test_support::TempDir dir;
    const auto file = std::filesystem::path(dir.path()) / "cache" / "icon.rgba";
    SkinIconPainter::Picture picture;
    picture.width = 3;
    picture.height = 2;
    for (int i = 0; i < 3 * 2 * 4; ++i) picture.rgba.push_back(static_cast<std::uint8_t>(i * 7));
    WriteCachedIcon(file, picture);
    const auto back = ReadCachedIcon(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, picture.rgba);

    struct Case {
        const char* what;
        std::uintmax_t size;
    };
    const auto whole = std::filesystem::file_size(file);
    for (const Case& c : {Case{"cut short", whole - 1}, Case{"header only", 8}, Case{"empty", 0}}) {
        SCOPED_TRACE(c.what);
        WriteCachedIcon(file, picture);
        std::filesystem::resize_file(file, c.size);
        EXPECT_FALSE(ReadCachedIcon(file).has_value());
    }
    WriteCachedIcon(file, picture);
    std::ofstream(file, std::ios::app | std::ios::binary) << "tail";
    EXPECT_FALSE(ReadCachedIcon(file).has_value()) << "bytes past the picture";
    EXPECT_FALSE(ReadCachedIcon(std::filesystem::path(dir.path()) / "missing.rgba").has_value());
}
