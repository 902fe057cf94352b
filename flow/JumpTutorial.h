#pragma once
// Stage one's jump tutorial: shortly after the first launch the frog hangs
// in mid-air under a spotlight, the hand shows the drag, and the run goes on
// only once the player aims a real jump from the air (upward, with at least
// the launch's least power; the frog's own input rule drops any other).
//
// It begins on every entry into PLAYING on stage one (a new run, a resume, a
// restart there). While it runs the screens take no tap and the back key is
// ignored; a pause in between (the phone going to the background) puts the
// spotlight and the hand away and gives the screens their taps back, so the
// pause screen can be left, and the resume begins the tutorial again with
// the frog still hanging where it was. A run that ends meanwhile (a new
// set-up, the main menu) ends it without a trace.

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"
#include "host/Routine.h"

namespace host {
class Object;
namespace ui {
class Canvas;
class Text;
}  // namespace ui
}  // namespace host

namespace plimo {

class GameManager;
class Frog;
class TutorialUIMask;

class JumpTutorial : public host::Component {
public:
    static constexpr double FREEZE_DELAY = 0.5;  // (real seconds) of flight before the frog hangs
    static constexpr double HOLD_DELAY = 0.5;    // (real seconds) of spotlight before an aim counts
    // The spotlight's radius in world units: the frog and the hand's whole drag.
    static constexpr float HOLE_RADIUS = 2.4f;
    enum class Step { NONE, FLYING, SHOWING, AIMING };

    GameManager* gm = nullptr;
    Frog* frog = nullptr;
    TutorialUIMask* mask = nullptr;
    host::Object* hand = nullptr;           // the aiming hint's hand (the game manager's tutorialAnim)
    host::Vec2 handOffset{0.8f, 0.1f};      // from the frog, inside the spotlight
    host::Object* tip = nullptr;            // the line that says what to do
    std::vector<host::ui::Canvas*> screens;  // whose taps the tutorial holds back

    // The run entered PLAYING on stage one.
    void TutorialJump();
    Step CurrentStep() const { return step_; }
    bool Running() const { return step_ != Step::NONE; }
    static const char* StepName(Step s);

    void Update() override;

private:
    host::Routine Run();
    // Everything back as it was before the tutorial; the frog is let go when
    // `releaseFrog` (a run that ended while it hung).
    void Finish(bool releaseFrog);
    void SetScreenInput(bool on);
    void ShowGuides(bool on);

    Step step_ = Step::NONE;
    host::RoutineId routine_ = 0;
    bool frozeFrog_ = false;
    host::Vec3 handHome_{};
    bool handMoved_ = false;
};

}  // namespace plimo
