#pragma once
// Every message of the game that is not a screen of its own (no video to
// show, a daily allowance used up, a failed payment) goes through Popup: a
// dialog over everything, with a title, a message and one to three buttons.
// On this machine it is drawn in the game from the dialog template; without a
// template the message goes to the log and is taken as accepted. One per
// game, reached through the context's slots.

#include <deque>
#include <functional>
#include <string>

#include "host/Component.h"
#include "services/EditorPopup.h"

namespace plimo {

class NativePopupManager : public host::Component {
public:
    // The dialog's look, copied for each message under this object ("EditorPopup").
    const host::Object* popupTemplate = nullptr;
    // Builds the template the first time a dialog is asked for, so that the
    // start draws no dialog art the player may never see.
    std::function<const host::Object*()> loadTemplate;
    // Messages that wait while one shows; beyond this many more are dropped.
    static constexpr size_t MAX_WAITING = 4;

    // A message with the positive label "ok" and no other button unless
    // given; a button shows only when its label is not empty.
    void Popup(const std::string& title, const std::string& content, const std::string& positiveStr = "ok",
               const std::string& negativeStr = "", const std::string& neutralStr = "", PopupAction positive = {},
               PopupAction negative = {}, PopupAction neutral = {});
    // The same with the buttons listed (at most one of each role).
    void Popup(PopupMessage message);

    // The dialog on screen, or null.
    EditorPopup* Showing() const { return showing_; }
    size_t Waiting() const { return waiting_.size(); }
    // The device back key while a dialog shows: the negative button when the
    // dialog has one, else the dialog closes running no action, as a phone's
    // own dialog does when the back key cancels it. False when none shows.
    bool OnBackKey();

    // Checks a message and mends what it can; false when it is not shown at
    // all. Every fault is logged.
    static bool Check(PopupMessage& m);

    // The next waiting message, once the dialog before it has closed.
    void Update() override;

private:
    void Show(PopupMessage m);
    static bool Same(const PopupMessage& a, const PopupMessage& b);
    EditorPopup* showing_ = nullptr;
    PopupMessage showingMessage_;
    std::deque<PopupMessage> waiting_;
};

}  // namespace plimo
