// The player's durable progress — the highest stage, the coins, the skins
// owned — and the operations that change it: coins picked up and rewarded,
// skins bought, worn and tried. Written to playerData.save at every save point.

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "flow/Fader.h"
#include "flow/GameManager.h"
#include "progression/SaveFile.h"
#include "flow/SkinFigure.h"
#include "host/Archive.h"
#include "host/Log.h"
#include "host/Prefs.h"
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

bool GameManager::LoadSkinData(int skin, SkinData& out) const {
    host::Archive archive;
    std::string error;
    std::string path = GetBuildStreamingAssetsPath() + "/assetbundle/data";
    if (!host::Archive::Load(path, archive, error)) {
        host::Log("Skins: ", error);
        return false;
    }
    std::string wanted = "FrogSkin_" + std::to_string(skin);
    for (const host::ArchiveEntry& e : archive.entries) {
        std::string name = std::filesystem::path(e.name).stem().string();
        if (name != wanted) continue;
        if (!ParseSkinRecord(e.data, e.name, skin, out, error)) {
            host::Log("Skins: ", error, "; the record is not used.");
            return false;
        }
        return true;
    }
    host::Log("Skins: no ", wanted, " in ", path, ".");
    return false;
}

void GameManager::LoadPlayerData() {
    PlayerData data;
    std::string log;
    LoadResult r = saveDir.empty() ? LoadResult::NEW_PLAYER : LoadPlayerDataFile(SaveFilePath(), data, log);
    // The file's own lines say what happened (a damaged file, the backup used).
    if (!log.empty()) host::Log(log);
    currSkinData.clear();
    if (r == LoadResult::NEW_PLAYER) {
        currCoin = 0;
        currStage = 1;
        SkinData first{0, "frog_00", false};
        if (!LoadSkinData(0, first)) host::Log("Save: the default skin record is missing; using the classic frog.");
        currSkinData.push_back(first);
    } else {
        currStage = data.currStage;
        currCoin = data.currCoin;
        for (const TempSkinData& t : data.currSkinData) currSkinData.push_back({t.skinIdx, t.skinName, t.hasCustomTrail});
        // Whatever happened to the file, skin 0 is always the player's.
        if (!IsInInventory(0)) currSkinData.insert(currSkinData.begin(), SkinData{0, "frog_00", false});
    }
    skinIdx = 0;
    SetSelectedStage(currStage);
    if (coinText) coinText->text = std::to_string(currCoin);
    UpdateCurrStageProgress();
}

void GameManager::SavePlayerData() {
    if (saveDir.empty()) return;
    PlayerData data;
    data.currStage = currStage;
    data.currCoin = currCoin;
    for (const SkinData& s : currSkinData) data.currSkinData.push_back({s.skinIdx, s.skinName, s.hasCustomTrail});
    std::string error, notes;
    bool saved = SavePlayerDataFile(SaveFilePath(), data, error, &notes);
    if (!notes.empty()) host::Log(notes);
    if (!saved) host::Log("Save: ", error);
}

void GameManager::UpdateSelectedSkinIdx() {
    int chosen = prefs && prefs->HasKey(USER_SKIN_SELECTED) ? prefs->GetInt(USER_SKIN_SELECTED) : 0;
    skinIdx = IsInInventory(chosen) ? chosen : 0;
    if (frog) frog->SetFrogSkin(skinIdx);
}

void GameManager::UpdateSkinCount() {
    std::string text = std::to_string(currSkinData.size()) + "/" + std::to_string(SKIN_MAX_COUNT);
    for (host::ui::Text* t : skinCountText)
        if (t) t->text = text;
}

bool GameManager::IsInInventory(int skin) const {
    return std::any_of(currSkinData.begin(), currSkinData.end(), [skin](const SkinData& s) { return s.skinIdx == skin; });
}

void GameManager::GetCoin() {
    ++currCoin;
    ++coinsCollected;
    if (coinText) coinText->text = std::to_string(currCoin);
    SoundManager* sm = SoundManager::Instance();
    if (sm && sm->IsViberationOn()) Osvik::Utilities::Vibrate(false);
    PlaySfx(SoundType::COIN_0, 4);
}

void GameManager::GetCoin(int coinCount) {
    currCoin += coinCount;
    if (coinText) coinText->text = std::to_string(currCoin);
    SavePlayerData();
    SoundManager* sm = SoundManager::Instance();
    if (sm && sm->IsViberationOn()) Osvik::Utilities::Vibrate(false);
    PlaySfx(SoundType::COIN_0, 4);
}

void GameManager::GetNewSkin(const SkinData& skinData, int price) {
    currCoin -= price;
    if (coinText) coinText->text = std::to_string(currCoin);
    currSkinData.push_back(skinData);
    UpdateSkinCount();
    if (onInventoryChanged) onInventoryChanged();
    UpdateNotification();
    SavePlayerData();
}

void GameManager::SelectSkin(int skin, const std::function<void()>& callBack) {
    host::Log("Event: Btn_SKIN_Select_", TwoDigits(skin));
    skinIdx = skin;
    if (frog) frog->SetFrogSkin(skin);
    if (prefs) {
        prefs->SetInt(USER_SKIN_SELECTED, skin);
        prefs->Flush();
    }
    if (callBack) callBack();
    for (SkinFigure* f : inGameSkinHeartObjs)
        if (f) f->SetSkin("frog_" + TwoDigits(skin));
}

void GameManager::SetTrySkin(int skin) {
    TrySkinIdx = skin;
    if (fader) fader->FadeOutAndIn(static_cast<int>(PlayerState::READY));
    if (frog) frog->SetFrogSkin(skin);
}

void GameManager::SetSelectedStageStarCount(int n) {
    selectedStageStarCount = n;
    // The spare frogs: the first (lives − 1) figures, in the worn skin.
    for (int i = 0; i < static_cast<int>(inGameSkinHeartObjs.size()); ++i) {
        SkinFigure* f = inGameSkinHeartObjs[i];
        if (!f) continue;
        f->SetSkin("frog_" + TwoDigits(skinIdx));
        f->object().SetActive(i + 1 < n);
    }
}

}  // namespace plimo
