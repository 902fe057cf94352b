// The shop's two rewarded offers: a video for a run in a random skin (the
// tenth completed try earns a skin of one's own instead, once), and a video
// for 50 coins. Each has a count for the day and a cool-down, which its
// button shows.

#include <memory>

#include "flow/AdsModify.h"
#include "flow/GameManager.h"
#include "flow/ScrollRectSnap.h"
#include "host/Localization.h"
#include "host/Log.h"
#include "host/Random.h"
#include "services/NativePopupManager.h"

namespace plimo {

namespace {
constexpr int FREE_SKIN_TRIES = 10;
constexpr int FREE_SKIN_GIVEN = -1;
constexpr int SHOP_VIDEO_COINS = 50;
}  // namespace

ScrollRectSnap* GameManager::SkinShop() const {
    host::Object* p = toggleUI[static_cast<int>(UIState::SKIN)];
    return p ? p->GetComponent<ScrollRectSnap>() : nullptr;
}

std::function<void()> GameManager::FollowOfferText(host::ui::Text* text, TimeCtrlKey countKey, TimeCtrlKey cdKey) {
    TimeController* tc = ctx().slots.Get<TimeController>();
    if (!text || !tc) return {};
    host::Observable<int>& count = tc->GetIntDailyRefresh(countKey);
    host::Observable<int>& cd = tc->GetCountdown(cdKey);
    int refill = tc->GetIntDailyRefreshDefaultValue(countKey);
    // The texts follow the language, so terms are kept rather than their translations.
    auto countText = [text, refill](int c) {
        if (c <= 0) text->SetTerm("LeaveCountOut");
        else text->SetTerm("LeaveCount", {std::to_string(c), std::to_string(refill)});
    };
    // The button may go before the values do: it stops the following with a
    // flag rather than by reaching into values that may be gone already.
    auto alive = std::make_shared<bool>(true);
    count.Subscribe([countText, &cd, alive](const int& c) {
        if (!*alive) return;
        if (c >= 1 && cd.Value() > 0) return;  // the cool-down owns the text
        countText(c);
    });
    cd.Subscribe([text, countText, &count, alive](const int& s) {
        if (!*alive) return;
        if (s <= 0 || count.Value() <= 0) countText(count.Value());
        else {
            text->term.clear();
            text->text = TimeController::GetCountdownStr(s);
        }
    });
    return [alive] { *alive = false; };
}

std::function<void()> GameManager::InitShopGetCoinBtnText(host::ui::Text* text) {
    return FollowOfferText(text, TimeCtrlKey::ShopGetVideoCoinCount, TimeCtrlKey::ShopGetVideoCoinCd);
}

void GameManager::WatchAdAndTrySkin() {
    TimeController* tc = ctx().slots.Get<TimeController>();
    AdsModify* ads = ctx().slots.Get<AdsModify>();
    if (!tc) return;
    int tries = tc->GetStoredIntData(TimeCtrlKey::TrySkinCount, 0);
    if (tries > FREE_SKIN_TRIES || tries < FREE_SKIN_GIVEN) {
        // A damaged count: past ten still owes the free skin; below −1 starts again.
        host::Log("TrySkinCount " + std::to_string(tries) + " is out of range; using " +
                        std::to_string(tries > FREE_SKIN_TRIES ? FREE_SKIN_TRIES : 0));
        tries = tries > FREE_SKIN_TRIES ? FREE_SKIN_TRIES : 0;
        tc->SetStoredIntData(TimeCtrlKey::TrySkinCount, tries);
    }
    if (tries == FREE_SKIN_TRIES) {
        ScrollRectSnap* shop = SkinShop();
        if (!shop || !shop->object().ActiveInHierarchy()) return;
        // The count turns to −1 only once the skin is the player's and saved:
        // a sequence cut short, or nothing left to give, keeps the free skin owed.
        SetFreeSkinGetTutorial(true);
        shop->FreeRandomPurchase([tc] { tc->SetStoredIntData(TimeCtrlKey::TrySkinCount, FREE_SKIN_GIVEN); });
        return;
    }
    PlaySfx(SoundType::BUTTON_0, 2);
    if (tc->GetCountdown(TimeCtrlKey::RandomTrySkinCd).Value() > 0) return;
    if (tc->GetIntDailyRefresh(TimeCtrlKey::RandomTrySkinCount).Value() <= 0) {
        if (auto* p = ctx().slots.Get<NativePopupManager>()) p->Popup("次数用完了", "您今日的试用次数已经用完了!", "ok");
        return;
    }
    if (ads && ads->IsVideoReady()) {
        tc->StartCountdown(TimeCtrlKey::RandomTrySkinCd);
        host::Observable<int>& left = tc->GetIntDailyRefresh(TimeCtrlKey::RandomTrySkinCount);
        left.Set(left.Value() - 1);
    }
    if (!ads) return;
    auto done = std::make_shared<bool>(false);
    ads->ShowVideos(VideoId::RANDOM_TRY_SKIN, [this, tc, tries, done] {
        if (*done) return;  // one try a video, however often it is reported
        *done = true;
        if (tries != FREE_SKIN_GIVEN) {
            // Counted from what is stored now, so a free skin given meanwhile stays given.
            int now = tc->GetStoredIntData(TimeCtrlKey::TrySkinCount, 0);
            if (now != FREE_SKIN_GIVEN) tc->SetStoredIntData(TimeCtrlKey::TrySkinCount, std::min(FREE_SKIN_TRIES, now + 1));
        }
        std::vector<int> open;
        for (int s = 1; s <= 27; ++s)
            if (tc->GetIntDailyRefresh(TrySkinKey(s)).Value() > 0) open.push_back(s);
        if (open.empty()) {
            host::Log("no skin has a try left today; the run keeps the worn skin");
            return;
        }
        host::Random fallback;
        host::Random& rnd = ctx().random ? *ctx().random : fallback;
        int skin = open[static_cast<size_t>(rnd.Range(0, static_cast<int>(open.size())))];
        host::Observable<int>& perSkin = tc->GetIntDailyRefresh(TrySkinKey(skin));
        perSkin.Set(perSkin.Value() - 1);
        SetTrySkin(skin);
    });
}

void GameManager::WatchAdAndGetCoin() {
    TimeController* tc = ctx().slots.Get<TimeController>();
    AdsModify* ads = ctx().slots.Get<AdsModify>();
    PlaySfx(SoundType::BUTTON_0, 2);
    if (!tc) return;
    if (tc->GetCountdown(TimeCtrlKey::ShopGetVideoCoinCd).Value() > 0) return;
    if (tc->GetIntDailyRefresh(TimeCtrlKey::ShopGetVideoCoinCount).Value() <= 0) {
        if (auto* p = ctx().slots.Get<NativePopupManager>()) p->Popup("次数用完了", "您今日的领取次数已经用完了!", "ok");
        return;
    }
    if (ads && ads->IsVideoReady()) {
        tc->StartCountdown(TimeCtrlKey::ShopGetVideoCoinCd);
        host::Observable<int>& left = tc->GetIntDailyRefresh(TimeCtrlKey::ShopGetVideoCoinCount);
        left.Set(left.Value() - 1);
    }
    if (!ads) return;
    auto paid = std::make_shared<bool>(false);
    ads->ShowVideos(VideoId::SHOP_GET_COIN, [this, paid] {
        if (*paid) return;  // a repeated report pays nothing more
        *paid = true;
        GetCoin(SHOP_VIDEO_COINS);
        SavePlayerData();
    });
}

}  // namespace plimo
