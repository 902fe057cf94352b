#include "flow/FreeSkinTutorial.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "flow/ScrollRectSnap.h"
#include "flow/TutorialUIMask.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/ui/Ui.h"

namespace plimo {

void FreeSkinTutorial::GetFreeRandomSkinTutorialSequence() {
    if (!gm || !gm->prefs || running_) return;
    if (gm->prefs->GetInt(STORED_FLAG, 0) != 0) return;
    gm->prefs->SetInt(STORED_FLAG, 1);
    gm->prefs->SetInt(GIFT_OWED, 1);
    gm->prefs->Flush();

    gm->SetFreeSkinGetTutorial(true);
    running_ = true;
    fadeInPending_ = false;
    // The jump hint asks for a drag the spotlight would take; it waits.
    if (gm->addtionUi) gm->addtionUi->SetActive(false);
    if (tutorialMask) {
        if (host::Object* parent = tutorialMask->object().Parent()) parent->SetActive(true);
        tutorialMask->object().SetActive(true);
        tutorialMask->onClick = {[this] {
                                     gm->ShowUI(UIState::SKIN);
                                     SetFreeRandomSkinTutorialSignal(0);
                                 }};
    }
    if (catcherCanvas) catcherCanvas->raycastersEnabled = true;
    // The sign's guide shows first, so that its place is laid out for the hole.
    ShowStepGuides(-1);
    PlaceTarget(0, shopSign);
    if (mask) {
        mask->ResetMask();
        mask->FadeMask(freeSkinGetTutorialTrs[0], false);
    }
    // A fresh signal for each run of the sequence, so no old subscriber hears it.
    if (token_) _tutorialFreeSkinSignal.Unsubscribe(token_);
    _tutorialFreeSkinSignal.Set(-1);
    token_ = _tutorialFreeSkinSignal.Subscribe([this](const int& s) { OnStep(s); });
    host::Log("Free skin tutorial: begins");
}

bool FreeSkinTutorial::GiftOwed() const { return gm && gm->prefs && gm->prefs->GetInt(GIFT_OWED, 0) == 1; }

void FreeSkinTutorial::GiftGiven() {
    if (!gm || !gm->prefs || !GiftOwed()) return;
    gm->prefs->SetInt(GIFT_OWED, 0);
    gm->prefs->Flush();
    host::Log("Free skin tutorial: its skin is given");
}

void FreeSkinTutorial::SetFreeRandomSkinTutorialSignal(int signal) {
    if (!running_ || signal < 0 || signal > 1) return;
    if (mask && (mask->isMasked || mask->isProcessing)) mask->FadeMask(freeSkinGetTutorialTrs[signal], false);
    _tutorialFreeSkinSignal.Set(signal);
}

void FreeSkinTutorial::OnStep(int step) {
    step_ = step;
    ShowStepGuides(step);
    if (step == 0) {
        BindShop();
        if (freeSkinGetTip) {
            tipHomeY_ = freeSkinGetTip->object().transform().localPosition.y;
            tipHomeTerm_ = freeSkinGetTip->term;
            freeSkinGetTip->SetTerm(FREE_TIP);
            host::Vec3 p = freeSkinGetTip->object().transform().localPosition;
            freeSkinGetTip->object().transform().localPosition = {p.x, tipHomeY_ - TIP_DROP, p.z};
            tipMoved_ = true;
        }
        for (host::Object* o : randomTutorialPriceTips)
            if (o) o->SetActive(false);
        PlaceTarget(1, randomButton);
        fadeInPending_ = true;
        if (tutorialMask)
            tutorialMask->onClick = {[this] {
                                         if (ScrollRectSnap* shop = gm->SkinShop()) shop->RandomPurchase();
                                         SetFreeRandomSkinTutorialSignal(1);
                                     }};
    } else if (step == 1) {
        Finish();
    }
}

// The skin shop is built the first time it opens: its random-skin button,
// that button's label and its price are found once it exists.
void FreeSkinTutorial::BindShop() {
    ScrollRectSnap* shop = gm ? gm->SkinShop() : nullptr;
    if (!shop || !shop->buyRandomButton) return;
    randomButton = &shop->buyRandomButton->object();
    if (host::Object* label = randomButton->Find("Label")) freeSkinGetTip = label->GetComponent<host::ui::Text>();
    randomTutorialPriceTips.clear();
    if (shop->buyRandomPriceObj) randomTutorialPriceTips.push_back(shop->buyRandomPriceObj);
}

// In the overlay's units from its bottom left, as the hole is placed.
void FreeSkinTutorial::PlaceTarget(int i, host::Object* on) {
    host::Object* target = freeSkinGetTutorialTrs[static_cast<size_t>(i)];
    if (!target || !on || !mask || !mask->canvas) return;
    auto* rt = on->GetComponent<host::ui::RectTransform>();
    if (!rt) return;
    host::Rect r = rt->ScreenRect();
    float scale = std::max(mask->canvas->ScaleFactor(), 0.001f);
    host::Rect screen = mask->canvas->ScreenRect();
    target->transform().localPosition = {(r.x + r.w / 2) / scale, (screen.h - (r.y + r.h / 2)) / scale, 0};
}

void FreeSkinTutorial::ShowStepGuides(int step) {
    for (size_t i = 0; i < guides.size(); ++i)
        if (guides[i]) guides[i]->SetActive(running_ && static_cast<int>(i) == step + 1);
}

void FreeSkinTutorial::Update() {
    if (!running_ || !gm) return;
    if (step_ == -1) {
        // The wait before the first launch is the tutorial's place; a run
        // set up again or left for the menu takes the tutorial with it.
        if (gm->playerState() != PlayerState::READY) {
            host::Log("Free skin tutorial: the run moved on before the first tap; it ends");
            Finish();
            gm->SetFreeSkinGetTutorial(false);
        }
        return;
    }
    if (step_ == 0) {
        ScrollRectSnap* shop = gm->SkinShop();
        if (!shop || !shop->object().ActiveInHierarchy()) {
            // The shop was closed (the back key) before the second tap.
            host::Log("Free skin tutorial: the skin shop closed before the free skin; it ends");
            Finish();
            gm->SetFreeSkinGetTutorial(false);
            return;
        }
        if (fadeInPending_ && mask && mask->IsFadeInAvailable()) {
            PlaceTarget(1, randomButton);  // the screen has laid itself out by now
            mask->FadeMask(freeSkinGetTutorialTrs[1], false);
            fadeInPending_ = false;
        }
    }
}

void FreeSkinTutorial::Finish() {
    running_ = false;
    fadeInPending_ = false;
    // Still before the first launch: the jump hint comes back with the aim.
    if (gm && gm->addtionUi && gm->playerState() == PlayerState::READY) gm->addtionUi->SetActive(true);
    if (tutorialMask) {
        tutorialMask->onClick.clear();
        tutorialMask->object().SetActive(false);
    }
    if (catcherCanvas) catcherCanvas->raycastersEnabled = false;
    if (freeSkinGetTip) {
        if (tipMoved_) {
            host::Vec3 p = freeSkinGetTip->object().transform().localPosition;
            freeSkinGetTip->object().transform().localPosition = {p.x, tipHomeY_, p.z};
        }
        if (!tipHomeTerm_.empty()) freeSkinGetTip->SetTerm(tipHomeTerm_);
    }
    tipMoved_ = false;
    for (host::Object* o : randomTutorialPriceTips)
        if (o) o->SetActive(true);
    ShowStepGuides(NONE);
    if (token_) {
        _tutorialFreeSkinSignal.Unsubscribe(token_);
        token_ = 0;
    }
    if (mask) {
        mask->ResetMask();
        mask->object().SetActive(false);
    }
    step_ = -1;
}

}  // namespace plimo
