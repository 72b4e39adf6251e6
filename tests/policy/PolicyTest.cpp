/*
 * Runs the privacy policy window, the game's first scene, in a headless engine whose frames are
 * stepped by hand. Restart makes the engine, the UI and two registered scenes; Start loads the
 * policy scene, which calls Build; a test then clicks, taps or steps on and checks whether the
 * second scene was reached. Build reads the fixture's members when the scene loads, so a test sets
 * them before Start, and one that loops over cases calls Restart in between. The style choice and
 * the config tests need no scene and work on plain objects.
 */
#include "engine/backend/headless/HeadlessSoundService.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/services/Browser.h"
#include "engine/services/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetFactory.h"
#include "policy/LinkOpener.h"
#include "policy/PolicyConfig.h"
#include "policy/PolicyManager.h"
#include "policy/PolicyScene.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

#include <fstream>
#include <map>

using engine::Language;
using namespace PolicyPopup;

namespace {

// The policy texts in all six languages of the dictionary, each the same in every language.
std::string PolicyTexts(const std::map<std::string, std::string>& texts) {
    // Makes one element per key with the same text under six language attributes. Keys and texts
    // are put in as they are, so a key must be a valid element name and a text must hold no
    // quotes, ampersands or angle brackets.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localization>\n";
    for (const auto& [key, text] : texts) {
        xml += "  <" + key;
        for (const char* lang : {"EN", "RU", "CN", "JP", "DE", "PT"}) xml += std::string(" ") + lang + "=\"" + text + "\"";
        xml += " />\n";
    }
    return xml + "</Localization>\n";
}

const std::map<std::string, std::string> kTexts = {
    {"header_text", "Privacy"}, {"main_text", "By tapping OK you accept our"},
    {"main_text_policy", "Privacy Policy"}, {"button_ok", "Sure"}};

// Also the address the config tests expect as PolicyConfig's default, so the two have to change
// together.
constexpr const char* kUrl = "https://example.com/privacy";

// The first scene of the game: the policy window in a canvas, and a second scene to go on to.
class PolicyScene : public test::EngineFixture {
protected:
    // The members declared below are made before this body runs, so dir already exists when
    // SettingsFile asks it for a path. With a settings file behind it, an acceptance can be read
    // back from disk.
    PolicyScene() { Restart(std::make_unique<engine::Settings>(SettingsFile())); }
    // The engine belongs to the base class and is destroyed after this body, so the UI that was
    // built on it has to go here.
    ~PolicyScene() override { ui.reset(); }

    // A fresh run of the game with these stored settings, up to the scene list.
    void Restart(std::unique_ptr<engine::Settings> settings) {
        ui.reset(); // the UI goes before its engine
        // Both refer to objects of the previous run's scene. Cleared, they stay empty until Build
        // fills them again, and Window() gives null in the meantime.
        view = {};
        manager = {};
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessSoundService>());
        // Set before a scene is loaded, because the stored acceptance decides what the policy
        // scene does in its first frames.
        eng().set_settings(std::move(settings));
        ui = std::make_unique<engine::ui::UiSystem>(
            eng(), engine::ui::UiSystem::Options{.assets_dir = {}, .shared_fonts = &render_test::fonts(),
                                                 .build_sprites = false, .atlas_size = 1024});
        ui->set_screen_size({540, 960});
        // Makes WentOn speak of this run alone.
        nextBuilt = 0;
        // Just registered here; Build runs when Start loads the scene. That gap is where a test
        // can still change the fixture's members.
        eng().scenes().register_scene("policy", [this](const engine::Scene&) { Build(); });
        eng().scenes().register_scene("next", [this](const engine::Scene&) { ++nextBuilt; });
    }
    // Settings without a file start empty, so an acceptance from an earlier pass of a loop cannot
    // carry over.
    void Restart() { Restart(std::make_unique<engine::Settings>()); }

    std::string SettingsFile() const { return dir.file("settings.json"); }

