/*
 * Turns the JSON text of a tip file into an ordered list of tips, and turns the tip enumerations
 * back into the names the files use. ReadTutorTips checks the root and the "tips" list, then hands
 * each object entry to ReadTip, which fills a default-built tip field by field. The three tables
 * serve both directions: ReadTip passes them to the reader as the accepted names, and the name
 * functions search them. One reader, tied to the caller's issues, is used from the root down to
 * the last field.
 */
#include "game/tutorial/TutorTipData.h"

#include "engine/services/DataReader.h"

#include <array>

namespace Common::BaseLogic::Game::Tutorial {

namespace {

using engine::NamedValue;

constexpr std::array<NamedValue<TipType>, 2> kTipTypes{{{"OnlyText", TipType::OnlyText}, {"Dialog", TipType::Dialog}}};

constexpr std::array<NamedValue<AnchorTipType>, 10> kAnchors{{
    {"None", AnchorTipType::None},
    {"TopLeft", AnchorTipType::TopLeft},
    {"TopCenter", AnchorTipType::TopCenter},
    {"TopRight", AnchorTipType::TopRight},
    {"MiddleLeft", AnchorTipType::MiddleLeft},
    {"MiddleCenter", AnchorTipType::MiddleCenter},
    {"MiddleRight", AnchorTipType::MiddleRight},
    {"BottomLeft", AnchorTipType::BottomLeft},
    {"BottomCenter", AnchorTipType::BottomCenter},
    {"BottomRight", AnchorTipType::BottomRight},
}};

constexpr std::array<NamedValue<ArrowDirectionType>, 4> kArrows{{
    {"Left", ArrowDirectionType::Left},
    {"Top", ArrowDirectionType::Top},
    {"Bottom", ArrowDirectionType::Bottom},
    {"Right", ArrowDirectionType::Right},
}};

// The view refers to a string literal of the table, so it stays valid after the call. A value
// without an entry, such as a number cast to the enumeration, gives "?".
template <class E, std::size_t N>
std::string_view NameOf(const std::array<NamedValue<E>, N>& names, E value) {
    for (const auto& n : names) {
        if (n.value == value) return n.name;
    }
    return "?";
}

// Positions stay within a few screens of the canvas: anything further is a typing slip.
constexpr engine::NumberRange kPlace = engine::NumberRange::between(-10000.0, 10000.0);

TutorTipData ReadTip(engine::DataReader& r, const nlohmann::json& entry, const std::string& at) {
    TutorTipData tip;
    // This list has to match the keys read below: a field added there but not here would work and
    // still be reported as unknown.
    r.unknown_keys(entry, at,
                   {"message", "tipType", "anchorType", "anchoredPosition", "arrowDirection", "isNeedActionOnClick",
                    "isNeedFinger", "fingerMove", "fingerZAngle", "isNeedPause"});
    r.text(entry, at, "message", tip._message);
    r.choice(entry, at, "tipType", tip._tipType, std::span<const NamedValue<TipType>>(kTipTypes));
    r.choice(entry, at, "anchorType", tip._anchorType, std::span<const NamedValue<AnchorTipType>>(kAnchors));
    // The array starts from the tip's default and is copied back only when the reader reports
    // success, so a left-out position changes nothing. [0, -480] gives x = 0 and y = -480.
    float anchored[2] = {tip._anchoredPosition.x, tip._anchoredPosition.y};
    if (r.numbers(entry, at, "anchoredPosition", anchored, 2, kPlace)) tip._anchoredPosition = {anchored[0], anchored[1]};
    r.choice(entry, at, "arrowDirection", tip._arrowDirection, std::span<const NamedValue<ArrowDirectionType>>(kArrows));
    r.flag(entry, at, "isNeedActionOnClick", tip._isNeedActionOnClick);
    r.flag(entry, at, "isNeedFinger", tip._isNeedFinger);
    float finger[3] = {tip._fingerMove.x, tip._fingerMove.y, tip._fingerMove.z};
    if (r.numbers(entry, at, "fingerMove", finger, 3, kPlace)) tip._fingerMove = {finger[0], finger[1], finger[2]};
    r.number(entry, at, "fingerZAngle", tip._fingerZAngle, engine::NumberRange::between(-360.0, 360.0));
    r.flag(entry, at, "isNeedPause", tip._isNeedPause);
    return tip;
}

} // namespace

std::vector<std::optional<TutorTipData>> ReadTutorTips(std::string_view text, const std::string& file,
                                                       engine::DataIssues& issues) {
    std::vector<std::optional<TutorTipData>> tips;
    engine::DataReader r(file, issues);
    // The second argument is a sample of the expected form. Text that gives no object ends the
    // read with an empty list, the same result as an empty "tips", so only the issues tell the two
    // apart.
    const auto root = r.parse_object(text, "like {\"tips\": [{\"message\": \"...\", \"tipType\": \"OnlyText\"}]}");
    if (!root) return tips;
    r.unknown_keys(*root, "", {"tips"});
    const nlohmann::json* list = r.list(*root, "", "tips", engine::Need::Required, "[{\"message\": \"...\"}]");
    if (!list) return tips;
    tips.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string at = engine::DataReader::index("tips", i);
        if (!entry.is_object()) {
            r.error(at, "must be an object like {\"message\": \"...\"}, not " + engine::DataReader::describe(entry) +
                            "; the scene shows no tip at this place");
            // The empty place keeps result indices equal to file indices: for an object, a number
            // and an object the result has three places, and the last tip is still at index 2.
            tips.emplace_back(std::nullopt);
            continue;
        }
        tips.emplace_back(ReadTip(r, entry, at));
    }
    return tips;
}

std::string_view TipTypeName(TipType type) { return NameOf(kTipTypes, type); }
std::string_view AnchorName(AnchorTipType anchor) { return NameOf(kAnchors, anchor); }
std::string_view ArrowName(ArrowDirectionType direction) { return NameOf(kArrows, direction); }

} // namespace Common::BaseLogic::Game::Tutorial
