#pragma once
// The in-game message dialog: a copy of the dialog template that shows one
// message, its title and up to three buttons, and goes away when one is
// pressed. The template's look is built with the screens (app/); this is what
// a copy does with what it is given.

#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/ui/Ui.h"

namespace plimo {

using PopupAction = std::function<void()>;

// Which of the dialog's buttons: the one that accepts, the one that declines
// (the back key presses it), and a third way.
enum class PopupRole { POSITIVE, NEGATIVE, NEUTRAL };

struct PopupButton {
    PopupRole role = PopupRole::POSITIVE;
    std::string label;  // a term of the texts, or shown as written
    PopupAction action;  // may be empty
};

struct PopupMessage {
    std::string title, content;  // terms of the texts, or shown as written
    std::vector<PopupButton> buttons;
};

class EditorPopup : public host::Cloneable<EditorPopup> {
public:
    host::ui::Text* titleText = nullptr;
    host::ui::Text* contentText = nullptr;
    host::ui::Text* positiveText = nullptr;
    host::ui::Text* negativeText = nullptr;
    host::ui::Text* neutralText = nullptr;
    host::ui::Button* positiveBtn = nullptr;
    host::ui::Button* negativeBtn = nullptr;
    host::ui::Button* neutralBtn = nullptr;
    // What hides with an empty title (the ribbon it sits on), and the card's
    // stack, which then starts higher: no gap where the ribbon would be.
    host::Object* titleHolder = nullptr;
    host::ui::VerticalLayout* stack = nullptr;
    float paddingWithoutTitle = 70;
    // The buttons' place (reference units): one or two share a row, each
    // `buttonWidth` wide and `buttonSpacing` apart; three stand one above
    // the other, `stackedWidth` wide, since a third of a row leaves too
    // little room for a label in most languages.
    host::Object* buttonRow = nullptr;
    float buttonWidth = 400, buttonHeight = 140, buttonSpacing = 30, stackedWidth = 640;
    // Told once when the dialog closes, before the pressed button's action runs.
    std::function<void()> onClosed;

    // Fills the copy: texts, the buttons whose labels are not empty, and
    // their actions. `m` has been checked by the manager.
    void OnNativeDialogPopup(const PopupMessage& m);
    // As a press of that button: the dialog closes, then its action runs,
    // once however often it is pressed. False when the dialog has no such button.
    bool Press(PopupRole role);
    // Closes without running any action (the back key with no negative button).
    void Dismiss();
    bool Closed() const { return closed_; }
    bool HasButton(PopupRole role) const;

    // What the player reads: the title, the message and the labels in the
    // order they stand, left to right.
    std::string Title() const;
    std::string Message() const;
    std::vector<std::string> Labels() const;
    std::vector<host::ui::Button*> ShownButtons() const;

    void RemapReferences(const host::ObjectMap& m) override;

private:
    host::ui::Button* ButtonOf(PopupRole role) const;
    host::ui::Text* LabelOf(PopupRole role) const;
    void Close();
    void SetText(host::ui::Text& t, const std::string& s) const;
    PopupAction actions_[3];
    bool closed_ = false;
};

}  // namespace plimo
