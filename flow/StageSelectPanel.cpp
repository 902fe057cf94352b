#include "flow/StageSelectPanel.h"

#include <algorithm>
#include <string>

#include "flow/Fader.h"
#include "flow/GameManager.h"
#include "host/Log.h"
#include "progression/StageStars.h"

namespace plimo {

void StageGroupView::RemapReferences(const host::ObjectMap& map) {
    for (StageDataInspector& s : stageDataInspectorsList) {
        s.stageEnterBtn = host::Remap(s.stageEnterBtn, map);
        s.stageTile = host::Remap(s.stageTile, map);
        s.stageText = host::Remap(s.stageText, map);
        s.stageLock = host::Remap(s.stageLock, map);
        s.stageStarObj = host::Remap(s.stageStarObj, map);
        s.star1 = host::Remap(s.star1, map);
        s.star2 = host::Remap(s.star2, map);
        s.star3 = host::Remap(s.star3, map);
    }
}

int StageSelectPanel::OpeningRow(int currStage) {
    // The row of the stage before it, less one: the row holding the stage
    // itself is then second from the top, also when it ends a row (stage 6
    // opens on stages 1 to 3, with 4 to 6 under them).
    int s = std::clamp(currStage, 1, StageStars::STAGE_COUNT);
    return std::max(0, (s - 1) / STAGES_PER_GROUP - 1);
}

void StageSelectPanel::SetStagePos(int stage) {
    if (stageScroller) stageScroller->JumpTo(OpeningRow(stage));
}

void StageSelectPanel::Awake() { BecomeSource(); }

void StageSelectPanel::BecomeSource() {
    if (sourceSet_ || !stageScroller) return;
    sourceSet_ = true;
    stageScroller->rowHeight = CELL_SIZE;
    stageScroller->rowTemplate = rowTemplate.get();
    stageScroller->fill = [this](host::Object& row, int group) {
        if (auto* view = row.GetComponent<StageGroupView>()) SetData(*view, group);
    };
    stageScroller->SetCount(GetNumberOfCells());
}

void StageSelectPanel::OnEnable() {
    BecomeSource();
    int curr = gm ? gm->CurrStage() : 1;
    if (stars) stars->UnlockReached(curr);
    // Straight onto the stage to play: the list lays out at once, so the
    // player never sees the top of the list first.
    SetStagePos(curr);
    if (stageScroller) stageScroller->Reload();
    if (totalStarsText) totalStarsText->text = std::to_string(stars ? stars->GetAllStarCount(curr) : 0);
}

void StageSelectPanel::SetData(StageGroupView& row, int group) {
    row.group = group;
    int curr = gm ? gm->CurrStage() : 1;
    for (int i = 0; i < STAGES_PER_GROUP; ++i) {
        StageGroupView::StageDataInspector& cell = row.stageDataInspectorsList[i];
        int n = STAGES_PER_GROUP * group + i + 1;
        int c = stars ? stars->GetStageStarCount(n) : StageStars::LOCKED;
        // A stage beyond the highest unlocked cannot be entered, so it looks
        // locked whatever record it has.
        bool locked = c == StageStars::LOCKED || n > curr;
        if (cell.stageText) cell.stageText->text = std::to_string(n);
        if (cell.stageLock) cell.stageLock->SetActive(locked);
        if (cell.stageStarObj) cell.stageStarObj->SetActive(!locked);
        if (cell.star1) cell.star1->SetActive(c > 0);
        if (cell.star2) cell.star2->SetActive(c > 1);
        if (cell.star3) cell.star3->SetActive(c > 2);
        if (cell.stageTile) cell.stageTile->texture = locked ? tileLocked : n == curr ? tileNext : tileReached;
        if (host::ui::Button* b = cell.stageEnterBtn) {
            // Named by its stage, so a script can tap it by name.
            b->object().name = "stage" + std::to_string(n);
            b->onClick.clear();
            b->interactable = !locked;
            if (!locked) {
                GameManager* g = gm;
                b->AddListener([g] {
                    if (g) g->PlayButtonSound(false);
                });
                b->AddListener([this, n] { EnterStage(n); });
            }
        }
    }
}

void StageSelectPanel::EnterStage(int stage) {
    if (!gm) return;
    if (stage < 1 || stage > std::min(gm->CurrStage(), StageStars::STAGE_COUNT)) return;  // locked: nothing
    gm->SetEndlessMode(false);
    gm->SetSelectedStage(stage);
    if (gm->fader) gm->fader->FadeOutAndIn(static_cast<int>(PlayerState::READY));
}

int StageSelectPanel::FirstVisibleRow() const { return stageScroller ? stageScroller->FirstVisibleRow() : 0; }
int StageSelectPanel::LastVisibleRow() const { return stageScroller ? stageScroller->LastVisibleRow() : -1; }

}  // namespace plimo
