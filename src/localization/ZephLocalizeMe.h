#pragma once
// ZephLocalizeMe: put on a text object, it writes the localized text into the object's text
// component before its first frame: the text of the key `code`, or, with substitutes, `code`
// itself as a template whose tokens each substitute replaces. The texts come from `textSource`,
// or from the shared ZephLocalizationManager when none is set. The text is written once; a later
// language change doesn't rewrite it.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "localization/LocalizationSubstitute.h"
#include "localization/ZephTextSource.h"

#include <string>
#include <vector>

namespace engine::ui {
class Text;
}

namespace ZephTools {

class ZephLocalizeMe : public engine::Component {
public:
    using Substitute = LocalizationSubstitute;

    std::string code;
    std::vector<Substitute> substitutes;
    engine::Ref<ZephTextSource> textSource;

    // Looks the text up and writes it; an object without a text component is left alone.
    void Init();

protected:
    void start() override { Init(); }

private:
    engine::ui::Text* FindText();
    bool testedForTextComponent = false;
    engine::Ref<engine::ui::Text> localizedText;
};

} // namespace ZephTools
