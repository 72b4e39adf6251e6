/*
 * Checks how a LocalizationSource picks a language, loads an XML dictionary and answers lookups by
 * key or index, including what it logs when something is wrong. FakeDevice supplies the resource
 * texts and the device language and counts the reads; a test changes these first, then makes a
 * source and loads it through Init or the first lookup. A LogCapture is opened before the step
 * whose messages matter, as many rules here are about staying silent or logging an exact number of
 * times. The last tests use the default language provider and real files.
 */
#include "engine/services/Log.h"
#include "engine/services/SystemLanguage.h"
#include "localization/LocalizationKey.h"
#include "localization/LocalizationSource.h"
#include "localization/LocalizationTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using engine::Language;
using ZephTools::LocalizationKey;
using ZephTools::LocalizationSource;
using ZephTools::testing::FakeDevice;

namespace {

// The first entry offers all six languages; the others test one rule each.
const char* const kTexts = R"(<?xml version="1.0" encoding="utf-8"?>
<Texts>
  <video_failed EN="No video" RU="Нет видео" CN="没有视频" JP="動画なし" DE="Kein Video" PT="Sem vídeo" />
  <video_skipped EN="Skipped" RU="Пропущено" />
  <empty_ru EN="English instead" RU="" />
  <english_only EN="English only" />
  <markup EN="Tom &amp; Jerry &lt;3 &gt; a > b &quot;quoted&quot;" />
</Texts>
)";

class LocalizationSourceTest : public ::testing::Test {
protected:
    // Gives each test the shared texts. A test that needs other entries overwrites the resource
    // before its source loads.
    void SetUp() override { device.resources["Localization"] = kTexts; }

    FakeDevice device;
};

} // namespace

TEST_F(LocalizationSourceTest, DeviceLanguagePicksTheTextsAndOthersFallBackToEnglish) {
    struct Case {
        const char* locale;
        const char* code;
        const char* text;
    };
    // Regional variants can part ways: zh_CN has its own texts, whereas zh_TW falls back to
    // English like a language without a column. A locale that names no known language, such as
    // "C", ends up there too.
    const std::vector<Case> cases = {
        {"ru_RU.UTF-8", "RU", "Нет видео"}, {"fr_FR.UTF-8", "EN", "No video"},
        {"pt_BR.UTF-8", "PT", "Sem vídeo"}, {"zh_CN", "CN", "没有视频"},
        {"zh_TW", "EN", "No video"},        {"ja_JP", "JP", "動画なし"},
        {"de_DE", "DE", "Kein Video"},      {"ko_KR", "EN", "No video"},
        {"C", "EN", "No video"},            {"xx_YY", "EN", "No video"},
    };
    for (const Case& c : cases) {
        device.language = engine::SystemLanguage::from_locale(c.locale);
        auto source = device.make_source();
        engine::LogCapture capture;
        // Init is not called: the first lookup loads the dictionary and settles the language, so
        // the language is checked after it.
        EXPECT_EQ(source->GetLocalText("video_failed"), c.text) << c.locale;
        EXPECT_EQ(source->language, c.code) << c.locale;
        // Falling back to English is normal behaviour and must not leave a message.
        EXPECT_TRUE(capture.lines().empty()) << c.locale;
    }
}

TEST_F(LocalizationSourceTest, ALanguageTheFirstEntryDoesNotOfferFallsBackToEnglish) {
    // German appears in later entries, but only the first entry's columns count.
    device.resources["Localization"] = R"(<Texts>
        <a EN="A" RU="А" />
        <b EN="B" RU="Б" DE="B auf Deutsch" />
    </Texts>)";
    device.language = Language::German;
    auto source = device.make_source();
    // Entry b does have a German text, but entry a comes first and offers only EN and RU, so the
    // whole source runs in English.
    EXPECT_EQ(source->GetLocalText("b"), "B");
    EXPECT_EQ(source->language, "EN");
    EXPECT_EQ(source->languageCodes(), (std::vector<std::string>{"EN", "RU"}));
    // The late DE column is not mistaken for an additional key attribute either.
    EXPECT_TRUE(source->extraKeys().empty());
}

