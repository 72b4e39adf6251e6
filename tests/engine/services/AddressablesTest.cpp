/*
 * Drives the asset service through whole engine frames. Entries are registered under an address, a
 * load hands back a handle at once, and a later step() runs the frame in which the load ends and
 * the handle gets its status, result or error. Handles to one address share the loaded asset and
 * count as references to it until released, and coroutines can await a handle in place of polling
 * it. The fixture points the assets folder at a temporary directory, so files must be written
 * there before the load that reads them.
 */
#include "engine/async/Scheduler.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/services/Files.h"
#include "engine/services/Log.h"
#include "engine/services/Paths.h"
#include "engine/services/assets/Addressables.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::AssetHandle;
using engine::AsyncStatus;
using engine::ResourceLocationList;
using engine::Task;
using engine::Template;
using nlohmann::json;

namespace {

// A data asset of the kind the game keeps in JSON files.
struct WashSteps {
    std::string vehicle;
    int steps = 0;
};
// Found by the JSON library through the argument's type. Both at() and get_to() throw, on a
// missing field and on a wrong type, and that is how "steps": "three" turns into a failed load
// further down.
void from_json(const json& j, WashSteps& w) {
    j.at("vehicle").get_to(w.vehicle);
    j.at("steps").get_to(w.steps);
}

class Assets : public test::EngineFixture {
protected:
    // The old folder is saved in the initialiser list, before the body puts the temporary one in
    // its place.
    Assets() : old_assets_dir_(engine::Paths::assets_dir()) { engine::Paths::set_assets_dir(dir.path()); }
    ~Assets() override {
        // The engine goes first, while the folder and the templates it may refer to are still
        // there. The templates are registered outside the engine, so without the removal they
        // would stay for the next test.
        engine_.reset();
        engine::Paths::set_assets_dir(old_assets_dir_);
        engine::Templates::remove("ScreenWin");
        engine::Templates::remove("Firework");
    }
    engine::Addressables& assets() { return eng().assets(); }
    // A failing ASSERT returns from this helper only; the calling test is marked as failed but
    // runs on.
    void write(const std::string& name, const std::string& contents) {
        ASSERT_TRUE(engine::Files::write_file_atomic(dir.file(name), contents).ok);
    }

