#include "host/Input.h"

namespace host {

void Input::BeginFrame() {
    // A press claimed by the interface ends with its release frame.
    if (up_) claimed_ = false;
    down_ = up_ = back_ = false;
    bool transition = false;
    while (!queue_.empty()) {
        Event e = queue_.front();
        if (e.type == Ev::MOVE) {
            pos_ = e.pos;
        } else if (e.type == Ev::BACK) {
            if (back_) break;
            back_ = true;
        } else {
            if (transition) break;
            if (e.type == Ev::PRESS) {
                if (!held_) {
                    held_ = true;
                    down_ = true;
                    claimed_ = false;
                    transition = true;
                }
                pos_ = e.pos;
            } else if (held_) {
                held_ = false;
                up_ = true;
                transition = true;
            }
        }
        queue_.pop_front();
    }
}

}  // namespace host
