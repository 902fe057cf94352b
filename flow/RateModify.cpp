#include "flow/RateModify.h"

#include "flow/GameManager.h"
#include "flow/RateDocument.h"
#include "flow/TimeController.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Utf8.h"
#include "services/NativePopupManager.h"
#include "services/VoskSDK.h"

namespace plimo {

GameManager* RateModify::Gm() const { return ctx().slots.Get<GameManager>(); }

bool RateModify::IsRated() const {
    const GameManager* gm = Gm();
    return gm && gm->prefs && gm->prefs->GetInt(IS_RATED, 0) != 0;
}

std::string RateModify::RewardMessage(int reward, const host::Localization* texts) {
    if (reward == 0) return texts ? texts->Get(NO_REWARD_MESSAGE) : NO_REWARD_MESSAGE;
    return host::FormatText(texts ? texts->Get(REWARD_MESSAGE) : REWARD_MESSAGE, {std::to_string(reward)});
}

bool RateModify::Showing() const {
    const GameManager* gm = Gm();
    return gm && gm->CurrUIState() == UIState::RATE && object().ActiveInHierarchy();
}

bool RateModify::ReadPrompt(int index, RatePrompt& out, std::string& why) const {
    const VoskSDK* vosk = ctx().slots.Get<VoskSDK>();
    RateDocument doc;
    return RateDocument::Parse(vosk ? vosk->getConfigJsonData("rrr") : "0", doc, why) && doc.Prompt(index, out, why);
}

void RateModify::ExecuteRate() {
    if (!ctx().slots.Get<RateModify>()) ctx().slots.Put<RateModify>(this);
    const VoskSDK* vosk = ctx().slots.Get<VoskSDK>();
    // A negative interval is read as no interval at all, like 0: it cannot
    // have meant a prompt at every start.
    const int interval = vosk ? vosk->RateInterval() : 0;
    if (interval <= 0) return;
    ++executeCount;
    if (IsRated() || !vosk->IsShowRate() || executeCount < interval) return;
    TimeController* timers = ctx().slots.Get<TimeController>();
    if (!timers || !timers->IsConfigured(TimeCtrlKey::EveryDayRateCount)) {
        host::Log("Rating prompt: no daily allowance is kept for it; not shown.");
        return;
    }
    host::Observable<int>& allowance = timers->GetIntDailyRefresh(TimeCtrlKey::EveryDayRateCount);
    if (allowance.Value() < 1) return;
    // The prompt this showing would use is read before anything is spent: a
    // document the publisher damaged costs the player no prompt of the day.
    RatePrompt prompt;
    std::string why;
    if (!ReadPrompt(allowance.Value() - 1, prompt, why)) {
        host::Log("Rating prompt: the configuration's \"rrr\" cannot be shown (", why,
                  "); no prompt, nothing spent.");
        return;
    }
    executeCount = 0;
    allowance.Set(allowance.Value() - 1);
    ShowRate();
}

bool RateModify::ShowRate() {
    const VoskSDK* vosk = ctx().slots.Get<VoskSDK>();
    RateDocument doc;
    std::string why;
    if (!RateDocument::Parse(vosk ? vosk->getConfigJsonData("rrr") : "0", doc, why)) {
        host::Log("Rating prompt: the configuration's \"rrr\" cannot be shown (", why, ").");
        return false;
    }
    textList = doc.textList;
    btnTextList = doc.btnTextList;
    rewardList = doc.rewardList;
    TimeController* timers = ctx().slots.Get<TimeController>();
    const int index = timers && timers->IsConfigured(TimeCtrlKey::EveryDayRateCount)
                          ? timers->GetIntDailyRefresh(TimeCtrlKey::EveryDayRateCount).Value()
                          : 0;
    const host::Localization* texts = ctx().localization;
    RatePrompt prompt;
    if (!doc.Prompt(index, texts ? texts->CurrentLanguage() : doc.language, prompt, why)) {
        host::Log("Rating prompt: the configuration's \"rrr\" cannot be shown (", why, ").");
        return false;
    }
    if (prompt.reward > RateDocument::MAX_REWARD) {
        host::Log("Rating prompt: the configured reward of ", prompt.reward, " coins is more than a rating pays; it pays ",
                  RateDocument::MAX_REWARD, ".");
        prompt.reward = RateDocument::MAX_REWARD;
    }
    // The publisher's words are shown as written, up to a few lines' worth:
    // a text of thousands of characters would be laid out again every frame
    // the prompt shows, and no player reads that far.
    struct Shown {
        std::string* text;
        const char* what;
    } shown[] = {{&prompt.text, "text"}, {&prompt.btn0, "first button's label"}, {&prompt.btn1, "second button's label"}};
    for (const Shown& s : shown)
        if (size_t had = host::CapShownText(*s.text))
            host::Log("Rating prompt: the configuration's ", s.what, " has ", had, " characters; the first ",
                      host::MAX_SHOWN_CHARS, " are shown.");
    currentReward = prompt.reward;
    if (contentText) {
        if (prompt.textInLanguage) {
            contentText->SetTerm("");
            contentText->text = prompt.text;
        } else {
            contentText->SetTerm(OWN_TEXT);
        }
    }
    if (rewardObj) rewardObj->SetActive(currentReward > 0);
    if (rewardText) rewardText->text = "+" + std::to_string(currentReward);
    SetAnswer(btn0, btn0Text, prompt.btn0, prompt.labelsInLanguage ? nullptr : OWN_BTN0);
    SetAnswer(btn1, btn1Text, prompt.btn1, prompt.labelsInLanguage ? nullptr : OWN_BTN1);
    if (btnClose) {
        btnClose->onClick.clear();
        btnClose->AddListener([this] {
            if (GameManager* gm = Gm()) gm->PlayButtonSound(true);
            ShowInGameUI();
        });
    }
    if (onShow) onShow();
    if (GameManager* gm = Gm()) gm->ShowUI(UIState::RATE);
    return true;
}

void RateModify::SetAnswer(host::ui::Button* b, host::ui::Text* label, const std::string& text, const char* term) {
    if (!b) return;
    // A button one prompt hid shows again for a prompt that labels it: each
    // prompt is the publisher's whole screen.
    b->object().SetActive(!text.empty());
    if (text.empty()) return;
    if (label && term) {
        label->SetTerm(term);
    } else if (label) {
        label->SetTerm("");
        label->text = text;
    }
    b->onClick.clear();
    b->AddListener([this] {
        if (GameManager* gm = Gm()) gm->PlayButtonSound(false);
    });
    b->AddListener([this] { GoPlayStore(); });
    b->AddListener([this] { ShowInGameUI(); });
}

void RateModify::GoPlayStore() {
    VoskSDK* vosk = ctx().slots.Get<VoskSDK>();
    if (!vosk) return;
    // The reward of the prompt the player answered, whatever shows by the
    // time the store reports back.
    const int reward = currentReward;
    vosk->appraise([this, reward] { RewardRating(reward); });
}

void RateModify::ShowInGameUI() {
    GameManager* gm = Gm();
    if (!gm) return;
    gm->ShowUI(UIState::INGAME);
    gm->CancelBlur();
}

void RateModify::RewardRating(int reward) {
    // The store page may report more than once, and a rating is paid once
    // for the life of the installation.
    if (IsRated()) {
        host::Log("Rating: the store page reported back after the rating was rewarded; nothing paid.");
        return;
    }
    GameManager* gm = Gm();
    if (!gm) return;
    if (reward < 0) reward = 0;
    if (reward > RateDocument::MAX_REWARD) {
        host::Log("Rating: a reward of ", reward, " coins is more than a rating pays; it pays ", RateDocument::MAX_REWARD, ".");
        reward = RateDocument::MAX_REWARD;
    }
    gm->CancelUI();
    gm->GetCoin(reward);  // and the save file is written
    if (auto* popups = ctx().slots.Get<NativePopupManager>())
        popups->Popup(DONE_TITLE, RewardMessage(reward, ctx().localization), DONE_BUTTON);
    if (gm->prefs) gm->prefs->SetInt(IS_RATED, 1);
}

}  // namespace plimo
