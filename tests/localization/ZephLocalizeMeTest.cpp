/*
 * Tests the component that writes a localized text into the label on its own object, with the
 * device language set to German. Its fields are filled in after it is added, and the label changes
 * only in the first step.
 */
#include "localization/ZephLocalizeMe.h"

#include "engine/services/SystemLanguage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFactory.h"
#include "support/EngineFixture.h"

using ZephTools::ZephLocalizeMe;

namespace {

class ZephLocalizeMeTest : public test::EngineFixture {
protected:
    ZephLocalizeMeTest() { engine::SystemLanguage::set_override("DE"); }
    ~ZephLocalizeMeTest() override { engine::SystemLanguage::clear_override(); }
    engine::ui::Text* Label() {
        canvas = canvas ? canvas : engine::ui::WidgetFactory::canvas("Canvas", 0);
        return engine::ui::WidgetFactory::label(&canvas->game_object(), "placeholder", 40);
    }
    engine::ui::Canvas* canvas = nullptr;
};

TEST_F(ZephLocalizeMeTest, AKeyIsLookedUpInTheSharedManagerBeforeTheFirstFrame) {
    auto* text = Label();
    auto* me = text->game_object().add_component<ZephLocalizeMe>();
    me->code = "settings_title";
    // Adding the component must not translate yet, since `code` is set only afterwards.
    EXPECT_EQ(text->text(), "placeholder");
    step();
    EXPECT_EQ(text->text(), "Einstellungen");
}

TEST_F(ZephLocalizeMeTest, WithSubstitutesTheCodeIsATemplate) {
    auto* text = Label();
    auto* me = text->game_object().add_component<ZephLocalizeMe>();
    me->code = "[ok] / [back]";
    // Each pair is a token and the key that fills it; the slash between the tokens stays as it is.
    me->substitutes = {{"[ok]", "button_ok"}, {"[back]", "button_back"}};
    step();
    EXPECT_EQ(text->text(), "OK / Zurück");
}

TEST_F(ZephLocalizeMeTest, AnObjectWithoutTextIsLeftAlone) {
    auto* me = engine::GameObject::create("NoText")->add_component<ZephLocalizeMe>();
    me->code = "button_ok";
    step();
    EXPECT_TRUE(me->alive());
}

} // namespace
