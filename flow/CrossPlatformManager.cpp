#include "flow/CrossPlatformManager.h"

#include "flow/GameManager.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "services/MoreGameWebView.h"
#include "services/NativePopupManager.h"

namespace plimo {

void CrossPlatformManager::Update() {
    if (!ctx().input->BackKeyDown()) return;
    // A message dialog covers every screen: the key answers it, and nothing below.
    if (auto* popups = ctx().slots.Get<NativePopupManager>(); popups && popups->OnBackKey()) return;
    for (const auto& takes : overlays)
        if (takes && takes()) return;
    // Then the publisher's page, which lies over the menu: the key closes it,
    // as it leaves a phone's web page, rather than quitting from the menu below.
    if (MoreGameWebView* page = MoreGameWebView::Showing()) {
        page->onClose();
        return;
    }
    if (blurAnimating && blurAnimating()) return;
    if (gm && gm->isTutorialPause) return;
    OnBackButtonClicked();
}

static bool InOverlayCanvas(const host::ui::Button& b) {
    for (const host::Object* o = &b.object(); o; o = o->Parent())
        if (o->GetComponent<host::ui::Canvas>()) return o->name == "UICanvas_ScreenOverlay";
    return false;
}

void CrossPlatformManager::OnBackButtonClicked() {
    if (gm && gm->playerState() == PlayerState::DEFAULT && gm->CurrUIState() == UIState::MAINMENU && quitApplication)
        quitApplication();
    std::vector<host::ui::Button*> active;
    for (host::ui::Button* b : cancelOrPauseButtons)
        if (b && b->object().ActiveInHierarchy()) active.push_back(b);
    host::ui::Button* chosen = nullptr;
    if (active.size() > 1) {
        for (host::ui::Button* b : active)
            if (InOverlayCanvas(*b)) {
                chosen = b;
                break;
            }
        if (!chosen) {
            host::Log("There are activated buttons, but all of them are in the same parent canvas!");
            chosen = active.front();
        }
    } else if (active.size() == 1) {
        chosen = active.front();
    } else {
        host::Log("There is no activated button!");
        return;
    }
    chosen->Click();
}

}  // namespace plimo
