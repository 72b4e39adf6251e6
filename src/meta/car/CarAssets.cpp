/*
 * Connects the car content to the asset system and paints the car icons when they are first asked
 * for. Registering only stores loaders with copies of their paths; files are opened when a loader
 * runs. An icon load tries the map of this run, then the disk cache, then the painter, and a
 * painted icon is put into both. The car catalogue's loader also compares the two catalogues and
 * reports where they disagree. RegisterCarAssets and UnregisterCarAssets walk the same cars,
 * upgrades and categories, so an address added to one needs adding to the other.
 */
#include "meta/car/CarAssets.h"

#include "engine/services/Files.h"
#include "engine/services/Hash.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/assets/Addressables.h"
#include "meta/car/CarNames.h"
#include "skins/SkinAssets.h"

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Common::BaseLogic::MetaCar {

namespace {

// Raised when the painting changes, so that old cache files are painted over.
constexpr unsigned kIconPainterVersion = 1;

std::filesystem::path FolderOr(std::filesystem::path folder) {
    return folder.empty() ? engine::Paths::assets_dir() / "cars" : std::move(folder);
}

// Every upgrade that has a name: ColorBase to Spoiler5.
std::vector<TypeUpgradeCarEnum> AllUpgrades() {
    std::vector<TypeUpgradeCarEnum> out;
    // Numbers without a category are skipped, so gaps in the enum do no harm. An upgrade numbered
    // above 205 gets no icon address until this bound is raised.
    for (int value = 1; value <= 205; ++value) {
        if (CategoryOf(static_cast<TypeUpgradeCarEnum>(value))) out.push_back(static_cast<TypeUpgradeCarEnum>(value));
    }
    return out;
}

// Writes the colour as decimals with four places, as text for the cache hash: (1, 0.5, 0.25, 1)
// gives "1.0000,0.5000,0.2500,1.0000", 27 characters. Colours that differ only beyond the fourth
// place can give the same text.
std::string Hex(const glm::vec4& c) {
    char text[40];
    std::snprintf(text, sizeof text, "%.4f,%.4f,%.4f,%.4f", static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b), static_cast<double>(c.a));
    return text;
}

// What one icon is painted of.
struct IconRequest {
    std::string address;
    std::optional<TypeCarEnum> car;                   // empty: the catalogue's first car
    // Either this or category must be set, because painting reads category without a test when
    // upgrade is empty.
    std::optional<TypeUpgradeCarEnum> upgrade;        // an upgrade's icon
    std::optional<TypeCategoryUpgradeCarEnum> category;  // a category's icon
    int size = kIconSize;
};

std::shared_ptr<const CarIcon> LoadIcon(const std::filesystem::path& folder, const IconRequest& request) {
    static std::map<std::string, std::shared_ptr<const CarIcon>> painted;
    // The key includes the data and cars folders, so the same address registered for another
    // folder gets its own icon. The reference points into the map: a load that throws leaves the
    // entry null, and the next load tries again.
    auto& icon = painted[engine::Paths::data_dir().string() + "|" + folder.string() + "|" + request.address];
    if (icon) return icon;

    engine::DataIssues issues;
    const auto entries = CarConfig::ReadEntriesFile(folder / "CarConfig.json", issues);
    const CarConfig::FileEntry* entry = nullptr;
    for (const auto& e : entries) {
        if (!request.car || e.car == *request.car) {
            entry = &e;
            break;
        }
    }
    if (!entry) throw std::runtime_error(request.address + ": the car catalogue has no such car; see the lines above");
    const auto model = engine::Files::read_file(entry->model.string());
    if (!model.ok) throw std::runtime_error(request.address + ": " + entry->model.string() + " cannot be read (" + model.error + ")");

    // Colours come from the upgrade catalogue: a colour's own, or a new car's for a part.
    std::optional<glm::vec4> color;
    if (request.upgrade) {
        engine::DataIssues catalogueIssues;
        if (auto upgrades = UpgradeCarConfig::Load(folder / "UpgradeCarConfig.json", catalogueIssues)) {
            color = upgrades->BodyColor(entry->car, *request.upgrade);
            // If neither lookup gives a colour, the model's own paint is used further down. It
            // needs no place in the hash because the whole model text is hashed already.
            if (!color) color = upgrades->BodyColor(entry->car, TypeUpgradeCarEnum::ColorBase);
        }
    }
    // The picture's inputs go into the hash, so an edited model or a new colour leads to another
    // file name and the old file is not found. A new input to the painters must be added here, or
    // stale pictures would be read back.
    std::string made = model.contents + "|" + request.address + "|" + std::to_string(request.size);
    if (color) made += "|" + Hex(*color);
    std::string name = request.address;
    // A slash would make folders out of the name: CarIcon/Car1/Spoiler5 becomes
    // CarIcon-Car1-Spoiler5.
    for (char& c : name) c = c == '/' ? '-' : c;
    char file[160];
    std::snprintf(file, sizeof file, "car-icon-%016llx-%s-v%u.rgba", static_cast<unsigned long long>(engine::fnv1a64(made)),
                  name.c_str(), kIconPainterVersion);
    const std::filesystem::path cached = engine::Paths::data_dir() / "cache" / file;
    std::optional<CarIconPicture> picture = Skins::ReadCachedIcon(cached);
    if (!picture) {
        // The model text was needed for the hash, but it is parsed only when no cached picture
        // fits.
        auto description = CarModelReader::Parse(model.contents, entry->model.string(), issues);
        if (!description) throw std::runtime_error(request.address + ": " + entry->model.string() + " is not a usable car model");
        // Only parts need a variant in the model; ColorBase and the other colours are paint. A
        // request for a part the model lacks fails here, before anything is written to the cache.
        if (request.upgrade && *request.upgrade != TypeUpgradeCarEnum::ColorBase &&
            CategoryOf(*request.upgrade) != TypeCategoryUpgradeCarEnum::Color && !description->FindVariant(*request.upgrade)) {
            throw std::runtime_error(request.address + ": " + entry->model.string() + " has no part for " + UpgradeName(*request.upgrade));
        }
        picture = request.upgrade ? PaintUpgradeIcon(*description, *request.upgrade, color.value_or(description->paint), request.size)
                                  : PaintCategoryIcon(*description, *request.category, request.size);
        Skins::WriteCachedIcon(cached, *picture);
    }
    icon = Skins::SkinIconPainter::FromPicture(*picture);
    return icon;
}

} // namespace

