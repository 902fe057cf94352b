#include "services/EditorPopup.h"

#include <algorithm>

#include "host/Localization.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/Utf8.h"

namespace plimo {

namespace ui = host::ui;

namespace {
// Left to right, as phones' own dialogs place them: the third way apart at
// the left, then decline, then accept at the right.
constexpr PopupRole ROW_ORDER[] = {PopupRole::NEUTRAL, PopupRole::NEGATIVE, PopupRole::POSITIVE};
// The label a dialog gets when its caller names none.
constexpr const char* DEFAULT_LABEL = "ok";
}  // namespace

ui::Button* EditorPopup::ButtonOf(PopupRole role) const {
    switch (role) {
        case PopupRole::POSITIVE: return positiveBtn;
        case PopupRole::NEGATIVE: return negativeBtn;
        case PopupRole::NEUTRAL: return neutralBtn;
    }
    return nullptr;
}

ui::Text* EditorPopup::LabelOf(PopupRole role) const {
    switch (role) {
        case PopupRole::POSITIVE: return positiveText;
        case PopupRole::NEGATIVE: return negativeText;
        case PopupRole::NEUTRAL: return neutralText;
    }
    return nullptr;
}

// A text the game passes is a term when the texts know it, so a message
// written once in the game's first language reads in every language; what
// they do not know (a store's reason for a failed payment) shows as written.
// The default label "ok" is the texts' own OK.
void EditorPopup::SetText(ui::Text& t, const std::string& s) const {
    std::string term = s == DEFAULT_LABEL ? "OK" : s;
    const host::Localization* loc = object().scene() ? ctx().localization : nullptr;
    const host::Localization::Texts* english = loc ? loc->TextsOf(host::Localization::DEFAULT_LANGUAGE) : nullptr;
    const host::Localization::Texts* current = loc ? loc->TextsOf(loc->CurrentLanguage()) : nullptr;
    if (!s.empty() && ((english && english->contains(term)) || (current && current->contains(term)))) {
        t.SetTerm(term);
    } else {
        t.SetTerm("");
        t.text = s;
        // A text from outside (a store's reason) is shown up to a few lines' worth.
        if (size_t had = host::CapShownText(t.text))
            host::Log("Popup: a text of ", had, " characters; the first ", host::MAX_SHOWN_CHARS, " are shown.");
    }
}

void EditorPopup::OnNativeDialogPopup(const PopupMessage& m) {
    if (titleText) SetText(*titleText, m.title);
    if (titleHolder) titleHolder->SetActive(!m.title.empty());
    if (stack && m.title.empty()) stack->paddingTop = paddingWithoutTitle;
    if (contentText) {
        SetText(*contentText, m.content);
        contentText->object().SetActive(!m.content.empty());
    }
    std::string labels[3];
    for (const PopupButton& b : m.buttons) {
        int r = static_cast<int>(b.role);
        labels[r] = b.label;
        actions_[r] = b.action;
    }
    std::vector<ui::Button*> shown;
    for (PopupRole role : ROW_ORDER) {
        ui::Button* btn = ButtonOf(role);
        if (!btn) continue;
        const std::string& label = labels[static_cast<int>(role)];
        btn->object().SetActive(!label.empty());
        if (label.empty()) continue;
        if (ui::Text* t = LabelOf(role)) SetText(*t, label);
        btn->AddListener([this, role] { Press(role); });
        shown.push_back(btn);
    }
    int n = static_cast<int>(shown.size());
    bool stacked = n > 2;
    for (int i = 0; i < n; ++i) {
        ui::RectTransform& rt = ui::RectOf(shown[i]->object());
        float offset = i - (n - 1) / 2.0f;
        rt.sizeDelta = {stacked ? stackedWidth : buttonWidth, buttonHeight};
        rt.anchoredPosition = stacked ? host::Vec2{0, -offset * (buttonHeight + buttonSpacing)}
                                      : host::Vec2{offset * (buttonWidth + buttonSpacing), 0};
    }
    if (buttonRow) {
        ui::RectTransform& row = ui::RectOf(*buttonRow);
        row.sizeDelta.y = stacked ? n * buttonHeight + (n - 1) * buttonSpacing : buttonHeight;
    }
}

bool EditorPopup::HasButton(PopupRole role) const {
    ui::Button* b = ButtonOf(role);
    return b && b->object().ActiveSelf();
}

bool EditorPopup::Press(PopupRole role) {
    if (!HasButton(role)) return false;
    if (closed_) return true;  // a second press of a closing dialog does nothing again
    Close();
    // Copied out: the action may open the next dialog, and this one is going.
    PopupAction action = actions_[static_cast<int>(role)];
    if (action) action();
    return true;
}

void EditorPopup::Dismiss() {
    if (!closed_) Close();
}

void EditorPopup::Close() {
    closed_ = true;
    if (onClosed) {
        auto told = std::move(onClosed);
        onClosed = nullptr;
        told();
    }
    if (object().scene()) object().scene()->Destroy(object());
}

std::string EditorPopup::Title() const {
    return titleText && (!titleHolder || titleHolder->ActiveSelf()) ? titleText->Displayed() : std::string();
}

std::string EditorPopup::Message() const {
    return contentText && contentText->object().ActiveSelf() ? contentText->Displayed() : std::string();
}

std::vector<ui::Button*> EditorPopup::ShownButtons() const {
    std::vector<ui::Button*> out;
    for (PopupRole role : ROW_ORDER)
        if (HasButton(role)) out.push_back(ButtonOf(role));
    return out;
}

std::vector<std::string> EditorPopup::Labels() const {
    std::vector<std::string> out;
    for (PopupRole role : ROW_ORDER)
        if (HasButton(role)) out.push_back(LabelOf(role) ? LabelOf(role)->Displayed() : std::string());
    return out;
}

void EditorPopup::RemapReferences(const host::ObjectMap& m) {
    titleText = host::Remap(titleText, m);
    contentText = host::Remap(contentText, m);
    positiveText = host::Remap(positiveText, m);
    negativeText = host::Remap(negativeText, m);
    neutralText = host::Remap(neutralText, m);
    positiveBtn = host::Remap(positiveBtn, m);
    negativeBtn = host::Remap(negativeBtn, m);
    neutralBtn = host::Remap(neutralBtn, m);
    titleHolder = host::Remap(titleHolder, m);
    buttonRow = host::Remap(buttonRow, m);
    stack = host::Remap(stack, m);
}

}  // namespace plimo
