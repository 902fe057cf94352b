#include "flow/DebugConsole.h"

#include <algorithm>

#include "host/Input.h"
#include "host/Log.h"

namespace plimo {

namespace {
// Bytes of the UTF-8 sequence that starts with `lead`, and the columns it
// takes: the wide scripts (CJK, from three-byte sequences on) two.
size_t SequenceBytes(unsigned char lead) {
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}
}  // namespace

std::vector<std::string> DebugConsole::Wrap(const std::string& line, int columns) {
    std::vector<std::string> out;
    columns = std::max(columns, 16);
    // A row that continues a line starts indented, so the eye finds where
    // each line begins.
    const std::string indent = "  ";
    std::string row;
    int used = 0;
    size_t space = std::string::npos;  // the row's last space, in bytes
    int spaceAt = 0;                   // and its column
    for (size_t i = 0; i < line.size();) {
        size_t n = std::min(SequenceBytes(static_cast<unsigned char>(line[i])), line.size() - i);
        int width = n >= 3 ? 2 : 1;
        unsigned char c = static_cast<unsigned char>(line[i]);
        bool blank = c <= 0x20 || c == 0x7F;  // tabs and other control characters show as spaces
        if (used + width > columns && blank) {
            // The row ends just where a word does: the space goes with the break.
            out.push_back(std::move(row));
            row = indent;
            used = static_cast<int>(indent.size());
            space = std::string::npos;
            i += n;
            continue;
        }
        if (used + width > columns) {
            // Between words where the last space is far enough in, else
            // where the row is full (a long address, a run of CJK).
            std::string rest;
            if (space != std::string::npos && spaceAt > columns / 2) {
                rest = row.substr(space + 1);
                row.resize(space);
            }
            out.push_back(std::move(row));
            row = indent + rest;
            used = static_cast<int>(indent.size());
            for (size_t k = 0; k < rest.size();) {
                size_t m = SequenceBytes(static_cast<unsigned char>(rest[k]));
                used += m >= 3 ? 2 : 1;
                k += m;
            }
            space = std::string::npos;
        }
        if (blank) {
            space = row.size();
            spaceAt = used;
            row += ' ';
        } else {
            row.append(line, i, n);
        }
        used += width;
        i += n;
    }
    out.push_back(std::move(row));
    return out;
}

void DebugConsole::SetShown(bool on) {
    if (on == shown_) return;
    shown_ = on;
    if (panel) panel->SetActive(on);
    if (on) Refresh();
}

int DebugConsole::LinesShown() const {
    if (!shown_) return 0;
    int n = 0;
    for (const host::ui::Text* t : rows) n += t && !t->text.empty() ? 1 : 0;
    return n;
}

void DebugConsole::Update() {
    if (ctx().input && ctx().input->ConsoleKeyDown()) SetShown(!shown_);
    if (shown_ && host::LogLineCount() != seen_) Refresh();
}

void DebugConsole::Refresh() {
    seen_ = host::LogLineCount();
    // As many lines as there are rows is enough: a line takes a row at least.
    std::vector<std::string> shown;
    size_t newest = 0;  // rows the newest line takes
    for (const std::string& line : host::RecentLogLines(rows.size())) {
        std::vector<std::string> parts = Wrap(line, columns);
        newest = parts.size();
        shown.insert(shown.end(), parts.begin(), parts.end());
    }
    if (shown.size() > rows.size()) shown.erase(shown.begin(), shown.end() - static_cast<std::ptrdiff_t>(rows.size()));
    newest = std::min(newest, shown.size());
    // The newest at the bottom, brighter than the rest; a short history
    // leaves the top rows empty.
    size_t blank = rows.size() - shown.size();
    for (size_t i = 0; i < rows.size(); ++i) {
        host::ui::Text* t = rows[i];
        if (!t) continue;
        std::string text = i < blank ? std::string() : shown[i - blank];
        if (t->text != text) t->text = std::move(text);
        t->color = i + newest >= rows.size() ? NEWEST : OLDER;
    }
}

}  // namespace plimo
