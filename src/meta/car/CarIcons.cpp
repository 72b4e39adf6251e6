#include "meta/car/CarIcons.h"

#include "meta/car/CarNames.h"

#include <algorithm>


namespace Common::BaseLogic::MetaCar {

namespace {

using Painter = Skins::SkinIconPainter;

// The pale slate of the car round a category's part, and the part's own highlight.
constexpr glm::vec4 kSlate{0.78f, 0.83f, 0.9f, 1.0f};
constexpr glm::vec4 kHighlight{1.0f, 0.72f, 0.16f, 1.0f};
// The variant a category's icon shows: the third of its list, the first that differs clearly
// from a plain car (a bull bar, a tow hitch, sport wheels, a wing), or the last when shorter.
constexpr std::size_t kCategoryIconVariant = 2;

// Where the painter looks from, per category (degrees): the model turns by yaw about its
// vertical axis before the painter looks at it along -X, from `pitch` above.
struct View {
    float yaw;
    float pitch;
};
View ViewOf(TypeCategoryUpgradeCarEnum category) {
    switch (category) {
    case TypeCategoryUpgradeCarEnum::FrontBumper: return {62.0f, 16.0f};   // the nose towards the viewer
    case TypeCategoryUpgradeCarEnum::RearBumper: return {-62.0f, 16.0f};   // the tail towards the viewer
    case TypeCategoryUpgradeCarEnum::Wheel: return {150.0f, 8.0f};         // the car's left side
    case TypeCategoryUpgradeCarEnum::Spoiler: return {-125.0f, 30.0f};     // from behind and above
    default: return {32.0f, 16.0f};                                        // the front three-quarter
    }
}

void Add(Skins::SkinModelDescription& model, const CarPieceDescription& piece, const glm::vec4& bodyColor) {
    Game::Content::PartDescription part = piece.part;
    if (piece.painted) part.color = bodyColor;
    model.parts.push_back(part);
    model.inShowcase.push_back(true);
}

// The car as a new copy shows it: the body and the first variant of each category.
void AddCar(Skins::SkinModelDescription& model, const CarModelDescription& car, const glm::vec4& bodyColor) {
    for (const CarPieceDescription& piece : car.body) Add(model, piece, bodyColor);
    for (TypeCategoryUpgradeCarEnum category : kAllCategories) {
        const auto& variants = car.Variants(category);
        if (variants.empty()) continue;
        for (const CarPieceDescription& piece : variants.front().pieces) Add(model, piece, bodyColor);
    }
}

// A wheel set's pieces of the front left wheel (the one the icon shows), or all when none is there.
std::vector<const CarPieceDescription*> OneWheel(const CarVariantDescription& variant) {
    std::vector<const CarPieceDescription*> out;
    for (const CarPieceDescription& piece : variant.pieces) {
        if (piece.part.position.x < 0.0f && piece.part.position.z > 0.0f) out.push_back(&piece);
    }
    if (out.empty()) {
        for (const CarPieceDescription& piece : variant.pieces) out.push_back(&piece);
    }
    return out;
}

Painter::Picture Paint(const Skins::SkinModelDescription& model, View view, int size) {
    Painter::Style style;
    style.size = size;
    style.yaw = view.yaw;
    style.pitch = view.pitch;
    style.outline = 3.0f * static_cast<float>(size) / 192.0f;
    return Painter::Paint(model, false, style);
}

Skins::SkinModelDescription Model(const CarModelDescription& car) {
    Skins::SkinModelDescription model;
    model.file = car.file;
    return model;
}

} // namespace

CarIconPicture PaintUpgradeIcon(const CarModelDescription& car, TypeUpgradeCarEnum upgrade, const glm::vec4& bodyColor, int size) {
    const auto category = CategoryOf(upgrade).value_or(TypeCategoryUpgradeCarEnum::Color);
    Skins::SkinModelDescription model = Model(car);
    if (category == TypeCategoryUpgradeCarEnum::Color) {
        AddCar(model, car, bodyColor);
    } else if (const CarVariantDescription* variant = car.FindVariant(upgrade)) {
        if (category == TypeCategoryUpgradeCarEnum::Wheel) {
            for (const CarPieceDescription* piece : OneWheel(*variant)) Add(model, *piece, bodyColor);
        } else {
            for (const CarPieceDescription& piece : variant->pieces) Add(model, piece, bodyColor);
        }
    }
    return Paint(model, ViewOf(category), size);
}

CarIconPicture PaintCategoryIcon(const CarModelDescription& car, TypeCategoryUpgradeCarEnum category, int size) {
    Skins::SkinModelDescription model = Model(car);
    const bool color = category == TypeCategoryUpgradeCarEnum::Color;
    // The car in pale slate; what the category changes stands out: the painted panels in the
    // car's paint, a part in the highlight colour.
    auto add = [&](CarPieceDescription piece, const glm::vec4* highlight) {
        piece.part.color = highlight ? *highlight : kSlate;
        piece.painted = false;
        Add(model, piece, kSlate);
    };
    for (const CarPieceDescription& piece : car.body) add(piece, color && piece.painted ? &car.paint : nullptr);
    for (TypeCategoryUpgradeCarEnum other : kAllCategories) {
        const auto& variants = car.Variants(other);
        if (variants.empty()) continue;
        const bool shown = other == category;
        const CarVariantDescription& variant = shown ? variants[std::min(kCategoryIconVariant, variants.size() - 1)] : variants.front();
        for (const CarPieceDescription& piece : variant.pieces) add(piece, shown ? &kHighlight : color && piece.painted ? &car.paint : nullptr);
    }
    return Paint(model, ViewOf(category), size);
}

} // namespace Common::BaseLogic::MetaCar