    test_support::TempDir dir;

private:
    std::filesystem::path old_assets_dir_;
};

TEST_F(Assets, ALoadSucceedsOnTheNextFrameWithTheRegisteredTemplate) {
    engine::TemplatePtr screen = engine::Templates::add("ScreenWin", [](engine::GameObject&) {});
    assets().add_template("ScreenWin");
    // Even a template that is already in memory isn't delivered within the call, so callers see
    // the same order of events for every kind of asset tested here.
    AssetHandle<Template> h = assets().load_asset_async<Template>("ScreenWin");
    EXPECT_TRUE(h.is_valid());
    EXPECT_FALSE(h.is_done());
    EXPECT_EQ(h.status(), AsyncStatus::None);
    EXPECT_EQ(h.result(), nullptr);
    EXPECT_EQ(assets().pending_count(), 1u);

    step();
    EXPECT_TRUE(h.is_done());
    EXPECT_EQ(h.status(), AsyncStatus::Succeeded);
    // The very template that was registered, not a copy.
    EXPECT_EQ(h.result(), screen);
    EXPECT_EQ(h.error(), "");
    EXPECT_EQ(assets().pending_count(), 0u);
    // The one reference is the handle h.
    EXPECT_EQ(assets().reference_count("ScreenWin"), 1);
}

TEST_F(Assets, JsonAndTextFilesLoadFromTheAssetsFolder) {
    write("steps.json", R"({"vehicle": "Bus", "steps": 3})");
    write("credits.txt", "Made by the studio");
    assets().add_json_file("Steps/Doc", "steps.json");
    // One file under two addresses: the first gives the raw document, this one runs it through
    // from_json. What a load yields is set by the entry, not by the file.
    assets().add_json_file_as<WashSteps>("Steps/Bus", "steps.json");
    assets().add_text_file("Credits", "credits.txt");
    auto doc = assets().load_asset_async<json>("Steps/Doc");
    auto steps = assets().load_asset_async<WashSteps>("Steps/Bus");
    auto text = assets().load_asset_async<std::string>("Credits");
    step();
    ASSERT_EQ(doc.status(), AsyncStatus::Succeeded);
    EXPECT_EQ((*doc.result())["steps"], 3);
    ASSERT_EQ(steps.status(), AsyncStatus::Succeeded);
    EXPECT_EQ(steps.result()->vehicle, "Bus");
    EXPECT_EQ(steps.result()->steps, 3);
    ASSERT_EQ(text.status(), AsyncStatus::Succeeded);
    EXPECT_EQ(*text.result(), "Made by the studio");
}

TEST_F(Assets, EveryKindOfFailureEndsFailedWithAnEmptyResultAndALogLine) {
    write("broken.json", "{ \"vehicle\": ");
    // Valid JSON this time, so the failure comes from the conversion to WashSteps and not from the
    // parser.
    write("wrong.json", R"({"vehicle": "Bus", "steps": "three"})");
    assets().add_template("NoSuchTemplate");
    assets().add_json_file("Missing", "nowhere/missing.json");
    assets().add_json_file("Broken", "broken.json");
    assets().add_json_file_as<WashSteps>("Wrong", "wrong.json");
    // An exception in a loader has to end in the handle as its error text, not escape from step().
    assets().add<int>("Throws", [](const engine::ResourceLocation&) -> std::shared_ptr<const int> {
        throw std::runtime_error("the disk is on fire");
    });
    assets().add<int>("Nothing", [](const engine::ResourceLocation&) { return std::shared_ptr<const int>(); });
    // This loader would work. The entry is here to be asked for as JSON, which must fail on the
    // type.
    assets().add<int>("Number", [](const engine::ResourceLocation&) { return std::make_shared<const int>(7); });

    // Each load is paired with a fragment its error must hold.
    engine::LogCapture log;
    // Handles of different asset types are different C++ types, so each needs its own list; the
    // generic lambda below checks them all alike.
    std::vector<std::pair<std::string, AssetHandle<json>>> json_loads;
    std::vector<std::pair<std::string, AssetHandle<int>>> int_loads;
    std::vector<std::pair<std::string, AssetHandle<WashSteps>>> steps_loads;
    std::vector<std::pair<std::string, AssetHandle<Template>>> template_loads;
    template_loads.emplace_back("no template named 'NoSuchTemplate'",
                                assets().load_asset_async<Template>("NoSuchTemplate"));
    template_loads.emplace_back("no asset has this address", assets().load_asset_async<Template>("Unknown"));
    json_loads.emplace_back("does not exist", assets().load_asset_async<json>("Missing"));
    json_loads.emplace_back("broken.json is not valid JSON", assets().load_asset_async<json>("Broken"));
    json_loads.emplace_back("is of type int, not JSON document as asked", assets().load_asset_async<json>("Number"));
    steps_loads.emplace_back("wrong.json", assets().load_asset_async<WashSteps>("Wrong"));
    int_loads.emplace_back("the disk is on fire", assets().load_asset_async<int>("Throws"));
    int_loads.emplace_back("the loader yielded nothing", assets().load_asset_async<int>("Nothing"));
    step();

    auto check = [&](const auto& loads) {
        for (const auto& [reason, h] : loads) {
            EXPECT_TRUE(h.is_done()) << h.key();
            EXPECT_EQ(h.status(), AsyncStatus::Failed) << h.key();
            EXPECT_EQ(h.result(), nullptr) << h.key();
            EXPECT_NE(h.error().find(reason), std::string::npos) << h.key() << ": " << h.error();
            EXPECT_TRUE(log.contains("Could not load the asset '" + h.key() + "'")) << h.key();
        }
    };
    check(template_loads);
    check(json_loads);
    check(steps_loads);
    check(int_loads);
    // One error for each load and no more: two templates, three JSON documents, one WashSteps and
    // two ints make 8.
    EXPECT_EQ(log.errors(), 8);
    // A failed load leaves nothing behind, though its handle hasn't been released.
    EXPECT_EQ(assets().loaded_count(), 0u);
    EXPECT_EQ(assets().pending_count(), 0u);
}

TEST_F(Assets, LoadsOfOneAddressShareTheAssetUntilTheLastRelease) {
    int loader_runs = 0;
    // The run number goes into the text, so a reload shows in the value as well as in the counter.
    assets().add<std::string>("Config", [&](const engine::ResourceLocation&) {
        ++loader_runs;
        return std::make_shared<const std::string>("run " + std::to_string(loader_runs));
    });
    auto first = assets().load_asset_async<std::string>("Config");
    auto second = assets().load_asset_async<std::string>("Config");
    step();
    EXPECT_EQ(loader_runs, 1);
    // Compares pointers: both handles give the same object, not two equal ones.
    EXPECT_EQ(first.result(), second.result());
    EXPECT_EQ(assets().reference_count("Config"), 2);

    // Copying a handle adds no reference; only a load does. Two loads make 2, and releasing first
    // brings it to 1 and empties copy as well, while second keeps the asset alive.
    AssetHandle<std::string> copy = first;
    first.release();
    EXPECT_FALSE(copy.is_valid()) << "copies share the release";
    EXPECT_EQ(copy.status(), AsyncStatus::None);
    EXPECT_EQ(copy.result(), nullptr);
    EXPECT_EQ(assets().reference_count("Config"), 1);
    EXPECT_TRUE(second.is_valid());
    EXPECT_EQ(*second.result(), "run 1");

    engine::LogCapture log;
    copy.release();
    EXPECT_TRUE(log.contains("released twice"));
    EXPECT_EQ(assets().reference_count("Config"), 1) << "a second release gives nothing back";

    second.release();
    EXPECT_EQ(assets().reference_count("Config"), 0);
    EXPECT_EQ(assets().loaded_count(), 0u);

    auto again = assets().load_asset_async<std::string>("Config");
    step();
    EXPECT_EQ(loader_runs, 2) << "unloaded at the last release, so loaded anew";
    EXPECT_EQ(*again.result(), "run 2");
    AssetHandle<std::string> empty;
    empty.release(); // nothing to give back
    EXPECT_FALSE(empty.is_valid());
}

// The handle is taken by value and lives in the coroutine's frame. The other three are references,
// so the caller's variables must outlive the routine. The frame number is read after the wait, so
// it is the frame of resumption.
engine::Routine await_into(AssetHandle<std::string> h, std::shared_ptr<const std::string>& out, bool& resumed,
                           std::int64_t& frame) {
    out = co_await h;
    resumed = true;
    frame = engine::Engine::current().time().frame_count();
}

TEST_F(Assets, AHandleReleasedWhileLoadingCompletesButHoldsNothing) {
    assets().add<std::string>("Big",
                              [](const engine::ResourceLocation&) { return std::make_shared<const std::string>("x"); });
    auto h = assets().load_asset_async<std::string>("Big");
    // Starts non-null, so finding nullptr later proves that the wait wrote an empty result.
    std::shared_ptr<const std::string> got = std::make_shared<const std::string>("untouched");
    bool resumed = false;
    std::int64_t frame = 0;
    // The routine runs up to its co_await at once, so it is already waiting when the handle is
    // released. Its own copy shares that release, which is why it wakes to nothing.
    engine::start_routine(nullptr, await_into(h, got, resumed, frame));
    h.release();
    step();
    EXPECT_TRUE(resumed) << "a waiting task is never left hanging";
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(assets().reference_count("Big"), 0);
    EXPECT_EQ(assets().loaded_count(), 0u);
}

// The address is a copy, since a reference to a caller's temporary could dangle once the coroutine
// is suspended. A failed load passes through as a null pointer.
Task<std::shared_ptr<const json>> load_config(engine::Addressables& assets, std::string address) {
    auto h = assets.load_asset_async<json>(address);
    auto doc = co_await h;
    co_return doc;
}

// Waits on a task that itself waits on a load, so one finished load has to wake two coroutines in
// turn. The null check is what tells a failure apart.
engine::Routine use_config(engine::Addressables& assets, std::string address, std::vector<std::string>& seen) {
    auto doc = co_await load_config(assets, address);
    seen.push_back(doc ? "loaded " + (*doc)["name"].get<std::string>() : "nothing");
}

TEST_F(Assets, TasksAwaitLoadsAndResumeOnTheFrameTheLoadEnds) {
    write("level.json", R"({"name": "Level 1"})");
    assets().add_json_file("Level", "level.json");
    std::vector<std::string> seen;
    engine::start_routine(nullptr, use_config(assets(), "Level", seen));
    engine::start_routine(nullptr, use_config(assets(), "NoLevel", seen));
    EXPECT_TRUE(seen.empty());
    engine::LogCapture log;
    step();
    // Both routines resume within the one step, in the order they were started.
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded Level 1", "nothing"}))
        << "a failure yields an empty result, not a throw";
    EXPECT_EQ(log.errors(), 1);

    // An awaited handle that is already done continues at once; an empty one yields nothing.
    auto done = assets().load_asset_async<std::string>("Level"); // wrong type: fails
    std::shared_ptr<const std::string> out;
    bool resumed = false;
    std::int64_t frame = 0;
    step();
    engine::start_routine(nullptr, await_into(done, out, resumed, frame));
    EXPECT_TRUE(resumed);
    EXPECT_EQ(out, nullptr);
    // Cleared, or the flag from the first wait would pass the second check.
    resumed = false;
    engine::start_routine(nullptr, await_into(AssetHandle<std::string>(), out, resumed, frame));
    EXPECT_TRUE(resumed);
}

TEST_F(Assets, LoadsAskedForDuringTheRoutinesPhaseEndOnTheFrameAfter) {
    assets().add<std::string>("Name",
                              [](const engine::ResourceLocation&) { return std::make_shared<const std::string>("n"); });
    std::shared_ptr<const std::string> out;
    bool resumed = false;
    std::int64_t asked = 0;
    std::int64_t frame = 0;
    // The captures live in the lambda object, not in the coroutine's frame, so later must stay
    // alive until the routine has finished. Calling a temporary lambda here would leave them
    // dangling.
    auto later = [&]() -> engine::Routine {
        // Moves the request into the routines phase of a frame; asked for directly from the test,
        // the load would end in the very next step.
        co_await engine::next_frame();
        asked = engine::Engine::current().time().frame_count();
        co_await await_into(assets().load_asset_async<std::string>("Name"), out, resumed, frame);
    };
    engine::start_routine(nullptr, later());
    step(); // the routine wakes and asks
    EXPECT_FALSE(resumed);
    step();
    EXPECT_TRUE(resumed);
    // Asked for in frame N, answered in frame N + 1: the load is not squeezed into the frame that
    // is already running.
    EXPECT_EQ(frame, asked + 1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(*out, "n");
}

TEST_F(Assets, TheLocationLookupAnswersByAddressAndByLabel) {
    assets().add_template("ScreenWin", "ScreenWin", {"screens"});
    // The arguments are the address, the template's name and the labels. An entry may be added
    // before its template exists; ScreenWin's is registered only just before the load below.
    assets().add_template("ScreenMenu", "ScreenMenu", {"screens", "menu"});
    assets().add_json_file("screens", "screens.json"); // an address that is also a label
    engine::Templates::add("Firework", [](engine::GameObject&) {});
    assets().add_template("Effects/Firework", "Firework");

    struct Case {
        std::string key;
        std::vector<std::string> addresses;
    } cases[] = {
        {"ScreenWin", {"ScreenWin"}},
        {"menu", {"ScreenMenu"}},
        {"screens", {"screens", "ScreenMenu", "ScreenWin"}},
        {"Effects/Firework", {"Effects/Firework"}},
        {"Firework", {}}, // a template name is not an address
        {"", {}},
        {"screenwin", {}}, // addresses are exact
    };
    // The order of the results matters too. For "screens" the entry with that address comes first,
    // then the labelled ones by address, with ScreenMenu ahead of ScreenWin although it was added
    // later.
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const auto& l : assets().locate(c.key)) {
            found.push_back(l.address);
        }
        EXPECT_EQ(found, c.addresses) << c.key;
        // exists() must agree with locate(), for labels as well as for addresses.
        EXPECT_EQ(assets().exists(c.key), !c.addresses.empty()) << c.key;
    }
    // A copy of the location, used again further down to load without another lookup.
    auto where = assets().locate("ScreenWin").at(0);
    EXPECT_EQ(where.provider, "template");
    EXPECT_EQ(where.internal_id, "ScreenWin");
    EXPECT_TRUE(where.holds<Template>());
    EXPECT_FALSE(where.holds<json>());

