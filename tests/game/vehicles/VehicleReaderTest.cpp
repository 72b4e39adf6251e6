// VehicleReader: a vehicle file read into its description, and every kind of broken file
// reported with its file and field instead of crashing.

#include "engine/services/Log.h"
#include "game/vehicles/VehicleBuilder.h"
#include "game/vehicles/VehicleReader.h"

#include "game/vehicles/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace Common::BaseLogic::Game::Content;
using Common::BaseLogic::Game::LevelSystem::TypeLevelObjectEnum;
using Json = nlohmann::ordered_json;

namespace {

// Only a label for messages: Parse works on text, so no file of this name has to exist.
const std::string kFile = "vehicles/Test.json";

// Turns the edited JSON back into text so that tests go through the same parser as real files. The
// result is empty when the reader refuses the text, and the reasons are then in issues.
std::optional<VehicleDescription> ParseJson(const Json& j, ContentIssues& issues) {
    return VehicleReader::Parse(j.dump(), kFile, issues);
}

} // namespace

// Pins down the values read from the small vehicle that the other tests here start from. Their
// edits refer to its parts, surfaces and steps by index, so a change to that vehicle shows up here
// first.
TEST(VehicleReader, ReadsEveryFieldOfAValidFile) {
    ContentIssues issues;
    const auto d = ParseJson(content_test::SmallVehicle(), issues);
    ASSERT_TRUE(d) << issues.text();
    EXPECT_TRUE(issues.empty()) << issues.text();
    EXPECT_EQ(d->type, TypeLevelObjectEnum::Bus);
    EXPECT_EQ(d->name, "Bus");
    EXPECT_EQ(d->file, kFile);
    EXPECT_FLOAT_EQ(d->framing.distance, 6.0f);
    EXPECT_FLOAT_EQ(d->framing.height, 0.8f);
    EXPECT_EQ(d->dirt.tint, "dust");
    EXPECT_EQ(d->dirt.seed, 3u);
    // Declaration order is kept. Error paths such as surfaces[2] for wheels_right depend on it,
    // and a sixth surface added by a test becomes surfaces[5].
    EXPECT_EQ(d->surfaces, (std::vector<std::string>{"body_left", "wheels_left", "wheels_right", "body_front", "window"}));

    ASSERT_EQ(d->parts.size(), 4u);
    const PartDescription& body = d->parts[0];
    // The part carries its own path in the file, so a message about it can still name its place
    // once the JSON is gone.
    EXPECT_EQ(body.field, "parts[0]");
    EXPECT_EQ(body.shape, PrimitiveShape::RoundedBox);
    EXPECT_EQ(body.size, glm::vec3(1.2f, 0.8f, 2.0f));
    EXPECT_FLOAT_EQ(body.radius, 0.1f);
    EXPECT_EQ(body.position, glm::vec3(0.0f, 0.7f, 0.0f));
    // Two hex digits become one channel divided by 255 with no other conversion: 0x3F is 63,
    // giving about 0.247, and 0xF5 is 245, giving about 0.961.
    EXPECT_NEAR(body.color.r, 0x3F / 255.0f, 1e-6f);
    EXPECT_NEAR(body.color.b, 0xF5 / 255.0f, 1e-6f);
    // An empty name means the part has no surface of its own; its three listed faces name theirs
    // one by one.
    EXPECT_EQ(body.surface, "");
    ASSERT_EQ(body.faces.size(), 3u);
    EXPECT_EQ(body.faces[0], (std::pair<std::string, std::string>{"-x", "body_left"}));
    EXPECT_EQ(d->parts[1].material, MaterialKind::Glass);
    // A cylinder is sized by radius and height, where the box above uses a size of three numbers.
    // The faces of this part are named top and bottom for the same reason: they depend on the
    // shape.
    const PartDescription& wheel = d->parts[2];
    EXPECT_EQ(wheel.shape, PrimitiveShape::Cylinder);
    EXPECT_FLOAT_EQ(wheel.radius, 0.3f);
    EXPECT_FLOAT_EQ(wheel.height, 0.2f);
    EXPECT_EQ(wheel.rotation, glm::vec3(0.0f, 0.0f, 90.0f));
    // One mirrored part describes the wheels of both sides. Its surface wheels_left also yields
    // wheels_right for the copy, which is why both names must be declared.
    EXPECT_TRUE(wheel.mirror);
    EXPECT_EQ(d->parts[3].material, MaterialKind::Plastic);
    EXPECT_FALSE(d->parts[3].mirror);

    ASSERT_EQ(d->steps.size(), 2u);
    EXPECT_FLOAT_EQ(d->steps[0].angle, 90.0f);
    EXPECT_EQ(d->steps[0].main.surface, "body_left");
    EXPECT_FLOAT_EQ(d->steps[0].main.threshold, 90.0f);
    ASSERT_EQ(d->steps[0].second.size(), 1u);
    EXPECT_EQ(d->steps[0].second[0].surface, "wheels_left");
    EXPECT_FLOAT_EQ(d->steps[0].second[0].threshold, 85.0f);
    // Extra surfaces are bare names without a threshold, unlike the main and second ones.
    EXPECT_EQ(d->steps[0].extra, std::vector<std::string>{"wheels_right"});
    EXPECT_FLOAT_EQ(d->steps[1].second[0].threshold, 95.0f);
}

