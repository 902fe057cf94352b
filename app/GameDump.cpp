// The driver's dump: one line of JSON with what a player could observe of
// the game, under the keys docs/driver.md fixes.

#include "app/Game.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "flow/AdsModify.h"
#include "flow/CoinShopPanel.h"
#include "flow/CrossPlatformManager.h"
#include "flow/DebugConsole.h"
#include "flow/Fader.h"
#include "flow/FreeSkinTutorial.h"
#include "flow/GameManager.h"
#include "flow/SaveGuard.h"
#include "flow/IAPManger.h"
#include "flow/JumpTutorial.h"
#include "flow/RateModify.h"
#include "flow/ScrollRectSnap.h"
#include "flow/SplashScene.h"
#include "flow/StageSelectPanel.h"
#include "flow/StarFrogReward.h"
#include "host/Animator.h"
#include "host/GifRecorder.h"
#include "host/Localization.h"
#include "playfield/CameraFollow.h"
#include "playfield/Frog.h"
#include "playfield/GoalLine.h"
#include "playfield/Moon.h"
#include "playfield/RingLight.h"
#include "playfield/SoundManager.h"
#include "playfield/ThemedScenery.h"
#include "progression/RewardDraws.h"
#include "progression/SaveFile.h"
#include "progression/SaveQueue.h"
#include "progression/StageStars.h"
#include "services/AdSDK.h"
#include "services/AnalyticsModify.h"
#include "services/NativePopupManager.h"

namespace plimo {

namespace ui = host::ui;
using host::Vec2;
using host::Vec3;

// Dumped numbers carry the single precision they are computed in, not the
// noise of its widening to double (0.02, not 0.019999999552965164).
namespace {

double Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    return std::strtod(buf, nullptr);
}

}  // namespace

