// The replay GIF, measured by hand (docs/design-notes.md, "The replay GIF").
//
//   replay_bench record DIR
//       plays stage 12 headless on a 1080 x 1920 screen to its game over, as
//       tests/scripts/replay.plimo does, with the recorder working as in a
//       window (its worker in the background); prints the main thread's cost
//       of each recorded frame, the memory the kept frames take and how long
//       the save of them takes, and writes the kept frames' small pictures,
//       before any quantising, to DIR/frames.rgba (360 x 640 RGBA, 30 a
//       second) for another encoder to start from the same frames.
//
//   replay_bench save FRAMES.packed OUT.gif
//       the save alone, as the game does it, from the kept frames that record
//       wrote to DIR/frames.packed (quantised and packed while recorded).
//
//   replay_bench encode FRAMES.rgba OUT.gif [WIDTH HEIGHT]
//       the whole of our encoding from those pictures: each frame quantised
//       and packed as the recorder's worker does, then the GIF written. Timed
//       as a process beside ffmpeg's two-pass palette encode of the same file:
//       ffmpeg -f rawvideo -pix_fmt rgba -s 360x640 -r 30 -i FRAMES.rgba
//              -filter_complex "[0:v]split[a][b];[a]palettegen[p];[b][p]paletteuse" -loop 0 OUT.gif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Game.h"
#include "app/ScriptDriver.h"
#include "flow/GameManager.h"
#include "host/GifFrame.h"
#include "host/GifRecorder.h"
#include "host/GifWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

const char* SCRIPT = R"(seed 3
screen 1080x1920
frames 3
stage 12
wait 1.3
drag 540 1400 540 1500 0.2
wait 5.5
press 540 1000
frames 2
release
wait 7
press 540 1000
frames 2
release
wait 7
)";

int Record(const std::string& dir) {
    plimo::GameOptions o;
    o.headless = true;
    o.render = true;
    o.persistent = false;
    o.audio = false;
    o.replay = true;  // a headless game records only when asked
    o.dataDir = dir;
    std::ostringstream dumps;
    plimo::ScriptDriver driver(dumps, o);
    std::vector<double> costs;
    std::deque<std::vector<uint32_t>> kept;
    std::mutex keptMutex;
    int w = 0, h = 0;
    host::GifRecorder* rec = nullptr;
    driver.onFrame = [&](plimo::Game& g) {
        if (!rec) {
            rec = g.gm().gifRecorder;
            // As in a window: the worker packs in the background, no frame waits.
            rec->waitForWorker = false;
            rec->onFrameTaken = [&](const std::vector<uint32_t>& px) {  // on the worker
                std::lock_guard<std::mutex> lock(keptMutex);
                kept.push_back(px);
                if (kept.size() > rec->MaxFrames()) kept.pop_front();
                w = rec->Width(), h = rec->Height();
            };
        }
    };
    int taken = 0;
    auto lastOnFrame = driver.onFrame;
    // Paced to 60 frames a second of real time, as a window plays: the
    // worker then has the time a phone's would.
    auto start = Clock::now();
    long frameNo = 0;
    driver.onFrame = [&](plimo::Game& g) {
        lastOnFrame(g);
        std::this_thread::sleep_until(start + std::chrono::microseconds(++frameNo * 16667));
        if (rec->framesTaken != taken) {
            taken = rec->framesTaken;
            costs.push_back(rec->lastCaptureMs);
        }
    };
    auto result = driver.Run(SCRIPT, "replay_bench");
    if (result.exitCode != 0 || !rec) {
        std::cerr << "the run failed: " << result.message << "\n";
        return 1;
    }
    rec->WaitIdle();
    // Past the first three, whose buffers are new memory the copy faults in.
    double steady = 0;
    for (size_t i = 3; i < costs.size(); ++i) steady += costs[i];
    steady = costs.size() > 3 ? steady / (costs.size() - 3) : 0;
    std::sort(costs.begin(), costs.end());
    double sum = 0;
    for (double c : costs) sum += c;
    auto at = [&](double q) { return costs.empty() ? 0 : costs[std::min(costs.size() - 1, static_cast<size_t>(q * costs.size()))]; };
    std::printf("recorded frames: %zu taken, %d skipped (worker behind), %zu kept at %d x %d\n", costs.size(), rec->skippedFrames,
                rec->FrameCount(), rec->Width(), rec->Height());
    std::printf("main thread per recorded frame: mean %.3f ms (%.3f ms after the first three), median %.3f ms, p95 %.3f ms, max %.3f ms\n",
                costs.empty() ? 0 : sum / costs.size(), steady, at(0.5), at(0.95), costs.empty() ? 0 : costs.back());
    std::printf("kept frames: %.2f MB (%zu bytes, with the main thread's buffers)\n", rec->BytesHeld() / 1048576.0, rec->BytesHeld());

    std::string path;
    rec->OnFileSaved = [&](int, const std::string& p) { path = p; };
    auto t0 = Clock::now();
    rec->Save();
    rec->WaitIdle();
    auto t1 = Clock::now();
    driver.game()->Frame(1.0 / 60, false);  // delivers the saved file's report
    std::ifstream gif(path, std::ios::binary | std::ios::ate);
    std::printf("save of the kept frames (what the player waits for): %.1f ms, %lld bytes\n", Ms(t0, t1),
                static_cast<long long>(gif ? static_cast<long long>(gif.tellg()) : -1));

    {
        std::ofstream packed(dir + "/frames.packed", std::ios::binary);
        auto put = [&](uint32_t v) { packed.write(reinterpret_cast<const char*>(&v), 4); };
        for (const auto& f : rec->Frames()) {
            put(f->width), put(f->height), put(static_cast<uint32_t>(f->palette.size())), put(static_cast<uint32_t>(f->deflated.size()));
            for (size_t i = 0; i < f->palette.size(); ++i) put(f->palette[i]), put(f->counts[i]);
            packed.write(reinterpret_cast<const char*>(f->deflated.data()), static_cast<std::streamsize>(f->deflated.size()));
        }
    }
    std::ofstream raw(dir + "/frames.rgba", std::ios::binary);
    for (const auto& f : kept)
        for (uint32_t c : f) {
            const char px[4] = {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c), static_cast<char>(0xff)};
            raw.write(px, 4);
        }
    std::printf("wrote %zu frames of %d x %d to %s/frames.rgba\n", kept.size(), w, h, dir.c_str());
    return 0;
}

