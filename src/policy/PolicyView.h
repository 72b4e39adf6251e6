#pragma once
// PolicyView: fills the privacy-policy window and shows it. Init() picks the layout for the
// screen's orientation, gives it the style, writes the header, the main text with the link to
// the policy page and the OK label from the policy text source, wires the OK button to
// OnUserAcceptsPolicy and switches the window on. The view then fades in: every frame the
// transition group's opacity grows by frame time / transitionsDuration until it is 1.
//
// The device's language decides only the order of the sentence (see ComposeMainText); the
// texts themselves come from the text source in that source's own language.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/services/SystemLanguage.h"
#include "engine/ui/CanvasGroup.h"
#include "localization/ZephTextSource.h"
#include "policy/PolicyViewStyle.h"
#include "policy/PolicyWindow.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace PolicyPopup {

class PolicyView : public engine::Component {
public:
    static constexpr std::string_view DEFAULT_LANGUAGE_CODE = "EN";
    // The colour of the linked words, as rich-text markup.
    static constexpr std::string_view kLinkColor = "#0099ff";

    // [SECTION] set in the scene
    engine::Ref<PolicyWindow> windowLandscape;
    engine::Ref<PolicyWindow> windowPortrait;
    engine::Ref<engine::ui::CanvasGroup> transitionCanvas;
    float transitionsDuration = 0.5f; // seconds of game time

    std::function<void()> OnUserAcceptsPolicy;

    // [SECTION] filled by Init
    engine::Ref<PolicyWindow> window; // the layout in use
    std::string language;              // the device's language code

    // English EN, Russian RU, Japanese JP, German DE, Portuguese PT, Korean KO, in this order.
    [[nodiscard]] const std::vector<std::pair<engine::Language, std::string>>& SystemLanguagesToCodes() const {
        return _SystemLanguagesToCodes;
    }

    void Init(PolicyViewOrientation orientation, const std::optional<PolicyViewStyle>& viewStyle,
              const std::string& urlLink, ZephTools::ZephTextSource& textSource);

    // The code of a device language in the view's map, or DEFAULT_LANGUAGE_CODE.
    [[nodiscard]] std::string CodeOf(engine::Language systemLanguage) const;

    // The main sentence: the linked words come first in Korean (then one space) and in Japanese
    // (no space); every other language puts the text first, then a space and the link.
    [[nodiscard]] static std::string ComposeMainText(std::string_view languageCode, std::string_view mainText,
                                                     std::string_view policyText, std::string_view urlLink);

    // Where the device language comes from; engine::SystemLanguage::current unless a test sets it.
    std::function<engine::Language()> systemLanguage = &engine::SystemLanguage::current;

protected:
    void update() override;

private:
    void AcceptPressed();

    std::vector<std::pair<engine::Language, std::string>> _SystemLanguagesToCodes{
        {engine::Language::English, "EN"},  {engine::Language::Russian, "RU"},
        {engine::Language::Japanese, "JP"}, {engine::Language::German, "DE"},
        {engine::Language::Portuguese, "PT"}, {engine::Language::Korean, "KO"},
    };
};

} // namespace PolicyPopup
