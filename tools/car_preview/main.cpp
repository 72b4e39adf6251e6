// carwash_car_preview: pictures of the player's cars, for the people who make them. Builds each
// car's show model from the car catalogue, dresses it with a colour and parts the way the upgrade
// controller does (CarModel.Init with the catalogue's colours, then SetUpgrade), stands it in a
// small showroom and renders it with the real GL ES renderer to a 540 x 960 PNG.
//
//   carwash_car_preview [--out DIR] [--look LOOK]... [--pair LOOK,LOOK] [--cameras] [--race]
//                       [--all] [--icons FILE] [--assets DIR]
//
//   (no picture flag)  every car in its base colour and base parts: <Car>.png
//   --look LOOK        a car dressed as LOOK, "Car1:Color2:FrontBumper4:RearBumper4:Wheel3:Spoiler4"
//                      (the car, then any upgrades; the rest stay base): <LOOK with '-'>.png
//   --pair LOOK,LOOK   two dressed cars side by side in one picture: pair.png
//   --cameras          each car through its five camera settings, the views the car scene frames
//                      its categories with (60 degrees high; the lower half of the screen is the
//                      upgrade panel's): <Car>_camera_<Category>.png
//   --race             the race model of each look (or of every car in its base parts) on a
//                      stretch of road, seen by a chase camera: <LOOK>_race.png
//   --all              every colour and every part of every car, one picture each:
//                      <Car>-<upgrade>.png (rear parts from behind)
//   --icons FILE       a sheet of every upgrade's and category's icon (no window needed)
//
// Needs a display for the pictures (Xvfb works: software Mesa gives GL ES 3). The icons are
// painted into a data folder of the run's own. Exit status: 0 fine, 1 a car or a picture
// failed, 2 bad options.

#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/backend/sdl/GlesRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/object/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderMath.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/sprites/QuadBatch.h"
#include "engine/render/sprites/SpriteAtlas.h"
#include "engine/render/sprites/UiSprites.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLayout.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Paths.h"
#include "engine/services/SystemLanguage.h"
#include "localization/LocalizationSource.h"
#include "meta/car/CarAssets.h"
#include "meta/car/CarConfig.h"
#include "meta/car/CarIcons.h"
#include "meta/car/CarModel.h"
#include "meta/car/CarNames.h"
#include "meta/car/UpgradeCarConfig.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace Common::BaseLogic::MetaCar;
using namespace engine::render;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// The vertical angle of the garage and car scenes' camera (as the wash bay's).
constexpr float kSceneFov = 60.0f;

struct Options {
    std::string out = "car_previews";
    std::vector<std::string> looks;
    std::string pair;
    std::string icons;
    std::string assets;
    bool cameras = false;
    bool race = false;
    bool all = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--cameras") {
            o.cameras = true;
        } else if (a == "--race") {
            o.race = true;
        } else if (a == "--all") {
            o.all = true;
        } else if ((a == "--out" || a == "--look" || a == "--pair" || a == "--icons" || a == "--assets") && v) {
            ++i;
            if (a == "--out") o.out = v;
            if (a == "--look") o.looks.emplace_back(v);
            if (a == "--pair") o.pair = v;
            if (a == "--icons") o.icons = v;
            if (a == "--assets") o.assets = v;
        } else {
            return false;
        }
    }
    return true;
}

glm::vec4 Hex(unsigned rgb) { return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f}; }

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) out.push_back(part);
    return out;
}

// [SECTION] looks

struct Look {
    TypeCarEnum car = TypeCarEnum::Car1;
    std::vector<CarUpgradeData> upgrades;  // the base parts, then the look's
    std::string name;                      // for files: "Car1-Color2-Wheel3"
    std::string details;                   // for the caption: "Color2  Wheel3"
};

Look BaseLook(TypeCarEnum car) {
    Look look;
    look.car = car;
    for (TypeCategoryUpgradeCarEnum category : kAllCategories) look.upgrades.emplace_back(category, BaseUpgrade(category));
    look.name = std::string(CarName(car));
    return look;
}

