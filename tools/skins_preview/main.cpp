// carwash_skins_preview (first cut): an icon sheet of every hose skin.
#include "engine/render/Image.h"
#include "engine/services/Paths.h"
#include "skins/SkinIcon.h"
#include "skins/SkinModelDescription.h"
#include "skins/SkinsHoseConfig.h"

#include <cstdio>
#include <string>

using namespace Common::BaseLogic::Skins;

int main(int argc, char** argv) {
    engine::Paths::set_executable(argv[0]);
    std::string out = argc > 1 ? argv[1] : "icons.png";
    const int cell = 200, cols = 6, rows = 4;
    engine::render::Image sheet;
    sheet.width = cell * cols;
    sheet.height = cell * rows;
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 0);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            auto* p = &sheet.rgba[(static_cast<std::size_t>(y) * sheet.width + x) * 4];
            p[0] = 237; p[1] = 244; p[2] = 255; p[3] = 255;
        }
    for (int i = 0; i < 12; ++i) {
        auto model = SkinModelReader::ReadFile(engine::Paths::assets_dir() / "skins" / "models" /
                                               (std::string(SkinName(static_cast<TypeSkinHoseEnum>(i))) + ".json"));
        if (!model) return 1;
        for (int locked = 0; locked < 2; ++locked) {
            auto pic = SkinIconPainter::Paint(*model, locked != 0);
            const int cx = (i % 6) * cell + 4, cy = ((i / 6) * 2 + locked) * cell + 4;
            for (int y = 0; y < pic.height; ++y)
                for (int x = 0; x < pic.width; ++x) {
                    auto c = pic.At(x, y);
                    auto* p = &sheet.rgba[(static_cast<std::size_t>(cy + y) * sheet.width + cx + x) * 4];
                    for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(c[k] * 255 + p[k] * (1 - c.a));
                }
        }
    }
    return sheet.write_png(out) ? 0 : 1;
}