    // Lookups come back through handles with the same timing as loads: no status until the next
    // frame, then a list that may be empty.
    auto known = assets().load_resource_locations_async("screens");
    auto unknown = assets().load_resource_locations_async("ScreenShop");
    EXPECT_EQ(known.status(), AsyncStatus::None);
    step();
    ASSERT_EQ(known.status(), AsyncStatus::Succeeded);
    EXPECT_EQ(known.result()->size(), 3u);
    ASSERT_EQ(unknown.status(), AsyncStatus::Succeeded) << "a lookup that finds nothing still succeeds";
    EXPECT_TRUE(unknown.result()->empty());
    known.release();
    EXPECT_FALSE(known.is_valid());
    EXPECT_EQ(known.result(), nullptr);

    // A load by label takes the first location; a load by a found location takes that one.
    engine::Templates::add("ScreenWin", [](engine::GameObject&) {});
    auto by_location = assets().load_asset_async<Template>(where);
    step();
    EXPECT_EQ(by_location.status(), AsyncStatus::Succeeded);
    EXPECT_EQ(by_location.result()->name(), "ScreenWin");

    // Removing takes away the entry, so the second call finds nothing to remove. It doesn't touch
    // the asset that by_location still holds.
    EXPECT_TRUE(assets().remove("ScreenWin"));
    EXPECT_FALSE(assets().remove("ScreenWin"));
    EXPECT_FALSE(assets().exists("ScreenWin"));
    EXPECT_EQ(assets().reference_count("ScreenWin"), 1) << "a loaded asset stays until released";
}