    // The scene as the game builds it, with the test's texts and device language.
    void Build() {
        // Copies the fixture's members as they are now. Changing one of them afterwards has no
        // effect on this scene.
        PolicySceneSetup setup;
        setup.orientation = orientation;
        setup.typeStyle = typeStyle;
        setup.skipPolicy = skipPolicy;
        setup.urlLink = url;
        setup.styles = styles;
        manager = BuildPolicyScene(setup);
        std::string xml = PolicyTexts(kTexts);
        // Replaces the text source after the scene is built but before a frame has run, so the
        // window is filled with the test's texts. The loader keeps its own copy of the XML because
        // it is called after this function has returned.
        manager->textSource->Source() = ZephTools::LocalizationSource(
            [xml](const std::string& name) -> std::optional<std::string> {
                if (name == "Policy") return xml;
                return std::nullopt;
            },
            [] { return Language::English; });
        // Has to match the name the loader answers to; any other name gets no dictionary.
        manager->textSource->Source().resource = "Policy";
        view = manager->view;
        // The dictionary above stays on English; this language is separate and decides the order
        // of the sentence. It is read through the fixture when called.
        view->systemLanguage = [this] { return deviceLanguage; };
    }
    // Builds the policy scene as a run starts in it, and runs its first frames.
    void Start() {
        // A failed ASSERT leaves just this function, not the test that called it. Hence the tests'
        // own checks that Window() is not null.
        ASSERT_TRUE(eng().scenes().load_first("policy"));
        step(2);
    }
    // Counts builds of the second scene, so it stays true once the game has gone on.
    [[nodiscard]] bool WentOn() const { return nextBuilt > 0; }
    [[nodiscard]] PolicyWindow* Window() const { return view ? view->window.get() : nullptr; }
    // An unchecked cast: it relies on the engine made in Restart having a RecordingBrowser, which
    // keeps the opened addresses in a list.
    engine::RecordingBrowser& browser() { return static_cast<engine::RecordingBrowser&>(eng().browser()); }

    // [SECTION] what the scene is built with
    Language deviceLanguage = Language::English;
    PolicyViewOrientation orientation = PolicyViewOrientation::Portrait;
    PolicyTypeStyleEnum typeStyle = PolicyTypeStyleEnum::Dark;
    bool skipPolicy = false;
    std::string url = kUrl;
    std::vector<PolicyViewStyle> styles{PolicyViewStyle::Dark(), PolicyViewStyle::Light()};

    // Declared before the UI and the references, so the folder is removed after they are gone.
    test_support::ScopedDataDir dir;
    std::unique_ptr<engine::ui::UiSystem> ui;
    engine::Ref<PolicyView> view;
    engine::Ref<PolicyManager> manager;
    int nextBuilt = 0;
};

// ---- acceptance ----

TEST_F(PolicyScene, OnlyAStoredOneCountsAsAccepted) {
    struct Case { std::optional<int> stored; bool accepted; };
    // 2 and -1 are there to catch a test for "not zero", and the empty case to catch a default
    // that counts as accepted. For the empty case the key is not written at all.
    for (Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        auto settings = std::make_unique<engine::Settings>();
        if (c.stored) settings->set_int(PolicyManager::PREFS_KEY, *c.stored);
        Restart(std::move(settings));
        Start();
        const std::string what = c.stored ? std::to_string(*c.stored) : "none";
        // No button is clicked in this test, so going on within Start's two frames can come just
        // from the stored value.
        EXPECT_EQ(WentOn(), c.accepted) << what;
        if (!c.accepted) {
            ASSERT_NE(Window(), nullptr) << what;
            EXPECT_TRUE(Window()->game_object().active_self()) << what << ": the window is shown";
            EXPECT_FALSE(manager->IsPolicyAccepted()) << what;
        }
    }
}

TEST_F(PolicyScene, OkStoresTheAcceptanceAndLoadsTheNextScene) {
    Start();
    ASSERT_FALSE(WentOn());
    ASSERT_NE(Window(), nullptr);
    Window()->okButton->click();
    // One frame for the requested scene to load after the click.
    step();
    EXPECT_TRUE(WentOn());
    EXPECT_EQ(eng().scenes().active_scene().name, "next");
    // A second Settings object reads the file anew, so the value must have reached the disk and
    // not just the engine's memory.
    EXPECT_EQ(engine::Settings(SettingsFile()).get_int(PolicyManager::PREFS_KEY), 1) << "written to the file";
}

TEST_F(PolicyScene, AnAcceptanceHoldsOnTheNextStart) {
    Start();
    Window()->okButton->click();
    step();
    ASSERT_TRUE(WentOn());
    Restart(std::make_unique<engine::Settings>(SettingsFile())); // the game starts again
    bool filled = false;
    // Looks in each frame's render phase, since a window filled for a moment would be missed by a
    // check after Start. The hook is added before Start to cover the first frame, and the flag
    // stays set once raised.
    eng().add_hook(engine::FramePhase::Render, [&] { filled = filled || (view && view->window.valid()); });
    Start();
    EXPECT_TRUE(WentOn());
    EXPECT_FALSE(filled) << "the window is never filled";
}