int Encode(const std::string& in, const std::string& out, int w, int h) {
    // Frame by frame from the file, as ffmpeg reads it: the 138 MB are never
    // all in memory at once.
    std::ifstream f(in, std::ios::binary);
    size_t frameBytes = static_cast<size_t>(w) * h * 4;
    std::vector<unsigned char> bytes(frameBytes);
    std::vector<std::shared_ptr<const host::PackedFrame>> frames;
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    double readMs = 0;
    auto t1 = Clock::now();
    for (;;) {
        auto r0 = Clock::now();
        if (!f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(frameBytes))) break;
        readMs += Ms(r0, Clock::now());
        const unsigned char* p = bytes.data();
        for (size_t i = 0; i < px.size(); ++i) px[i] = 0xff000000u | p[4 * i] << 16 | p[4 * i + 1] << 8 | p[4 * i + 2];
        frames.push_back(std::make_shared<const host::PackedFrame>(
            host::PackFrame(host::QuantizeFrame(px.data(), w, h, plimo::GameManager::GIF_QUALITY), w, h)));
    }
    if (frames.empty()) {
        std::cerr << "no frames in " << in << "\n";
        return 1;
    }
    auto t2 = Clock::now();
    std::string why;
    if (!host::WriteGif(out, frames, {plimo::GameManager::GIF_FRAME_PER_SECOND, plimo::GameManager::GIF_REPEAT}, &why)) {
        std::cerr << "writing failed: " << why << "\n";
        return 1;
    }
    auto t3 = Clock::now();
    std::fprintf(stderr, "%zu frames: read %.1f ms, quantise and pack %.1f ms, write %.1f ms\n", frames.size(), readMs,
                 Ms(t1, t2) - readMs, Ms(t2, t3));
    return 0;
}

// The save alone, as the game does it: the kept frames (already quantised
// and packed while they were recorded) written as a GIF.
int Save(const std::string& in, const std::string& out) {
    auto t0 = Clock::now();
    std::ifstream f(in, std::ios::binary);
    std::vector<std::shared_ptr<const host::PackedFrame>> frames;
    auto get = [&](uint32_t& v) { return static_cast<bool>(f.read(reinterpret_cast<char*>(&v), 4)); };
    uint32_t w, h, np, nd;
    while (get(w) && get(h) && get(np) && get(nd)) {
        auto p = std::make_shared<host::PackedFrame>();
        p->width = static_cast<int>(w), p->height = static_cast<int>(h);
        p->palette.resize(np), p->counts.resize(np), p->deflated.resize(nd);
        for (uint32_t i = 0; i < np; ++i) get(p->palette[i]), get(p->counts[i]);
        f.read(reinterpret_cast<char*>(p->deflated.data()), nd);
        frames.push_back(p);
    }
    auto t1 = Clock::now();
    std::string why;
    if (!host::WriteGif(out, frames, {plimo::GameManager::GIF_FRAME_PER_SECOND, plimo::GameManager::GIF_REPEAT}, &why)) {
        std::cerr << "writing failed: " << why << "\n";
        return 1;
    }
    std::fprintf(stderr, "%zu frames: read %.1f ms, write %.1f ms\n", frames.size(), Ms(t0, t1), Ms(t1, Clock::now()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "record" && argc == 3) return Record(argv[2]);
    if (mode == "save" && argc == 4) return Save(argv[2], argv[3]);
    if (mode == "encode" && (argc == 4 || argc == 6))
        return Encode(argv[2], argv[3], argc == 6 ? std::atoi(argv[4]) : 360, argc == 6 ? std::atoi(argv[5]) : 640);
    std::cerr << "usage: replay_bench record DIR | save FRAMES.packed OUT.gif | encode FRAMES.rgba OUT.gif [WIDTH HEIGHT]\n";
    return 2;
}
