#include "services/NativePopupManager.h"

#include "host/Log.h"
#include "host/Scene.h"

namespace plimo {

namespace {
const char* RoleName(PopupRole r) {
    switch (r) {
        case PopupRole::POSITIVE: return "positive";
        case PopupRole::NEGATIVE: return "negative";
        case PopupRole::NEUTRAL: return "neutral";
    }
    return "?";
}
}  // namespace

void NativePopupManager::Popup(const std::string& title, const std::string& content, const std::string& positiveStr,
                               const std::string& negativeStr, const std::string& neutralStr, PopupAction positive,
                               PopupAction negative, PopupAction neutral) {
    PopupMessage m{title, content, {}};
    // A button exists exactly when its label is not empty.
    auto add = [&](PopupRole role, const std::string& label, PopupAction& action) {
        if (!label.empty()) m.buttons.push_back({role, label, std::move(action)});
        else if (action) host::Log("Popup \"", title, "\": the ", RoleName(role), " action has no button and never runs.");
    };
    add(PopupRole::NEUTRAL, neutralStr, neutral);
    add(PopupRole::NEGATIVE, negativeStr, negative);
    add(PopupRole::POSITIVE, positiveStr, positive);
    // Nothing to press: the positive action goes with the "ok" the dialog is given.
    if (m.buttons.empty() && positive) m.buttons.push_back({PopupRole::POSITIVE, "", std::move(positive)});
    Popup(std::move(m));
}

bool NativePopupManager::Check(PopupMessage& m) {
    // Nothing to read: a caller's mistake, and an empty card would only
    // puzzle the player. Nothing was accepted, so no action runs.
    if (m.title.empty() && m.content.empty()) {
        host::Log("Popup: a dialog with neither a title nor a message is not shown.");
        return false;
    }
    // More than the three buttons a dialog has: the first three are kept.
    if (m.buttons.size() > 3) {
        host::Log("Popup \"", m.title, "\": ", m.buttons.size(), " buttons asked, a dialog has three; the first three are kept.");
        m.buttons.resize(3);
    }
    // Two of one role: the first is kept, since the dialog has one place each.
    std::vector<PopupButton> kept;
    bool seen[3] = {};
    for (PopupButton& b : m.buttons) {
        int r = static_cast<int>(b.role);
        if (seen[r]) {
            host::Log("Popup \"", m.title, "\": a second ", RoleName(b.role), " button (\"", b.label, "\") is left out.");
            continue;
        }
        seen[r] = true;
        kept.push_back(std::move(b));
    }
    m.buttons = std::move(kept);
    // A button without a label would not show and could not be pressed.
    std::vector<PopupButton> labelled;
    for (PopupButton& b : m.buttons) {
        if (b.label.empty() && b.role != PopupRole::POSITIVE) {
            host::Log("Popup \"", m.title, "\": the ", RoleName(b.role), " button has no label and is left out.");
            continue;
        }
        labelled.push_back(std::move(b));
    }
    m.buttons = std::move(labelled);
    // No button would leave the player shut in: the dialog gets "ok".
    if (m.buttons.empty()) {
        host::Log("Popup \"", m.title, "\": no buttons; it gets \"ok\" so that it can be closed.");
        m.buttons.push_back({PopupRole::POSITIVE, "ok", {}});
    }
    for (PopupButton& b : m.buttons)
        if (b.label.empty()) {
            host::Log("Popup \"", m.title, "\": the positive button has no label; it reads \"ok\".");
            b.label = "ok";
        }
    return true;
}

bool NativePopupManager::Same(const PopupMessage& a, const PopupMessage& b) {
    if (a.title != b.title || a.content != b.content || a.buttons.size() != b.buttons.size()) return false;
    for (size_t i = 0; i < a.buttons.size(); ++i)
        if (a.buttons[i].role != b.buttons[i].role || a.buttons[i].label != b.buttons[i].label) return false;
    return true;
}

void NativePopupManager::Popup(PopupMessage m) {
    if (!Check(m)) return;
    if (!popupTemplate && loadTemplate) {
        popupTemplate = loadTemplate();
        loadTemplate = nullptr;
    }
    // No dialog to draw (no template): the player cannot be asked, so the
    // message goes to the log and is taken as accepted.
    if (!popupTemplate || !object().scene()) {
        host::Log("TITLE:", m.title, " Content:", m.content);
        for (PopupButton& b : m.buttons)
            if (b.role == PopupRole::POSITIVE && b.action) b.action();
        return;
    }
    if (showing_ || !waiting_.empty()) {
        // One dialog at a time: a second would cover the first, and the back
        // key could answer only one. The same message again (a double tap
        // that got through) is dropped, since the player already reads it;
        // another waits its turn, up to a few, so no message is lost to a
        // burst; beyond that the oldest are the ones the player still sees.
        // A dropped message runs no action: nothing was accepted.
        bool same = showing_ && Same(showingMessage_, m);
        for (const PopupMessage& w : waiting_) same = same || Same(w, m);
        if (same) {
            host::Log("Popup \"", m.title, "\": already shown; the repeat is dropped.");
            return;
        }
        if (waiting_.size() >= MAX_WAITING) {
            host::Log("Popup \"", m.title, "\": ", MAX_WAITING, " dialogs already wait; this one is dropped.");
            return;
        }
        host::Log("Popup \"", m.title, "\": another dialog is open; this one shows when it closes.");
        waiting_.push_back(std::move(m));
        return;
    }
    Show(std::move(m));
}

void NativePopupManager::Show(PopupMessage m) {
    host::Object& copy = object().scene()->Instantiate(*popupTemplate, &object());
    copy.SetAsLastSibling();  // drawn over anything else under the manager
    copy.SetActive(true);
    auto* popup = copy.GetComponent<EditorPopup>();
    if (!popup) {
        host::Log("Popup: the dialog template has no EditorPopup; \"", m.title, "\" is not shown.");
        object().scene()->Destroy(copy);
        return;
    }
    showing_ = popup;
    showingMessage_ = m;
    popup->onClosed = [this, popup] {
        if (showing_ == popup) showing_ = nullptr;
    };
    popup->OnNativeDialogPopup(m);
}

void NativePopupManager::Update() {
    if (!showing_ && !waiting_.empty()) {
        PopupMessage next = std::move(waiting_.front());
        waiting_.pop_front();
        Show(std::move(next));
    }
}

bool NativePopupManager::OnBackKey() {
    if (!showing_) return false;
    EditorPopup* p = showing_;
    if (p->HasButton(PopupRole::NEGATIVE)) {
        if (auto* b = p->negativeBtn) b->Click();  // as a tap: its sound, then the press
        return true;
    }
    p->Dismiss();
    return true;
}

}  // namespace plimo
