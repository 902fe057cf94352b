#pragma once
// The rating prompt, the component of the rating screen. Every so many stage
// starts ("rate_interval" of the configuration, 0 or missing: never), while
// the day's allowance lasts and until the player has rated once ("IsRated"),
// it asks the player to rate the game in the channel's store; a rating the
// store reports back pays the configured coins, once. What the prompt says,
// its buttons and its reward are the publisher's ("rrr", flow/RateDocument):
// the game only decides when to ask, and puts its own words in the player's
// language where the publisher wrote none in it.
//
// The counters live as long as the game (one component per game, the
// context's RateModify slot once it first counted), so a test's fresh game
// starts from nothing, as a launch does. Nothing here throws: a damaged
// document shows no prompt, spends nothing and says why in the log, and the
// stage being set up carries on.

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/ui/Ui.h"

namespace host {
class Localization;
}

namespace plimo {

class GameManager;

class RateModify : public host::Component {
public:
    static constexpr const char* IS_RATED = "IsRated";
    // The dialog after a rating: terms of the texts, in the player's language.
    static constexpr const char* DONE_TITLE = "完成";
    static constexpr const char* REWARD_MESSAGE = "RATE_REWARD_COINS";  // with the coins paid
    static constexpr const char* NO_REWARD_MESSAGE = "评价成功!";
    static constexpr const char* DONE_BUTTON = "ok";
    // The game's own words for a prompt whose document does not carry the
    // player's language: the publisher's text would be unreadable to them.
    static constexpr const char* OWN_TEXT = "RATE_BODY";
    static constexpr const char* OWN_BTN0 = "RATE_NOW";
    static constexpr const char* OWN_BTN1 = "LATER";

    // Screen elements, set by the screen's builder.
    host::ui::Text* contentText = nullptr;
    host::ui::Button* btn0 = nullptr;
    host::ui::Button* btn1 = nullptr;
    host::ui::Text* btn0Text = nullptr;
    host::ui::Text* btn1Text = nullptr;
    host::ui::Button* btnClose = nullptr;
    // The coins a rating pays, shown while there are any (optional).
    host::Object* rewardObj = nullptr;
    host::ui::Text* rewardText = nullptr;
    // Dresses the screen's frog in the skin the player wears, as it opens.
    std::function<void()> onShow;

    // The prompt's state, kept while the game runs: a launch starts it from nothing.
    std::vector<std::string> textList;
    std::vector<std::string> btnTextList;
    std::vector<int> rewardList;
    int currentReward = 0;
    int executeCount = 0;  // stage starts since the last prompt

    // A stage was set up in stage mode: counts it and shows the prompt when due.
    void ExecuteRate();
    // Fills the screen from the configuration and opens it; false (logged)
    // when the document cannot give a prompt, and then nothing opens.
    bool ShowRate();
    // The answer buttons: the store's page, with the reward waiting for its report.
    void GoPlayStore();
    // Back to the run: the in-game screen, the blur taken away.
    void ShowInGameUI();
    // What a report of the store page does: pays `reward` (0: a thank-you
    // only) once, and never again after a rating was rewarded.
    void RewardRating(int reward);

    bool IsRated() const;
    // The message the dialog shows for a reward, in the current language of
    // `texts` (the term itself without them).
    static std::string RewardMessage(int reward, const host::Localization* texts);
    // The prompt is on screen.
    bool Showing() const;

private:
    GameManager* Gm() const;
    // The prompt at `index` of the configuration's document.
    bool ReadPrompt(int index, struct RatePrompt& out, std::string& why) const;
    // An answer button: hidden without a label; `term`, when given, is shown instead of `text`.
    void SetAnswer(host::ui::Button* b, host::ui::Text* label, const std::string& text, const char* term);
};

}  // namespace plimo