std::optional<Look> ParseLook(const std::string& text) {
    const auto parts = Split(text, ':');
    const auto car = parts.empty() ? std::nullopt : ParseCarName(parts[0]);
    if (!car) {
        std::fprintf(stderr, "%s: a look starts with a car, one of %s\n", text.c_str(), KnownCarNames().c_str());
        return std::nullopt;
    }
    Look look = BaseLook(*car);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto upgrade = ParseUpgradeName(parts[i]);
        const auto category = upgrade ? CategoryOf(*upgrade) : std::nullopt;
        if (!category) {
            std::fprintf(stderr, "%s: '%s' is no upgrade (ColorBase, Color1..5, FrontBumper1..5, ...)\n", text.c_str(), parts[i].c_str());
            return std::nullopt;
        }
        for (CarUpgradeData& fitted : look.upgrades) {
            if (fitted.TypeCategoryUpgrade == *category) fitted.TypeUpgrade = *upgrade;
        }
        look.name += "-" + parts[i];
        look.details += (look.details.empty() ? "" : "  ") + parts[i];
    }
    return look;
}

// [SECTION] the showroom

engine::GameObject* AddMesh(const char* name, MeshData data, const Material& material, glm::vec3 at, engine::GameObject* parent) {
    auto* go = engine::GameObject::create(name, parent);
    auto* r = go->add_component<MeshRenderer>();
    r->mesh = std::make_shared<const Mesh>(std::move(data));
    r->material = material;
    go->transform().set_local_position(at);
    return go;
}

void BuildShowroom(bool road) {
    auto& env = SceneDrawing::environment();
    env.sky.top = glm::vec3(Hex(0x5B7FA6));
    env.sky.horizon = glm::vec3(Hex(0xDCE6F0));
    env.sky.bottom = glm::vec3(Hex(0xDCE6F0));
    env.sky.softness = 0.5f;
    env.fog.enabled = true;
    env.fog.color = glm::vec3(Hex(0xDCE6F0));
    env.fog.start = 18;
    env.fog.end = 60;
    env.light.direction = {0.45f, -0.8f, -0.4f};
    env.light.intensity = 0.95f;
    env.ambient = glm::vec3(Hex(0xC3D2E2));
    env.ground_ambient = glm::vec3(Hex(0x716C68));
    auto* room = engine::GameObject::create("Showroom");
    Material floor;
    if (road) {
        floor.base_color = Hex(0x8FA37A);  // grass on both sides of the road
        AddMesh("Grass", primitives::plane({200, 200}, 1), floor, {0, -0.01f, 0}, room);
        Material asphalt;
        asphalt.base_color = Hex(0x4A4F55);
        AddMesh("Road", primitives::plane({9, 200}, 1), asphalt, {0, 0.0f, 40}, room);
        Material line;
        line.base_color = Hex(0xF2F2F2);
        for (int i = 0; i < 30; ++i) AddMesh("Dash", primitives::box({0.18f, 0.01f, 1.6f}), line, {0, 0.005f, -8.0f + 4.0f * i}, room);
        return;
    }
    floor.base_color = Hex(0xC9D3DD);
    floor.gloss = 0.25f;
    AddMesh("Floor", primitives::plane({80, 80}, 1), floor, {0, -0.02f, 0}, room);
    Material joint;
    joint.base_color = Hex(0xAEB9C4);
    for (int i = -10; i <= 10; ++i) {
        AddMesh("Joint", primitives::box({40.0f, 0.002f, 0.04f}), joint, {0, -0.015f, 2.0f * i}, room);
        AddMesh("Joint", primitives::box({0.04f, 0.002f, 40.0f}), joint, {2.0f * i, -0.015f, 0}, room);
    }
    Material table;
    table.base_color = Hex(0x3E4A56);
    table.gloss = 0.4f;
    AddMesh("Turntable", primitives::cylinder(3.0f, 0.04f, 72), table, {0, -0.02f, 0}, room);
    Material rim;
    rim.base_color = Hex(0xFFC83D);
    AddMesh("Rim", primitives::torus(3.0f, 0.05f, 72, 10), rim, {0, 0.0f, 0}, room);
}