TEST_F(Assets, ACatalogueFileRegistersItsEntriesAndNamesBrokenOnes) {
    write("bus.json", R"({"vehicle": "Bus", "steps": 2})");
    // Entries 0 to 3 are good, though two of them read the same file, and 4 to 9 are each broken
    // in a different way.
    write("catalog.json", R"({"assets": [
        {"address": "ScreenWin", "kind": "template"},
        {"address": "Boom", "kind": "template", "name": "Firework", "labels": ["effects"]},
        {"address": "Levels/Bus", "kind": "json", "path": "bus.json", "labels": ["levels"]},
        {"address": "Readme", "kind": "text", "path": "bus.json"},
        {"kind": "json", "path": "x.json"},
        {"address": "NoPath", "kind": "json"},
        {"address": "Odd", "kind": "sound"},
        {"address": "BadLabels", "kind": "template", "labels": "effects"},
        {"address": "", "kind": "template"},
        42
    ]})");
    engine::LogCapture log;
    // The return value counts the entries registered: 4 of 10, with one error logged for each of
    // the other 6. A broken entry doesn't stop those after it, and the message gives its place in
    // the array.
    EXPECT_EQ(assets().add_catalog("catalog.json"), 4);
    EXPECT_EQ(log.errors(), 6);
    const std::string file = dir.file("catalog.json");
    EXPECT_TRUE(log.contains(file + ", assets[4]: the field \"address\" is missing"));
    EXPECT_TRUE(log.contains(file + ", assets[5]: the field \"path\" is missing"));
    EXPECT_TRUE(log.contains(file + ", assets[6]: the field \"kind\" is \"sound\""));
    EXPECT_TRUE(log.contains(file + ", assets[7]: the field \"labels\""));
    EXPECT_TRUE(log.contains(file + ", assets[8]: the field \"address\" must be a non-empty text"));
    EXPECT_TRUE(log.contains(file + ", assets[9]: an entry must be an object"));
    // Found by label. The address is Boom, but the internal id is the separate "name" field, which
    // ScreenWin leaves out.
    EXPECT_EQ(assets().locate("effects").at(0).internal_id, "Firework");
    EXPECT_FALSE(assets().exists("Odd"));

    // A label works in place of an address; it leads to Levels/Bus.
    auto bus = assets().load_asset_async<json>("levels");
    step();
    ASSERT_EQ(bus.status(), AsyncStatus::Succeeded);
    EXPECT_EQ((*bus.result())["vehicle"], "Bus");

    // Here the file as a whole is unusable: empty, an array at the top, or "assets" as an object.
    // That returns -1, which keeps it apart from a count of entries.
    struct Bad {
        std::string contents;
        std::string message;
    } bad[] = {
        {"", "is not valid JSON"},
        {"[1, 2]", "needs a field \"assets\""},
        {R"({"assets": {}})", "needs a field \"assets\""},
    };
    for (const auto& b : bad) {
        write("bad.json", b.contents);
        // The last two cases expect the same message, so without clearing, the third would pass on
        // the second's line.
        log.clear();
        EXPECT_EQ(assets().add_catalog("bad.json"), -1) << b.contents;
        EXPECT_TRUE(log.contains(b.message)) << b.contents;
    }
    log.clear();
    EXPECT_EQ(assets().add_catalog("none.json"), -1);
    EXPECT_TRUE(log.contains("does not exist"));
}

TEST_F(Assets, HandlesOutliveTheEngineSafely) {
    assets().add<int>("N", [](const engine::ResourceLocation&) { return std::make_shared<const int>(1); });
    auto loaded = assets().load_asset_async<int>("N");
    step();
    // N is already loaded, yet this second load still waits for a frame, and the engine is gone
    // before one comes.
    auto pending = assets().load_asset_async<int>("N");
    // Destroys the service while both handles are alive.
    engine_.reset();
    EXPECT_EQ(*loaded.result(), 1) << "the caller still holds what it loaded";
    EXPECT_EQ(pending.status(), AsyncStatus::None) << "a load cut short by the shutdown never ran";
    // Releasing now has no service to report to; it must still empty the handle and not reach into
    // the destroyed engine.
    loaded.release();
    pending.release();
    EXPECT_FALSE(loaded.is_valid());
}

} // namespace
