#pragma once
// AutoPlay: the automatic player of `carwash --autoplay --levels N`, the end-to-end tests and the
// soak runs. It plays the real game through its input, as a person would: it taps the buttons it
// sees (the privacy policy's OK, the menu's Play, the skin screens, the win screen's bonus or
// continue, the advertisement's close or skip) at their place on the screen, and washes with a
// WashAutoPlayer that drags a finger over the bay.
//
// Its choices (when to take the bonus, whether to claim a due skin, whether to skip a video) come
// from its own seeded random source, so a run with the same seed plays the same way. It prints one
// line per won level (level number, vehicle, steps, simulated seconds to wash, reward with any
// bonus, balance) through `print`, and asks the application to quit once N levels are won.
//
// Make it after the engine and the ads service, before the first frame; it adds an input hook to
// the engine and removes it when destroyed. Frames run on the main thread; Feed() runs in the
// input phase of every frame.

#include "core/utilities/Random.h"
#include "engine/object/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
namespace ads {
class LocalAdsService;
}
namespace ui {
class Button;
}
} // namespace engine

namespace Common::BaseLogic::Game {
class WashAutoPlayer;
}
namespace Common::BaseLogic::Scenes {
class MainGame;
}
namespace Common::BaseLogic::MetaRace {
class MetaRaceGame;
}

namespace Common::BaseLogic::Tools {

class RaceAutoPlayer;
class GarageAutoPlayer;
class CarAutoPlayer;

class AutoPlay {
public:
    struct Options {
        int levels = 1;                 // won levels before the run ends; 0: play on without end
        std::uint64_t seed = 1;
        double stuckSeconds = 600.0;    // simulated seconds without a won level before giving up
        glm::vec2 screen{540.0f, 960.0f};  // the window, pixels
        std::function<void(const std::string&)> print;  // one line per level; empty: stdout
        // When set, the player takes pictures of what it meets into this folder, each once:
        // game_screen.png (mid-wash on a later level), win_screen.png, unlock_skin.png (a full
        // skin), unlock_skin_50.png (a skin half way), shop_skins.png, shop_roulette.png,
        // jet_marker.png (the ring where the water lands), dirt_finder.png (the dirt left glowing),
        // and wash_before.png and wash_after.png (the first level's vehicle as it arrives and
        // once washed). The folder is made when it is missing.
        std::string shotsDir;
    };

    // One won level, as printed.
    struct LevelRecord {
        int number = 0;
        std::string vehicle;
        int steps = 0;
        double washSeconds = 0.0;       // simulated, from the start of washing to the last step
        std::int64_t reward = 0;        // the level's reward and any bonus
        std::int64_t balance = 0;       // the wallet when the player left the level
    };

    AutoPlay(engine::Engine& engine, engine::ads::LocalAdsService* ads, Options options);
    ~AutoPlay();
    AutoPlay(const AutoPlay&) = delete;
    AutoPlay& operator=(const AutoPlay&) = delete;

    void Feed();

    [[nodiscard]] const std::vector<LevelRecord>& Levels() const { return _levels; }
    [[nodiscard]] bool Done() const { return _done; }
    // The run gave up: nothing was won for too long (the reason is in Failure()).
    [[nodiscard]] bool Stuck() const { return !_failure.empty(); }
    [[nodiscard]] const std::string& Failure() const { return _failure; }
    // Money spent by the automatic player on skins, and the skins it unlocked.
    [[nodiscard]] std::int64_t SpentOnSkins() const { return _spentOnSkins; }
    [[nodiscard]] int SkinsUnlocked() const { return _skinsUnlocked; }
    // The garage's part: its visits, and the prices paid there.
    [[nodiscard]] const GarageAutoPlayer& Garage() const { return *_garage; }
    // Money spent on the car's parts, as the car scene's price tags said.
    [[nodiscard]] std::int64_t SpentOnCar() const;
    // Every amount the wallet gained while the player played (rewards and bonuses).
    [[nodiscard]] std::int64_t Earned() const { return _earned; }
    // Races driven to the finish, and what their coins paid by the player's own count.
    [[nodiscard]] int Races() const { return _races; }
    [[nodiscard]] std::int64_t RacePaid() const { return _racePaid; }
    // The wallet as the player counts it: what it held at the first level, plus every level's
    // reward and every bonus the win screen promised and every race coin, less every price paid in
    // the shop, in the garage and for the car's parts. At the
    // money limit the wallet takes nothing more: such amounts count as not paid (Unpaid()).
    [[nodiscard]] std::int64_t ExpectedBalance() const;
    // Rewards and bonuses the wallet did not take because the balance was at its limit.
    [[nodiscard]] std::int64_t Unpaid() const { return _unpaid; }
    // The summary line printed at the end of the run (levels, time, the wallet's account).
    [[nodiscard]] std::string Summary() const;

private:
    enum class Finger { Up, Tapping };
    // What the rewarded video being watched was asked for.
    enum class VideoFor { Nothing, Bonus, Skin };

