#include "host/Input.h"

namespace host {

void Input::BeginFrame() {
    // A press claimed by the interface ends with its release frame.
    if (up_) claimed_ = false;
    down_ = up_ = back_ = console_ = false;
    // Moves up to the first press or release apply now; the transition ends
    // the frame's share, so a press is read where it happened.
    while (!queue_.empty()) {
        Event e = queue_.front();
        // A key's second push waits for the next frame, as the pointer's does.
        if ((e.type == Ev::BACK && back_) || (e.type == Ev::CONSOLE && console_)) break;
        queue_.pop_front();
        if (e.type == Ev::MOVE) {
            pos_ = e.pos;
        } else if (e.type == Ev::BACK) {
            back_ = true;
        } else if (e.type == Ev::CONSOLE) {
            console_ = true;
        } else if (e.type == Ev::PRESS) {
            pos_ = e.pos;
            if (!held_) {
                held_ = down_ = true;
                claimed_ = false;
                break;
            }
        } else if (held_) {
            held_ = false;
            up_ = true;
            break;
        }
    }
}

}  // namespace host
