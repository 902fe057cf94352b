// plimo: the game in a window, or headless under the scripted driver.
//
//   plimo                               play in a window
//   plimo --headless --script FILE      run a driver script (docs/driver.md)
//   plimo --headless --frames N         run N frames and stop
// Options: --screen WxH  --seed N  --data-dir DIR  --content-dir DIR  --splash  --replay
//          --audio-out FILE.wav (headless: everything the game played)

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "app/Settings.h"
#include "app/StopSignals.h"
#include "host/FolderLock.h"
#include "host/Log.h"
#include "host/Paths.h"

namespace {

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
        // At most the display's rate, whether or not presenting waits for it.
        game.engine().PaceFrame();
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
    plimo::CommandLine line;
    std::string error;
    if (!plimo::ParseCommandLine(argc, argv, line, error)) {
        std::cerr << "plimo: " << error << "\n" << plimo::USAGE;
        return 2;
    }
    if (line.help) {
        std::cout << plimo::USAGE;
        return 0;
    }
    plimo::GameOptions& options = line.options;
    // The services' addresses: the settings file, the environment, then --config-url.
    plimo::ServiceSettings services = plimo::LoadServiceSettings(
        host::Paths::Default("").configDir, line.configUrl, [](const char* name) -> const char* { return std::getenv(name); });
    options.remote = services.remote;
    options.upload = services.upload;
    options.moreGame = services.moreGame;
    const int64_t frames = line.frames;
    // The player's start shows our logo first; runs made to check the game
    // start in the game scene unless they ask for the splash.
    options.splash = line.splash || (!options.headless && line.script.empty());
    options.replay = line.replay || !options.headless;
    // A headless run's sound is heard only when it is written out: otherwise
    // nothing is mixed, and OpenAL (about 9 MB for its context) stays closed.
    if (options.headless || !line.script.empty()) options.mixSound = !options.audioOut.empty();

    if (!line.script.empty()) {
        if (!options.headless) std::cerr << "plimo: --script runs headless\n";
        options.headless = true;
        plimo::ScriptDriver driver(std::cout, options);
        auto result = driver.Run(line.scriptText, line.script);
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
    // A window never waits for the sounds; a headless run has them from its
    // first frame, so that it replays exactly.
    options.soundsLater = !options.headless;
    plimo::Game game(options);
    if (game.Refused()) {
        // Said where the player looks: the terminal, and in a window the system's message box.
        std::cerr << "plimo: " << game.RefusalMessage() << "\n";
        if (!options.headless && !host::ShowErrorBox(game.RefusalTitle(), game.RefusalMessage()))
            host::Log("No message box could be shown; the message is on the terminal.");
        return 2;
    }
    if (options.headless) return RunHeadless(game, frames < 0 ? 600 : frames);
    return RunWindow(game);
}