// Each broken file gives no description and an error that names the file and the field.
TEST(VehicleReader, BadFilesGiveClearErrorsNamingTheFileAndField) {
    // Each case makes one edit to a good vehicle and gives the text expected after the file name.
    // The expected text may be just the beginning of the message, as where a list of allowed names
    // is cut short.
    struct Case {
        const char* what;
        std::function<void(Json&)> mutate;
        const char* expected;
    };
    const Case cases[] = {
        {"vehicle unknown", [](Json& j) { j["vehicle"] = "Spaceship"; }, "vehicle: unknown vehicle 'Spaceship'; use one of Bus"},
        {"vehicle Random", [](Json& j) { j["vehicle"] = "Random"; }, "vehicle: unknown vehicle 'Random'"},
        {"vehicle missing", [](Json& j) { j.erase("vehicle"); }, "vehicle: is missing"},
        {"vehicle a number", [](Json& j) { j["vehicle"] = 5; }, "vehicle: must be a text, not 5"},
        {"unknown primitive", [](Json& j) { j["parts"][0]["shape"] = "cube"; },
         "parts[0].shape: unknown primitive 'cube'; use one of box, rounded_box"},
        {"shape missing", [](Json& j) { j["parts"][1].erase("shape"); }, "parts[1].shape: is missing"},
        {"number as text", [](Json& j) { j["parts"][0]["size"][1] = "wide"; },
         "parts[0].size[1]: must be a number, not the text 'wide'"},
        {"size too short", [](Json& j) { j["parts"][0]["size"] = {1.0, 2.0}; },
         "parts[0].size: must be a list of 3 numbers, not a list of 2"},
        {"size missing", [](Json& j) { j["parts"][1].erase("size"); }, "parts[1].size: is missing"},
        {"negative size", [](Json& j) { j["parts"][0]["size"][0] = -1.0; }, "parts[0].size[0]: -1 is out of range; give a number in [0, 100]"},
        {"part bigger than a wash bay", [](Json& j) { j["parts"][2]["radius"] = 1e30; }, "parts[2].radius: 1e+30 is out of range"},
        {"part far away", [](Json& j) { j["parts"][1]["position"][0] = 250; }, "parts[1].position[0]: 250 is out of range; give a number in [-100, 100]"},
        {"zero scale", [](Json& j) { j["parts"][0]["scale"] = {1.0, 1.0, 0.0}; },
         "parts[0].scale[2]: 0 is out of range; give a number in (0, 100]"},
        {"number too big for a float", [](Json& j) { j["parts"][0]["position"][1] = 1e39; },
         "parts[0].position[1]: is not a finite number"},
        {"cylinder without radius", [](Json& j) { j["parts"][2].erase("radius"); }, "parts[2].radius: is missing"},
        {"segments too few", [](Json& j) { j["parts"][2]["segments"] = 2; }, "parts[2].segments: 2 is out of range"},
        {"segments not whole", [](Json& j) { j["parts"][2]["segments"] = 7.5; }, "parts[2].segments: must be a whole number, not 7.5"},
        {"colour malformed", [](Json& j) { j["parts"][0]["color"] = "#12345"; },
         "parts[0].color: '#12345' is not a colour; write it as \"#RRGGBB\""},
        {"colour by name", [](Json& j) { j["parts"][0]["color"] = "yellow"; }, "parts[0].color: 'yellow' is not a colour"},
        {"unknown material", [](Json& j) { j["parts"][3]["material"] = "wood"; },
         "parts[3].material: unknown material 'wood'; use one of paint, glass"},
        {"mirror not a flag", [](Json& j) { j["parts"][2]["mirror"] = "yes"; }, "parts[2].mirror: must be true or false"},
        {"face the shape lacks", [](Json& j) { j["parts"][2]["faces"] = {{"+x", "wheels_left"}}; },
         "parts[2].faces.+x: a cylinder has no face '+x'; its faces are side, top, bottom"},
        {"split part named by the shape's own faces",
         [](Json& j) { j["parts"][2]["split"] = true; },
         "parts[2].faces.top: a split cylinder has no face 'top'; its faces are +x, -x, +y, -y, +z, -z"},
        {"faces not an object", [](Json& j) { j["parts"][0]["faces"] = "body_left"; }, "parts[0].faces: must be an object"},
        {"face surface not a name", [](Json& j) { j["parts"][0]["faces"]["-x"] = 3; },
         "parts[0].faces.-x: must be a surface name or \"\" (plain), not 3"},
        {"part names an undeclared surface", [](Json& j) { j["parts"][3]["surface"] = "hull"; },
         "parts[3].surface: names surface 'hull', which 'surfaces' does not declare"},
        {"mirrored part lacks its other side",
         [](Json& j) { j["surfaces"] = {"body_left", "wheels_left", "body_front", "window"}; j["steps"][0].erase("extra"); },
         "parts[2].faces.top: the part is mirrored, so its surface 'wheels_left' also gives 'wheels_right'"},
        {"step names a missing surface", [](Json& j) { j["steps"][0]["main"]["surface"] = "ghost"; },
         "steps[0].main.surface: names surface 'ghost', which 'surfaces' does not declare"},
        {"extra names a missing surface", [](Json& j) { j["steps"][0]["extra"] = {"ghost"}; },
         "steps[0].extra[0]: names surface 'ghost'"},
        {"surface with no parts",
         [](Json& j) {
             // The new surface is also put in a step. Otherwise it would break the rule that a
             // surface must be washable as well, and the case would no longer isolate the lack of
             // parts. It is the sixth name, hence surfaces[5].
             j["surfaces"].push_back("spare");
             j["steps"][1]["second"].push_back({{"surface", "spare"}, {"threshold", 90}});
         },
         "surfaces[5]: surface 'spare' has no parts"},
        {"surface only named by a part whose faces all go elsewhere",
         [](Json& j) {
             j["surfaces"].push_back("spare");
             j["parts"][1]["surface"] = "spare";
             // All six faces of the box have an entry of their own: +z goes to window and the
             // empty names make the rest plain. Nothing falls back to the part's surface, so spare
             // is named by a part and still gets no face.
             j["parts"][1]["faces"] = {{"+x", ""}, {"-x", ""}, {"+y", ""}, {"-y", ""}, {"+z", "window"}, {"-z", ""}};
             j["steps"][1]["second"].push_back({{"surface", "spare"}, {"threshold", 90}});
         },
         "surfaces[5]: surface 'spare' has no parts"},
        {"surface in no step", [](Json& j) { j["steps"][0].erase("extra"); },
         "surfaces[2]: surface 'wheels_right' is in no step, so it could never be washed"},
        {"surface in two steps", [](Json& j) { j["steps"][1]["second"][0]["surface"] = "wheels_left"; },
         "steps[1].second[0].surface: surface 'wheels_left' is already used by steps[0].second[0].surface"},
        {"surface declared twice", [](Json& j) { j["surfaces"].push_back("window"); },
         "surfaces[5]: surface 'window' is declared twice"},
        {"surfaces missing", [](Json& j) { j.erase("surfaces"); }, "surfaces: is missing"},
        {"threshold zero", [](Json& j) { j["steps"][0]["main"]["threshold"] = 0; },
         "steps[0].main.threshold: 0 is out of range; give a number in (0, 100]"},
        {"threshold above a hundred", [](Json& j) { j["steps"][1]["second"][0]["threshold"] = 101; },
         "steps[1].second[0].threshold: 101 is out of range; give a number in (0, 100]"},
        {"threshold negative", [](Json& j) { j["steps"][0]["second"][0]["threshold"] = -5; },
         "steps[0].second[0].threshold: -5 is out of range"},
        {"threshold missing", [](Json& j) { j["steps"][1]["main"].erase("threshold"); },
         "steps[1].main.threshold: is missing; give a number in (0, 100]"},
        {"no steps", [](Json& j) { j["steps"] = Json::array(); }, "steps: has 0 steps; give a list of 1 to 4 wash steps"},
        {"five steps",
         [](Json& j) {
             // The good vehicle has two steps, so three more make five, one above the limit. The
             // added steps reuse window, which other steps use already, but only the message about
             // the count is checked.
             for (int i = 0; i < 3; ++i) j["steps"].push_back({{"angle", 0}, {"main", {{"surface", "window"}, {"threshold", 90}}}});
         },
         "steps: has 5 steps; give a list of 1 to 4 wash steps"},
        {"steps not a list", [](Json& j) { j["steps"] = {{"angle", 0}}; }, "steps: is an object"},
        {"step without main", [](Json& j) { j["steps"][1].erase("main"); }, "steps[1].main: is missing"},
        {"step without angle", [](Json& j) { j["steps"][1].erase("angle"); }, "steps[1].angle: is missing"},
        {"second not a list", [](Json& j) { j["steps"][1]["second"] = "window"; }, "steps[1].second: must be a list"},
        {"second entry not an object", [](Json& j) { j["steps"][1]["second"] = {"window"}; },
         "steps[1].second[0]: must be an object like {\"surface\""},
        {"extra not a list", [](Json& j) { j["steps"][0]["extra"] = "wheels_right"; }, "steps[0].extra: must be a list"},
        {"unknown dirt tint", [](Json& j) { j["dirt"]["tint"] = "glitter"; },
         "dirt.tint: unknown tint 'glitter'; use one of mud, dust, soot, moss"},
        {"dirt opacity above one", [](Json& j) { j["dirt"]["opacity"] = 1.5; }, "dirt.opacity: 1.5 is out of range"},
        {"camera too close", [](Json& j) { j["camera"]["distance"] = 0.5; }, "camera.distance: 0.5 is out of range"},
        {"camera not an object", [](Json& j) { j["camera"] = 8; }, "camera: must be an object"},
        {"parts empty", [](Json& j) { j["parts"] = Json::array(); }, "parts: must be a list of one or more parts"},
        {"part not an object", [](Json& j) { j["parts"][1] = 7; }, "parts[1]: must be an object with at least a \"shape\""},
        {"top level a list", [](Json& j) { j = Json::array({1, 2}); }, "the file must hold one JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting again from a good copy keeps the edits of one case out of the next.
        Json j = content_test::SmallVehicle();
        c.mutate(j);
        // The capture has to exist before parsing, because the messages are logged while the
        // reader runs.
        engine::LogCapture log;
        ContentIssues issues;
        const auto d = ParseJson(j, issues);
        EXPECT_FALSE(d);
        // A failed ASSERT leaves the whole test, so the cases after it are not run; the EXPECT
        // checks let the loop go on.
        ASSERT_TRUE(issues.has_errors());
        // For the case with the vehicle missing this gives "vehicles/Test.json: vehicle: is
        // missing". Including the file name proves that the message starts its path at the top of
        // the file.
        const std::string expected = kFile + ": " + c.expected;
        EXPECT_TRUE(issues.mentions(expected)) << "expected: " << expected << "\ngot:\n" << issues.text();
        EXPECT_TRUE(log.contains(expected)) << "every error also goes to the log";
    }
}

TEST(VehicleReader, TextThatIsNotJsonIsReportedWithItsLine) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", "vehicles/Test.json: not valid JSON at line 1"},
        {"{\n  \"vehicle\": \"Bus\",\n  \"parts\": [\n", "vehicles/Test.json: not valid JSON at line 4"},
        {"{\"vehicle\": \"Bus\",,}", "vehicles/Test.json: not valid JSON at line 1, column 19"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ContentIssues issues;
        // Calls Parse directly, since ParseJson starts from a JSON value and could not produce
        // malformed text.
        EXPECT_FALSE(VehicleReader::Parse(c.text, kFile, issues));
        EXPECT_TRUE(issues.mentions(c.expected)) << issues.text();
    }
}

