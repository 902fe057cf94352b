// plimo: the game in a window, or headless under the scripted driver.
//
//   plimo                               play in a window
//   plimo --headless --script FILE      run a driver script (docs/driver.md)
//   plimo --headless --frames N         run N frames and stop
// Options: --screen WxH  --seed N  --data-dir DIR  --content-dir DIR
//          --audio-out FILE.wav (headless: everything the game played)

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "app/StopSignals.h"
#include "host/Log.h"
#include "host/Paths.h"

namespace {

void Usage() {
    std::cerr << "usage: plimo [--headless] [--script FILE] [--frames N] [--screen WxH] [--seed N]\n"
                 "             [--data-dir DIR] [--content-dir DIR] [--asset-dir DIR] [--audio-out FILE.wav]\n";
}

bool ParseScreen(const char* s, int& w, int& h) {
    return std::sscanf(s, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

// True when a signal asked the game to stop; says so once.
bool Stopped() {
    static bool said = false;
    int sig = plimo::StopSignal();
    if (sig && !said) {
        said = true;
        host::Log("Stopping on ", plimo::StopSignalName(sig), ": saving and quitting.");
    }
    return sig != 0;
}

int RunWindow(plimo::Game& game) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!game.QuitRequested() && !Stopped()) {
        if (!game.engine().PollPlatform()) break;
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        game.Frame(dt, true);
    }
    game.Quit();
    return 0;
}

int RunHeadless(plimo::Game& game, long frames) {
    for (long f = 0; f < frames && !game.QuitRequested() && !Stopped(); ++f)
        game.Frame(host::HEADLESS_FRAME_TIME, false);
    game.Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    plimo::GameOptions options;
    options.headless = false;
    std::string script;
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "plimo: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") options.headless = true;
        else if (a == "--script") script = next();
        else if (a == "--frames") frames = std::strtol(next(), nullptr, 10);
        else if (a == "--screen") {
            int w, h;
            if (!ParseScreen(next(), w, h)) {
                std::cerr << "plimo: --screen takes WIDTHxHEIGHT\n";
                return 2;
            }
            options.screen = {w, h};
        } else if (a == "--seed") options.seed = std::strtoull(next(), nullptr, 10);
        else if (a == "--data-dir") options.dataDir = next();
        else if (a == "--content-dir") options.contentDir = next();
        else if (a == "--audio-out") options.audioOut = next();
        else if (a == "--asset-dir") options.assetDir = next();
        else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::cerr << "plimo: unknown option " << a << "\n";
            Usage();
            return 2;
        }
    }

    if (!script.empty()) {
        if (!options.headless) std::cerr << "plimo: --script runs headless\n";
        options.headless = true;
        std::string text;
        if (!host::ReadFile(script, text)) {
            std::cerr << "plimo: cannot read " << script << "\n";
            return 2;
        }
        plimo::ScriptDriver driver(std::cout, options);
        auto result = driver.Run(text, script);
        if (driver.game()) driver.game()->Quit();
        if (result.exitCode != 0) std::cerr << result.message << "\n";
        return result.exitCode;
    }

    if (!options.audioOut.empty() && !options.headless) {
        std::cerr << "plimo: --audio-out records headless runs only\n";
        options.audioOut.clear();
    }
    // From here on a signal is a quit: the game saves before it stops.
    plimo::InstallStopSignals();
    plimo::Game game(options);
    if (options.headless) return RunHeadless(game, frames < 0 ? 600 : frames);
    return RunWindow(game);
}