    bool HandleAdvertisement();
    bool HandlePolicy();
    bool HandleWashScene();
    // The race scene (RaceAutoPlayer.cpp): drives the race, then answers its win screen; the
    // race's line when its scene goes. KeepDriving steers on while the player waits between taps.
    bool HandleRaceScene();
    void KeepDriving();
    void FinishRace();
    void ShootRace(MetaRace::MetaRaceGame& game);
    [[nodiscard]] bool ReadingTheRaceHint(MetaRace::MetaRaceGame& game);
    bool HandleWinScreen();
    bool HandleUnlockScreen();
    // In the menu: a visit of the skin shop when a skin is affordable. False when there is
    // nothing to do there (the player goes on to Play).
    bool HandleShop();
    // The bonus the win screen pays for its pointer where it stopped, by the zones painted on it.
    [[nodiscard]] std::int64_t BonusUnderPointer() const;
    // Presses the button at its place on the screen; the release follows on the next frame.
    bool Tap(engine::ui::Button* button);
    [[nodiscard]] bool Chance(double p);
    [[nodiscard]] int Between(int lo, int hi);
    void FinishLevel();
    // What the wallet takes of an amount paid now (all of it, or nothing at the limit).
    std::int64_t Payable(std::int64_t amount);
    void Print(const std::string& line) const;
    // A picture of the next drawn frame under Options::shotsDir, once per name.
    void Shoot(const std::string& name);

    engine::Engine& _engine;
    engine::ads::LocalAdsService* _ads;
    Options _options;
    Utilities::Random _random;
    int _hook = 0;

    Finger _finger = Finger::Up;
    glm::vec2 _tapAt{0.0f};
    int _waitFrames = 0;               // frames to let pass before the next decision

    // The level being played.
    engine::Ref<Scenes::MainGame> _game; // the scene's game object the washer works for
    bool _inLevel = false;              // a level's scene was met; its game object may be gone since
    std::unique_ptr<Game::WashAutoPlayer> _washer;
    bool _levelEnded = false;
    double _washStart = -1.0;
    double _endedAt = -1.0;             // game time the level ended
    LevelRecord _current;
    std::int64_t _balanceBefore = 0;
    std::int64_t _carSpentBefore = 0;
    int _bonusWait = -1;               // frames the win screen's slider sweeps before the choice
    bool _bonusTried = false;          // the bonus was asked for once in this level
    VideoFor _videoFor = VideoFor::Nothing;
    bool _shopVisited = false;         // the shop was looked into before this level
    bool _boughtInShop = false;        // and a skin was bought on this visit
    int _buyTries = 0;
    int _ownedBeforeShop = 0;

    std::vector<LevelRecord> _levels;
    bool _done = false;
    std::string _failure;
    double _lastWin = 0.0;
    std::int64_t _spentOnSkins = 0;
    int _skinsUnlocked = 0;
    std::int64_t _earned = 0;
    std::int64_t _startMoney = -1;
    std::int64_t _rewardsPaid = 0;
    std::int64_t _bonusesPaid = 0;
    std::int64_t _unpaid = 0;
    double _simulatedStart = -1.0;
    double _wallStart = -1.0;           // steady clock seconds at the first level
    // The race being driven.
    engine::Ref<MetaRace::MetaRaceGame> _race;
    std::unique_ptr<RaceAutoPlayer> _racer;
    bool _raceFinished = false;
    // Taking pictures, the player first reads the race's hint: frames the race screen has shown,
    // and frames since the finish (for its banner's picture).
    int _raceScreenFrames = 0;
    int _raceEndFrames = 0;
    int _raceNumber = 0;
    std::string _raceLocation;
    std::int64_t _bonusesBeforeRace = 0;
    int _races = 0;
    std::int64_t _racePaid = 0;         // the coins of the races, as far as the wallet takes them
    std::vector<std::string> _shot;     // pictures taken
    int _stepSeen = -1;                 // the wash step being watched for the game screen's picture
    double _stepStart = 0.0;
    int _rouletteFrames = 0;
    int _unlockLooks = 0;
    int _halfLooks = 0;
    std::unique_ptr<GarageAutoPlayer> _garage;
    std::unique_ptr<CarAutoPlayer> _car;  // the car scene's visits
};

} // namespace Common::BaseLogic::Tools
