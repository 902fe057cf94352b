#pragma once
// A long vertical list of rows of one height over a ScrollRect, of which
// only the rows in view, and one spare above and below, exist: as the list
// scrolls, a row that leaves the view is moved to the row coming in and
// filled again. A list of thousands costs what its dozen rows cost, and
// nothing a frame in proportion to its length.
//
// Set up: a ScrollRect (vertical) whose content is anchored to the top of
// its viewport; a row template (an Object::Template, or any object to copy)
// whose root has a RectTransform; the row count; and `fill`, which makes a
// row show the entry at an index. The list sizes the content, places the
// rows (row i's top edge i rows below the content's top) and calls `fill`
// whenever a row takes a new index or the list is reloaded.

#include <functional>
#include <vector>

#include "host/ui/ScrollRect.h"

namespace host::ui {

class RecyclingList : public Cloneable<RecyclingList> {
public:
    ScrollRect* scroll = nullptr;
    const Object* rowTemplate = nullptr;
    float rowHeight = 100;  // (reference units)
    std::function<void(Object& row, int index)> fill;

    void SetCount(int rows);
    int Count() const { return count_; }
    // Fills every row in view again (what they show has changed).
    void Reload();
    // Puts row `index` at the top of the view at once, no glide, or as near
    // as the list's end allows; any glide stops.
    void JumpTo(int index);
    // The row at the top of the view (partly hidden counts), and the last
    // one in view.
    int FirstVisibleRow() const;
    int LastVisibleRow() const;
    // The row object showing an index, or null when that row does not exist now.
    Object* RowAt(int index) const;
    // Rows that exist and show an entry now.
    int LiveRows() const;
    // Row objects made so far (live or waiting to be reused).
    int MadeRows() const { return static_cast<int>(rows_.size()); }

    // Follows the content wherever it went this frame.
    void LateUpdate() override { Refresh(false); }
    void RemapReferences(const ObjectMap& map) override { scroll = Remap(scroll, map); }

private:
    struct Row {
        Object* obj;
        int index;  // -1: waiting to be reused
    };
    // Brings the rows in line with the content's position; `refill` fills
    // every live row again.
    void Refresh(bool refill);
    float Offset() const;  // how far the content is scrolled down (reference units)
    float ViewHeight() const;
    Object* MakeRow();
    std::vector<Row> rows_;
    int count_ = 0;
    float lastOffset_ = -1e30f, lastView_ = -1;
};

}  // namespace host::ui
