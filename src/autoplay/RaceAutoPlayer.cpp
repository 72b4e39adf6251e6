// The automatic player in the race: RaceAutoPlayer, the hands on the road, and the part of
// AutoPlay that meets the race scene (its drive, its win screen, its line in the log and its
// share of the wallet's account).

#include "autoplay/RaceAutoPlayer.h"

#include "autoplay/AutoPlay.h"
#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/screens/ScreenWin.h"
#include "gui/GUIController.h"
#include "meta/race/FinishPlatform.h"
#include "meta/race/CarRaceModel.h"
#include "meta/race/InputsController.h"
#include "meta/race/LevelController.h"
#include "meta/race/MetaRaceGame.h"
#include "meta/race/TypeLocationEnum.h"
#include "meta/race/WorldObstacleMoney.h"
#include "persistence/DataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace Common::BaseLogic::Tools {

namespace {

using MetaRace::MetaRaceGame;
using MetaRace::LevelSystem::WorldObstacleMoney;

// The race scene's game object; looked up again only once the one found before is gone.
MetaRaceGame* FindRaceGame(engine::Engine& engine) {
    static engine::Ref<MetaRaceGame> found;
    if (found) return found.get();
    auto games = engine.world().find_objects_of_type<MetaRaceGame>();
    found = engine::Ref<MetaRaceGame>(games.empty() ? nullptr : games.front());
    return found.get();
}

// Metres behind the car's middle at which a coin still counts as ahead (the car is 4 m long).
constexpr float kBehind = 1.0f;

} // namespace

// [SECTION] RaceAutoPlayer

RaceAutoPlayer::RaceAutoPlayer(engine::Input& input, glm::vec2 screen) : _input(input), _screen(screen) {}

void RaceAutoPlayer::FindCoins(MetaRaceGame& game) {
    auto* level = game.LevelController();
    if (_coinsFound || !level || !level->RoadPlatform()) return;
    _coinsFound = true;
    for (engine::Transform* child : level->RoadPlatform()->transform().children()) {
        if (auto* coin = child->game_object().get_component<WorldObstacleMoney>()) _coins.push_back({coin, false});
    }
}

void RaceAutoPlayer::CountTaken(const std::function<void(std::int64_t)>& onCollected) {
    for (Coin& coin : _coins) {
        if (coin.taken || !coin.pickup || !coin.pickup->IsDead()) continue;
        coin.taken = true;
        ++_taken;
        _collected += coin.pickup->_cost;
        if (onCollected) onCollected(coin.pickup->_cost);
    }
}

float RaceAutoPlayer::TargetX(float carX, float carZ) const {
    float best = std::numeric_limits<float>::infinity();
    float x = carX;
    for (const Coin& coin : _coins) {
        if (coin.taken || !coin.pickup || coin.pickup->IsDead()) continue;
        const glm::vec3 at = coin.pickup->transform().position();
        if (at.z < carZ - kBehind || at.z >= best) continue;
        best = at.z;
        x = at.x;
    }
    return x;
}

void RaceAutoPlayer::Hold(glm::vec2 at) {
    _finger = glm::clamp(at, glm::vec2(8.0f), _screen - glm::vec2(8.0f));
    _input.set_mouse_position(_finger);
    _input.set_mouse_button(0, true);
}

void RaceAutoPlayer::Release() {
    if (!_pressed) return;
    _pressed = false;
    _input.set_mouse_position(_finger);
    _input.set_mouse_button(0, false);
}

void RaceAutoPlayer::Feed(MetaRaceGame& game, const std::function<void(std::int64_t)>& onCollected) {
    FindCoins(game);
    CountTaken(onCollected);
    MetaRace::CarRaceModel* car = game.RaceCar();
    MetaRace::Inputs::InputsController* inputs = game.InputController();
    const bool racing = game.IsPlaying() && !game.IsEndGame() &&
                        GameManager::Instance().CurrentStateGame() == StateGameEnum::Game;
    if (!car || !inputs || !racing) {
        Release();
        return;
    }
    if (_wait > 0) {
        --_wait;
        return;
    }
    if (!_pressed) {
        // A finger on the road, low on the screen, clear of the hint.
        _pressed = true;
        Hold({_screen.x * 0.5f, _screen.y * 0.3f});
        return;
    }
    // The steering maps the finger's way since the press onto the car's way since then: the
    // finger goes where that puts the car in line with the next coin.
    const glm::vec3 at = car->transform().position();
    const float target = std::clamp(TargetX(at.x, at.z), car->_minX, car->_maxX);
    const float perMetre = car->_sizeRoad != 0.0f ? inputs->MaxPosX() / car->_sizeRoad : 0.0f;
    float move = (target - at.x) * perMetre;
    // The first drag starts the car: it must go somewhere, if only a little.
    if (car->IsBlock() && std::abs(move) < 4.0f) move = move < 0.0f ? -4.0f : 4.0f;
    move = std::clamp(move, -kFingerSpeed, kFingerSpeed);
    Hold(_finger + glm::vec2(move, 0.0f));
}

