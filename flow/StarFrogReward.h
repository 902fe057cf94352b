#pragma once
// The star box screen's panel: each time the screen opens it either opens a
// box, paid with 20 stars, or says why none can be opened. A box holds coins,
// which a rewarded video can double, or the star-box skin; collecting boxes
// fills a guarantee counter that makes the box after the thirtieth collect
// hold the skin.
//
// A box's coins are paid exactly once: the opening remembers whether it was
// collected plainly or doubled, so a repeated or a late video report, a
// second press, or leaving the screen while a video plays never pays twice
// and never loses the box (leaving collects it plainly; a video that comes
// back watched afterwards adds what doubling would have).
// The draws come from the game's one random generator.

#include <memory>

#include "host/Component.h"
#include "host/Tween.h"
#include "host/ui/Ui.h"

namespace host {
class Random;
}

namespace plimo {

class GameManager;
class TimeController;

class StarFrogReward : public host::Component {
public:
    // Screen elements, set by the screen's builder.
    host::ui::Text* titleText = nullptr;
    host::ui::Text* contentTipTxt = nullptr;
    host::Object* skinShowObj = nullptr;
    host::Object* coinShowObj = nullptr;
    host::ui::Text* getCoinText = nullptr;
    host::ui::Button* getBtn = nullptr;
    host::ui::Button* getDoubleBtn = nullptr;
    host::ui::Button* closeBtn = nullptr;
    host::ui::Text* starFrogMustTip = nullptr;
    // The looks of an opening (any may be missing): the stars towards the next
    // box while none can be opened, the gift box with its lid, the glow
    // behind the prize and the group of the collect buttons.
    host::ui::Text* starProgressText = nullptr;
    host::Object* starProgressObj = nullptr;
    host::Object* box = nullptr;
    host::Object* boxLid = nullptr;
    host::Object* shine = nullptr;
    host::Object* prize = nullptr;
    host::ui::CanvasGroup* buttons = nullptr;

    static constexpr int DOUBLE_GUARANTEE_STEP = 3;  // a doubled collect counts three on the guarantee

    // Opens a box or explains why none can be opened.
    void OnShowPanel();
    // A box's content: coins, or 0 for the skin (then recorded as won).
    int RandomGetSkin();
    static int RandomGetSkin(host::Random& random, TimeController* timers);
    // The guarantee tip, shown while the skin is not won.
    void SetMustTip();
    bool HasStarFrog() const;

    // The two collect buttons.
    void Collect();
    void CollectDouble();

    // What the panel shows now, for the driver's dump.
    bool CanOpen() const { return canOpen_; }
    bool BoxOpen() const { return current_ != nullptr; }
    int Reward() const { return current_ ? current_->reward : 0; }
    bool DoubleOffered() const;
    bool Settled() const { return current_ && current_->state != Opening::OPEN; }

    // The screen is left: a box not collected yet is collected plainly, so
    // the stars paid for it are never lost.
    void OnHidePanel();

private:
    struct Opening {
        enum State { OPEN, PLAIN, DOUBLED } state = OPEN;
        int reward = 0;       // coins, 0 for the skin
        int getBoxCount = 0;  // the guarantee counter as read at opening
    };
    GameManager* Gm() const;
    TimeController* Timers() const;
    int StoredInt(int key, int defV) const;
    void SetStoredInt(int key, int value);
    int GuaranteeCounter() const;
    void PayPlain(Opening& o);
    void OnDoubleWatched(const std::shared_ptr<Opening>& o);
    void ShowCannotOpen();
    void ShowOpened();
    void PlayReveal();
    void StopReveal();
    void Saved();

    std::shared_ptr<Opening> current_;
    bool canOpen_ = false;
    host::Tween reveal_, shineSpin_;
};

}  // namespace plimo
