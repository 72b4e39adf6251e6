/*
 * Works out the string of one text object from its code and substitutes, then hands it to the text
 * component. The lookup comes first, so a missing key is logged even when there is no component.
 */
#include "localization/ZephLocalizeMe.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"

namespace ZephTools {

engine::ui::Text* ZephLocalizeMe::FindText() {
    if (!testedForTextComponent) {
        // Set before the search, so an unsuccessful search isn't repeated either.
        testedForTextComponent = true;
        if (auto* text = game_object().get_component<engine::ui::Text>()) {
            localizedText = engine::Ref<engine::ui::Text>(text);
        }
    }
    return localizedText.get();
}

void ZephLocalizeMe::Init() {
    ZephTextSource* source = textSource.get();
    LocalizationSource& texts = source ? source->Source() : ZephLocalizationManager::Instance().Source();
    std::string localized = LocalizationSubstitute::LocalizeCode(texts, code, substitutes);
    if (auto* text = FindText()) {
        text->set_text(localized);
    }
}

} // namespace ZephTools
