#include "autoplay/AutoPlay.h"
#include "autoplay/RaceAutoPlayer.h"

#include "autoplay/GarageAutoPlayer.h"
#include "autoplay/CarAutoPlayer.h"

#include "core/GameManager.h"
#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/services/ads/LocalAdsService.h"
#include "engine/render/FrameCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/WashAutoPlayer.h"
#include "game/vehicles/ContentNames.h"
#include "game/level/LevelController.h"
#include "game/screens/ScreenWin.h"
#include "game/visual/DirtFinder.h"
#include "game/visual/JetMarker.h"
#include "skins/ScreenShopHoseSkin.h"
#include "skins/ScreenUnlockSkin.h"
#include "skins/SkinHoseController.h"
#include "engine/ui/Slider.h"
#include "menu/ScreenMenu.h"
#include "persistence/DataManager.h"
#include "policy/PolicyView.h"
#include "policy/PolicyWindow.h"
#include "scenes/MainGame.h"
#include "core/types/SceneNames.h"
#include "gui/GUIController.h"

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <iomanip>

namespace Common::BaseLogic::Tools {

namespace {
// Frames a person takes to react to a new screen or button.
constexpr int kReactMin = 8;
constexpr int kReactMax = 40;

// The wash scene's game object; looked up again only once the one found before is gone.
Scenes::MainGame* FindMainGame(engine::Engine& engine) {
    static engine::Ref<Scenes::MainGame> found;
    if (found) return found.get();
    auto games = engine.world().find_objects_of_type<Scenes::MainGame>();
    found = engine::Ref<Scenes::MainGame>(games.empty() ? nullptr : games.front());
    return found.get();
}

// The tool's own stopwatch for the summary; the game never reads it.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Usable(const engine::ui::Button* button) {
    return button && button->game_object().active_in_hierarchy() && button->is_interactable();
}
} // namespace

AutoPlay::AutoPlay(engine::Engine& engine, engine::ads::LocalAdsService* ads, Options options)
    : _engine(engine), _ads(ads), _options(std::move(options)), _random(static_cast<std::uint32_t>(_options.seed)) {
    _garage = std::make_unique<GarageAutoPlayer>(
        _random, [this](engine::ui::Button* button) { return Tap(button); }, [this](const std::string& line) { Print(line); },
        [this](const std::string& name) { Shoot(name); });
    _hook = _engine.add_hook(engine::FramePhase::Input, [this] { Feed(); });
    // The pictures' folder is made when it is missing; without it no picture could be written.
    if (!_options.shotsDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(_options.shotsDir, error);
        if (error) {
            engine::Log::error("--autoplay-shots: couldn't make the folder " + _options.shotsDir + " (" + error.message() +
                               "); the automatic player takes no pictures");
            _options.shotsDir.clear();
        }
    }
    _car = std::make_unique<CarAutoPlayer>(
        _engine, CarAutoPlayer::Hands{[this](engine::ui::Button* b) { return Tap(b); }, [this](const std::string& n) { Shoot(n); },
                                      [this](const std::string& line) { Print(line); }, [this](double p) { return Chance(p); },
                                      !_options.shotsDir.empty()});
}

AutoPlay::~AutoPlay() { _engine.remove_hook(_hook); }

std::int64_t AutoPlay::SpentOnCar() const { return _car ? _car->Spent() : 0; }

bool AutoPlay::Chance(double p) { return _random.Value() < static_cast<float>(p); }
int AutoPlay::Between(int lo, int hi) { return _random.Range(lo, hi + 1); }

