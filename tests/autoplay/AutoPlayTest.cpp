// The automatic player's pictures: --autoplay-shots names a folder that is made when missing; a
// folder that cannot be made is reported and the player plays on without pictures.

#include "autoplay/AutoPlay.h"
#include "engine/services/Log.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>

namespace {

class AutoPlayShots : public test::EngineFixture {
protected:
    Common::BaseLogic::Tools::AutoPlay::Options With(std::string shots) {
        Common::BaseLogic::Tools::AutoPlay::Options o;
        o.shotsDir = std::move(shots);
        o.print = [](const std::string&) {};
        return o;
    }
    test_support::TempDir dir;
};

TEST_F(AutoPlayShots, AMissingFolderIsMade) {
    const std::string shots = dir.file("docs/new/shots");
    Common::BaseLogic::Tools::AutoPlay player(eng(), nullptr, With(shots));
    EXPECT_TRUE(std::filesystem::is_directory(shots));
}

TEST_F(AutoPlayShots, AFolderThatCannotBeMadeIsReported) {
    std::ofstream(dir.file("a_file")) << "in the way";
    engine::LogCapture log;
    Common::BaseLogic::Tools::AutoPlay player(eng(), nullptr, With(dir.file("a_file/shots")));
    EXPECT_EQ(log.count("--autoplay-shots: couldn't make the folder"), 1);
    step(5);
    EXPECT_FALSE(player.Stuck());
}

} // namespace
