// The game manager's screens: switching panels with the blur behind them,
// closing back to the screen of the run state, screens over a waiting stage,
// overlay messages, the star-box badge, button sounds and languages.

#include <algorithm>
#include <cmath>
#include <limits>

#include "flow/Blur.h"
#include "flow/AdsModify.h"
#include "flow/FreeSkinTutorial.h"
#include "flow/GameManager.h"
#include "flow/ScrollRectSnap.h"
#include "flow/StarFrogReward.h"
#include "host/Clock.h"
#include "host/Drawable.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Random.h"
#include "playfield/Moon.h"
#include "playfield/SoundManager.h"
#include "progression/RewardDraws.h"
#include "services/MoreGameWebView.h"
#include "services/VoskSDK.h"

namespace plimo {

void GameManager::BlurIn() {
    if (!blur) return;
    blur->SetEnabled(true);
    blur->SetBlur(true, true);
}

void GameManager::BlurOut() {
    if (!blur) return;
    blur->SetEnabled(true);
    blur->SetBlur(false, true);
}

void GameManager::BlurReset() {
    if (blur) blur->ResetBlur();
}

void GameManager::ShowUI(UIState dest) {
    if (levelEditMode) return;
    NeedScreen(dest);
    const int d = static_cast<int>(dest);
    const UIState c = currUIState_;
    // Leaving the star box collects a box still open there.
    if (c == UIState::STAR_BOX && dest != UIState::STAR_BOX)
        if (StarFrogReward* box = StarBoxPanel()) box->OnHidePanel();
    if (d < 0 || d >= UI_STATE_COUNT) {
        // An unknown screen: nothing is left showing.
        for (host::Object* p : toggleUI)
            if (p) p->SetActive(false);
        currUIState_ = dest;
        return;
    }
    if (dest != UIState::GAMEOVER && dest != UIState::BUYCOINS) {
        for (int i = 0; i < UI_STATE_COUNT; ++i)
            if (toggleUI[i]) toggleUI[i]->SetActive(i == d);
    }
    if (dest == UIState::PAUSE) {
        LogKey(AnalyticsKey::OPEN_PAUSE);
        BlurIn();  // the pause tip stays
        if (AdsModify* ads = ctx().slots.Get<AdsModify>()) ads->ShowBanner();
        currUIState_ = dest;
        return;
    }
    // The tip belongs to the one pause it was set for.
    if (pauseTipText) {
        pauseTipText->text.clear();
        pauseTipText->SetTerm("");
    }
    auto from = [c](std::initializer_list<UIState> states) {
        for (UIState s : states)
            if (s == c) return true;
        return false;
    };
    switch (dest) {
        case UIState::MAINMENU:
            if (from({UIState::SKIN, UIState::SHOP, UIState::OPTION, UIState::SELECT_STAGE, UIState::STAR_BOX,
                      UIState::TUTORIAL_STAR_FROG}))
                BlurOut();
            else if (c == UIState::PAUSE)
                BlurReset();
            UpdateNotification();
            if (tutorialAnim) tutorialAnim->SetActive(false);
            RefreshStarBoxBadge();
            break;
        case UIState::INGAME:
            if (pauseButton) pauseButton->interactable = true;
            if (from({UIState::PAUSE, UIState::SKIN, UIState::SHOP, UIState::SELECT_STAGE, UIState::TUTORIAL_STAR_FROG}))
                BlurOut();
            else if (c == UIState::GAMEOVER)
                BlurReset();
            break;
        case UIState::GAMEOVER: StartRoutine(ShowGameoverUI()); break;
        case UIState::STAGECLEAR:
            if (from({UIState::SKIN, UIState::SHOP, UIState::OPTION})) BlurOut();
            UpdateNotification();
            break;
        case UIState::SKIN:
            LogKey(AnalyticsKey::OPEN_SKIN);
            if (c == UIState::BUYCOINS) HideScreenMessage();
            else if (!CoinShopFromSkins()) BlurIn();  // back from the coin shop, the field is blurred already
            break;
        case UIState::SHOP:
            LogKey(AnalyticsKey::OPEN_SHOP);
            // Opened from the skins (a price the player cannot pay), it is a
            // step aside: closing it goes back there, under the same blur.
            if (c != UIState::SHOP) coinShopFromSkins_ = c == UIState::SKIN;
            if (c != UIState::SKIN) BlurIn();
            break;
        case UIState::OPTION:
            LogKey(AnalyticsKey::OPEN_OPTION);
            if (!from({UIState::LANGUAGE, UIState::CREDIT})) BlurIn();
            break;
        case UIState::BUYCOINS:
            LogKey(AnalyticsKey::OPEN_SKIN_COIN);
            ShowScreenMessage(1);
            break;
        case UIState::LANGUAGE:
        case UIState::CREDIT:
            if (c != UIState::OPTION) BlurIn();
            break;
        case UIState::SELECT_STAGE:
            LogKey(AnalyticsKey::OPEN_SELECT_STAGE);
            BlurIn();
            break;
        case UIState::STAR_BOX:
            BlurIn();
            if (StarFrogReward* box = StarBoxPanel()) box->OnShowPanel();
            break;
        case UIState::RATE:
        case UIState::TUTORIAL_STAR_FROG: BlurIn(); break;
        default: break;
    }
    if (dest != UIState::SHOP) coinShopFromSkins_ = false;
    // Every screen change shows the banner again (the ad policy keeps it away
    // after ad removal; showing it twice is harmless).
    if (AdsModify* ads = ctx().slots.Get<AdsModify>()) ads->ShowBanner();
    currUIState_ = dest;
}

// Null when the star box has no panel yet or its panel lacks the component; ShowUI tests for both
// through the one pointer.
StarFrogReward* GameManager::StarBoxPanel() const {
    host::Object* p = toggleUI[static_cast<int>(UIState::STAR_BOX)];
    return p ? p->GetComponent<StarFrogReward>() : nullptr;
}

void GameManager::CancelUI() {
    if (currUIState_ == UIState::SHOP && coinShopFromSkins_) {
        ShowUI(UIState::SKIN);
        return;
    }
    switch (_playerState) {
        case PlayerState::DEFAULT: ShowUI(UIState::MAINMENU); break;
        case PlayerState::READY:
            ShowUI(UIState::INGAME);
            SetAdditionalUIState(false);
            break;
        case PlayerState::STAGECLEAR: ShowUI(UIState::STAGECLEAR); break;
        default: break;
    }
}

// Holds or resumes the stage behind a screen through `isPaused` and the time scale. Both are set
// before the hint is looked at, so they work without a hint too.
void GameManager::SetAdditionalUIState(bool isOn) {
    isPaused = isOn;
    SetTimeScale(isOn ? ZERO_SCALE_FACTOR : ORIGIN_SCALE_FACTOR, ctx().clock->fixedDeltaTime);
    if (!tutorialAnim) return;
    // The aiming hint would show through the screen: stop drawing it meanwhile.
    std::vector<host::Drawable*> drawn;
    tutorialAnim->GetComponentsInChildren(drawn);
    // Only drawing is switched, not the active state, so a hint that was inactive stays inactive
    // when the screen closes.
    for (host::Drawable* d : drawn) d->visible = !isOn;
}

void GameManager::ShowScreenMessage(int idx) {
    NeedScreen(UIState::BUYCOINS);  // the overlay's messages
    if (UIcamBlur) UIcamBlur->SetEnabled(true);
    if (UICanvas_screenOverlay) UICanvas_screenOverlay->SetActive(true);
    // An index out of range or an empty slot still leaves the overlay and its blur on, just
    // without a message. A message shown earlier is not taken down here; HideScreenMessage does
    // that.
    if (idx >= 0 && idx < static_cast<int>(UICanvas_screenOverlayMessages.size()) && UICanvas_screenOverlayMessages[idx])
        UICanvas_screenOverlayMessages[idx]->SetActive(true);
}

// Clears every message, so no caller has to remember which index was shown.
void GameManager::HideScreenMessage() {
    if (UIcamBlur) UIcamBlur->SetEnabled(false);
    for (host::Object* m : UICanvas_screenOverlayMessages)
        if (m) m->SetActive(false);
    if (UICanvas_screenOverlay) UICanvas_screenOverlay->SetActive(false);
}

void GameManager::UpdateNotification() {
    // The skin button's dot: the coins cover a random skin and one is left to buy.
    int owned = static_cast<int>(inventory_.Skins().size());
    bool left = false;
    for (int s = 0; s < SKIN_MAX_COUNT && !left; ++s) left = !ScrollRectSnap::IsCannotBuySkins(s) && !inventory_.IsInInventory(s);
    // Stage five's free skin, when its tutorial was cut short, waits there too.
    bool gift = freeSkinTutorial && freeSkinTutorial->GiftOwed();
    bool on = left && (gift || inventory_.Coins() >= ScrollRectSnap::PriceFor(std::max(1, owned)));
    for (host::Object* n : notifications)
        if (n) n->SetActive(on);
}

void GameManager::DeactivateAllNotifications() {
    for (host::Object* n : notifications)
        if (n) n->SetActive(false);
}

void GameManager::PlayButtonSound(bool isClose) {
    if (isClose) PlaySfx(SoundType::BUTTON_CLOSE);
    else PlaySfx(SoundType::BUTTON_0, 2);
}

void GameManager::CancelBlur() {
    if (!blur) return;
    blur->SetEnabled(true);
    blur->SetBlur(false, true);
}

// Splits the stars into whole boxes and the rest towards the next one. A rest of 3 gives a
// progress text of "3/" followed by STARS_PER_BOX.
GameManager::StarBoxBadge GameManager::StarBoxBadgeFor(int earned, int spent) {
    RewardDraws::BoxCount b = RewardDraws::StarBoxesFor(earned, spent);
    return {b.boxes, std::to_string(b.towards) + "/" + std::to_string(STARS_PER_BOX)};
}

void GameManager::RefreshStarBoxBadge() {
    // Without a star counter the earned stars count as 0, and without a time controller so do the
    // spent ones unless StoredInt's default says otherwise.
    StarBoxBadge b = StarBoxBadgeFor(allStarCount ? allStarCount() : 0, StoredInt(TimeCtrlKey::StoredSpendStarCount));
    if (starBoxCanOpenCountText) starBoxCanOpenCountText->text = std::to_string(b.boxes);
    if (starBoxStarProgressText) starBoxStarProgressText->text = b.progress;
    if (starBoxBadgeAnimation) starBoxBadgeAnimation(b.boxes > 0);
}

// ---- languages -----------------------------------------------------------------

void GameManager::InitializeLanguage() {
    if (!localization) return;
    // StartLanguage's result is used as an index unchecked, so LANGUAGES must hold an entry for
    // each LANGUAGE_TYPE below NONE, in the same order.
    localization->SetCurrentLanguage(host::Localization::LANGUAGES[StartLanguage(prefs)]);
    // Texts composed in code, and the mark on the language list, follow a
    // change of language at once.
    localization->Language().Subscribe([this](const std::string& language) {
        RefreshStageText();
        const auto& langs = host::Localization::LANGUAGES;
        auto at = std::find(langs.begin(), langs.end(), language);
        // A language missing from the list gives -1, which matches no button: all become
        // selectable and none is marked.
        UpdateLanguageButtonState(at == langs.end() ? -1 : static_cast<int>(at - langs.begin()));
    });
}

// Returns an index into the languages, from 0 up to but not including NONE. A missing choice falls
// back silently; an unusable one falls back with a log line unless `log` is false.
int GameManager::StartLanguage(const host::Prefs* prefs, bool log) {
    // The language the player picked in the options comes back at the next
    // start; a first start (or a store without the choice) opens in Simplified
    // Chinese, the game's home language.
    const int fallback = static_cast<int>(LANGUAGE_TYPE::S_CHINESE);
    if (!prefs || !prefs->HasKey(USER_LANGUAGE)) return fallback;
    // The key is known to exist by now, so getting this default back means its value could not be
    // read as a number. Being negative, it also fails the range check below, and only the log
    // wording differs.
    constexpr int NOT_A_NUMBER = std::numeric_limits<int>::min();
    int stored = prefs->GetInt(USER_LANGUAGE, NOT_A_NUMBER);
    if (stored < 0 || stored >= static_cast<int>(LANGUAGE_TYPE::NONE)) {
        if (!log) return fallback;
        if (stored == NOT_A_NUMBER)
            host::Log("Language: the stored \"", USER_LANGUAGE, "\" is not a language number; opening in S_CHINESE.");
        else
            host::Log("Language: the stored \"", USER_LANGUAGE, "\" is ", stored,
                      ", which is no language (0 to 10); opening in S_CHINESE.");
        return fallback;
    }
    return stored;
}

// An index outside the list changes nothing: no sound, no save. A valid one is written and flushed
// before the language switches, so the choice is already stored when the texts change.
void GameManager::SelectLanguage(int langIdx) {
    const auto& langs = host::Localization::LANGUAGES;
    if (langIdx < 0 || langIdx >= static_cast<int>(langs.size())) {
        host::Log("No language ", langIdx, ".");
        return;
    }
    if (prefs) {
        prefs->SetInt(USER_LANGUAGE, langIdx);
        prefs->Flush();
    }
    PlaySfx(SoundType::BUTTON_0, 2);
    if (localization) localization->SetCurrentLanguage(langs[langIdx]);
    // The subscription in InitializeLanguage marks the list as well, but only with a localization
    // present; this call keeps the buttons right without one.
    UpdateLanguageButtonState(langIdx);
}

// The current language's button is marked and cannot be pressed, while all others can. Empty slots
// and buttons without a "Selected" child are passed over.
void GameManager::UpdateLanguageButtonState(int langIdx) {
    for (int i = 0; i < static_cast<int>(languageButtons.size()); ++i) {
        if (!languageButtons[i]) continue;
        languageButtons[i]->interactable = i != langIdx;
        if (host::Object* mark = languageButtons[i]->object().Find("Selected")) mark->SetActive(i == langIdx);
    }
}

// Falls back to `defV` when there is no time controller; SetStoredInt drops its value in the same
// case.
int GameManager::StoredInt(TimeCtrlKey key, int defV) const {
    TimeController* tc = ctx().slots.Get<TimeController>();
    return tc ? tc->GetStoredIntData(key, defV) : defV;
}

void GameManager::SetStoredInt(TimeCtrlKey key, int value) {
    if (TimeController* tc = ctx().slots.Get<TimeController>()) tc->SetStoredIntData(key, value);
}

// Without a localization the term itself is returned, so a text shows its key and not a blank.
std::string GameManager::Term(const std::string& term) const { return localization ? localization->Get(term) : term; }

void GameManager::OnShowMoreGameBtnClick() {
    const MoreGameSettings* s = MoreGameWebView::Settings();
    // The settings may be absent, and so may the id in them; both are checked because the id is
    // dereferenced below.
    if (!s || !s->gameId) {
        host::Log("More games: no game id is set for the publisher's page; nothing is opened.");
        return;
    }
    VoskSDK* vosk = ctx().slots.Get<VoskSDK>();
    MoreGameWebView::ShowMoreView(*s->gameId, vosk ? vosk->GetUnicode() : "");
}

bool GameManager::IsMoonPlayingLobbyIdle() const {
    return moon && moon->anim && moon->anim->CurrentStateName() == MOON_LOBBY_IDLE;
}

}  // namespace plimo
