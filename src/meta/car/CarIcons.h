#pragma once
// CarIcons: the pictures of the car upgrades and of the upgrade categories, painted from the
// car's model description by the same painter as the hose skins' icons (so an icon looks exactly
// like the part, and painting works headless):
//
//   a colour      the whole car (body and base parts) in that colour, front three-quarter view
//   a part        only that part's pieces (one wheel of a wheel set), seen from where it sits on
//                 the car: bumpers from their end, a wheel from its outer side, a spoiler from
//                 behind and above; painted pieces wear `bodyColor`
//   a category    the whole car in pale slate with what the category changes standing out (for
//                 Color the painted panels in the car's paint, otherwise a typical part of the
//                 category in a highlight colour), seen from that part's side
// Icons are premultiplied RGBA pictures on a transparent background (see SkinIconPainter);
// CarIcon is the asset the icon addresses load.

#include "meta/car/CarModelDescription.h"
#include "skins/SkinIcon.h"

namespace Common::BaseLogic::MetaCar {

using CarIcon = Skins::SkinIcon;
using CarIconPicture = Skins::SkinIconPainter::Picture;

inline constexpr int kIconSize = 128;
inline constexpr int kBigIconSize = 256;

[[nodiscard]] CarIconPicture PaintUpgradeIcon(const CarModelDescription& car, TypeUpgradeCarEnum upgrade,
                                              const glm::vec4& bodyColor, int size = kIconSize);
[[nodiscard]] CarIconPicture PaintCategoryIcon(const CarModelDescription& car, TypeCategoryUpgradeCarEnum category,
                                               int size = kIconSize);

} // namespace Common::BaseLogic::MetaCar
