/*
 * Loads the garage's catalogues and supplies the icons of its stage models. LoadGarageContent
 * builds one shared content per assets folder and hands out the same one afterwards.
 * RegisterGarageIcons only ties each address to a loader; the painting waits until an address is
 * asked for. LoadIcon then looks in memory, goes on to the disk cache, and has PaintStageModelIcon
 * make the picture when needed.
 */
#include "meta/garage/GarageAssets.h"

#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/assets/Addressables.h"
#include "meta/car/CarIcons.h"
#include "skins/SkinAssets.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Common::BaseLogic::MetaGarage {

namespace {

// Raised when the painting changes, so that old cache files are painted over.
constexpr unsigned kIconPainterVersion = 1;

// The garage faces -Z; the painter looks along -X at a model turned by its yaw: -120 turns the
// front towards the viewer, from a little to the left.
constexpr float kIconYaw = -120.0f;
constexpr float kIconPitch = 24.0f;

// The memory key joins the data folder, the address and the text the model was made from, so a
// changed model under the same address gets a new icon.
std::shared_ptr<const Skins::SkinIcon> LoadIcon(const StageModelData& model, const std::string& address) {
    static std::map<std::string, std::shared_ptr<const Skins::SkinIcon>> painted;
    auto& icon = painted[engine::Paths::data_dir().string() + "|" + address + "|" + model._madeFrom];
    if (icon) return icon;
    const Skins::SkinIconPainter::Picture picture = Skins::CachedIconPicture(
        "garage-icon-" + std::to_string(kIconSize) + "-" + [&] {
            std::string name = address;
            for (char& c : name) c = c == '/' ? '-' : c;
            return name;
        }(),
        model._madeFrom + "|" + address, kIconPainterVersion, [&] { return PaintStageModelIcon(model); });
    icon = Skins::SkinIconPainter::FromPicture(picture);
    // The map entry stays empty after a throw, so the next request tries again.
    if (!icon) throw std::runtime_error(address + ": the icon's texture cannot be made");
    return icon;
}

} // namespace

// A car goes to the car game's icon painter with its base colour; other models are turned into a
// skin description and drawn from the garage's angle.
Skins::SkinIconPainter::Picture PaintStageModelIcon(const StageModelData& model, int size) {
    if (model.IsMissing()) return {};
    if (model._carDescription) {
        const MetaCar::CarModelDescription& car = *model._carDescription;
        return MetaCar::PaintUpgradeIcon(car, MetaCar::TypeUpgradeCarEnum::ColorBase, car.paint, size);
    }
    Skins::SkinModelDescription paint;
    if (model._description) {
        paint.file = model._description->file;
        for (const MetaCar::CarPieceDescription& piece : model._description->pieces) {
            // A copy, because the description is shared and the paint colour must not be written
            // back to it.
            Game::Content::PartDescription part = piece.part;
            if (piece.painted) part.color = model._description->paint;
            paint.parts.push_back(part);
            // Kept in step with parts: one flag for each part.
            paint.inShowcase.push_back(true);
        }
    }
    Skins::SkinIconPainter::Style style;
    style.size = size;
    style.yaw = kIconYaw;
    style.pitch = kIconPitch;
    style.margin = 0.06f;
    // The outline grows with the picture, so it looks equally thick at each size: 3 pixels at 192,
    // 1.5 at 96.
    style.outline = 3.0f * static_cast<float>(size) / 192.0f;
    return Skins::SkinIconPainter::Paint(paint, false, style);
}

std::shared_ptr<const GarageContent> LoadGarageContent(std::filesystem::path assets) {
    // Filled in before the key is made, so an empty path and the spelled-out default folder share
    // one entry.
    if (assets.empty()) assets = engine::Paths::assets_dir();
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const GarageContent>> loaded;
    // Held during the whole load, so a second caller waits for the finished content instead of
    // reading the files again.
    std::lock_guard<std::mutex> hold(lock);
    auto& content = loaded[assets.string()];
    if (content) return content;
    auto made = std::make_shared<GarageContent>();
    engine::DataIssues issues;  // each issue is logged as it is found
    auto cars = MetaCar::CarConfig::Load(assets / "cars" / "CarConfig.json", issues);
    // A failed load leaves an empty catalogue, not a null pointer, so users of the content can
    // follow all three pointers.
    made->cars = std::make_shared<const MetaCar::CarConfig>(cars ? std::move(*cars) : MetaCar::CarConfig{});
    auto upgrades = MetaCar::UpgradeCarConfig::Load(assets / "cars" / "UpgradeCarConfig.json", issues);
    made->upgrades = std::make_shared<const MetaCar::UpgradeCarConfig>(upgrades ? std::move(*upgrades) : MetaCar::UpgradeCarConfig{});
    // Read after the cars, because the stage loader is handed the car catalogue. It gets the one
    // the content owns, not the local value that was moved from.
    auto stages = StageInforationConfig::Load(assets / "garage" / "StageInforationConfig.json", made->cars.get(), issues);
    made->stages = std::make_shared<const StageInforationConfig>(stages ? std::move(*stages) : StageInforationConfig{});
    if (made->stages->Count() == 0) {
        engine::Log::error((assets / "garage" / "StageInforationConfig.json").string() +
                           ": the garage has no stage that can be built; the garage opens empty");
    }
    // Stored only when complete; if something above throws, the entry stays empty and the next
    // call loads again.
    content = std::move(made);
    return content;
}

void RegisterGarageIcons(engine::Addressables& assets, const StageInforationConfig& stages) {
    for (int i = 0; i < stages.Count(); ++i) {
        const auto& models = stages.Stage(i)->StageModelDataset();
        for (int j = 0; j < static_cast<int>(models.size()); ++j) {
            const StageModelData& model = models[static_cast<std::size_t>(j)];
            // A missing model has nothing to paint, so its address is not registered.
            if (model.IsMissing()) continue;
            const std::string address = model.ModelSprite();
            // The loader runs later, so it captures copies of the model and the address and does
            // not depend on the catalogue still being there.
            assets.add<Skins::SkinIcon>(
                address, [model, address](const engine::ResourceLocation&) { return LoadIcon(model, address); }, {"garage_icons"},
                "garage");
        }
    }
}

// Takes the addresses from the catalogue given, so pass the one that was registered.
void UnregisterGarageIcons(engine::Addressables& assets, const StageInforationConfig& stages) {
    for (const StageData& stage : stages.StageDataset()) {
        for (const StageModelData& model : stage.StageModelDataset()) assets.remove(model.ModelSprite());
    }
}

} // namespace Common::BaseLogic::MetaGarage
