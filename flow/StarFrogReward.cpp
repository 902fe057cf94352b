/*
 * Runs the star box screen, from paying for a box to paying out what it held. OnShowPanel settles
 * any box left over, then either pays stars for a new Opening and draws its content or shows how
 * far the next box is. The collect buttons lead to PayPlain or, after a video, to OnDoubleWatched,
 * and the state in the Opening decides what is still owed. Spent stars, the won skin and the
 * guarantee counter are stored through TimeController, so they outlast the panel, while current_
 * holds just the box on show. The reveal animation comes last and changes none of these values.
 */
#include "flow/StarFrogReward.h"

#include <algorithm>
#include <string>

#include "flow/AdsModify.h"
#include "flow/GameManager.h"
#include "flow/TimeController.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Random.h"
#include "progression/RewardDraws.h"
#include "services/AnalyticsModify.h"

namespace plimo {

namespace ui = host::ui;
using host::Tween;
using host::TweenEase;

GameManager* StarFrogReward::Gm() const { return ctx().slots.Get<GameManager>(); }
TimeController* StarFrogReward::Timers() const { return ctx().slots.Get<TimeController>(); }

// The header only forward-declares TimeController, so keys travel as int and are cast back here.
// Without a TimeController a read gives the default, and a write in SetStoredInt is dropped.
int StarFrogReward::StoredInt(int key, int defV) const {
    TimeController* tc = Timers();
    return tc ? tc->GetStoredIntData(static_cast<TimeCtrlKey>(key), defV) : defV;
}

void StarFrogReward::SetStoredInt(int key, int value) {
    if (TimeController* tc = Timers()) tc->SetStoredIntData(static_cast<TimeCtrlKey>(key), value);
}

bool StarFrogReward::HasStarFrog() const { return StoredInt(static_cast<int>(TimeCtrlKey::StarBoxRewardSkin), 0) == 1; }

// Counts collects towards the guaranteed skin, with -1 meaning that the guarantee was used up. A
// stored -5 is read as 0 but is not rewritten here; the next collect that counts stores 1.
int StarFrogReward::GuaranteeCounter() const {
    int n = StoredInt(static_cast<int>(TimeCtrlKey::StarFrogBoxGetBox), 0);
    if (n < -1) {
        // Only -1 (the guaranteed skin given) is below zero: a damaged counter starts again.
        host::Log("Star box: a damaged guarantee counter (", n, ") starts again from 0.");
        return 0;
    }
    return n;
}

// A prize of 0 is the skin, and it is recorded in the same call that draws it. Whoever needs to
// know whether the skin was owned before the draw must therefore ask HasStarFrog first, as
// OnShowPanel does.
int StarFrogReward::RandomGetSkin(host::Random& random, TimeController* timers) {
    bool won = timers && timers->GetStoredIntData(TimeCtrlKey::StarBoxRewardSkin, 0) == 1;
    int prize = RewardDraws::StarBoxPrize(random.Value(), won);
    if (prize == 0 && timers) timers->SetStoredIntData(TimeCtrlKey::StarBoxRewardSkin, 1);
    return prize;
}

int StarFrogReward::RandomGetSkin() {
    // Used only when the context supplies no generator.
    host::Random fallback;
    return RandomGetSkin(ctx().random ? *ctx().random : fallback, Timers());
}

void StarFrogReward::SetMustTip() {
    if (!starFrogMustTip) return;
    // After the guaranteed skin the counter is -1, which the text would show as a negative count,
    // so it is raised to 0.
    starFrogMustTip->SetTerm("StarForgMustTip", {std::to_string(std::max(0, GuaranteeCounter()))});
    starFrogMustTip->object().SetActive(!HasStarFrog());
}

// The button's own active flag counts too: OnShowPanel hides the button for a skin box and when no
// box can be opened.
bool StarFrogReward::DoubleOffered() const {
    return current_ && current_->state == Opening::OPEN && current_->reward > 0 && getDoubleBtn &&
           getDoubleBtn->object().ActiveSelf();
}

void StarFrogReward::Saved() {
    if (GameManager* gm = Gm(); gm && gm->prefs) gm->prefs->Flush();
}

void StarFrogReward::OnShowPanel() {
    GameManager* gm = Gm();
    // A box still open from before is the player's: collected before the next.
    if (current_ && current_->state == Opening::OPEN) PayPlain(*current_);
    // This drops just the panel's hold on the old box. A video still playing for it has its own
    // shared pointer, so its report can still find that box's state.
    current_.reset();
    StopReveal();
    int stars = gm && gm->allStarCount ? gm->allStarCount() : 0;
    int spent = StoredInt(static_cast<int>(TimeCtrlKey::StoredSpendStarCount), 0);
    if (spent < 0) {
        host::Log("Star box: damaged spent stars (", spent, ") count as none spent.");
        spent = 0;
    }
    // At 20 stars a box, 47 earned with 20 spent leaves 27, so a box opens and the spent count
    // becomes 40. The next visit finds 7 left and shows the progress instead.
    canOpen_ = stars - spent >= RewardDraws::STARS_PER_BOX;
    // From here the elements form two opposite sets: the close button, tip and progress when no
    // box opens, the two collect buttons when one does.
    if (closeBtn) closeBtn->object().SetActive(!canOpen_);
    if (contentTipTxt) contentTipTxt->object().SetActive(!canOpen_);
    if (starProgressObj) starProgressObj->SetActive(!canOpen_);
    if (getBtn) getBtn->object().SetActive(canOpen_);
    if (getDoubleBtn) getDoubleBtn->object().SetActive(canOpen_);
    AnalyticsModify* analytics = ctx().slots.Get<AnalyticsModify>();
    if (!canOpen_) {
        if (titleText) titleText->SetTerm("STAR_BOX_TITLE");
        if (contentTipTxt) contentTipTxt->SetTerm("STAR_CANNOT_TIP");
        // StarBoxesFor gets the corrected spent count, so the progress agrees with the test that
        // set canOpen_.
        if (starProgressText)
            starProgressText->text = std::to_string(RewardDraws::StarBoxesFor(stars, spent).towards) + "/" +
                                     std::to_string(RewardDraws::STARS_PER_BOX);
        if (skinShowObj) skinShowObj->SetActive(true);
        if (coinShowObj) coinShowObj->SetActive(false);
        if (analytics) analytics->StarFrog(false);
        ShowCannotOpen();
        SetMustTip();
        return;
    }
    if (analytics) analytics->StarFrog(true);
    if (titleText) titleText->SetTerm("STAR_BOX_GET_TITLE");
    // The stars are paid as the box opens, before anything is collected.
    SetStoredInt(static_cast<int>(TimeCtrlKey::StoredSpendStarCount), spent + RewardDraws::STARS_PER_BOX);
    auto o = std::make_shared<Opening>();
    o->getBoxCount = GuaranteeCounter();
    // The guarantee is for a skin not won yet: once the skin is owned, a
    // counter left high by damage must not turn a box of coins into nothing.
    bool skinWon = HasStarFrog();
    // The draw runs even when the guarantee is about to replace its result. skinWon is read before
    // it because the draw itself may record the skin, and the test below would then take a first
    // win for an old one.
    o->reward = RandomGetSkin();
    // At the threshold the drawn coins give way to the skin. Both the counter's -1 and the won
    // flag are stored now, since PayPlain pays and counts nothing for a reward of 0.
    if (!skinWon && o->getBoxCount >= RewardDraws::STAR_BOX_GUARANTEE) {
        o->reward = 0;
        o->getBoxCount = -1;
        SetStoredInt(static_cast<int>(TimeCtrlKey::StarFrogBoxGetBox), -1);
        SetStoredInt(static_cast<int>(TimeCtrlKey::StarBoxRewardSkin), 1);
    }
    current_ = o;
    // Flushes the spent stars together with a skin won, before the reveal starts.
    Saved();
    if (skinShowObj) skinShowObj->SetActive(o->reward == 0);
    if (coinShowObj) coinShowObj->SetActive(o->reward > 0);
    if (getCoinText) getCoinText->text = "x" + std::to_string(o->reward);
    // A skin has no second half to pay, so doubling is not offered.
    if (o->reward == 0 && getDoubleBtn) getDoubleBtn->object().SetActive(false);
    host::Log("Star box opened: ", o->reward > 0 ? std::to_string(o->reward) + " coins" : std::string("the star-box skin"),
              " (guarantee ", o->getBoxCount, ").");
    // Runs after the draw, so the tip disappears at once if this box held the skin.
    SetMustTip();
    ShowOpened();
}

// The state changes before anything is paid, so a second call for the same box returns at the
// first line. That lets Collect, OnHidePanel and OnShowPanel all call it without asking who came
// first.
void StarFrogReward::PayPlain(Opening& o) {
    if (o.state != Opening::OPEN) return;
    o.state = Opening::PLAIN;
    if (o.reward <= 0) return;  // the skin was recorded at opening
    if (GameManager* gm = Gm()) gm->GetCoin(o.reward);
    // Counts from the value read at opening: 7 then becomes 8 now. Once the skin is owned the
    // counter stays as it is.
    if (!HasStarFrog()) SetStoredInt(static_cast<int>(TimeCtrlKey::StarFrogBoxGetBox), o.getBoxCount + 1);
    SetMustTip();
    Saved();
}

// Paying comes before the change of screen, so a box is already settled when the panel is hidden.
// Pressing again pays nothing and just asks for the main menu.
void StarFrogReward::Collect() {
    if (current_) PayPlain(*current_);
    if (GameManager* gm = Gm()) gm->ShowUI(UIState::MAINMENU);
}

void StarFrogReward::CollectDouble() {
    if (!current_ || current_->state != Opening::OPEN || current_->reward <= 0) return;
    AdsModify* ads = ctx().slots.Get<AdsModify>();
    if (!ads) {
        host::Log("Star box: no ads, so no doubling.");
        return;
    }
    // The callback shares ownership of this Opening, so it settles the box the video was started
    // for even if current_ has moved on. The box stays OPEN while the video plays, so Collect can
    // still settle it plainly. The callback also holds a plain this pointer, so the panel must
    // still exist when the report comes.
    std::shared_ptr<Opening> o = current_;
    ads->ShowVideos(VideoId::STAR_FROG_REWARD, [this, o] { OnDoubleWatched(o); });
}

// Works on the box passed in, not on current_, and pays whatever that box's state says is still
// due.
void StarFrogReward::OnDoubleWatched(const std::shared_ptr<Opening>& o) {
    GameManager* gm = Gm();
    switch (o->state) {
        case Opening::DOUBLED:
            host::Log("Star box: this box was doubled already; nothing more is paid.");
            return;
        case Opening::OPEN:
            o->state = Opening::DOUBLED;
            // A box of 50 coins pays 100 here, and a guarantee counter of 7 at opening becomes 10.
            if (gm) gm->GetCoin(2 * o->reward);
            if (!HasStarFrog())
                SetStoredInt(static_cast<int>(TimeCtrlKey::StarFrogBoxGetBox), o->getBoxCount + DOUBLE_GUARANTEE_STEP);
            break;
        case Opening::PLAIN: {
            // Collected (or left) while the video played: the video was
            // watched, so the box comes to what doubling gives, and no more.
            o->state = Opening::DOUBLED;
            // PayPlain has already paid 50 of a 50-coin box and counted 1, so another 50 and 2
            // more counts reach the same totals as doubling. The counter is read afresh because
            // other boxes may have been collected since this one was opened; a -1 is left alone.
            if (gm) gm->GetCoin(o->reward);
            int n = GuaranteeCounter();
            if (!HasStarFrog() && n >= 0)
                SetStoredInt(static_cast<int>(TimeCtrlKey::StarFrogBoxGetBox), n + DOUBLE_GUARANTEE_STEP - 1);
            host::Log("Star box: the video came back after the box was collected; its second half is paid now.");
            break;
        }
    }
    SetMustTip();
    Saved();
    // Leaves the screen only if the report is for the box on show and the star box screen is still
    // up. A late report pays without moving the player.
    if (gm && o == current_ && gm->CurrUIState() == UIState::STAR_BOX) gm->ShowUI(UIState::MAINMENU);
}

void StarFrogReward::OnHidePanel() {
    // If a video is still running for this box, its report later finds PLAIN and adds the second
    // half.
    if (current_ && current_->state == Opening::OPEN) {
        host::Log("Star box left without collecting: collected plainly.");
        PayPlain(*current_);
    }
    StopReveal();
}

// ---- the looks ------------------------------------------------------------

void StarFrogReward::StopReveal() {
    // The glow's spin is a tween of its own, outside the reveal sequence, so both have to be
    // stopped.
    reveal_.Kill();
    shineSpin_.Kill();
}

void StarFrogReward::ShowCannotOpen() {
    // The prize that waits, still: the skin on its glow, no box.
    if (box) box->SetActive(false);
    // A reveal stopped midway can leave the prize tiny and the buttons transparent and disabled,
    // so their final looks are set outright.
    if (prize) {
        prize->SetActive(true);
        prize->transform().localScale = {1, 1, 1};
    }
    if (shine) shine->SetActive(true);
    if (buttons) {
        buttons->alpha = 1;
        buttons->interactable = true;
    }
    if (GameManager* gm = Gm(); gm && gm->tweener && shine)
        shineSpin_ = gm->tweener->Sequence().Append(Tween::RotateBy(*shine, -360, 12)).SetLoops(-1).SetUpdate(true);
}

void StarFrogReward::ShowOpened() {
    GameManager* gm = Gm();
    // PlayReveal uses the tweener, the box and the prize without checking them, so this test must
    // stay in front of it. The lid, glow and buttons may be missing there.
    if (!gm || !gm->tweener || !box || !prize) {
        // Nothing to animate with: the prize at once.
        if (box) box->SetActive(false);
        if (prize) prize->SetActive(true);
        if (shine) shine->SetActive(true);
        if (buttons) {
            buttons->alpha = 1;
            buttons->interactable = true;
        }
        return;
    }
    PlayReveal();
}

// Puts each piece back to its starting pose first, because a reveal killed earlier may have left
// them anywhere, and then builds the whole sequence in one go. The steps run later, so their
// callbacks capture what they need by value.
void StarFrogReward::PlayReveal() {
    GameManager* gm = Gm();
    host::Tweener& tw = *gm->tweener;
    // Where the lid rests on the box, as the builder placed it.
    ui::RectTransform* lidRt = boxLid ? boxLid->GetComponent<ui::RectTransform>() : nullptr;
    static constexpr float LID_FLIGHT = 260;
    box->SetActive(true);
    box->transform().localScale = {0.4f, 0.4f, 1};
    box->transform().localRotation = 0;
    if (auto* img = box->GetComponent<ui::Image>()) img->color.a = 1;
    if (boxLid) {
        boxLid->SetActive(true);
        boxLid->transform().localRotation = 0;
        if (auto* img = boxLid->GetComponent<ui::Image>()) img->color.a = 1;
    }
    prize->SetActive(false);
    prize->transform().localScale = {0.1f, 0.1f, 1};
    if (shine) {
        shine->SetActive(false);
        shine->transform().localScale = {0.3f, 0.3f, 1};
    }
    if (buttons) {
        buttons->alpha = 0;
        buttons->interactable = false;
    }
    // Read now and copied into the callback below, since current_ may be another box, or none, by
    // the time the sound plays.
    bool skin = current_ && current_->reward == 0;
    reveal_ = tw.Sequence().SetUpdate(true);
    // The box lands, shakes as if something inside wants out, and bursts open.
    reveal_.Append(Tween::Scale(*box, 1.0f, 0.3f).SetEase(TweenEase::OUT_BACK));
    for (int i = 0; i < 4; ++i) {
        // Tilts to 9, -9, 9 and -9 degrees, then the step after the loop brings the box upright.
        // With the landing this takes 0.3 + 4 x 0.08 + 0.06 = 0.68 seconds before the burst.
        float to = i % 2 == 0 ? 9.0f : -9.0f;
        reveal_.AppendCallback([gm] { gm->PlaySfx(SoundType::BOUNCE_0, 2); });
        reveal_.Append(Tween::RotateTo(*box, to, 0.08f).SetEase(TweenEase::OUT_SINE));
    }
    reveal_.Append(Tween::RotateTo(*box, 0, 0.06f));
    reveal_.AppendCallback([gm, skin] { gm->PlaySfx(skin ? SoundType::GAME_CLEAR_0 : SoundType::PURCHASE); });
    if (boxLid && lidRt) {
        host::Vec2 rest = lidRt->anchoredPosition;
        reveal_.AppendCallback([lidRt, rest] { lidRt->anchoredPosition = rest; });
        reveal_.Append(Tween::Move(*lidRt, rest + host::Vec2{90, LID_FLIGHT}, 0.3f).SetEase(TweenEase::OUT_SINE));
        reveal_.Join(Tween::RotateTo(*boxLid, -28, 0.3f));
        if (auto* img = boxLid->GetComponent<ui::Image>()) reveal_.Join(Tween::Fade(*img, 0, 0.3f));
        reveal_.Join(Tween::Scale(*box, 1.2f, 0.25f));
        // The lid has faded out by now and goes back to its place, from which the next PlayReveal
        // reads where it rests.
        reveal_.AppendCallback([lidRt, rest] { lidRt->anchoredPosition = rest; });
    } else {
        // Without a lid the swelling is a step of its own; with one it is joined to the lid's
        // flight.
        reveal_.Append(Tween::Scale(*box, 1.2f, 0.25f));
    }
    if (auto* img = box->GetComponent<ui::Image>()) reveal_.Join(Tween::Fade(*img, 0, 0.25f));
    host::Object* prizeObj = prize;
    host::Object* shineObj = shine;
    host::Object* boxObj = box;
    reveal_.AppendCallback([prizeObj, shineObj, boxObj] {
        boxObj->SetActive(false);
        prizeObj->SetActive(true);
        if (shineObj) shineObj->SetActive(true);
    });
    // The prize springs out on its glow.
    reveal_.Append(Tween::Scale(*prize, 1.0f, 0.4f).SetEase(TweenEase::OUT_BACK));
    if (shine) reveal_.Join(Tween::Scale(*shine, 1.0f, 0.5f).SetEase(TweenEase::OUT_SINE));
    if (!skin) reveal_.AppendCallback([gm] { gm->PlaySfx(SoundType::COIN_0, 4); });
    if (buttons) {
        // The buttons were disabled at the start and accept presses only once they have faded in,
        // so the reveal is not cut short by an early tap on them.
        reveal_.Append(Tween::Fade(*buttons, 1, 0.25f));
        ui::CanvasGroup* group = buttons;
        reveal_.AppendCallback([group] { group->interactable = true; });
    }
    if (shine) shineSpin_ = tw.Sequence().Append(Tween::RotateBy(*shine, -360, 12)).SetLoops(-1).SetUpdate(true);
}

}  // namespace plimo
