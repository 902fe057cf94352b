#pragma once
// The replay recorder: keeps the last seconds of what the play camera shows
// as small packed frames, and writes them as an animated GIF on request.
//
// It sits on the camera's object. At the recording's frame rate (a clock of
// real time, not every frame) the engine hands it the picture of the play
// field, drawn but with no interface over it yet. On the main thread it only
// copies that picture into one of a few reused buffers; its worker filters
// it down to the recording's size (2 x 2 taps a pixel), quantises and
// deflates it and keeps it, dropping the oldest beyond the buffer's length.
// No frame waits for the worker: when all its buffers are still queued, the
// frame is skipped.
//
// Saving runs on the same worker, after the frames queued before it, and its
// end is posted to the main thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/Component.h"
#include "host/GifFrame.h"

namespace host {

class Renderer;

class GifRecorder : public Component {
public:
    GifRecorder();
    ~GifRecorder() override;

    // The recorder's settings. `autoAspect` true takes the height from the
    // width and the screen's shape; `bufferSize` is in seconds; `repeat` 0
    // loops for ever; `quality` is the quantiser's (host/GifQuantizer.h: the
    // histogram looks at one pixel in `quality`). Drops what was recorded.
    void Setup(bool autoAspect, int width, int height, int framePerSecond, float bufferSize, int repeat, int quality);
    // Where saved files go and how the worker reaches the main thread (the
    // engine's queue). Without a post the completion runs on the worker.
    void SetStorage(std::string directory, std::function<void(std::function<void()>)> post);

    void Record();  // starts, or resumes keeping what was recorded
    void Pause();
    bool IsRecording() const { return recording_; }
    void FlushMemory();  // drops every frame

    // Writes the frames held now to a new file of the storage directory, on
    // the worker; the id comes back with OnFileSaved or OnSaveFailed.
    int Save();
    // The same into another folder (one the player looks in), under
    // `fileName` when one is given.
    int SaveTo(const std::string& directory, const std::string& fileName = "");
    // Replays kept in the storage directory: after each save the older ones
    // beyond this many go (0 keeps them all). Only files named as a save
    // names them are touched. Read when a save is asked for.
    size_t keepSaved = 0;
    std::function<void(int workerId, const std::string& path)> OnFileSaved;
    std::function<void(int workerId, const std::string& why)> OnSaveFailed;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int FramePerSecond() const { return fps_; }
    int Repeat() const { return repeat_; }
    int Quality() const { return quality_; }
    size_t MaxFrames() const { return maxFrames_; }
    size_t FrameCount() const;
    size_t BytesHeld() const;  // the packed frames and the main thread's buffers
    // The frames held now, oldest first (the player's, and the save's).
    std::vector<std::shared_ptr<const PackedFrame>> Frames() const;

    // The engine's side: each frame, whether this one's picture is wanted
    // (the frame clock ran past the next frame's time).
    bool WantsFrame(double realDt);
    // The play field's picture is drawn: take it if this frame wants it.
    void OnWorldDrawn(Renderer& r);
    // A picture straight from memory (ARGB, `stride` pixels a row), the same
    // path as a drawn one; tests and the benchmark feed it.
    void AddFrame(const uint32_t* argb, int width, int height, int stride);
    // Blocks until the worker has packed and saved all that was queued
    // (tests and the benchmark; the game never waits).
    void WaitIdle();
    // A headless run's frames are not real time: there the worker's pace
    // must not decide what is kept, so every frame waits for its packing and
    // a save for its file, and a scripted run comes out the same every time.
    bool waitForWorker = false;
    // Milliseconds the main thread spent on the last frame taken.
    double lastCaptureMs = 0;
    int skippedFrames = 0;  // the worker was behind
    int framesTaken = 0;
    // The benchmark's look at each picture at the recording's size, on the
    // worker, before it is quantised.
    std::function<void(const std::vector<uint32_t>& pixels)> onFrameTaken;

    // The file name a save would use: unique per recording, so that two
    // players' uploads never overwrite each other.
    static std::string NewFileName();
    // A name NewFileName could have made: replay_YYYYMMDD_HHMMSS_<16 hex digits>.gif.
    static bool IsReplayFileName(std::string_view name);
    // Removes the replays of `dir` (regular files with a replay's name) beyond
    // the newest `keep`, never `spare`; the paths removed, oldest first. The
    // names begin with their time, so their order is the saves' order.
    static std::vector<std::string> PruneReplays(const std::string& dir, size_t keep, const std::string& spare = "");

    void Awake() override;
    void OnDestroy() override;

private:
    struct Job {
        std::vector<uint32_t> pixels;  // the picture as drawn, or empty for a save
        int width = 0, height = 0;
        int saveId = 0;
        std::string savePath;
        std::string pruneDir;  // the storage directory, when it keeps only the newest
        size_t keep = 0;
    };
    void Run();
    void Stop();
    static void Downsample(const uint32_t* src, int srcW, int srcH, int stride, uint32_t* dst, int width, int height);

    int width_ = 0, height_ = 0, fps_ = 30, repeat_ = 0, quality_ = 15;
    float bufferSeconds_ = 5;
    size_t maxFrames_ = 150;
    bool recording_ = false;
    bool due_ = false;
    double clock_ = 0;  // real seconds since the last frame taken
    std::string directory_;
    std::function<void(std::function<void()>)> post_;
    int nextSaveId_ = 1;
    // Posted completions check this before touching the recorder.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false, stop_ = false;
    std::vector<std::vector<uint32_t>> freeBuffers_;  // the main thread's small pictures, reused
    static constexpr size_t BUFFERS = 3;
    size_t buffersOut_ = 0;
    std::deque<std::shared_ptr<const PackedFrame>> frames_;
    size_t bytesHeld_ = 0;
    uint64_t generation_ = 0;  // bumped by Setup and FlushMemory: frames packed before are not kept
    std::thread worker_;
    std::vector<uint32_t> readBack_;  // a window's picture read back
};

}  // namespace host