TEST_F(LocalizationSourceTest, AnEmptyTextShowsTheEnglishTextSilently) {
    device.language = Language::Russian;
    auto source = device.make_source();
    engine::LogCapture capture;
    // The entry has a RU attribute with nothing in it, so it is loaded and filled with the English
    // text. An entry with no RU attribute at all is treated differently.
    EXPECT_EQ(source->GetLocalText("empty_ru"), "English instead");
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(LocalizationSourceTest, AnEntryWithoutTheLanguageIsNotLoadedAndItsLookupIsLogged) {
    device.language = Language::Russian;
    auto source = device.make_source();
    engine::LogCapture capture;
    // With no RU attribute the entry is left out of the dictionary, so its English text does not
    // step in.
    EXPECT_EQ(source->GetLocalText("english_only"), "");
    // Exactly one error, although the capture also covers the load: leaving out the entries
    // without Russian is silent, and just the failed lookup is logged.
    ASSERT_EQ(capture.errors(), 1);
    // A result of 0 from this rfind means that the line starts with the message; more text may
    // follow it.
    EXPECT_EQ(capture.lines()[0].rfind("Не найден ключ локализации: [english_only]", 0), 0u) << capture.lines()[0];
}

TEST_F(LocalizationSourceTest, AMissingKeyIsLoggedEachTimeAndGivesAnEmptyText) {
    auto source = device.make_source();
    engine::LogCapture capture;
    EXPECT_EQ(source->GetLocalText("no_such_key"), "");
    EXPECT_EQ(source->GetLocalText("no_such_key"), "");
    // A miss is not remembered, so two lookups of the same key give two messages.
    EXPECT_EQ(capture.count("Не найден ключ локализации: [no_such_key]"), 2);
    EXPECT_EQ(capture.errors(), 2);
}

TEST_F(LocalizationSourceTest, TheFirstOfDuplicateKeysWinsAndEachSkippedOneIsLogged) {
    device.language = Language::Russian;
    device.resources["Localization"] = R"(<Texts>
        <dup EN="first" RU="первый" />
        <other EN="x" RU="х" />
        <dup EN="second" RU="второй" />
        <dup EN="third" RU="третий" />
    </Texts>)";
    auto source = device.make_source();
    engine::LogCapture capture;
    source->Init();
    EXPECT_EQ(source->GetLocalText("dup"), "первый");
    // Of the three dup entries the first is kept and the other two are logged, one message each.
    // Together with the entry named other that leaves two keys.
    EXPECT_EQ(capture.count("В словаре локализации есть дубликаты! Они будут пропущены."), 2);
    EXPECT_EQ(source->KeysTotal(), 2);
}

TEST_F(LocalizationSourceTest, ABrokenOrMissingResourceIsLoggedAndLeavesAnEmptyDictionary) {
    struct Case {
        const char* what;
        std::optional<std::string> text;  // nothing: the resource does not exist
    };
    // The binary case passes its length of 5 explicitly, because it begins with a null byte and
    // would otherwise be read as an empty string.
    const std::vector<Case> cases = {
        {"unclosed element", std::string(R"(<Texts><a EN="x"></Texts>)")},
        {"not XML at all", std::string("EN=hello")},
        {"empty file", std::string()},
        {"no entries", std::string("<Texts/>")},
        {"only a comment inside the root", std::string("<Texts><!-- a --></Texts>")},
        {"bytes that are not text", std::string("\0\x01\xff<\0", 5)},
        {"missing resource", std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.text) {
            device.resources["Localization"] = *c.text;
        } else {
            // Both SetUp and the earlier cases leave a text behind, so the resource has to be
            // removed for this case.
            device.resources.erase("Localization");
        }
        // Russian is requested so that the EN expected below can only come from the failed load
        // and not from the device.
        device.language = Language::Russian;
        auto source = device.make_source();
        engine::LogCapture capture;
        source->Init();
        // A failed load still counts as done, which is why the later lookups do not try to read
        // again.
        EXPECT_TRUE(source->inited()) << c.what;
        EXPECT_EQ(source->KeysTotal(), 0) << c.what;
        EXPECT_EQ(source->language, "EN") << c.what;
        // One defect gives one message, and the next line requires that message to name the
        // resource in quotes.
        ASSERT_EQ(capture.errors(), 1) << c.what;
        EXPECT_NE(capture.lines()[0].find("\"Localization\""), std::string::npos) << capture.lines()[0];
        // Lookups keep answering, with the missing-key message, and do not read the file again.
        int reads = device.reads;
        EXPECT_EQ(source->GetLocalText("a"), "") << c.what;
        EXPECT_EQ(source->GetLocalText(0), "") << c.what;
        EXPECT_EQ(device.reads, reads) << c.what;
    }
}

TEST_F(LocalizationSourceTest, AParseErrorNamesTheLine) {
    device.resources["Localization"] = "<Texts>\n  <a EN=\"x\" />\n  <b EN=y />\n</Texts>";
    auto source = device.make_source();
    engine::LogCapture capture;
    source->Init();
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("line 3"), std::string::npos) << capture.lines()[0];
}