// The car of a look, dressed by the catalogue's colours.
CarModel* Spawn(const CarConfig& cars, const std::shared_ptr<const UpgradeCarConfig>& upgrades, const Look& look, bool race,
                glm::vec3 at, float yaw) {
    const CarInformationData* entry = cars.Find(look.car);
    const engine::TemplatePtr& t = entry ? (race ? entry->CarRaceModel() : entry->Model()) : nullptr;
    if (!t) {
        std::fprintf(stderr, "%s is not in the car catalogue\n", std::string(CarName(look.car)).c_str());
        return nullptr;
    }
    engine::GameObject* root = t->instantiate(at, euler_degrees(0, yaw, 0));
    CarModel* model = root->get_component_in_children<CarModel>(true);
    if (!model) return nullptr;
    model->Init(look.car, [upgrades](TypeCarEnum car, TypeUpgradeCarEnum upgrade) { return upgrades->BodyColor(car, upgrade); });
    model->SetUpgrade(look.upgrades);
    return model;
}

// [SECTION] pictures

struct Label {
    SpriteAtlas atlas{1024};
    FontLibrary fonts;
    bool ok = false;
};

class Studio {
public:
    Studio(engine::SdlWindow& window, GlesRenderer& renderer, Label& label) : window_(window), renderer_(renderer), label_(label) {}

    // Renders every active camera of the scene, with a title and a line of details under it, to `out`.
    bool Render(const std::string& title, const std::string& details, Image& out) {
        const glm::ivec2 size = window_.drawable_size();
        QuadBatch batch;
        batch.begin({kWidth, kHeight});
        batch.set_white(&label_.atlas.texture(), label_.atlas.white_uv());
        if (label_.ok) {
            TextStyle style;
            style.size = 34;
            style.color = glm::vec4(1.0f);
            style.font = FontStyle::Bold;
            style.align = HAlign::Center;
            style.outline_width = 3;
            style.outline_color = Hex(0x1D5FA8);
            batch.add_text(TextLayout::build(label_.fonts, title, style, {kWidth - 20.0f, 48}), {10, 120.0f});
            style.size = 20;
            style.outline_width = 2;
            batch.add_text(TextLayout::build(label_.fonts, details, style, {kWidth - 20.0f, 60}), {10, 170.0f});
        }
        renderer_.set_clear_color(glm::vec4(SceneDrawing::environment().sky.horizon, 1.0f));
        renderer_.begin_frame(size.x, size.y);
        SceneDrawing::draw(renderer_, size.x, size.y);
        renderer_.draw_ui(batch);
        renderer_.end_frame();
        const bool ok = renderer_.read_pixels(out);
        window_.swap();
        return ok;
    }

private:
    engine::SdlWindow& window_;
    GlesRenderer& renderer_;
    Label& label_;
};

engine::GameObject* MakeCamera(glm::vec3 position, glm::vec3 rotation, float fov = 40.0f) {
    auto* go = engine::GameObject::create("Camera");
    auto* view = go->add_component<CameraView>();
    view->camera.fov_y_degrees = fov;
    view->camera.near_plane = 0.1f;
    view->camera.far_plane = 150.0f;
    go->transform().set_position(position);
    go->transform().set_rotation(euler_degrees(rotation));
    return go;
}

engine::GameObject* LookAt(glm::vec3 position, glm::vec3 target, float fov = 40.0f) {
    auto* go = MakeCamera(position, glm::vec3(0.0f), fov);
    go->transform().set_rotation(look_rotation(target - position));
    return go;
}

