/*
 * Fetches screen texts through a lookup that can be swapped and puts numbers into them. The key
 * form of NumberedText only finds the text, then leaves the filling to the text form.
 */
#include "game/screens/ScreenTexts.h"

#include "core/utilities/StringParser.h"
#include "localization/ZephTextSource.h"

namespace Common::BaseLogic::Game {

TextLookup SharedTexts() {
    return [](std::string_view key) { return ZephTools::ZephLocalizationManager::Instance().GetLocalText(key); };
}

TextLookup OrSharedTexts(TextLookup texts) { return texts ? std::move(texts) : SharedTexts(); }

std::string NumberedText(std::string_view text, long long number) {
    const std::string digits = std::to_string(number);
    // Without a text there is no placeholder to fill, so 7 gives just "7".
    if (text.empty()) return digits;
    return Utilities::StringParser::FillPlaceholder(text, digits);
}

std::string NumberedText(const TextLookup& texts, std::string_view key, long long number) {
    const std::string text = texts ? texts(key) : SharedTexts()(key);
    return NumberedText(std::string_view(text), number);
}

} // namespace Common::BaseLogic::Game
