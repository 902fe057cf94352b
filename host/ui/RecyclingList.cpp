/*
 * Shows a long list with row objects only for the rows in view and one spare on each side.
 * SetCount sizes the content for all rows; Refresh turns the scroll offset into a range of
 * indexes, frees rows outside it, hands them to the indexes coming in and has those filled. An
 * index of -1 marks a free row.
 */
#include "host/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "host/Log.h"
#include "host/Scene.h"

namespace host::ui {

namespace {
// Dividing a screen rect by this gives the units rowHeight is in; the fallback of 1 keeps the
// divisor above zero.
float ScaleOf(const RectTransform* rt) {
    Canvas* cv = rt ? rt->canvas() : nullptr;
    float k = cv ? cv->ScaleFactor() : 1;
    return k > 0 ? k : 1;
}
RectTransform* ViewOf(const ScrollRect* s) {
    if (!s) return nullptr;
    return s->viewport ? s->viewport : s->object().GetComponent<RectTransform>();
}
}  // namespace

void RecyclingList::SetCount(int rows) {
    count_ = std::max(0, rows);
    if (scroll && scroll->content) {
        // The content hangs from the view's top edge, as tall as every row.
        RectTransform& c = *scroll->content;
        c.anchorMin = {0, 1};
        c.anchorMax = {1, 1};
        c.pivot = {0.5f, 1};
        c.sizeDelta = {c.sizeDelta.x, count_ * rowHeight};
    }
    Refresh(true);
}

float RecyclingList::Offset() const {
    RectTransform* v = ViewOf(scroll);
    if (!v || !scroll->content) return 0;
    // Grows as the content slides up: view top 100, content top -60 and scale 2 give 80.
    return (v->ScreenRect().y - scroll->content->ScreenRect().y) / ScaleOf(v);
}

float RecyclingList::ViewHeight() const {
    RectTransform* v = ViewOf(scroll);
    return v ? v->ScreenRect().h / ScaleOf(v) : 0;
}

int RecyclingList::FirstVisibleRow() const {
    if (count_ <= 0 || rowHeight <= 0) return 0;
    return std::clamp(static_cast<int>(std::floor(Offset() / rowHeight)), 0, count_ - 1);
}

int RecyclingList::LastVisibleRow() const {
    if (count_ <= 0 || rowHeight <= 0) return -1;
    // A row whose top edge is just at the view's bottom is not in view.
    float bottom = Offset() + ViewHeight();
    // With rows of 50 and a view of 200, offset 0 gives 4 - 1 = 3, so row 4 stays out.
    return std::clamp(static_cast<int>(std::ceil(bottom / rowHeight)) - 1, 0, count_ - 1);
}

Object* RecyclingList::RowAt(int index) const {
    // The sign check stops a lookup of -1 from returning a free row.
    for (const Row& r : rows_)
        if (r.index == index && index >= 0) return r.obj;
    return nullptr;
}

int RecyclingList::LiveRows() const {
    int n = 0;
    for (const Row& r : rows_) n += r.index >= 0;
    return n;
}

Object* RecyclingList::MakeRow() {
    if (!rowTemplate || !scroll || !scroll->content || !object().scene()) return nullptr;
    Object& o = object().scene()->Instantiate(*rowTemplate, &scroll->content->object());
    RectTransform& rt = RectOf(o);
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {rt.sizeDelta.x, rowHeight};
    return &o;
}

void RecyclingList::Refresh(bool refill) {
    if (!scroll || !scroll->content || rowHeight <= 0) return;
    float off = Offset(), view = ViewHeight();
    // SetCount and Reload pass refill to get past this, since rows can change while the offset
    // stands still.
    if (!refill && off == lastOffset_ && view == lastView_) return;
    lastOffset_ = off;
    lastView_ = view;
    // This range skips the loop below and frees every row.
    int first = -1, last = -2;  // nothing wanted
    if (count_ > 0 && view > 0) {
        first = std::max(0, FirstVisibleRow() - 1);
        last = std::min(count_ - 1, LastVisibleRow() + 1);
    }
    // Rows that scrolled out are free for the ones coming in.
    for (Row& r : rows_)
        if (r.index >= 0 && (r.index < first || r.index > last)) r.index = -1;
    // Only moves forward, because no row is freed once the loop starts.
    size_t freeAt = 0;
    for (int i = first; i <= last; ++i) {
        Object* have = RowAt(i);
        bool fresh = have == nullptr;
        if (fresh) {
            while (freeAt < rows_.size() && rows_[freeAt].index >= 0) ++freeAt;
            if (freeAt < rows_.size()) {
                rows_[freeAt].index = i;
                have = rows_[freeAt].obj;
            } else if (Object* made = MakeRow()) {
                rows_.push_back({made, i});
                have = made;
            } else {
                Log("RecyclingList '", object().name, "': no row template to make row ", i, " from");
                return;
            }
            RectOf(*have).anchoredPosition = {RectOf(*have).anchoredPosition.x, -i * rowHeight};
            if (!have->ActiveSelf()) have->SetActive(true);
        }
        if ((fresh || refill) && fill) fill(*have, i);
    }
    // Hiding comes last, so a row reused in this call isn't switched off and on again.
    for (Row& r : rows_)
        if (r.index < 0 && r.obj->ActiveSelf()) r.obj->SetActive(false);
}

void RecyclingList::Reload() { Refresh(true); }

void RecyclingList::JumpTo(int index) {
    if (!scroll || !scroll->content) return;
    float maxOffset = std::max(0.0f, count_ * rowHeight - ViewHeight());
    // With 100 rows of 50 and a view of 200, index 99 asks for 4950 and gets 4800, which puts the
    // last row at the bottom.
    float target = std::clamp(index * rowHeight, 0.0f, maxOffset);
    Vec2 pos = scroll->ContentPosition();
    pos.y += target - Offset();
    scroll->StopMovement();
    scroll->SetContentPosition(pos);
    Refresh(false);
}

}  // namespace host::ui