void RegisterCarAssets(engine::Addressables& assets, RaceCarFitter fitter, std::filesystem::path folder) {
    folder = FolderOr(std::move(folder));
    const std::string catalogue = (folder / "CarConfig.json").string();
    const std::string upgrades = (folder / "UpgradeCarConfig.json").string();
    assets.add<CarConfig>(
        std::string(CarConfig::kAddress),
        [fitter, upgrades](const engine::ResourceLocation& where) -> std::shared_ptr<const CarConfig> {
            engine::DataIssues issues;
            auto config = CarConfig::Load(where.internal_id, issues, fitter);
            if (!config) return nullptr;
            // The check only adds messages: the car catalogue is delivered even when the two
            // disagree or the upgrade catalogue does not load.
            if (auto offer = UpgradeCarConfig::Load(upgrades, issues)) CheckCarContent(*config, *offer, upgrades, issues);
            return std::make_shared<const CarConfig>(std::move(*config));
        },
        {}, "cars", catalogue);
    assets.add<UpgradeCarConfig>(
        std::string(UpgradeCarConfig::kAddress),
        [](const engine::ResourceLocation& where) -> std::shared_ptr<const UpgradeCarConfig> {
            engine::DataIssues issues;
            auto config = UpgradeCarConfig::Load(where.internal_id, issues);
            return config ? std::make_shared<const UpgradeCarConfig>(std::move(*config)) : nullptr;
        },
        {}, "cars", upgrades);
    for (TypeCarEnum car : kAllCars) {
        for (TypeUpgradeCarEnum upgrade : AllUpgrades()) {
            for (bool big : {false, true}) {
                IconRequest request{CarIconAddress(car, upgrade, big), car, upgrade, std::nullopt, big ? kBigIconSize : kIconSize};
                assets.add<CarIcon>(
                    request.address, [folder, request](const engine::ResourceLocation&) { return LoadIcon(folder, request); },
                    {"car_icons"}, "cars");
            }
        }
    }
    for (TypeCategoryUpgradeCarEnum category : kAllCategories) {
        // No car is named, so LoadIcon takes the first catalogue entry; no upgrade is named, so it
        // paints the category.
        IconRequest request{std::string(kCategoryIconPrefix) + std::string(CategoryName(category)), std::nullopt, std::nullopt,
                            category, kIconSize};
        assets.add<CarIcon>(
            request.address, [folder, request](const engine::ResourceLocation&) { return LoadIcon(folder, request); },
            {"car_icons"}, "cars");
    }
}

// Icons already painted stay in LoadIcon's map, so registering the same folder again returns them
// without painting.
void UnregisterCarAssets(engine::Addressables& assets) {
    assets.remove(CarConfig::kAddress);
    assets.remove(UpgradeCarConfig::kAddress);
    for (TypeCarEnum car : kAllCars) {
        for (TypeUpgradeCarEnum upgrade : AllUpgrades()) {
            assets.remove(CarIconAddress(car, upgrade, false));
            assets.remove(CarIconAddress(car, upgrade, true));
        }
    }
    for (TypeCategoryUpgradeCarEnum category : kAllCategories) {
        assets.remove(std::string(kCategoryIconPrefix) + std::string(CategoryName(category)));
    }
}

// Compares in both directions, but starts from the cars in the upgrade catalogue; a car that only
// the car catalogue holds is not visited.
void CheckCarContent(const CarConfig& cars, const UpgradeCarConfig& upgrades, const std::string& upgradesFile,
                     engine::DataIssues& issues) {
    for (const UpgradeCarInformationData& offer : upgrades.UpgradeCarInformationDataset()) {
        const std::string car(CarName(offer.TypeCar()));
        const CarInformationData* entry = cars.Find(offer.TypeCar());
        const CarModelDescription* model = entry ? entry->Description() : nullptr;
        // A car without a model gets one error here instead of one for each of its parts.
        if (!model) {
            issues.error(upgradesFile + ": " + car + ": the car catalogue (CarConfig.json) has no usable model of " + car +
                         "; its parts can never be shown");
            continue;
        }
        for (TypeCategoryUpgradeCarEnum category : kAllCategories) {
            // Colours are painted on, not swapped as model parts, so there is no variant to look
            // for.
            if (category == TypeCategoryUpgradeCarEnum::Color) continue;
            for (const UpgradeCarData* part : offer.Entries(category)) {
                if (!model->FindVariant(part->TypeUpgradeCar())) {
                    issues.error(upgradesFile + ": " + car + "." + std::string(CategoryName(category)) + ": " +
                                 UpgradeName(part->TypeUpgradeCar()) + " is on offer but " + model->file +
                                 " has no part for it; the car would show none");
                }
            }
            for (const CarVariantDescription& variant : model->Variants(category)) {
                if (!offer.Find(category, variant.upgrade)) {
                    issues.warning(model->file + ": " + variant.field + ": " + UpgradeName(variant.upgrade) +
                                   " is never offered in " + upgradesFile);
                }
            }
        }
    }
}

} // namespace Common::BaseLogic::MetaCar