TEST_F(LocalizationSourceTest, EntriesAreCountedAndReachableByIndexInDocumentOrder) {
    device.language = Language::Russian;
    auto source = device.make_source();
    EXPECT_EQ(source->KeysTotal(), 0);
    EXPECT_EQ(device.reads, 0) << "KeysTotal must not load";

    // Russian: video_failed, video_skipped, empty_ru (the English-only entries are not loaded).
    EXPECT_EQ(source->GetLocalText(0), "Нет видео");
    EXPECT_EQ(source->KeysTotal(), 3);
    EXPECT_EQ(source->GetLocalText(2), "English instead");
    // Valid indices run from 0 to KeysTotal() - 1, here 0 to 2. Just below and just above that
    // range the answer is an empty text.
    EXPECT_EQ(source->GetLocalText(-1), "");
    EXPECT_EQ(source->GetLocalText(source->KeysTotal()), "");
    // KeyAt returns a pointer that is dereferenced next, so a null must stop the test here.
    ASSERT_NE(source->dictionary().KeyAt(1), nullptr);
    EXPECT_EQ(source->dictionary().KeyAt(1)->ToString(), "[video_skipped]");
}

TEST_F(LocalizationSourceTest, LoadingHappensOnceUnlessForced) {
    auto source = device.make_source();
    source->Init();
    (void)source->GetLocalText("video_failed");
    source->Init();
    // Two calls of Init with a lookup between them share a single read.
    EXPECT_EQ(device.reads, 1);

    device.resources["Localization"] = R"(<Texts><video_failed EN="Changed" /></Texts>)";
    // Passing true reads the resource again, and the new text replaces the loaded one.
    source->Init(true);
    EXPECT_EQ(device.reads, 2);
    EXPECT_EQ(source->GetLocalText("video_failed"), "Changed");
}

TEST_F(LocalizationSourceTest, TextsComeOutAsMarkupSoTheRendererNeverSeesATag) {
    auto source = device.make_source();
    // The XML parser turns the entities into plain characters, and the source escapes &, < and >
    // again on the way out. The bare > of the file therefore becomes &gt; as well, while the
    // quotes stay plain.
    EXPECT_EQ(source->GetLocalText("markup"), "Tom &amp; Jerry &lt;3 &gt; a &gt; b \"quoted\"");
}

TEST_F(LocalizationSourceTest, ExtraKeyAttributesBecomePartsOfTheKey) {
    device.language = Language::Russian;
    device.resources["Localization"] = R"(<Texts>
        <greeting EN="Hello" RU="Привет" form="casual" />
        <greeting EN="Good day" RU="Добрый день" form="formal" />
        <farewell EN="Bye" RU="Пока" />
    </Texts>)";
    auto source = device.make_source();
    engine::LogCapture capture;
    source->Init();
    // An attribute that is not a language code, here form, is treated as a further part of the key
    // and its value as that part's text.
    EXPECT_EQ(source->extraKeys(), (std::vector<std::string>{"form"}));
    EXPECT_EQ(source->languageCodes(), (std::vector<std::string>{"EN", "RU"}));
    // The entry without the key attribute is a defect of the file: logged and skipped.
    ASSERT_EQ(capture.errors(), 1);
    EXPECT_NE(capture.lines()[0].find("<farewell>"), std::string::npos) << capture.lines()[0];
    EXPECT_NE(capture.lines()[0].find("\"form\""), std::string::npos) << capture.lines()[0];
    // Three entries minus the skipped farewell leave the two greetings, which share a name and
    // differ in form.
    EXPECT_EQ(source->KeysTotal(), 2);

    // The parts are given in key order, the entry name first and then the value of form.
    EXPECT_EQ(source->GetLocalText("greeting", "formal"), "Добрый день");
    EXPECT_EQ(source->GetLocalText("greeting", std::string("casual")), "Привет");
    // Drops the message about farewell, so the checks below see just the messages of the lookups.
    capture.clear();
    // A key must match in full: the name alone finds neither greeting, and one part too many fails
    // as well.
    EXPECT_EQ(source->GetLocalText("greeting"), "");
    EXPECT_TRUE(capture.contains("Не найден ключ локализации: [greeting]"));
    EXPECT_EQ(source->GetLocalText("greeting", "formal", "extra"), "");
    EXPECT_TRUE(capture.contains("Не найден ключ локализации: [greeting], formal, extra"));
}

TEST_F(LocalizationSourceTest, AnEmptyTextWithoutEnglishIsLoggedAsADefect) {
    device.language = Language::Russian;
    device.resources["Localization"] = R"(<Texts>
        <a EN="A" RU="А" />
        <b RU="" />
        <c EN="" RU="" />
    </Texts>)";
    auto source = device.make_source();
    engine::LogCapture capture;
    source->Init();
    // Neither entry has an English text to fall back on: b lacks the attribute and c has it empty.
    // Each is logged once, which makes two.
    EXPECT_EQ(capture.count("the \"RU\" text is empty"), 2);
    EXPECT_TRUE(capture.contains("<b>"));
    EXPECT_TRUE(capture.contains("<c>"));
    capture.clear();
    // The entries exist, so their lookups answer "" without a missing-key error.
    EXPECT_EQ(source->GetLocalText("b"), "");
    EXPECT_EQ(capture.errors(), 0);
}