TEST_F(PolicyScene, SkippingPassesOnAndStoresNothing) {
    skipPolicy = true;
    Start();
    EXPECT_TRUE(WentOn());
    // Skipping is not accepting: with nothing stored, a later run without the skip would show the
    // window.
    EXPECT_FALSE(eng().settings().has_key(PolicyManager::PREFS_KEY));
}

TEST_F(PolicyScene, TheBackKeyDoesNotLeaveTheWindow) {
    Start();
    bool press = true;
    // Sets the key in each frame: down for one frame, then up for two, so a reaction to either the
    // press or the release would show. The hook refers to a local variable and is removed before
    // that goes away.
    const int hook = eng().add_hook(engine::FramePhase::Input, [&] { eng().input().set_key(engine::Key::Escape, press); });
    step();
    press = false;
    step(2);
    eng().remove_hook(hook);
    EXPECT_FALSE(WentOn());
    EXPECT_TRUE(Window()->game_object().active_self());
    EXPECT_FALSE(eng().settings().has_key(PolicyManager::PREFS_KEY));
}

// ---- the view ----

TEST_F(PolicyScene, TheSentenceOrderFollowsTheDeviceLanguage) {
    // The form in which the view puts the policy words into the sentence: the address outside, the
    // colour inside.
    const std::string link = "<link=" + std::string(kUrl) + "><#0099ff>Privacy Policy</color></link>";
    const std::string main = "By tapping OK you accept our";
    struct Case { Language device; const char* code; std::string text; };
    // Korean puts the link first with a space after it, Japanese puts it first with no space, and
    // the others end with it. A language without an entry in the view's map gets code EN and the
    // English order.
    const Case cases[] = {
        {Language::Korean, "KO", link + " " + main},
        {Language::Japanese, "JP", link + main},
        {Language::English, "EN", main + " " + link},
        {Language::Russian, "RU", main + " " + link},
        {Language::German, "DE", main + " " + link},
        {Language::Portuguese, "PT", main + " " + link},
        {Language::ChineseSimplified, "EN", main + " " + link}, // not in the view's map
        {Language::French, "EN", main + " " + link},
    };
    for (const Case& c : cases) {
        deviceLanguage = c.device;
        // Needed in each pass: the text is composed for a freshly loaded scene, and the new engine
        // picks up the device language just set.
        Restart();
        Start();
        ASSERT_NE(Window(), nullptr);
        EXPECT_EQ(view->language, c.code);
        EXPECT_EQ(Window()->mainText->text(), c.text) << c.code;
        EXPECT_EQ(Window()->headerText->text(), "Privacy");
        EXPECT_EQ(Window()->okText->text(), "Sure");
    }
}

TEST_F(PolicyScene, TheLinkedWordsShowInTheLinkColourAndCarryThePage) {
    Start();
    // One more frame before asking for the layout, which is null for a text that has not been laid
    // out.
    step();
    const auto* layout = Window()->mainText->layout();
    ASSERT_NE(layout, nullptr) << "laid out in the frame";
    ASSERT_EQ(layout->links().size(), 1u);
    EXPECT_EQ(layout->links()[0], kUrl);
    EXPECT_EQ(Window()->mainText->plain_text(), "By tapping OK you accept our Privacy Policy");
    const auto rich = engine::render::RichText::parse(Window()->mainText->decoded_text());
    // One coloured span means the colour ends with the link and the plain words keep their own.
    // Green is 0x99, that is 153 / 255 = 0.6.
    ASSERT_EQ(rich.colors.size(), 1u);
    EXPECT_NEAR(rich.colors[0].g, 0x99 / 255.0f, 1e-4f);
    EXPECT_NEAR(rich.colors[0].b, 1.0f, 1e-4f);
}

TEST_F(PolicyScene, TheWindowMatchesTheOrientation) {
    for (auto o : {PolicyViewOrientation::Landscape, PolicyViewOrientation::Portrait}) {
        orientation = o;
        Restart();
        Start();
        // The scene holds both windows and the view points at one of them. The other must be
        // inactive, or both would show at once.
        auto* expected = o == PolicyViewOrientation::Landscape ? view->windowLandscape.get() : view->windowPortrait.get();
        auto* other = o == PolicyViewOrientation::Landscape ? view->windowPortrait.get() : view->windowLandscape.get();
        EXPECT_EQ(Window(), expected);
        EXPECT_TRUE(expected->game_object().active_self());
        EXPECT_FALSE(other->game_object().active_self());
    }
}