// A camera from the front left and above that fits a ball of `radius` round `centre` into the
// portrait picture's width.
engine::GameObject* Frame(glm::vec3 centre, float radius, glm::vec3 from = {-1.0f, 0.62f, 1.15f}) {
    constexpr float fov = 40.0f;
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    const float halfW = std::atan(std::tan(glm::radians(fov) * 0.5f) * aspect);
    const float distance = radius / std::sin(halfW) * 0.95f;
    const glm::vec3 target(centre.x, centre.y * 0.9f, centre.z);
    return LookAt(target + glm::normalize(from) * distance, target, fov);
}

// [SECTION] icons

bool WriteIconSheet(const CarConfig& cars, const UpgradeCarConfig& upgrades, const std::string& path) {
    std::vector<CarIconPicture> icons;
    for (TypeCategoryUpgradeCarEnum category : kAllCategories) {
        if (const CarInformationData* first = cars.CarInformationDataset().empty() ? nullptr : &cars.CarInformationDataset().front()) {
            icons.push_back(PaintCategoryIcon(*first->Description(), category));
        }
    }
    for (const UpgradeCarInformationData& offer : upgrades.UpgradeCarInformationDataset()) {
        const CarInformationData* entry = cars.Find(offer.TypeCar());
        if (!entry) continue;
        const glm::vec4 base = upgrades.BodyColor(offer.TypeCar(), TypeUpgradeCarEnum::ColorBase).value_or(entry->Description()->paint);
        for (TypeCategoryUpgradeCarEnum category : kAllCategories) {
            for (const UpgradeCarData* item : offer.Entries(category)) {
                const glm::vec4 color = upgrades.BodyColor(offer.TypeCar(), item->TypeUpgradeCar()).value_or(base);
                icons.push_back(PaintUpgradeIcon(*entry->Description(), item->TypeUpgradeCar(), color));
            }
        }
    }
    // Six across (a car's colours fill a row), on a light card colour.
    constexpr int columns = 6, cell = kIconSize + 8;
    Image sheet;
    sheet.width = columns * cell;
    sheet.height = static_cast<int>((icons.size() + columns - 1) / columns) * cell;
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 0);
    for (std::size_t p = 0; p < sheet.rgba.size(); p += 4) {
        sheet.rgba[p] = 0xEE;
        sheet.rgba[p + 1] = 0xF3;
        sheet.rgba[p + 2] = 0xF9;
        sheet.rgba[p + 3] = 0xFF;
    }
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const CarIconPicture& icon = icons[i];
        const int ox = static_cast<int>(i % columns) * cell + 4, oy = static_cast<int>(i / columns) * cell + 4;
        for (int y = 0; y < icon.height; ++y) {
            for (int x = 0; x < icon.width; ++x) {
                const glm::vec4 c = icon.At(x, y);  // premultiplied
                std::uint8_t* d = &sheet.rgba[(static_cast<std::size_t>(oy + y) * sheet.width + ox + x) * 4];
                for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(std::clamp(c[k] * 255.0f + d[k] * (1.0f - c.a), 0.0f, 255.0f));
            }
        }
    }
    std::error_code ec;
    if (std::filesystem::path(path).has_parent_path()) std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!sheet.write_png(path)) return false;
    std::printf("icons: %s (%zu)\n", path.c_str(), icons.size());
    return true;
}

// [SECTION] runs