TEST_F(LocalizationSourceTest, ChangeLanguageHoldsForASourceThatDoesNotFollowTheDevice) {
    device.language = Language::German;
    auto source = device.make_source();
    // Turns off following the device, so the German set above must have no influence and the
    // language field decides.
    source->runtimeLanguageDefinition = false;
    source->language = "EN";
    engine::LogCapture capture;

    source->ChangeLanguage("RU");
    EXPECT_EQ(source->GetLocalText("video_failed"), "Нет видео");
    EXPECT_TRUE(capture.lines().empty()) << "a change before the first load is judged by the file";

    // The dictionary is loaded by now and offers no FR, so the source returns to English and logs
    // the change once.
    source->ChangeLanguage("FR");
    EXPECT_EQ(source->language, "EN");
    EXPECT_EQ(source->GetLocalText("video_failed"), "No video");
    EXPECT_EQ(capture.count("Язык сменён на неизвестый, будет использован язык по умолчанию."), 1);
}

TEST_F(LocalizationSourceTest, TheDeviceLanguageWinsEveryReloadOfAFollowingSource) {
    device.language = Language::Russian;
    auto source = device.make_source();
    source->ChangeLanguage("EN");
    // The source follows the device by default, so the request for EN is already overruled when
    // ChangeLanguage returns, before a lookup takes place.
    EXPECT_EQ(source->language, "RU");
    EXPECT_EQ(source->GetLocalText("video_failed"), "Нет видео");
}

TEST_F(LocalizationSourceTest, SystemLanguagesMapToTheGameCodesInOrder) {
    auto source = device.make_source();
    const std::vector<std::pair<Language, std::string>> expected = {
        {Language::English, "EN"},  {Language::Russian, "RU"}, {Language::ChineseSimplified, "CN"},
        {Language::Japanese, "JP"}, {Language::German, "DE"},  {Language::Portuguese, "PT"},
    };
    // Compares sequences, so the order of the pairs is checked along with the codes.
    EXPECT_EQ(source->SystemLanguagesToCodes(), expected);
    // A language without a code gives an empty string here and not "EN"; the fallback to English
    // is not part of this mapping.
    for (Language other : {Language::ChineseTraditional, Language::Korean, Language::French, Language::Unknown}) {
        EXPECT_EQ(source->CodeOf(other), "") << engine::SystemLanguage::name(other);
    }
}

TEST(LocalizationSourceDefaults, TheLanguageFlagReachesASourceWithTheDefaultProvider) {
    // The override is shared by the whole process. It has to be in place when the first lookup
    // loads the texts, and it is cleared afterwards so that other tests do not inherit it.
    engine::SystemLanguage::set_override("JP");
    // Only a reader is passed, which leaves the source with its default language provider.
    LocalizationSource source([](const std::string&) -> std::optional<std::string> {
        return std::string(R"(<Texts><ok EN="OK" JP="はい" /></Texts>)");
    });
    source.resource = "Localization";
    std::string text = source.GetLocalText("ok");
    engine::SystemLanguage::clear_override();
    EXPECT_EQ(text, "はい");
    EXPECT_EQ(source.language, "JP");
}

TEST(LocalizationSourceFolderReader, ReadsNamedFilesAndNothingOutsideTheFolder) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs at the same time from sharing a folder.
    fs::path root = fs::temp_directory_path() / ("carwash-l10n-" + std::to_string(::getpid()));
    fs::create_directories(root / "localization");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the reader looks for it.
    std::ofstream(root / "localization" / "Localization.xml") << "<Texts><a EN=\"inside\" /></Texts>";
    // This file really exists one level above the reader's folder, so getting nothing for
    // "../Secret" means that the name was refused and not that the file was missing.
    std::ofstream(root / "Secret.xml") << "<Texts><a EN=\"outside\" /></Texts>";

    auto reader = LocalizationSource::FolderReader(root / "localization");
    // The reader takes the bare resource name and finds the file with the .xml ending.
    EXPECT_EQ(reader("Localization"), std::optional<std::string>("<Texts><a EN=\"inside\" /></Texts>"));
    EXPECT_EQ(reader("Missing"), std::nullopt);
    EXPECT_EQ(reader("../Secret"), std::nullopt);
    EXPECT_EQ(reader(""), std::nullopt);
    fs::remove_all(root);
}
