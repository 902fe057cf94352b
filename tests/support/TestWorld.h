#pragma once
// Fixtures: a whole game made headless (no window, preferences in memory), and
// helpers that run it frame by frame and inject touches.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Game.h"
#include "host/Engine.h"

namespace plimo::test {

struct GameFixtureOptions {
    bool render = false;  // most tests need no picture
    bool audio = false;   // nor sound
    host::Screen screen{};
    uint64_t seed = 7;
    std::string dataDir{};     // set: preferences and the save file live there, as in a real run
    std::string contentDir{};  // empty: the source tree's content
    VoskSettings remote{};     // the configuration service; no address: no fetch
    UploaderSettings upload{};    // the replay's FTP upload; no address: uploads fail at once
    MoreGameSettings moreGame{};  // the cross-promotion page; no address: nothing opens
    std::optional<bool> showSplashAd{};  // unset: the build asset's switch
    bool splash = false;                 // open with the splash scene, as the window does
    bool replay = false;                 // record the replay, as the window does
    double diskRetrySeconds = 2.0;       // the writers' wait between attempts the disk refused
};

std::unique_ptr<Game> MakeGame(const GameFixtureOptions& o = {});

// A fresh copy of the shipped content under the test's temporary folder, for
// a test that damages a file; returns its path.
std::string CopyContent(const std::string& name);

// Runs frames of 1/60 s.
void Frames(Game& g, int n);
// Runs frames until `done` holds or `limit` frames passed; true if it held.
bool FramesUntil(Game& g, const std::function<bool()>& done, int limit = 600);

// Touch helpers in screen pixels; each runs the frames the gesture takes.
void Press(Game& g, host::Vec2 p);
void MoveTo(Game& g, host::Vec2 p, int frames = 1);
void Release(Game& g);
// Starts a stage from the main menu and waits until it can be aimed. Stage 1
// holds its jump tutorial; most cases use a later stage.
void StartStage(Game& g, int stage = 1);
// Press below the egg, drag `dragPixels` down (and `sidePixels` across), release.
void Fling(Game& g, float dragPixels, float sidePixels = 0);

// A fresh, empty folder for a test's files; all of them go when the test
// program ends.
std::filesystem::path Scratch(const std::string& name);

// An engine with a scene and no game, for host tests.
std::unique_ptr<host::Engine> MakeEngine(bool render = false, bool audio = false);

}  // namespace plimo::test
