// GrimeTexture: the generated dirt look.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/paint/GrimeTexture.h"

using namespace engine::paint;

namespace {

// The weights add up to 1, so the result stays within 0 to 255. Texels are stored row by row, four
// bytes each; x and y must lie inside the image.
float luminance(const GrimeImage& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
}

// Steps over whole texels and leaves alpha out. The image must not be empty, as the sum is divided
// by the number of texels.
glm::vec3 mean_colour(const GrimeImage& img) {
    glm::dvec3 sum(0.0);
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) sum += glm::dvec3(img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]);
    return glm::vec3(sum / static_cast<double>(img.rgba.size() / 4));
}

} // namespace

TEST(GrimeTexture, SameSeedSameBytesOtherSeedOtherBytes) {
    const GrimeImage a = GrimeTexture::generate(GrimeStyle::mud(5));
    const GrimeImage b = GrimeTexture::generate(GrimeStyle::mud(5));
    // A neighbouring seed is enough to demand different bytes.
    const GrimeImage c = GrimeTexture::generate(GrimeStyle::mud(6));
    ASSERT_EQ(a.rgba.size(), 256u * 256u * 4u);
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_NE(a.rgba, c.rgba);
}

TEST(GrimeTexture, IsVariedNotFlat) {
    for (const GrimeStyle& style : {GrimeStyle::mud(3), GrimeStyle::dust(3)}) {
        const GrimeImage img = GrimeTexture::generate(style);
        double sum = 0, sum2 = 0;
        // Collects distinct alpha values; a byte allows 256, and more than 32 must occur.
        std::set<std::uint8_t> alphas;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                const double l = luminance(img, x, y);
                sum += l;
                sum2 += l * l;
                alphas.insert(img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3]);
            }
        }
        const double n = img.width * img.height;
        // The mean of the squares less the square of the mean gives the variance, so one pass over
        // the image is enough.
        const double stddev = std::sqrt(sum2 / n - (sum / n) * (sum / n));
        EXPECT_GT(stddev, 8.0) << "the grime is nearly one flat colour";
        EXPECT_GT(alphas.size(), 32u) << "the grime's opacity does not vary";
    }
}

// Across the wrap-around seam neighbouring texels differ no more than neighbours inside do.
TEST(GrimeTexture, TilesWithoutASeam) {
    GrimeStyle style = GrimeStyle::mud(9);
    style.speckles = 0.0f;  // single-texel grit is rough everywhere; the seam is about the noise
    const GrimeImage img = GrimeTexture::generate(style);
    double seam = 0, inner = 0;
    for (int y = 0; y < img.height; ++y) {
        // In a 256-texel-wide image this compares column 255 with column 0, which lie side by side
        // when the texture repeats. The inner sum takes columns 128 and 129 as the measure of
        // ordinary roughness.
        seam += std::abs(luminance(img, img.width - 1, y) - luminance(img, 0, y));
        inner += std::abs(luminance(img, img.width / 2, y) - luminance(img, img.width / 2 + 1, y));
    }
    // The same for the other direction: last row against first, with two middle rows for
    // comparison.
    for (int x = 0; x < img.width; ++x) {
        seam += std::abs(luminance(img, x, img.height - 1) - luminance(img, x, 0));
        inner += std::abs(luminance(img, x, img.height / 2) - luminance(img, x, img.height / 2 + 1));
    }
    // The factor leaves room for chance differences between single rows and columns, and the added
    // 1.0 keeps the bound above zero even if the inner sum is zero.
    EXPECT_LT(seam, inner * 1.5 + 1.0);
}

TEST(GrimeTexture, MudIsBrownAndDustIsGrey) {
    const glm::vec3 mud = mean_colour(GrimeTexture::generate(GrimeStyle::mud(1)));
    const glm::vec3 dust = mean_colour(GrimeTexture::generate(GrimeStyle::dust(1)));
    // Brown shows as red well above blue, grey as the two lying close together; both are judged on
    // the average over the image, so single speckles hardly matter.
    EXPECT_GT(mud.r - mud.b, 30.0f);
    EXPECT_LT(std::abs(dust.r - dust.b), 15.0f);
    // Green stands in for lightness here; it also has the largest weight in luminance().
    EXPECT_GT(dust.g, mud.g) << "dust is lighter than mud";
}