// Misspelt or misplaced fields are ignored with a warning; the file still loads.
TEST(VehicleReader, UnknownAndUnusedFieldsAreWarnedAboutButDoNotStopTheFile) {
    Json j = content_test::SmallVehicle();
    // Two kinds of slip are mixed here. The names colour, angel and wheels are unknown where they
    // stand, while radius is a real field that a box does not use, so it gets a different message.
    j["parts"][0]["colour"] = "#FF0000";
    j["parts"][1]["radius"] = 0.2;
    // The correct angle is still present beside the misspelt one. Had it been renamed, the step
    // would lack a required field and the file would be refused.
    j["steps"][0]["angel"] = 45;
    j["wheels"] = 4;
    ContentIssues issues;
    const auto d = ParseJson(j, issues);
    ASSERT_TRUE(d) << issues.text();
    EXPECT_FALSE(issues.has_errors());
    // Four slips give four warnings, so none is missed or reported twice.
    EXPECT_EQ(issues.warnings().size(), 4u) << issues.text();
    EXPECT_TRUE(issues.mentions(kFile + ": parts[0].colour: unknown field, ignored; the known fields here are name, shape"));
    EXPECT_TRUE(issues.mentions(kFile + ": parts[1].radius: a box has no radius; the field is ignored"));
    EXPECT_TRUE(issues.mentions(kFile + ": steps[0].angel: unknown field"));
    EXPECT_TRUE(issues.mentions(kFile + ": wheels: unknown field"));
    // Had the misspelt field been read, red would be 0xFF / 255, which is 1.0, instead of about
    // 0.247.
    EXPECT_NEAR(d->parts[0].color.r, 0x3F / 255.0f, 1e-6f) << "the misspelt colour is not taken";
}