nlohmann::json Game::Dump() const {
    using nlohmann::json;
    const host::Engine& e = *engine_;
    json j;
    // The splash's step while it runs (the game scene exists from its cover's fade on), null after it.
    j["splash"] = splash_ ? json(std::string(SplashScene::StepName(splash_->CurrentStep()))) : json();
    if (!gm_) {
        // Nothing of the game scene is made yet: its keys are left out.
        j["timeScale"] = Num(e.clock.timeScale);
        j["fixedDeltaTime"] = Num(e.clock.fixedDeltaTime);
        j["buttons"] = json::array();
        j["rects"] = Rects();
        return j;
    }
    const GameManager& gm = *gm_;
    j["state"] = std::string(Name(gm.playerState()));
    j["ui"] = std::string(Name(gm.CurrUIState()));
    j["timeScale"] = Num(e.clock.timeScale);
    j["fixedDeltaTime"] = Num(e.clock.fixedDeltaTime);
    const Frog& f = *frog_;
    Vec3 p = f.object().Position();
    Vec2 v = f.rb ? f.rb->velocity() : Vec2{};
    j["frog"] = {{"x", Num(p.x)}, {"y", Num(p.y)}, {"vx", Num(v.x)}, {"vy", Num(v.y)},
                 {"visible", f.object().ActiveInHierarchy() && f.AppearanceShown()},
                 {"face", Frog::FaceName(f.currFace)}, {"angle", Num(f.Angle())},
                 {"trail", f.SpecialTrail() ? f.SpecialTrail()->name : f.trail && f.trail->emitting ? "plain" : "none"}};
    Vec3 c = cameraFollow_->object().Position();
    j["camera"] = {{"x", Num(c.x)}, {"y", Num(c.y)}, {"size", Num(e.camera->orthographicSize)},
                   {"isTablet", cpm_->bIsTablet}};
    j["isReady"] = gm.isReady;
    const host::Animator* ma = moon_->anim;
    j["moon"] = {{"state", ma ? ma->CurrentStateName() : std::string()}, {"normalizedTime", Num(ma ? ma->NormalizedTime() : 0)}};
    j["selectedStage"] = gm.SelectedStage();
    j["currStage"] = gm.CurrStage();
    j["lives"] = gm.SelectedStageStarCount();
    j["coins"] = gm.CurrCoin();
    j["skin"] = gm.SkinIdx();
    j["trySkin"] = gm.TrySkinIdx();
    json inventory = json::array();
    for (const SkinData& sd : gm.Inventory().Skins()) inventory.push_back(sd.skinIdx);
    j["inventory"] = inventory;
    // What the save file on disk holds (read, never repaired here): a script
    // can tell a purchase reached the disk.
    if (std::string path = gm.Inventory().SaveFilePath(); !path.empty()) {
        std::ifstream f(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        PlayerData saved;
        std::string error;
        if (f && !bytes.empty() && ReadPlayerData(bytes.data(), bytes.size(), saved, error)) {
            json skins = json::array();
            for (const TempSkinData& sd : saved.currSkinData) skins.push_back(sd.skinIdx);
            j["saved"] = {{"coins", saved.currCoin}, {"inventory", skins}};
        }
    }
    // How the progress reaches the disk: each writer's trouble ("none",
    // "busy", "full", "readOnly", "other") and what waits for it; `kept` is
    // false while the game tells the player it cannot keep the progress.
    {
        host::PrefsHealth ph = prefs_->Health();
        json save = nullptr;
        if (const SaveQueue* q = gm.Inventory().Saves()) {
            SaveQueue::State st = q->Get();
            save = {{"trouble", host::Name(st.trouble)}, {"pending", st.pending}, {"written", st.written}};
        }
        j["disk"] = {{"kept", saveGuard_->ProgressKept()},
                     {"prefs", {{"trouble", host::Name(ph.trouble)}, {"pending", ph.pending}}},
                     {"save", save}};
    }
    // The stages' best stars as the game holds them, stage 1 first, up to
    // the highest unlocked.
    {
        json stars = json::array();
        for (int n = 1; n <= gm.CurrStage() && n <= StageStars::STAGE_COUNT; ++n) stars.push_back(stageStars_->GetStageStarCount(n));
        j["stageStars"] = stars;
    }
    j["endless"] = gm.IsEndlessMode();
    j["floor"] = gm.EndlessStage();
    j["bestFloor"] = gm.StoredInt(TimeCtrlKey::EndlessBestStage, 1);
    j["bgIdx"] = gm.bgIdx;
    // What the sky shows: the theme painted last, the fish swimming, the
    // bubbles and the pulse round the egg.
    j["theme"] = gm.scenery ? gm.scenery->Theme() : -1;
    j["fish"] = gm.fishCount;
    j["bubbles"] = {{"on", gm.bubble && gm.bubble->IsEmitting()},
                    {"count", gm.bubble ? gm.bubble->ParticleCount() : 0}};
    const RingLight* ring = moon_->ringLight ? moon_->ringLight->GetComponentInChildren<RingLight>(true) : nullptr;
    j["ringLight"] = {{"shown", ring && ring->object().ActiveInHierarchy()}, {"waving", ring && ring->IsWaving()},
                      {"scale", Num(ring ? ring->object().transform().localScale.x : 0)}};
    j["buttons"] = ClickableButtonNames();
    j["rects"] = Rects();
    json patterns = json::array();
    for (const auto& p : gm.PlacedPatterns())
        patterns.push_back({{"name", p.name}, {"type", GameManager::TypeName(p.type)}, {"slot", p.slot},
                            {"mirrored", p.mirrored}});
    j["patterns"] = patterns;
    j["goalLineY"] = Num(gm.GoalLine() ? gm.GoalLine()->Position().y : 0);
    j["coinsCollected"] = gm.coinsCollected;
    const host::PostBlur& pb = e.camera->blur;
    j["blur"] = {{"active", pb.enabled}, {"progress", Num(pb.enabled ? pb.spread : 0)}};
    j["fader"] = {{"alpha", Num(gm.fader && gm.fader->fadeImage ? gm.fader->fadeImage->color.a : 0)}};
    j["starsShown"] = gm.StarsShown();
    j["stageProgress"] = Num(gm.StageProgress());
    j["scrollProgress"] = Num(gm.ScrollProgress());
    json timers = json::object();
    for (int k = 0; k < TIME_CTRL_KEY_COUNT && timeController_; ++k) {
        auto key = static_cast<TimeCtrlKey>(k);
        timers[std::string(Name(key))] = Num(timeController_->CurrentValue(key));
    }
    j["timers"] = timers;
    // The message dialog on screen: what it says and its buttons' labels, left to right.
    if (const EditorPopup* p = popups_ ? popups_->Showing() : nullptr)
        j["dialog"] = {{"title", p->Title()}, {"message", p->Message()}, {"buttons", p->Labels()}};
    else
        j["dialog"] = nullptr;
    j["config"] = {{"fetched", vosk_->Fetched()}, {"keys", vosk_->CachedKeys()}};
    // The ads as the player sees them: the banner, the full-screen ad on
    // screen ("rewardVideo", "fullVideo", "interstitial", "splash" or null),
    // which kinds the network holds, and whether a video keeps the sounds muted.
    const DesktopAdNetwork& net = *adNetwork_;
    json loaded = json::object();
    for (AdKind k : {AdKind::RewardVideo, AdKind::FullVideo, AdKind::Interstitial, AdKind::Banner})
        loaded[std::string(Name(k))] = net.Loaded(k);
    j["ads"] = {{"banner", net.BannerShown()},
                {"showing", net.Showing() ? json(std::string(Name(net.ShowingKind()))) : json()},
                {"secondsLeft", Num(static_cast<float>(net.SecondsLeft()))},
                {"loaded", loaded},
                {"muted", adSdk_->SoundsHeldByVideo()},
                {"network", net.Online()},
                {"fill", net.fill},
                {"nextVideo", std::string(Name(net.nextVideo))},
                {"clicks", net.Clicks()},
                {"stageInstalInterval", adsModify_->stageInstalInterval},
                {"endlessInstalInterval", adsModify_->endlessInstalInterval}};
    // The purchases: whether the store has started (as the game heard it),
    // what its next sheet does, the ad removal, the sheet on screen and the
    // products the coin shop offers while it shows.
    bool coinShopShown = coinShop_ && coinShop_->object().ActiveInHierarchy();
    j["store"] = {{"initialised", iap_->IsInitialised()},
                  {"next", Name(store_->nextOutcome)},
                  {"StoredNoAds", gm.StoredInt(TimeCtrlKey::StoredNoAds)},
                  {"sheetShown", store_->SheetShown()},
                  {"product", store_->SheetShown() ? json(store_->SheetProduct()) : json()},
                  {"offered", coinShopShown ? json(coinShop_->Offered()) : json()}};
    // The tutorial that runs and its step: stage one's jump ("flying",
    // "showing", "aiming") or stage five's free skin (-1, 0, 1).
    if (jumpTutorial_->Running())
        j["tutorial"] = {{"which", "jump"}, {"step", JumpTutorial::StepName(jumpTutorial_->CurrentStep())}};
    else if (freeSkinTutorial_->Running())
        j["tutorial"] = {{"which", "freeSkin"}, {"step", freeSkinTutorial_->Step()}};
    else
        j["tutorial"] = nullptr;
    j["console"] = {{"shown", console_->Shown()}, {"lines", console_->LinesShown()}};
    // The cross-promotion page while it shows: its shape and the address it opened.
    if (const MoreGameWebView* page = MoreGameWebView::Showing())
        j["moreGame"] = {{"orientation", page->landscape ? "hor" : "ver"}, {"url", page->url}};
    else
        j["moreGame"] = nullptr;
    {
        const host::GifRecorder* rec = gm.gifRecorder;
        j["replay"] = {{"recording", rec && rec->IsRecording()},
                       {"frames", rec ? rec->FrameCount() : 0},
                       {"panelOpen", gm.ReplayPanelOpen()},
                       {"shareUrl", gm.shareGifUrl},
                       {"savedPath", gm.savedGifPath}};
    }
    j["appraise"] = {{"pending", static_cast<bool>(vosk_->appraiseCompleteCallback)}, {"completed", appraisedReports_}};
    // The rating prompt while it shows: its text, the two buttons' labels
    // ("" for one it hides) and the coins a rating pays.
    {
        host::Object* screen = gm.toggleUI[static_cast<int>(UIState::RATE)];
        const RateModify* rate = screen ? screen->GetComponent<RateModify>() : nullptr;
        if (rate && rate->Showing()) {
            auto label = [](const ui::Button* b, const ui::Text* t) {
                return b && t && b->object().ActiveSelf() ? t->Displayed() : std::string();
            };
            j["rate"] = {{"text", rate->contentText ? rate->contentText->Displayed() : std::string()},
                         {"buttons", {label(rate->btn0, rate->btn0Text), label(rate->btn1, rate->btn1Text)}},
                         {"reward", rate->currentReward}};
        } else {
            j["rate"] = nullptr;
        }
    }
    // The star box: boxes to open, stars towards the next, the guarantee
    // counter and, while its screen shows, what the box held.
    {
        RewardDraws::BoxCount b = RewardDraws::StarBoxesFor(gm.allStarCount ? gm.allStarCount() : 0,
                                                            gm.StoredInt(TimeCtrlKey::StoredSpendStarCount));
        json box = {{"boxes", b.boxes}, {"progress", b.towards}, {"guarantee", gm.StoredInt(TimeCtrlKey::StarFrogBoxGetBox)}};
        const StarFrogReward* panel = gm.StarBoxPanel();
        if (panel && gm.CurrUIState() == UIState::STAR_BOX && panel->object().ActiveInHierarchy()) {
            box["open"] = panel->BoxOpen();
            if (panel->BoxOpen()) {
                box["reward"] = panel->Reward() > 0 ? json(panel->Reward()) : json("skin");
                box["doubleOffered"] = panel->DoubleOffered();
                box["collected"] = panel->Settled();
            }
        }
        j["starBox"] = box;
    }
    // The stage select while it shows: the top row in view and the stages in view with their records.
    if (stageSelect_ && stageSelect_->object().ActiveInHierarchy()) {
        json stages = json::array();
        for (int r = stageSelect_->FirstVisibleRow(); r <= stageSelect_->LastVisibleRow(); ++r)
            for (int i = 1; i <= StageSelectPanel::STAGES_PER_GROUP; ++i) {
                int n = r * StageSelectPanel::STAGES_PER_GROUP + i;
                stages.push_back({{"stage", n}, {"stars", stageStars_->GetStageStarCount(n)}});
            }
        j["stageSelect"] = {{"firstVisibleRow", stageSelect_->FirstVisibleRow()}, {"stages", stages}};
    }
    // The skin shop while it shows: the centred skin, what its button does,
    // the random price's text and whether the strip is still moving.
    if (skinShop_ && skinShop_->object().ActiveInHierarchy())
        j["shop"] = {{"centred", skinShop_->MinButtonNum()},
                     {"action", Name(skinShop_->CurrentAction())},
                     {"randomPrice", skinShop_->RandomPriceText()},
                     {"moving", skinShop_->Moving()},
                     {"purchasing", skinShop_->IsRandomPurchasing()}};
    j["language"] = localization_ ? localization_->CurrentLanguage() : std::string();
    j["sound"] = {{"audio", sound_->IsAudioOn()}, {"vibration", sound_->IsViberationOn()},
                  {"playing", sound_->PlayingClips()}};
    const AnalyticsModify& a = *analytics_;
    j["analytics"] = {{"events", a.Events()}, {"written", a.Written()}, {"pending", a.Pending()},
                      {"file", a.File().empty() ? json() : json(a.File())}, {"last", a.LastEvent()}};
    return j;
}

}  // namespace plimo
