#pragma once
// The stage select screen: the stages three to a row in a long list that
// opens on the highest unlocked stage, each showing its number and its best
// stars or a lock; a tap on a reached stage starts it behind the fader, a
// tap on a locked one does nothing. The panel is the list's source of rows;
// the screen's layout (app/ScreenSelectStage.cpp) makes the row template.

#include <array>
#include <memory>

#include "host/Component.h"
#include "host/Renderer.h"
#include "host/ui/RecyclingList.h"
#include "host/ui/Ui.h"

namespace plimo {

class GameManager;
class StageStars;

// One row of the list: three stages, left to right.
class StageGroupView : public host::Cloneable<StageGroupView> {
public:
    struct StageDataInspector {
        host::ui::Button* stageEnterBtn = nullptr;
        host::ui::Image* stageTile = nullptr;  // the tile's picture: reached, the one to play next, or locked
        host::ui::Text* stageText = nullptr;
        host::Object* stageLock = nullptr;     // shown for a locked stage
        host::Object* stageStarObj = nullptr;  // the three stars' sockets, shown for a reached stage
        host::Object* star1 = nullptr;
        host::Object* star2 = nullptr;
        host::Object* star3 = nullptr;
    };
    static constexpr int STAGES_PER_GROUP = 3;
    std::array<StageDataInspector, STAGES_PER_GROUP> stageDataInspectorsList{};
    int group = -1;  // the row it shows now
    void RemapReferences(const host::ObjectMap& map) override;
};

class StageSelectPanel : public host::Component {
public:
    static constexpr int STAGE_GROUP_COUNT = 1333;
    static constexpr int STAGES_PER_GROUP = StageGroupView::STAGES_PER_GROUP;
    static constexpr float CELL_SIZE = 250;  // (reference units, a row's height)

    host::ui::RecyclingList* stageScroller = nullptr;
    std::unique_ptr<host::Object> rowTemplate;  // one StageGroupView row
    GameManager* gm = nullptr;
    StageStars* stars = nullptr;
    // The tile's looks.
    host::TexturePtr tileReached, tileNext, tileLocked;
    host::ui::Text* totalStarsText = nullptr;  // every star earned

    int GetNumberOfCells() const { return STAGE_GROUP_COUNT; }
    float GetCellViewSize(int) const { return CELL_SIZE; }
    // The row at the top of the list when it opens with `currStage` the
    // highest unlocked stage: the row before the one holding it, so that row
    // shows second from the top (first near the start of the list).
    static int OpeningRow(int currStage);
    // Scrolls the list at once so the opening row for `stage` is at the top.
    void SetStagePos(int stage);
    // Fills a row for group `group` (from 0): stages 3 x group + 1 to + 3.
    void SetData(StageGroupView& row, int group);
    // A tap on stage `stage`: a reached one starts (out of endless mode,
    // behind the fader); a locked one does nothing.
    void EnterStage(int stage);
    // The rows in view now (partly hidden ones count).
    int FirstVisibleRow() const;
    int LastVisibleRow() const;

    void Awake() override;
    // The screen opening: every stage reached shows unlocked, the list is
    // filled again and scrolled to the highest unlocked stage.
    void OnEnable() override;

private:
    bool sourceSet_ = false;
    void BecomeSource();
};

}  // namespace plimo