int Run(const Options& o, const CarConfig& cars, const std::shared_ptr<const UpgradeCarConfig>& upgrades) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "Couldn't start SDL: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        std::unique_ptr<engine::SdlWindow> window;
        try {
            engine::SdlWindow::Options wo;
            wo.title = "Car Wash - cars";
            wo.width = kWidth;
            wo.height = kHeight;
            window = std::make_unique<engine::SdlWindow>(wo);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            SDL_Quit();
            return 1;
        }
        auto renderer = GlesRenderer::create();
        if (!renderer) {
            SDL_Quit();
            return 1;
        }
        auto label = std::make_unique<Label>();
        UiSprites::build(label->atlas);
        label->ok = label->fonts.load_default_fonts(engine::Paths::assets_dir().string());
        Studio studio(*window, *renderer, *label);
        // Captions carry the cars' English names.
        ZephTools::LocalizationSource texts(ZephTools::LocalizationSource::FolderReader(engine::Paths::assets_dir() / "localization"),
                                            [] { return engine::Language::English; });
        texts.resource = "Localization";
        texts.runtimeLanguageDefinition = false;
        texts.language = "EN";
        auto Name = [&](TypeCarEnum car) {
            const CarInformationData* entry = cars.Find(car);
            const std::string name = entry && !entry->NameKey().empty() ? texts.GetLocalText(entry->NameKey()) : std::string();
            return name.empty() ? std::string(CarName(car)) : name;
        };
        auto Title = [&](TypeCarEnum car) { return Name(car) + "  (" + std::string(CarName(car)) + ")"; };
        std::filesystem::create_directories(o.out);

        // One scene a picture: an engine of its own, built, stepped once, drawn, gone.
        auto picture = [&](const std::string& name, const std::string& title, const std::string& details, bool road, auto&& build) {
            engine::Engine engine{std::make_unique<engine::HeadlessSoundService>()};
            SceneDrawing::reset_environment();
            BuildShowroom(road);
            if (!build()) {
                status = 1;
                return;
            }
            engine.tick(1.0f / 60.0f);
            Image image;
            if (!studio.Render(title, details, image)) {
                status = 1;
                return;
            }
            const std::string path = (std::filesystem::path(o.out) / (name + ".png")).string();
            if (!image.write_png(path)) status = 1;
            else std::printf("%s\n", path.c_str());
            engine.shutdown();
        };
        auto radius = [&](TypeCarEnum car) {
            const CarInformationData* entry = cars.Find(car);
            return entry ? std::max(glm::length(entry->Bounds().extents()), 1.0f) : 2.5f;
        };
        auto centre = [&](TypeCarEnum car) {
            const CarInformationData* entry = cars.Find(car);
            return entry ? entry->Bounds().center() : glm::vec3(0.0f, 0.7f, 0.0f);
        };
        auto showcase = [&](const Look& look) {
            picture(look.name, Title(look.car), look.details.empty() ? "base colour and parts" : look.details, false, [&] {
                if (!Spawn(cars, upgrades, look, false, glm::vec3(0.0f), 0.0f)) return false;
                Frame(centre(look.car), radius(look.car));
                return true;
            });
        };

        std::vector<Look> looks;
        for (const std::string& text : o.looks) {
            if (auto look = ParseLook(text)) looks.push_back(*look);
            else return 2;
        }
        const bool anything = !o.looks.empty() || !o.pair.empty() || o.cameras || o.race || o.all;
        if (!anything) {
            for (const auto& entry : cars.CarInformationDataset()) looks.push_back(BaseLook(entry.TypeCar()));
        }
        if (!o.race || o.looks.empty()) {
            for (const Look& look : looks) showcase(look);
        }

        if (!o.pair.empty()) {
            const auto texts = Split(o.pair, ',');
            std::vector<Look> two;
            for (const std::string& text : texts) {
                if (auto look = ParseLook(text)) two.push_back(*look);
            }
            if (two.size() != 2) {
                std::fprintf(stderr, "--pair takes two looks separated by a comma\n");
                return 2;
            }
            picture("pair", Name(two[0].car) + " & " + Name(two[1].car), two[0].details + "\n" + two[1].details, false, [&] {
                // Side by side, facing opposite ways: one shows its nose, the other its tail.
                if (!Spawn(cars, upgrades, two[0], false, {-1.35f, 0.0f, 0.9f}, 0.0f)) return false;
                if (!Spawn(cars, upgrades, two[1], false, {1.35f, 0.0f, -0.9f}, 180.0f)) return false;
                Frame({0.0f, 0.7f, 0.0f}, radius(two[0].car) + 1.2f, {-0.55f, 0.62f, 1.0f});
                return true;
            });
        }
        if (o.cameras) {
            for (const auto& entry : cars.CarInformationDataset()) {
                const Look look = BaseLook(entry.TypeCar());
                for (const CameraSettingData& view : entry.Description()->cameras) {
                    const std::string category(CategoryName(view.TypeCategoryUpgrade));
                    picture(look.name + "_camera_" + category, Title(look.car), "camera: " + category, false, [&] {
                        if (!Spawn(cars, upgrades, look, false, glm::vec3(0.0f), 0.0f)) return false;
                        MakeCamera(view.OffsetCamera, view.RotationCamera, kSceneFov);
                        return true;
                    });
                }
            }
        }
        if (o.race) {
            // The looks given, or every car in its base parts.
            std::vector<Look> racers = looks;
            if (o.looks.empty()) {
                racers.clear();
                for (const auto& entry : cars.CarInformationDataset()) racers.push_back(BaseLook(entry.TypeCar()));
            }
            for (const Look& look : racers) {
                picture(look.name + "_race", Title(look.car), "race model, chase camera", true, [&] {
                    if (!Spawn(cars, upgrades, look, true, glm::vec3(0.0f), 0.0f)) return false;
                    // The race camera's game framing: behind and above the car, looking down the road.
                    MakeCamera({0.0f, 4.5f, -7.0f}, {22.0f, 0.0f, 0.0f}, kSceneFov);
                    return true;
                });
            }
        }
        if (o.all) {
            for (const UpgradeCarInformationData& offer : upgrades->UpgradeCarInformationDataset()) {
                for (TypeCategoryUpgradeCarEnum category : kAllCategories) {
                    for (const UpgradeCarData* item : offer.Entries(category)) {
                        Look look = BaseLook(offer.TypeCar());
                        for (CarUpgradeData& fitted : look.upgrades) {
                            if (fitted.TypeCategoryUpgrade == category) fitted.TypeUpgrade = item->TypeUpgradeCar();
                        }
                        look.name += "-" + UpgradeName(item->TypeUpgradeCar());
                        look.details = UpgradeName(item->TypeUpgradeCar());
                        // Each part from the side that shows it best.
                        const bool back = category == TypeCategoryUpgradeCarEnum::RearBumper || category == TypeCategoryUpgradeCarEnum::Spoiler;
                        picture(look.name, Title(look.car), look.details.empty() ? "base colour and parts" : look.details, false, [&] {
                            if (!Spawn(cars, upgrades, look, false, glm::vec3(0.0f), back ? 180.0f : 0.0f)) return false;
                            Frame(centre(look.car), radius(look.car));
                            return true;
                        });
                    }
                }
            }
        }
        renderer.reset();
    }
    SDL_Quit();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    engine::Paths::set_executable(argv[0]);
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: carwash_car_preview [--out DIR] [--look LOOK]... [--pair LOOK,LOOK] [--cameras] [--race] "
                     "[--all] [--icons FILE] [--assets DIR]\n");
        return 2;
    }
    if (!o.assets.empty()) engine::Paths::set_assets_dir(o.assets);
    const auto data = std::filesystem::temp_directory_path() / ("carwash_car_preview_" + std::to_string(::getpid()));
    engine::Paths::set_data_dir(data);
    engine::DataIssues issues;
    const auto cars = CarConfig::Load(CarConfig::DefaultPath(), issues);
    auto upgrades = UpgradeCarConfig::Load(UpgradeCarConfig::DefaultPath(), issues);
    if (!cars || !upgrades) return 1;
    CheckCarContent(*cars, *upgrades, UpgradeCarConfig::DefaultPath().string(), issues);
    const auto shared = std::make_shared<const UpgradeCarConfig>(std::move(*upgrades));
    int status = 0;
    if (!o.icons.empty()) status = WriteIconSheet(*cars, *shared, o.icons) ? 0 : 1;
    else status = Run(o, *cars, shared);
    std::filesystem::remove_all(data);
    return issues.has_errors() && status == 0 ? 1 : status;
}
