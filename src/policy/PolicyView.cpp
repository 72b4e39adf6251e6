/*
 * Turns the policy texts and the device language into a filled window, then fades it in. Init
 * picks the window, styles it, writes its texts and shows it; after that update works on the
 * transition group alone. A press on OK travels from the button through AcceptPressed to whatever
 * callback OnUserAcceptsPolicy holds.
 */
#include "policy/PolicyView.h"

#include "engine/runtime/Engine.h"
#include "engine/object/GameObject.h"

#include <algorithm>

namespace PolicyPopup {

std::string PolicyView::ComposeMainText(std::string_view languageCode, std::string_view mainText,
                                        std::string_view policyText, std::string_view urlLink) {
    // The link id runs to the '>' of its tag; the page address never holds one (the browser
    // refuses such addresses anyway).
    std::string link = "<link=";
    link += urlLink;
    // The colour tag opens and closes inside the link: page P and words W give
    // <link=P><#0099ff>W</color></link>.
    link += "><";
    link += kLinkColor;
    link += ">";
    link += policyText;
    link += "</color></link>";
    if (languageCode == "KO") return link + " " + std::string(mainText);
    if (languageCode == "JP") return link + std::string(mainText);
    return std::string(mainText) + " " + link;
}

std::string PolicyView::CodeOf(engine::Language systemLanguage) const {
    for (const auto& [lang, code] : _SystemLanguagesToCodes) {
        if (lang == systemLanguage) return code;
    }
    return std::string(DEFAULT_LANGUAGE_CODE);
}

void PolicyView::Init(PolicyViewOrientation orientation, const std::optional<PolicyViewStyle>& viewStyle,
                      const std::string& urlLink, ZephTools::ZephTextSource& textSource) {
    switch (orientation) {
    case PolicyViewOrientation::Landscape: window = windowLandscape; break;
    case PolicyViewOrientation::Portrait: window = windowPortrait; break;
    default: break; // a value the view does not know keeps the window it has
    }
    PolicyWindow* w = window.get();
    // Styled while Build's layout is still inactive, so the window does not appear in its unstyled
    // colours first.
    if (w) w->SetStyle(viewStyle);

    // Set before the window check, so the code is right even when no window is assigned. Calling
    // an empty std::function throws, so an empty systemLanguage stands for English.
    language = CodeOf(systemLanguage ? systemLanguage() : engine::Language::English);
    if (!w) return;
    if (auto* t = w->headerText.get()) t->set_text(textSource.GetLocalText("header_text"));
    if (auto* t = w->mainText.get()) {
        // The link and colour tags from ComposeMainText are markup, which the label reads only in
        // rich-text mode.
        t->set_rich_text(true);
        t->set_text(ComposeMainText(language, textSource.GetLocalText("main_text"),
                                    textSource.GetLocalText("main_text_policy"), urlLink));
    }
    if (auto* t = w->okText.get()) t->set_text(textSource.GetLocalText("button_ok"));
    // The handler looks up OnUserAcceptsPolicy at the press, so the callback may be assigned after
    // Init.
    if (auto* b = w->okButton.get()) b->on_click.set([this] { AcceptPressed(); });
    w->game_object().set_active(true);
}

void PolicyView::AcceptPressed() {
    if (OnUserAcceptsPolicy) OnUserAcceptsPolicy();
}

void PolicyView::update() {
    auto* group = transitionCanvas.get();
    if (!group || group->alpha() >= 1.0f) return;
    const float dt = engine::Engine::current().time().delta_time();
    // With a duration of 0.5 s, a frame of 0.02 s adds 0.04, so the fade takes about 25 frames. A
    // duration of zero or less finishes in one frame instead of dividing by it.
    const float step = transitionsDuration > 0.0f ? dt / transitionsDuration : 1.0f;
    group->set_alpha(std::min(1.0f, group->alpha() + step));
}

} // namespace PolicyPopup
