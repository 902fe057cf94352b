#pragma once
// The scripted driver: runs the game headless between the commands of a
// script, one command a line ('#' starts a comment). See docs/driver.md.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"

namespace plimo {

class ScriptDriver {
public:
    struct Result {
        int exitCode = 0;     // 0 ok, 1 a failed expect or click, 2 a malformed script
        std::string message;  // why it stopped early
    };

    // `out` receives the dump lines; `onFrame`, when set, is called after every frame.
    ScriptDriver(std::ostream& out, GameOptions base);
    Result Run(const std::string& scriptText, const std::string& scriptName = "script");
    std::function<void(Game&)> onFrame;
    Game* game() { return game_.get(); }
    void SetRenderEveryFrame(bool on) { renderEveryFrame_ = on; }

private:
    void RunFrames(int n);
    // Checks a command's arguments and, when `run`, carries it out.
    bool Command(const std::vector<std::string>& args, Result& r, bool run);
    static bool Compare(const nlohmann::json& actual, const std::string& op, const std::string& expected,
                        std::string& why);

    std::ostream& out_;
    GameOptions options_;
    std::unique_ptr<Game> game_;
    double frameTime_;
    bool framesRan_ = false;
    bool renderEveryFrame_ = false;
};

// Reaches "a.b.0.c" inside a dump; null when the path does not exist.
const nlohmann::json* FindPath(const nlohmann::json& root, const std::string& path);

}  // namespace plimo