// Load takes a path where Parse takes text, so the path itself becomes the start of the message.
TEST(VehicleReader, MissingFileIsAnErrorNamingThePath) {
    ContentIssues issues;
    EXPECT_FALSE(VehicleReader::Load("/no/such/folder/Bus.json", issues));
    EXPECT_TRUE(issues.mentions("/no/such/folder/Bus.json: the vehicle file does not exist")) << issues.text();
}

// Damaged copies of a good file (characters dropped, doubled or changed) never crash the reader
// or the builder: each one is either read and built, or refused with errors.
TEST(VehicleReader, DamagedFilesNeverCrashTheReaderOrTheBuilder) {
    // Indenting by one spreads the text over many lines, so edits can also hit spaces and line
    // breaks.
    const std::string good = content_test::SmallVehicle().dump(1);
    // The fixed seed makes a failure repeatable. The numbers are used through plain remainders
    // because the standard fixes the output of mt19937 but not that of its distributions.
    std::mt19937 random(1234);
    const char replacements[] = "{}[],:\"0123456789.-eE #xyz";
    VehicleBuildOptions options;
    options.drawing = false;
    options.maskSide = 32;
    int refused = 0, built = 0;
    // Errors also go to the log, and hundreds of refused files would flood the console. The
    // setting outlives this test, so it must be switched back after the loop. An ASSERT inside the
    // loop could return early and leave the console silent for later tests.
    engine::Log::set_console(false);
    for (int round = 0; round < 300; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 3);
        // Earlier edits may have erased everything, and a remainder by a size of zero is
        // undefined, so the loop stops on empty text.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
            // Erases one to eight characters; near the end, erase stops at the last one.
            case 0: text.erase(at, 1 + random() % 8); break;
            // Doubles a stretch of up to eight characters. substr makes a copy first, so inserting
            // into the same string is well defined.
            case 1: text.insert(at, text.substr(at, 1 + random() % 8)); break;
            // The size of the array counts its closing zero, and subtracting one keeps that
            // character from being picked.
            default: text[at] = replacements[random() % (sizeof replacements - 1)]; break;
            }
        }
        ContentIssues issues;
        const auto d = VehicleReader::Parse(text, kFile, issues);
        if (!d) {
            EXPECT_TRUE(issues.has_errors()) << "a refused file says why";
            ++refused;
            continue;
        }
        // The builder may still refuse what the reader accepted, for instance a surface that
        // covers no texel. It adds to the same issues, and warnings left there by the reader do
        // not count as errors, so a refusal has to bring an error of its own.
        if (VehicleBuilder::Build(*d, options, issues)) ++built;
        else EXPECT_TRUE(issues.has_errors());
    }
    engine::Log::set_console(true);
    // Without these two counts the test would also pass if the edits led to only one outcome,
    // leaving either the refusals or the builder untried.
    EXPECT_GT(refused, 0);
    EXPECT_GT(built, 0) << "some edits (a digit changed) leave a good file";
}
