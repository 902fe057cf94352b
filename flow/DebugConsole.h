#pragma once
// The in-game debug console: the newest lines of the game's log (host/Log)
// over the top of the screen, for a tester on a device with no terminal. It
// is switched on by the configuration ("isDebug", through SDKManager), the
// F12 key or the driver, and off by F12 or the driver. It catches no touch:
// the game stays playable under it.
//
// The rows are texts laid out by the composition root (app/GameScreens.cpp);
// this fills them. The rows change only when a line was logged since they
// were last filled, so a quiet frame draws the letters it drew before (the
// renderer keeps each row's picture) and rebuilds nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/ui/Ui.h"

namespace plimo {

class DebugConsole : public host::Component {
public:
    host::Object* panel = nullptr;         // shown while the console is on
    std::vector<host::ui::Text*> rows;     // top down; the newest line is the lowest
    // How wide a row may be, in columns: a letter or digit is one, a CJK
    // character two. A longer line continues on the next row.
    int columns = 80;
    static constexpr host::Color NEWEST{1, 1, 1, 1}, OLDER{0.76f, 0.85f, 0.79f, 1};

    void SetShown(bool on);
    bool Shown() const { return shown_; }
    // Rows showing text now.
    int LinesShown() const;

    void Update() override;

    // `line` cut into rows of at most `columns` (never inside a character).
    static std::vector<std::string> Wrap(const std::string& line, int columns);

private:
    void Refresh();
    bool shown_ = false;
    uint64_t seen_ = 0;  // host::LogLineCount when the rows were last filled
};

}  // namespace plimo
