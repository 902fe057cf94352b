// The game manager's side of the player's progress: the inventory keeps the
// coins and skins and the save file; here the run hands it the highest stage,
// and the frog, the spare frogs, the sounds and the texts follow its changes.

#include <cstdio>

#include "flow/Fader.h"
#include "flow/GameManager.h"
#include "flow/SkinFigure.h"
#include "host/Log.h"
#include "playfield/Frog.h"
#include "playfield/SoundManager.h"
#include "playfield/Utilities.h"

namespace plimo {

namespace {
std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}
}  // namespace

std::string GameManager::DataArchivePath() const { return GetBuildStreamingAssetsPath() + "/assetbundle/data"; }

bool GameManager::LoadSkinData(int skin, SkinData& out) const {
    return PlayerInventory::LoadSkinData(DataArchivePath(), skin, out);
}

void GameManager::ListenToInventory() {
    inventory_.onCoinsChanged = [this](int coins) {
        if (coinText) coinText->text = std::to_string(coins);
    };
    inventory_.onSkinsChanged = [this] {
        UpdateSkinCount();
        if (onInventoryChanged) onInventoryChanged();
        UpdateNotification();
    };
}

void GameManager::LoadPlayerData() {
    currStage = inventory_.LoadPlayerData(DataArchivePath());
    SetSelectedStage(currStage);
    UpdateCurrStageProgress();
}

void GameManager::SavePlayerData() {
    inventory_.SavePlayerData(currStage);
    // A save point is where the game's state reaches the disk: the events so far go with it.
    if (AnalyticsModify* a = Analytics()) a->Flush();
}

void GameManager::UpdateSelectedSkinIdx() {
    inventory_.UpdateSelectedSkinIdx(prefs);
    if (frog) frog->SetFrogSkin(inventory_.WornSkin());
}

void GameManager::UpdateSkinCount() {
    std::string text = std::to_string(inventory_.Skins().size()) + "/" + std::to_string(SKIN_MAX_COUNT);
    for (host::ui::Text* t : skinCountText)
        if (t) t->text = text;
}

void GameManager::GetCoin() {
    inventory_.AddCoins(1);
    ++coinsCollected;
    SoundManager* sm = ctx().slots.Get<SoundManager>();
    if (sm && sm->IsViberationOn()) Osvik::Utilities::Vibrate(false);
    PlaySfx(SoundType::COIN_0, 4);
}

void GameManager::GetCoin(int coinCount) {
    inventory_.AddCoins(coinCount);
    SavePlayerData();
    SoundManager* sm = ctx().slots.Get<SoundManager>();
    if (sm && sm->IsViberationOn()) Osvik::Utilities::Vibrate(false);
    PlaySfx(SoundType::COIN_0, 4);
}

void GameManager::GetNewSkin(const SkinData& skinData, int price) {
    inventory_.GetNewSkin(skinData, price);
    SavePlayerData();
}

void GameManager::SelectSkin(int skin, const std::function<void()>& callBack) {
    LogKey(AnalyticsKey::SkinSelect(skin));
    inventory_.SelectSkin(skin, prefs);
    if (frog) frog->SetFrogSkin(skin);
    if (callBack) callBack();
    for (SkinFigure* f : inGameSkinHeartObjs)
        if (f) f->SetSkin("frog_" + TwoDigits(skin));
}

void GameManager::SetTrySkin(int skin) {
    inventory_.SetTrySkin(skin);
    if (fader) fader->FadeOutAndIn(static_cast<int>(PlayerState::READY));
    if (frog) frog->SetFrogSkin(skin);
}

void GameManager::SetSelectedStageStarCount(int n) {
    selectedStageStarCount = n;
    // The spare frogs: the first (lives − 1) figures, in the skin the run is
    // played in (a lent one for its run).
    std::string skin = frog && !frog->CurrentSkin().empty() ? frog->CurrentSkin() : "frog_" + TwoDigits(inventory_.WornSkin());
    for (int i = 0; i < static_cast<int>(inGameSkinHeartObjs.size()); ++i) {
        SkinFigure* f = inGameSkinHeartObjs[i];
        if (!f) continue;
        f->SetSkin(skin);
        f->object().SetActive(i + 1 < n);
    }
}

}  // namespace plimo