TEST_F(PolicyScene, TheViewFadesInOverItsDuration) {
    Start(); // two frames
    auto& group = *view->transitionCanvas;
    // After two of the fade's 30 frames alpha should be near 2 / 30 = 0.07: started, but far from
    // done.
    EXPECT_GT(group.alpha(), 0.0f);
    EXPECT_LT(group.alpha(), 0.2f);
    step(15); // 0.25 s more
    // 15 frames make 0.25 s, so the 30 frames of the fade last half a second. 17 have run by now;
    // the tolerance of 0.04 allows for about one frame, or 1 / 30.
    EXPECT_NEAR(group.alpha(), 17.0f / 30.0f, 0.04f);
    // 47 frames are well past the end, so this also checks that alpha stops at 1.
    step(30);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
}

TEST_F(PolicyScene, AWantedStyleThatNoEntryCarriesFallsBackToTheFirst) {
    struct Case { PolicyTypeStyleEnum wanted; std::vector<PolicyTypeStyleEnum> list; int chosen; };
    using S = PolicyTypeStyleEnum;
    // Wanting Light from two Dark entries gives entry 0, the fallback. In the last case entries 1
    // and 2 both match and the first of them wins.
    const Case cases[] = {
        {S::Light, {S::Dark, S::Light}, 1},
        {S::Dark, {S::Dark, S::Light}, 0},
        {S::Light, {S::Dark, S::Dark}, 0},
        {S::Dark, {S::Light, S::Light}, 0},
        {S::Light, {S::Dark, S::Light, S::Light}, 1},
    };
    for (const Case& c : cases) {
        // ChooseStyle needs just the wanted type and the list, so a bare manager without a scene
        // is enough.
        PolicyManager m;
        m.typeStyle = c.wanted;
        for (std::size_t i = 0; i < c.list.size(); ++i) {
            PolicyViewStyle s = c.list[i] == S::Dark ? PolicyViewStyle::Dark() : PolicyViewStyle::Light();
            s.windowImageSprite = "style" + std::to_string(i); // tells the entries apart
            m.styles.push_back(s);
        }
        const auto chosen = m.ChooseStyle();
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->windowImageSprite, "style" + std::to_string(c.chosen));
    }
    // With an empty list there is no first entry to fall back to, so the result is empty and
    // callers have to check it.
    EXPECT_FALSE(PolicyManager{}.ChooseStyle().has_value()) << "no styles, no style";
}

