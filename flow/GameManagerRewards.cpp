// The stage-clear reward: every fifth stage clear the video button on the
// stage-clear screen spins a reel of prizes (40, 30 or 60 coins, or a skin won
// only this way) for a rewarded video watched to the end. The skin, when it
// comes, is also lent for the next run, so the player plays the prize at once.

#include <string>

#include "flow/AdsModify.h"
#include "flow/Blur.h"
#include "flow/GameManager.h"
#include "flow/ProgressWidgets.h"
#include "flow/RewardReel.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Random.h"
#include "playfield/SoundManager.h"
#include "playfield/Utilities.h"
#include "progression/RewardDraws.h"

namespace plimo {

namespace {
constexpr const char* GET_SKIN_CALCULATE_KEY = "GetSkinCalculateKey";
}

void GameManager::OnStageClearVideoProgressBtnClick() {
    AdsModify* ads = ctx().slots.Get<AdsModify>();
    if (!ads) {
        host::Log("Stage-clear reward: no ads, so no video.");
        return;
    }
    ads->ShowVideos(VideoId::STAGE_CLEAR_REWARD, [this] { StageClearRewardWatched(); });
}

void GameManager::StageClearRewardWatched() {
    // One reward per five clears: a report that comes after this round's
    // reward was given (a late or repeated one) finds the count started again.
    if (StoredInt(TimeCtrlKey::StageClearVideoProgress) < MaxStageClearVideoCount) {
        host::Log("Stage-clear reward: already given for these clears; nothing more.");
        return;
    }
    SetStoredInt(TimeCtrlKey::StageClearVideoProgress, 0);
    if (stageClearVideoProgress) stageClearVideoProgress->SetTarget(0.001f);
    // Taken: the button goes grey and the tip that the reward is ready goes
    // with it, while the reel shows what was won.
    SetStageClearVideoUsable(false);
    if (stageRewardView) stageRewardView->SetActive(true);

    float v = ctx().random ? ctx().random->Value() : 0.0f;
    int g = prefs ? prefs->GetInt(GET_SKIN_CALCULATE_KEY, 0) : 0;
    if (g < 0) {
        host::Log("Stage-clear reward: a damaged spin count (", g, ") starts again from 0.");
        g = 0;
    }
    if (g + 1 >= RewardDraws::MustGetSkin) {
        v = 0.99f;  // from the second spin on, the skin until it is won
    } else if (prefs) {
        prefs->SetInt(GET_SKIN_CALCULATE_KEY, g + 1);
    }
    if (stageRewardMustTip) stageRewardMustTip->SetTerm("StageClearMustGetSkinTip", {std::to_string(19 - g)});
    RewardDraws::ReelPrize prize = RewardDraws::StageClearReelPrize(v, StoredInt(TimeCtrlKey::StageClearRewardSkin) == 1);
    if (prize.skin) {
        SetStoredInt(TimeCtrlKey::StageClearRewardSkin, 1);
        inventory_.SetTrySkin(RewardDraws::STAGE_CLEAR_REWARD_SKIN);
    }
    // Paid now, shown as the reel stops: the show may be cut short (the
    // screen left mid-spin), the prize never is.
    if (prize.coins > 0) inventory_.AddCoins(prize.coins);
    SavePlayerData();
    if (prefs) prefs->Flush();
    host::Log("Stage-clear reward: ", prize.skin ? std::string("the skin") : std::to_string(prize.coins) + " coins", ".");

    auto landed = [this, prize] {
        PlaySfx(prize.skin ? SoundType::GAME_CLEAR_1 : SoundType::COIN_0, prize.skin ? 1 : 4);
        SoundManager* sm = ctx().slots.Get<SoundManager>();
        if (sm && sm->IsViberationOn()) Osvik::Utilities::Vibrate(false);
    };
    auto done = [this] {
        if (stageRewardTips) stageRewardTips->SetActive(false);
        if (stageRewardView) stageRewardView->SetActive(false);
        if (stageRewardMustTip) stageRewardMustTip->object().SetActive(StoredInt(TimeCtrlKey::StageClearRewardSkin) == 0);
        // A spin cut short may find the blur still coming in, which a blur
        // out would wait for in vain.
        if (blur && blur->IsPlaying()) BlurReset();
        else BlurOut();
    };
    if (stageClearVideoRewardScroll && stageClearVideoRewardScroll->object().ActiveInHierarchy()) {
        BlurIn();
        stageClearVideoRewardScroll->Spin(prize.stop, landed, done);
    } else {
        // The screen is gone (the video ended over another one): nothing to show.
        if (stageRewardTips) stageRewardTips->SetActive(false);
        if (stageRewardView) stageRewardView->SetActive(false);
    }
}

}  // namespace plimo
