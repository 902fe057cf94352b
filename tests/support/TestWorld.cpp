/*
 * Builds headless games and bare engines for tests and drives them by hand, one frame of fixed
 * length at a time. The touch helpers queue an input event and then run frames so that the game
 * takes it in; stage starts and flings are chains of such steps. Folders made for a test carry the
 * process id in their names and are removed by the destructors of static objects.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "flow/GameManager.h"
#include "host/Log.h"

namespace plimo::test {

namespace {
// The suite's output stays readable: log lines go to captures only.
struct QuietLogs {
    QuietLogs() { host::SetLogQuiet(true); }
} quiet;
}  // namespace

std::unique_ptr<Game> MakeGame(const GameFixtureOptions& o) {
    GameOptions go;
    go.headless = true;
    go.render = o.render;
    go.audio = o.audio;
    go.persistent = !o.dataDir.empty();
    go.dataDir = o.dataDir;
    go.screen = o.screen;
    go.seed = o.seed;
    go.remote = o.remote;
    go.upload = o.upload;
    go.moreGame = o.moreGame;
    go.showSplashAd = o.showSplashAd;
    go.splash = o.splash;
    go.replay = o.replay;
    go.diskRetrySeconds = o.diskRetrySeconds;
    go.contentDir = o.contentDir.empty() ? PLIMO_CONTENT_DIR : o.contentDir;
    return std::make_unique<Game>(go);
}

std::string CopyContent(const std::string& name) {
    // One folder per process, so two runs of the suite at once (two checkouts
    // on one machine) never damage each other's copy; gone when the run ends.
    static struct Copies {
        std::vector<std::string> dirs;
        // Uses the error_code form because an exception leaving a destructor would end the
        // program.
        ~Copies() {
            std::error_code ec;
            for (const std::string& d : dirs) std::filesystem::remove_all(d, ec);
        }
    } copies;
    std::string dir = ::testing::TempDir() + "/content-" + name + "-" + std::to_string(::getpid());
    // The recursive copy fails on files that already exist, so a folder left by an earlier call
    // with the same name has to go first.
    std::filesystem::remove_all(dir);
    // Noted before copying, so a copy that throws halfway is still cleaned up.
    copies.dirs.push_back(dir);
    std::filesystem::copy(PLIMO_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    return dir;
}

void Frames(Game& g, int n) {
    for (int i = 0; i < n; ++i) g.Frame(host::HEADLESS_FRAME_TIME, false);
}

// A condition that already holds costs no frame, and the check after the loop sees what the last
// frame did.
bool FramesUntil(Game& g, const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        Frames(g, 1);
    }
    return done();
}

void Press(Game& g, host::Vec2 p) {
    g.engine().input.QueuePress(p);
    Frames(g, 1);
}

void MoveTo(Game& g, host::Vec2 p, int frames) {
    g.engine().input.QueueMove(p);
    Frames(g, frames);
}

void Release(Game& g) {
    g.engine().input.QueueRelease();
    Frames(g, 1);
}

void StartStage(Game& g, int stage) {
    Frames(g, 2);
    g.gm().SetSelectedStage(stage);
    g.gm().SetStateByIdx(static_cast<int>(PlayerState::READY));
    Frames(g, 2);
    // The egg appears first; the stage takes aim once it has.
    for (int i = 0; i < 180 && !g.gm().EggReady(); ++i) Frames(g, 1);
}

// The drag passes a midpoint: with `dragPixels` 200 the touch goes from y 1400 to 1500 to 1600,
// six frames in all with press and release.
void Fling(Game& g, float dragPixels, float sidePixels) {
    host::Vec2 start{540, 1400};
    Press(g, start);
    MoveTo(g, {start.x + sidePixels * 0.5f, start.y + dragPixels * 0.5f}, 2);
    MoveTo(g, {start.x + sidePixels, start.y + dragPixels}, 2);
    Release(g);
}

namespace {
std::filesystem::path ScratchRoot() {
    return std::filesystem::temp_directory_path() / ("plimo-test-" + std::to_string(::getpid()));
}
struct RemoveScratch {
    ~RemoveScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(ScratchRoot(), ignored);
    }
} removeScratch;
}  // namespace

// Asking again for the same name empties the folder handed out before.
std::filesystem::path Scratch(const std::string& name) {
    std::filesystem::path dir = ScratchRoot() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::unique_ptr<host::Engine> MakeEngine(bool render, bool audio) {
    host::EngineOptions o;
    o.headless = true;
    o.render = render;
    o.audio = audio;
    auto e = std::make_unique<host::Engine>(o);
    return e;
}

}  // namespace plimo::test
