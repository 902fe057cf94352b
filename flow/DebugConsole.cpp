#include "flow/DebugConsole.h"

#include <algorithm>

#include "host/Input.h"
#include "host/Log.h"

namespace plimo {

namespace {

// One character of a line as a row shows it: its bytes, its columns (the
// wide scripts, CJK from three-byte sequences on, take two) and whether it
// is a place to break.
struct Glyph {
    std::string bytes;
    int width = 1;
    bool blank = false;
};

// The line's characters. Tabs and other control characters show as spaces
// (a newline would make the row's text two lines over its neighbours); a
// byte that does not start a whole UTF-8 sequence shows as '?', since the
// log carries what servers and files said, and the font would draw nothing
// for it.
std::vector<Glyph> Glyphs(const std::string& line) {
    std::vector<Glyph> out;
    for (size_t i = 0; i < line.size();) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        size_t n = c < 0x80 ? 1 : c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        bool whole = n > 0 && i + n <= line.size();
        for (size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(line[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            out.push_back({"?", 1, false});
            ++i;
        } else if (c <= 0x20 || c == 0x7F) {
            out.push_back({" ", 1, true});
            ++i;
        } else {
            out.push_back({line.substr(i, n), n >= 3 ? 2 : 1, false});
            i += n;
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> DebugConsole::Wrap(const std::string& line, int columns) {
    std::vector<std::string> out;
    columns = std::max(columns, 16);
    // A row that continues a line starts indented, so the eye finds where
    // each line begins.
    const std::string indent = "  ";
    std::vector<Glyph> row;
    int used = 0;
    auto flush = [&](size_t count) {
        std::string text = out.empty() ? std::string() : indent;
        for (size_t k = 0; k < count; ++k) text += row[k].bytes;
        out.push_back(std::move(text));
    };
    for (Glyph& g : Glyphs(line)) {
        if (used + g.width > columns) {
            if (g.blank) {
                // The row ends just where a word does: the space goes with the break.
                flush(row.size());
                row.clear();
                used = static_cast<int>(indent.size());
                continue;
            }
            // Between words where the row's last space is far enough in,
            // else where the row is full (a long address, a run of CJK).
            size_t cut = row.size();
            int at = used;
            for (size_t k = row.size(); k-- > 0;) {
                at -= row[k].width;
                if (row[k].blank) {
                    if (at > columns / 2) cut = k;
                    break;
                }
            }
            flush(cut);
            row.erase(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min(cut + 1, row.size())));
            used = static_cast<int>(indent.size());
            for (const Glyph& r : row) used += r.width;
        }
        used += g.width;
        row.push_back(std::move(g));
    }
    flush(row.size());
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