// [SECTION] AutoPlay in the race scene

void AutoPlay::KeepDriving() {
    MetaRaceGame* game = FindRaceGame(_engine);
    if (!_racer || !game || game != _race.get() || !game->IsInitial() || game->IsEndGame()) return;
    if (ReadingTheRaceHint(*game)) return;
    _racer->Feed(*game, [this](std::int64_t cost) { _racePaid += Payable(cost); });
}

void AutoPlay::FinishRace() {
    if (_racer) {
        const std::int64_t balance = Data::DataManager::Instance().Money();
        std::ostringstream line;
        line << "race " << _raceNumber << "  " << _raceLocation << "  coins " << _racer->CoinsTaken() << " of "
             << _racer->CoinsOnTheRoad() << "  collected +" << _racer->Collected() << "  bonus +"
             << (_bonusesPaid - _bonusesBeforeRace) << "  balance " << balance;
        if (_raceFinished) {
            ++_races;
            Print(line.str());
        } else {
            Print(line.str() + "  (left before the finish)");
        }
    }
    _race.reset();
    _racer.reset();
    _raceFinished = false;
}

bool AutoPlay::HandleRaceScene() {
    MetaRaceGame* game = FindRaceGame(_engine);
    if (_racer && (!_race || game != _race.get())) FinishRace();  // the race's scene is gone
    if (!game) return false;
    if (!_racer) {
        // The wash level before it is over: its scene is gone.
        if (_inLevel) {
            FinishLevel();
            if (_done) return true;
        }
        _race = game;
        _racer = std::make_unique<RaceAutoPlayer>(_engine.input(), _options.screen);
        _bonusWait = -1;
        _bonusTried = false;
        _bonusesBeforeRace = _bonusesPaid;
        _raceFinished = false;
        _raceScreenFrames = 0;
        _raceEndFrames = 0;
        if (_startMoney < 0) {
            _startMoney = Data::DataManager::Instance().Money();
            _simulatedStart = _engine.time().unscaled_time();
        }
    }
    if (!game->IsInitial()) return true;
    if (!game->IsEndGame()) {
        if (auto* level = game->LevelController()) {
            _raceLocation = std::string(MetaRace::LevelSystem::TypeLocationName(level->CurrentLevelData().TypeLocation()));
        }
        _raceNumber = Data::DataManager::Instance().LastMetaRaceLevel() + 1;
        if (ReadingTheRaceHint(*game)) return true;
        _racer->Feed(*game, [this](std::int64_t cost) { _racePaid += Payable(cost); });
        ShootRace(*game);
        return true;
    }
    // The last coins may have been taken in the finish's own step.
    _racer->Feed(*game, [this](std::int64_t cost) { _racePaid += Payable(cost); });
    _raceFinished = true;
    if (++_raceEndFrames == 84) Shoot("race_finish.png");  // the camera has swung round by then
    // The race's win screen, once it has faded in (the player looks at it a while before tapping).
    auto* win = UI::GUIController::Instance().FoundScreen<Game::ScreenWin>();
    if (win && win->IsShowed() && win->CurrentPhase() == Game::ScreenWin::Phase::Open && _bonusWait == 11) {
        Shoot("race_win.png");
    }
    HandleWinScreen();
    return true;
}

bool AutoPlay::ReadingTheRaceHint(MetaRaceGame& game) {
    // Only when taking pictures: the player waits for the race screen (at most 10 s) and looks at
    // its hint a moment before the first drag; otherwise it steers at once.
    if (_options.shotsDir.empty() || _raceScreenFrames < 0) return false;
    if (!game.RaceScreenShown()) {
        if (++_raceScreenFrames > 600) _raceScreenFrames = -1;
        return _raceScreenFrames >= 0;
    }
    if (_raceScreenFrames < 600) _raceScreenFrames = 600;
    if (++_raceScreenFrames < 660) return true;
    Shoot("race_hint.png");
    _raceScreenFrames = -1;
    return false;
}

void AutoPlay::ShootRace(MetaRaceGame& game) {
    // A third of the way to the finish, once in each location: "race_drive_city.png", ...
    auto* level = game.LevelController();
    MetaRace::CarRaceModel* car = game.RaceCar();
    if (_options.shotsDir.empty() || !level || !car || !level->FinishPlatform() || !level->_levelSettings) return;
    const float finish = level->FinishPlatform()->transform().position().z;
    if (!(car->transform().position().z > finish / 3.0f)) return;
    std::string where = level->_levelSettings->NameKey();
    const std::string prefix = "race_location_";
    if (where.rfind(prefix, 0) == 0) where = where.substr(prefix.size());
    if (!where.empty()) Shoot("race_drive_" + where + ".png");
}

} // namespace Common::BaseLogic::Tools