void AutoPlay::Print(const std::string& line) const {
    if (_options.print) {
        _options.print(line);
    } else {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

void AutoPlay::Shoot(const std::string& name) {
    if (_options.shotsDir.empty() || std::find(_shot.begin(), _shot.end(), name) != _shot.end()) return;
    _shot.push_back(name);
    const std::string path = (std::filesystem::path(_options.shotsDir) / name).string();
    engine::render::FrameCapture::request(path, [](bool ok, const std::string& where) {
        if (ok) {
            engine::Log::info("Took screenshot to: " + where);
        } else {
            engine::Log::error("Screenshot failed: couldn't write " + where);
        }
    });
}

bool AutoPlay::Tap(engine::ui::Button* button) {
    if (!Usable(button)) return false;
    auto* rect = engine::ui::rect_of(&button->game_object());
    if (!rect) return false;
    _tapAt = rect->screen_rect().center();
    auto& input = _engine.input();
    input.set_mouse_position(_tapAt);
    input.set_mouse_button(0, true);
    _finger = Finger::Tapping;
    return true;
}

void AutoPlay::Feed() {
    if (_done) return;
    auto& input = _engine.input();
    if (_finger == Finger::Tapping) {
        input.set_mouse_position(_tapAt);
        input.set_mouse_button(0, false);
        _finger = Finger::Up;
        _waitFrames = Between(kReactMin, kReactMax);
        return;
    }
    const double now = _engine.time().unscaled_time();
    if (now - _lastWin > _options.stuckSeconds) {
        std::ostringstream why;
        why << "no level won in " << _options.stuckSeconds << " simulated seconds (scene "
            << _engine.scenes().active_scene().name << ", " << _levels.size() << " levels won)";
        _failure = why.str();
        engine::Log::error("AutoPlay: " + _failure);
        Print(Summary());
        _done = true;
        engine::Application::quit();
        return;
    }
    if (HandleAdvertisement()) return;
    if (_waitFrames > 0) {
        --_waitFrames;
        // The washer keeps its finger moving even while the player thinks about buttons.
        if (_washer && !_levelEnded) _washer->Feed();
        KeepDriving();
        return;
    }
    if (HandlePolicy()) return;
    // A level left for a side game counts as won before that game is played. Each side game's
    // player ends its visit the frame its scene is gone, so the lines come in the order played.
    if (_inLevel && !_game) {
        FinishLevel();
        if (_done) return;
    }
    if (_garage->Feed()) return;
    if (_car->Handle()) return;
    if (HandleRaceScene()) return;
    HandleWashScene();
}

bool AutoPlay::HandleAdvertisement() {
    if (!_ads || !_ads->is_full_screen_open()) return false;
    if (_washer) _washer->Release();
    if (_racer) _racer->Release();
    if (_waitFrames > 0) {
        --_waitFrames;
        return true;
    }
    // Now and then a video is skipped; otherwise the player waits for the close button.
    if (_ads->open_format() == engine::ads::AdFormat::Rewarded && Usable(_ads->skip_button()) && Chance(0.002)) {
        _videoFor = VideoFor::Nothing;
        Tap(_ads->skip_button());
        return true;
    }
    if (Usable(_ads->close_button()) && _ads->seconds_left() <= 0.0f) {
        if (_ads->open_format() == engine::ads::AdFormat::Rewarded && _videoFor == VideoFor::Bonus) {
            // Watched to the end: the win screen pays the zone its pointer stopped on.
            _bonusesPaid += Payable(BonusUnderPointer());
        }
        if (_ads->open_format() == engine::ads::AdFormat::Rewarded && _videoFor == VideoFor::Skin) ++_skinsUnlocked;
        if (_ads->open_format() == engine::ads::AdFormat::Rewarded) _videoFor = VideoFor::Nothing;
        Tap(_ads->close_button());
    }
    return true;
}

bool AutoPlay::HandlePolicy() {
    if (_engine.scenes().active_scene().name != std::string(Scenes::kPolicy)) return false;
    for (auto* view : _engine.world().find_objects_of_type<PolicyPopup::PolicyView>()) {
        if (view->window && view->window->okButton) {
            Tap(view->window->okButton.get());
            return true;
        }
    }
    return true;
}

bool AutoPlay::HandleWashScene() {
    Scenes::MainGame* game = FindMainGame(_engine);
    if (_inLevel && game != _game.get()) {
        // The level's scene is gone: the player left it after the win (or restarted).
        FinishLevel();
        if (_done) return true;
    }
    if (!game || !game->IsInitial()) return false;
    auto& dm = Data::DataManager::Instance();
    auto* level = game->LevelController();
    if (!_inLevel) {
        _game = game;
        _inLevel = true;
        _levelEnded = false;
        _washStart = -1.0;
        _endedAt = -1.0;
        _bonusWait = -1;
        _bonusTried = false;
        _shopVisited = false;
        _boughtInShop = false;
        _buyTries = 0;
        _washer = std::make_unique<Game::WashAutoPlayer>(game->Bay(), *game->InputController(), _engine.input(),
                                                         _options.screen * glm::vec2(0.5f, 0.45f));
        _balanceBefore = dm.Money();
        _carSpentBefore = SpentOnCar();
        if (_startMoney < 0) {
            _startMoney = dm.Money();
            _simulatedStart = _engine.time().unscaled_time();
            _wallStart = WallSeconds();
        }
    }

    auto& gui = UI::GUIController::Instance();
    auto* menu = gui.FoundScreen<UI::ScreenMenu>();
    if (HandleShop()) return true;
    if (menu && Scenes::MainGame::MenuIsInteractive()) {
        _balanceBefore = dm.Money();
        _carSpentBefore = SpentOnCar();
        Tap(menu->_startButton.get());
        return true;
    }

    if (!_levelEnded) {
        if (level && _washStart < 0.0 && level->CurrentLevelStage() == Game::LevelSystem::LevelStageEnum::Wash) {
            _washStart = _engine.time().time();
        }
        if (game->IsEndGame()) {
            _levelEnded = true;
            _endedAt = _engine.time().time();
            _washer->Release();
            _current = {};
            _current.number = Scenes::MainGame::PlayedLevels();
            _current.vehicle = std::string(Game::Content::VehicleName(level->CurrentLevelData().TypeLevelObject()));
            _current.steps = level->CountStep();
            _current.washSeconds = _washStart < 0.0 ? 0.0 : _engine.time().time() - _washStart;
            _rewardsPaid += Payable(level->CurrentLevelData().RewardLevel());
            return true;
        }
        if (level && level->CurrentLevelStage() == Game::LevelSystem::LevelStageEnum::Wash) {
            // The first level's vehicle as it arrives, before the first spray.
            if (_levels.empty() && level->CurrentStep() == 0 && !game->InputController()->ActiveAuto() &&
                _engine.time().time() - _washStart > 0.5) {
                Shoot("wash_before.png");
            }
            if (level->CurrentStep() != _stepSeen) {
                _stepSeen = level->CurrentStep();
                _stepStart = _engine.time().time();
            }
            // Half way through a four-step level, a while into its second side.
            if (Scenes::MainGame::PlayedLevels() >= 2 && level->CountStep() >= 4 && _stepSeen == 1 &&
                _engine.time().time() - _stepStart > 9.0 && game->InputController()->ActiveInput()) {
                Shoot("game_screen.png");
            }
            // The hints of the washing: the ring where the water lands, and the dirt left glowing
            // at the top of a pulse of the dirt finder.
            const Game::WashBay& bay = game->Bay();
            if (bay.marker && bay.marker->CurrentLook() == Game::JetMarker::Look::Hit && _stepSeen >= 1) {
                Shoot("jet_marker.png");
            }
            if (bay.dirtFinder && bay.dirtFinder->Glow() > 0.95f) Shoot("dirt_finder.png");
        }
        _washer->Feed();
        return true;
    }
    // The first level's vehicle washed, its last side's flash over, before the next screen.
    if (_levels.empty() && _endedAt >= 0.0 && _engine.time().time() - _endedAt > 1.25 &&
        _engine.time().time() - _endedAt < 1.45) {
        Shoot("wash_after.png");
    }
    if (HandleUnlockScreen()) return true;
    return HandleWinScreen();
}

bool AutoPlay::HandleShop() {
    auto& gui = UI::GUIController::Instance();
    auto* shop = gui.FoundScreen<Skins::ScreenShopHoseSkin>();
    auto* menu = gui.FoundScreen<UI::ScreenMenu>();
    auto* game = FindMainGame(_engine);
    auto* skins = game ? game->SkinHoseController() : nullptr;
    if (!shop || !skins || !skins->SkinsConfig()) return false;
    auto& dm = Data::DataManager::Instance();
    // The shop's skins the player owns, as the shop shows them.
    auto owned = [&] {
        int n = 0;
        for (const auto& entry : skins->SkinsConfig()->SkinInformationShopDataset()) n += dm.IsUnlockSkin(entry.TypeSkin()) ? 1 : 0;
        return n;
    };
    if (!shop->IsShowed()) {
        // A skin the player can pay for: a look into the shop before the level.
        if (_shopVisited || !menu || !Scenes::MainGame::MenuIsInteractive() || skins->IsAllSkinShopOpen() ||
            dm.Money() < shop->CostSkinUnlock()) {
            return false;
        }
        _shopVisited = true;
        _ownedBeforeShop = owned();
        return Tap(menu->_shopButton.get());
    }
    if (!_boughtInShop && owned() > _ownedBeforeShop) {
        // A new skin: the price on the tag is paid for it.
        _boughtInShop = true;
        _spentOnSkins += shop->CostSkinUnlock() * (owned() - _ownedBeforeShop);
        _skinsUnlocked += owned() - _ownedBeforeShop;
    }
    if (shop->IsRouletteRunning()) {
        if (++_rouletteFrames == 70) Shoot("shop_roulette.png");
        return true;
    }
    _rouletteFrames = 0;
    if (!_boughtInShop && dm.Money() >= shop->CostSkinUnlock() && _buyTries < 8) {
        if (Usable(shop->_buyButton.get()) && !_options.shotsDir.empty() &&
            std::find(_shot.begin(), _shot.end(), "shop_skins.png") == _shot.end()) {
            Shoot("shop_skins.png");
            _waitFrames = 5;
            return true;
        }
        // The buy button is on the shop's own tab (the shop opens on the tab of the hose's skin),
        // and comes alive once the shop has appeared.
        ++_buyTries;
        if (!Usable(shop->_buyButton.get()) && Tap(shop->_openSkinShopButton.get())) return true;
        if (!Tap(shop->_buyButton.get())) _waitFrames = 20;
        return true;
    }
    Tap(shop->_closeButton.get());
    return true;
}

bool AutoPlay::HandleUnlockScreen() {
    auto* unlock = UI::GUIController::Instance().FoundScreen<Skins::ScreenUnlockSkin>();
    if (!unlock || !unlock->IsShowed()) return false;
    // Half way to a skin: the lock stays on the half-filled icon (once the go-on button is in).
    if (Usable(unlock->_nextButton.get()) && std::lround(unlock->ShownFraction() * 100.0f) == 50 &&
        !_options.shotsDir.empty() && std::find(_shot.begin(), _shot.end(), "unlock_skin_50.png") == _shot.end()) {
        _waitFrames = 45;
        if (++_halfLooks > 1) Shoot("unlock_skin_50.png");
        return true;
    }
    // A full skin is claimed by video most of the time; otherwise the player goes on.
    if (Usable(unlock->_openUnlockSkinAdsButton.get()) && !_options.shotsDir.empty() &&
        std::find(_shot.begin(), _shot.end(), "unlock_skin.png") == _shot.end()) {
        // Once its button has faded in.
        _waitFrames = 45;
        if (++_unlockLooks > 1) Shoot("unlock_skin.png");
        return true;
    }
    if (Usable(unlock->_openUnlockSkinAdsButton.get()) && Chance(0.7)) {
        _videoFor = VideoFor::Skin;
        Tap(unlock->_openUnlockSkinAdsButton.get());
        return true;
    }
    if (Usable(unlock->_nextButton.get())) {
        Tap(unlock->_nextButton.get());
    } else if (Usable(unlock->_skipButton.get())) {
        Tap(unlock->_skipButton.get());
    }
    return true;
}

bool AutoPlay::HandleWinScreen() {
    auto* win = UI::GUIController::Instance().FoundScreen<Game::ScreenWin>();
    if (!win || !win->IsShowed() || win->CurrentPhase() != Game::ScreenWin::Phase::Open) return false;
    // The pointer sweeps a while before the player makes up their mind; half of the players try
    // the bonus once, the others (and those whose video did not pay) go on.
    if (_bonusWait < 0) _bonusWait = Between(20, 160);
    if (_bonusWait > 0) {
        if (_bonusWait == 10) Shoot("win_screen.png");
        --_bonusWait;
        return true;
    }
    if (!_bonusTried && Usable(win->_doubleRewardMoneyButton.get())) {
        _bonusTried = true;
        if (Chance(0.5)) {
            _videoFor = VideoFor::Bonus;
            Tap(win->_doubleRewardMoneyButton.get());
            return true;
        }
    }
    if (Usable(win->_nextLevelButton.get())) {
        _videoFor = VideoFor::Nothing;
        Tap(win->_nextLevelButton.get());
    }
    return true;
}

std::int64_t AutoPlay::BonusUnderPointer() const {
    auto* win = UI::GUIController::IsAwake() ? UI::GUIController::Instance().FoundScreen<Game::ScreenWin>() : nullptr;
    if (!win || !win->_bonusSlider) return 0;
    const float at = win->_bonusSlider->value();
    int multiplier = 2;  // the button's promise outside every zone
    for (const auto& zone : win->_bonusPanelInfos) {
        if (zone.BoundVector2.x <= at && at <= zone.BoundVector2.y) multiplier = zone.multy;
    }
    return multiplier * win->Reward();
}

void AutoPlay::FinishLevel() {
    _game.reset();
    _inLevel = false;
    _washer.reset();
    if (!_levelEnded) return;  // a restart: nothing was won
    _levelEnded = false;
    const std::int64_t balance = Data::DataManager::Instance().Money();
    // The level's line is told once the next scene is over: what the car's parts cost meanwhile
    // is not taken off the level's reward.
    _current.reward = balance - _balanceBefore + (SpentOnCar() - _carSpentBefore);
    _current.balance = balance;
    _earned += _current.reward;
    _levels.push_back(_current);
    _lastWin = _engine.time().unscaled_time();
    std::ostringstream line;
    line << "level " << _current.number << "  " << _current.vehicle << "  steps " << _current.steps << "  washed in "
         << std::fixed << std::setprecision(1) << _current.washSeconds << " s  reward +" << _current.reward
         << "  balance " << _current.balance;
    Print(line.str());
    if (_options.levels > 0 && static_cast<int>(_levels.size()) >= _options.levels) {
        _done = true;
        Print(Summary());
        engine::Application::quit();
    }
}

std::int64_t AutoPlay::ExpectedBalance() const {
    return std::max<std::int64_t>(0, _startMoney) + _rewardsPaid + _bonusesPaid + _racePaid - _spentOnSkins - _garage->Spent() -
           SpentOnCar();
}

std::int64_t AutoPlay::Payable(std::int64_t amount) {
    // The wallet's rule: an amount that would take the balance to the limit is not paid at all.
    const std::int64_t balance = ExpectedBalance();
    if (amount >= 0 && amount < Data::DataManager::kMoneyLimit - balance) return amount;
    _unpaid += amount;
    return 0;
}

std::string AutoPlay::Summary() const {
    const double simulated = _simulatedStart < 0.0 ? 0.0 : _engine.time().unscaled_time() - _simulatedStart;
    const double wall = _wallStart < 0.0 ? 0.0 : WallSeconds() - _wallStart;
    const std::int64_t balance = Data::DataManager::IsAwake() ? Data::DataManager::Instance().Money() : 0;
    const std::int64_t expected = ExpectedBalance();
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << "autoplay: " << _levels.size() << " levels won in " << simulated
      << " simulated s (" << wall << " s of wall time, " << (wall > 0.0 ? simulated / wall : 0.0)
      << " times real time); wallet: " << std::max<std::int64_t>(0, _startMoney) << " + rewards " << _rewardsPaid
      << " + bonuses " << _bonusesPaid << " + race coins " << _racePaid << " - skins " << _spentOnSkins << " - garage "
      << _garage->Spent() << " - car parts " << SpentOnCar() << " = " << expected;
    if (_unpaid > 0) s << " (" << _unpaid << " not paid at the money limit)";
    s << ", balance " << balance
      << (balance == expected ? ": the wallet adds up" : ": THE WALLET DOES NOT ADD UP") << "; skins unlocked "
      << _skinsUnlocked << "; garage visits " << _garage->Visits() << " (models bought " << _garage->ModelsBought()
      << ", switched " << _garage->Switches() << "); races " << _races;
    return s.str();
}

} // namespace Common::BaseLogic::Tools
