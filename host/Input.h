#pragma once
// Input as the game sees it: one primary pointer (the mouse's left button, or
// the driver's injected touches), the touch count, the device back key and
// the developer's console key (F12 in the window; a phone has none).
// Positions are screen pixels of the screen the game believes it runs on,
// origin at the top-left corner.
//
// Events are queued and applied at the start of a frame, at most one press or
// release per frame, so that a click shorter than a frame still reads as a
// press in one frame and a release in the next.
//
// A press that lands on the interface is claimed by it: until that press ends
// the game-facing queries report no pointer, so tapping a button never aims
// the frog.

#include <deque>

#include "host/Math.h"

namespace host {

class Input {
public:
    // Game-facing queries (false while the interface holds the press).
    bool PointerDown() const { return down_ && !claimed_; }
    bool Pointer() const { return held_ && !claimed_; }
    bool PointerUp() const { return up_ && !claimed_; }
    Vec2 PointerPosition() const { return pos_; }
    int TouchCount() const { return (held_ ? 1 : 0) + extraTouches_; }
    bool BackKeyDown() const { return back_; }
    bool ConsoleKeyDown() const { return console_; }
    bool AnyKeyHeld() const { return held_; }

    // Interface-facing queries.
    bool RawPointerDown() const { return down_; }
    bool RawPointer() const { return held_; }
    bool RawPointerUp() const { return up_; }
    void ClaimPress() { claimed_ = true; }
    bool Claimed() const { return claimed_; }

    // Feeding, by the platform or the driver.
    void QueuePress(Vec2 p) { queue_.push_back({Ev::PRESS, p}); }
    void QueueMove(Vec2 p) { queue_.push_back({Ev::MOVE, p}); }
    void QueueRelease() { queue_.push_back({Ev::RELEASE, {}}); }
    void QueueBack() { queue_.push_back({Ev::BACK, {}}); }
    void QueueConsoleKey() { queue_.push_back({Ev::CONSOLE, {}}); }
    // Fingers beyond the primary one (a second finger on the glass).
    void SetExtraTouches(int n) { extraTouches_ = n; }
    bool HasQueued() const { return !queue_.empty(); }

    void BeginFrame();

private:
    enum class Ev { PRESS, MOVE, RELEASE, BACK, CONSOLE };
    struct Event {
        Ev type;
        Vec2 pos;
    };
    std::deque<Event> queue_;
    Vec2 pos_;
    bool down_ = false, held_ = false, up_ = false, back_ = false, console_ = false;
    bool claimed_ = false;
    int extraTouches_ = 0;
};

}  // namespace host
