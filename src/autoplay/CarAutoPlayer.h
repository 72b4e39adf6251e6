#pragma once
// CarAutoPlayer: the automatic player's part in the car scene. When a visit's screen is up it
// plays it as a person would, through taps on the screen: it follows the first visit's tutorial
// (the hole over the first colour, then the dialog's button), otherwise it opens the visit's
// category (the newest one open), dresses the car there (it buys the dearest part it can pay
// for, or puts on a part it owns, now and then a part for a video) and taps the race button.
//
// It keeps its own account of what it paid: the price on the slot's tag, counted once the slot
// shows the part as bought. One line a visit goes out through `print`:
//   car: Thunder  FrontBumper  bought FrontBumper3 for 350  balance 1250  -> race
// With pictures asked for, it takes car_<Category>.png of each category it looks at (and, when
// the visit has more than one open category, of one more), car_categories.png of the list and car_tutorial.png.
//
// AutoPlay owns it and calls Handle() once a frame when it is free to act; the taps go through
// AutoPlay's hands (the press and the release on the next frame, then a pause to react).

#include "engine/object/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
namespace ui {
class Button;
}
} // namespace engine
namespace Common::BaseLogic::MetaCar {
class MetaCarGame;
class ScreenGameMetaCar;
} // namespace Common::BaseLogic::MetaCar

namespace Common::BaseLogic::Tools {

class CarAutoPlayer {
public:
    struct Hands {
        std::function<bool(engine::ui::Button*)> tap;   // presses the button where it is on screen
        std::function<void(const std::string&)> shoot;  // a picture of the next frame, once per name
        std::function<void(const std::string&)> print;
        std::function<bool(double)> chance;
        bool pictures = false;                           // pictures are wanted
    };

    CarAutoPlayer(engine::Engine& engine, Hands hands);

    // One decision in the car scene; false when no car visit is on (nothing to do here).
    bool Handle();

    // [SECTION] the account
    [[nodiscard]] std::int64_t Spent() const { return _spent; }
    [[nodiscard]] int Visits() const { return _visits; }
    // Parts bought or put on in all visits.
    [[nodiscard]] int Dressed() const { return _dressed; }

private:
    enum class Step { Waiting, Tutorial, Dressing, Looking, Leaving };

    void StartVisit(MetaCar::MetaCarGame* game);
    void EndVisit();
    bool HandleTutorial();
    bool Dress(MetaCar::ScreenGameMetaCar& screen);
    bool Look(MetaCar::ScreenGameMetaCar& screen);
    bool OpenCategory(MetaCar::ScreenGameMetaCar& screen, int category, bool tabs);
    void CheckPending(MetaCar::ScreenGameMetaCar& screen);
    // A picture of the open category, once per category; true when one was asked for now.
    bool Shoot(MetaCar::ScreenGameMetaCar& screen);

    engine::Engine& _engine;
    Hands _hands;

    // The visit.
    engine::Ref<MetaCar::MetaCarGame> _game;
    Step _step = Step::Waiting;
    int _settle = 0;          // frames to let pass (the camera glides, icons come)
    int _category = -1;       // the category being dressed
    int _looked = -1;         // the other category looked at for a picture
    std::string _action;      // what the visit did, for its line
    int _pendingSlot = -1;    // a slot tapped to buy; its outcome is read on a later frame
    std::int64_t _pendingCost = 0;
    bool _pendingVideo = false;
    int _pendingFrames = 0;
    std::string _leftTo;
    std::string _carName;
    std::string _categoryName;

    std::vector<std::string> _shots;

    std::int64_t _spent = 0;
    int _visits = 0;
    int _dressed = 0;
};

} // namespace Common::BaseLogic::Tools