TEST_F(PolicyScene, TheChosenStyleIsAppliedToTheWindow) {
    typeStyle = PolicyTypeStyleEnum::Light;
    styles = {PolicyViewStyle::Dark()};
    // Red for the dark header and green for the light one, so the colour on screen tells which
    // entry was applied. Zeros and ones are exact in float and can be compared with ==.
    styles[0].headerTextColor = {1, 0, 0, 1};
    PolicyViewStyle light = PolicyViewStyle::Light();
    light.headerTextColor = {0, 1, 0, 1};
    light.okTextColor = {0, 0, 1, 1};
    styles.push_back(light);
    Start();
    ASSERT_TRUE(Window()->Style().has_value());
    EXPECT_EQ(Window()->Style()->typeStyle, PolicyTypeStyleEnum::Light);
    EXPECT_EQ(Window()->headerText->color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(Window()->okText->color(), glm::vec4(0, 0, 1, 1));
}

// ---- the link ----

TEST_F(PolicyScene, ATapOnTheLinkedWordsOpensThePageAndATapElsewhereDoesNothing) {
    deviceLanguage = Language::English; // text first, then the link
    Start();
    // With Start's two frames this makes 42, past the 30 of the fade.
    step(40); // faded in
    auto* text = Window()->mainText.get();
    const auto* layout = text->layout();
    ASSERT_NE(layout, nullptr);
    ASSERT_FALSE(layout->link_boxes().empty());
    const auto screen = engine::ui::rect_of(&text->game_object())->screen_rect();
    // Link boxes are in pixels from the text rect's top-left corner, y down.
    auto toScreen = [&](glm::vec2 box) { return glm::vec2(screen.min.x + box.x, screen.max.y - box.y); };
    const auto& linkRect = layout->link_boxes()[0].rect;
    const glm::vec2 onLink = toScreen(linkRect.center());
    // Four pixels in from the left edge of the text, at the height of the link, so the two taps
    // differ in x and not in line.
    const glm::vec2 onPlainWords = toScreen({layout->bounds().x + 4.0f, linkRect.center().y});
    // Guards the test itself: if the link began at the left edge, the point for the plain words
    // would lie on it.
    ASSERT_GT(linkRect.x, layout->bounds().x + 20.0f) << "the plain words come first";

    // Finger down in the first frame, up in the second, and a third frame for anything that
    // follows. The hook counts in a local variable, so it has to be removed before the lambda
    // returns.
    auto tap = [&](glm::vec2 at) {
        int phase = 0;
        const int hook = eng().add_hook(engine::FramePhase::Input, [&] {
            if (phase == 0) eng().input().touch_down(0, at);
            if (phase == 1) eng().input().touch_up(0, at);
            ++phase;
        });
        step(3);
        eng().remove_hook(hook);
    };
    tap(onPlainWords);
    EXPECT_TRUE(browser().opened.empty()) << "plain words open nothing";
    tap({screen.min.x + 2.0f, screen.min.y + 2.0f});
    EXPECT_TRUE(browser().opened.empty()) << "an empty corner of the text opens nothing";
    tap(onLink);
    ASSERT_EQ(browser().opened.size(), 1u);
    EXPECT_EQ(browser().opened[0], kUrl);
    // The link and the OK button stay separate: reading the policy leaves the window waiting for
    // an answer.
    EXPECT_FALSE(WentOn()) << "opening the page does not accept the policy";
}

TEST_F(PolicyScene, ALinkThatIsNotAWebPageIsRefused) {
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "mailto:someone@example.com"}) {
        url = bad;
        Restart();
        Start();
        step();
        auto* text = Window()->mainText.get();
        ASSERT_NE(text->layout(), nullptr);
        ASSERT_EQ(text->layout()->links().size(), 1u) << bad;
        // The view still builds the link with the address as given. The refusal comes when it is
        // opened, not when the text is composed.
        EXPECT_EQ(text->layout()->links()[0], bad);
        const auto screen = engine::ui::rect_of(&text->game_object())->screen_rect();
        const auto box = text->layout()->link_boxes()[0].rect.center();
        auto* opener = text->game_object().get_component<LinkOpener>();
        ASSERT_NE(opener, nullptr);
        // Calls the opener directly, without a touch. The point is the centre of the link box, so
        // false means the address was refused and not that the point missed.
        EXPECT_FALSE(opener->OpenLinkAt({screen.min.x + box.x, screen.max.y - box.y})) << bad;
        EXPECT_TRUE(browser().opened.empty()) << bad;
    }
}

// ---- the page address ----

TEST(PolicyConfig, TheAddressComesFromTheConfigWithTheDefaultForBadData) {
    struct Case { const char* json; const char* url; bool logged; };
    // Covers a wrong type, a missing member, a root that is no object and text that is not JSON.
    // The log is expected exactly when the default was used.
    const Case cases[] = {
        {R"({"urlLink": "https://studio.example/policy"})", "https://studio.example/policy", false},
        {R"({"urlLink": ""})", kUrl, true},
        {R"({"urlLink": 5})", kUrl, true},
        {R"({})", kUrl, true},
        {R"([1, 2])", kUrl, true},
        {"not json", kUrl, true},
    };
    for (const Case& c : cases) {
        // One capture per case, so the good case sees no message left by another.
        engine::LogCapture log;
        EXPECT_EQ(PolicyConfig::Parse(c.json, "PolicyConfig.json").urlLink, c.url) << c.json;
        EXPECT_EQ(log.contains("PolicyConfig.json"), c.logged) << c.json;
    }
}

TEST(PolicyConfig, TheShippedConfigNamesAWebPage) {
    // Reads the config from the build's assets folder and puts its address through the browser's
    // own check, so an address the game would refuse to open fails here.
    const auto config = PolicyConfig::LoadFile(std::filesystem::path(CARWASH_BINARY_DIR) / "assets" / PolicyConfig::kFile);
    EXPECT_TRUE(engine::Browser::check_url(config.urlLink).accepted) << config.urlLink;
    // Made after the first load, so it holds just the messages about the missing file. That load
    // gives the default address and names the full path in the log.
    engine::LogCapture log;
    EXPECT_EQ(PolicyConfig::LoadFile("/no/such/PolicyConfig.json").urlLink, kUrl);
    EXPECT_TRUE(log.contains("/no/such/PolicyConfig.json"));
}

} // namespace
