/*
 * Records the camera's picture into a bounded run of packed frames and writes them as a GIF, with
 * the heavy work on a worker thread. WantsFrame decides when a picture is due, OnWorldDrawn
 * fetches it and AddFrame queues a copy, which Run scales, quantises and packs into frames_. Saves
 * go through the same queue, so pictures queued earlier are packed first. mutex_ guards the queue,
 * the frames, the buffers and the settings the worker reads; wake_ tells the worker of work, and
 * idle_ lets callers wait until it has none.
 */
#include "host/GifRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <cstring>
#include <random>

#include "host/Camera.h"
#include "host/GifWriter.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Renderer.h"

namespace host {

// The thread starts in the body, after the members are initialised, because Run uses them at once.
GifRecorder::GifRecorder() { worker_ = std::thread([this] { Run(); }); }

GifRecorder::~GifRecorder() { Stop(); }

// Clearing the flag first turns deliveries still waiting in post_ into no-ops. A second call
// returns at stop_, so the destructor may follow an explicit Stop.
void GifRecorder::Stop() {
    *alive_ = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void GifRecorder::Awake() {
    if (auto* cam = object().GetComponent<Camera>()) cam->recorder = this;
}

void GifRecorder::OnDestroy() {
    // The camera's pointer is cleared only while it is still this recorder; another one may have
    // taken the place since.
    if (auto* cam = object().GetComponent<Camera>())
        if (cam->recorder == this) cam->recorder = nullptr;
}

void GifRecorder::Setup(bool autoAspect, int width, int height, int framePerSecond, float bufferSize, int repeat,
                        int quality) {
    // The height follows the screen's shape: a width of 360 on a 1080 x 1920 screen gives 360 *
    // 1920 / 1080 = 640.
    if (autoAspect && ctx().screen && ctx().screen->width > 0)
        height = static_cast<int>(std::lround(static_cast<double>(std::max(1, width)) * ctx().screen->height / ctx().screen->width));
    // The worker reads the settings under the lock as it takes each job.
    std::lock_guard<std::mutex> lock(mutex_);
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    fps_ = std::clamp(framePerSecond, 1, 100);
    bufferSeconds_ = std::max(0.1f, bufferSize);
    repeat_ = std::clamp(repeat, -1, 65535);
    quality_ = std::clamp(quality, GIF_QUALITY_MIN, GIF_QUALITY_MAX);
    // The most frames kept: 30 a second for 5 seconds is 150.
    maxFrames_ = static_cast<size_t>(std::lround(fps_ * bufferSeconds_));
    clock_ = 0;
    due_ = false;
    // What was recorded at the old settings is dropped.
    ++generation_;
    frames_.clear();
    bytesHeld_ = 0;
    freeBuffers_.clear();
    // Buffers still with the worker are no longer counted, which is why Run tests the count before
    // lowering it.
    buffersOut_ = 0;
}

// The worker reads post_ without the lock, so this belongs before the first save is queued.
void GifRecorder::SetStorage(std::string directory, std::function<void(std::function<void()>)> post) {
    directory_ = std::move(directory);
    post_ = std::move(post);
}

void GifRecorder::Record() {
    // Only a start from pause resets the clock; calling Record while recording does not disturb
    // the rhythm.
    if (!recording_) clock_ = 0;
    recording_ = true;
}

void GifRecorder::Pause() {
    recording_ = false;
    due_ = false;
}

void GifRecorder::FlushMemory() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The new number makes Run throw away the picture it is packing at this moment, which would
    // otherwise land in the emptied list.
    ++generation_;
    frames_.clear();
    bytesHeld_ = 0;
}

size_t GifRecorder::FrameCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_.size();
}

size_t GifRecorder::BytesHeld() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t buffers = 0;
    for (const auto& b : freeBuffers_) buffers += b.capacity() * 4;
    // Those out with the worker are the size of the ones back.
    size_t each = freeBuffers_.empty() ? 0 : freeBuffers_.front().capacity() * 4;
    // The last term stands for the worker's own picture at the recording's size, four bytes a
    // pixel.
    return bytesHeld_ + buffers + buffersOut_ * each + static_cast<size_t>(width_) * height_ * 4;
}

// The list is a copy, but the frames are shared: a caller's frames stay alive after the recorder
// has dropped them.
std::vector<std::shared_ptr<const PackedFrame>> GifRecorder::Frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {frames_.begin(), frames_.end()};
}

bool GifRecorder::WantsFrame(double realDt) {
    if (!recording_ || width_ <= 0) return due_ = false;
    clock_ += realDt;
    double period = 1.0 / fps_;
    // The small allowance keeps rounding in the summed times from putting a picture off by a whole
    // frame.
    due_ = clock_ + 1e-9 >= period;
    if (due_) {
        // One picture a frame at most; a long frame does not owe the next ones.
        clock_ = std::max(0.0, clock_ - period);
        // Keeps only the part of a period left over. At 10 frames a second, a step of 0.35 s from
        // zero leaves 0.25 after the subtraction and 0.05 here, so one picture is taken and the
        // next is due 0.05 s later.
        if (clock_ >= period) clock_ = std::fmod(clock_, period);
    }
    return due_;
}

void GifRecorder::OnWorldDrawn(Renderer& r) {
    if (!due_) return;
    // Cleared before the read, so a picture that cannot be fetched is given up and not tried again
    // on the next draw.
    due_ = false;
    const uint32_t* px = nullptr;
    int w = 0, h = 0, stride = 0;
    if (!r.PlayFieldPixels(px, w, h, stride, readBack_)) return;
    AddFrame(px, w, h, stride);
}

void GifRecorder::Downsample(const uint32_t* src, int srcW, int srcH, int stride, uint32_t* dst, int width_, int height_) {
    // Two taps across and two down for each pixel, a quarter and three
    // quarters of the way over the source pixels it covers; averaged four
    // channels at once.
    std::vector<int> cx(static_cast<size_t>(width_) * 2);
    for (int x = 0; x < width_; ++x) {
        // From 8 source pixels to 2, the taps fall on columns 1 and 3, then 5 and 7. The min keeps
        // them inside the source.
        cx[2 * x] = std::min(srcW - 1, static_cast<int>((x + 0.25) * srcW / width_));
        cx[2 * x + 1] = std::min(srcW - 1, static_cast<int>((x + 0.75) * srcW / width_));
    }
    // Halves each byte's sum without overflow: the shared bits plus half of the differing ones.
    // The mask drops each byte's lowest bit, which the shift would push into its neighbour. For 5
    // and 8 this gives 0 + (12 >> 1) = 6.
    auto avg = [](uint32_t a, uint32_t b) { return (a & b) + (((a ^ b) & 0xfefefefeu) >> 1); };
    for (int y = 0; y < height_; ++y) {
        int y0 = std::min(srcH - 1, static_cast<int>((y + 0.25) * srcH / height_));
        int y1 = std::min(srcH - 1, static_cast<int>((y + 0.75) * srcH / height_));
        const uint32_t* r0 = src + static_cast<size_t>(y0) * stride;
        const uint32_t* r1 = src + static_cast<size_t>(y1) * stride;
        uint32_t* out = dst + static_cast<size_t>(y) * width_;
        for (int x = 0; x < width_; ++x) {
            int a = cx[2 * x], b = cx[2 * x + 1];
            out[x] = avg(avg(r0[a], r0[b]), avg(r1[a], r1[b]));
        }
    }
}

// `stride` counts pixels, not bytes. With waitForWorker set, the call returns only after the
// worker has dealt with the picture; otherwise it never waits for the packing.
void GifRecorder::AddFrame(const uint32_t* argb, int width, int height, int stride) {
    if (!argb || width <= 0 || height <= 0 || width_ <= 0) return;
    auto t0 = std::chrono::steady_clock::now();
    std::vector<uint32_t> buf;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (waitForWorker) idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
        // A returned buffer is used first, and a new one is made only while fewer than BUFFERS are
        // out. Past that the picture is skipped, so a slow worker costs frames and not memory or
        // main-thread time.
        if (!freeBuffers_.empty()) {
            buf = std::move(freeBuffers_.back());
            freeBuffers_.pop_back();
        } else if (buffersOut_ >= BUFFERS) {
            ++skippedFrames;
            return;
        }
        ++buffersOut_;
    }
    // Only a copy of the picture here: the filtering down to the recording's
    // size is the worker's, which takes the main thread's cost from about
    // 0.8 ms to a plain copy of the rows.
    buf.resize(static_cast<size_t>(width) * height);
    // The rows are packed tightly here, whatever the source's stride, so Run passes the width as
    // the stride.
    for (int y = 0; y < height; ++y)
        std::memcpy(&buf[static_cast<size_t>(y) * width], argb + static_cast<size_t>(y) * stride, static_cast<size_t>(width) * 4);
    ++framesTaken;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Job job;
        job.pixels = std::move(buf);
        job.width = width;
        job.height = height;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    // Measured before WaitIdle, so this picture's packing is not part of the figure.
    lastCaptureMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (waitForWorker) WaitIdle();
}

std::string GifRecorder::NewFileName() {
    // The time to the second for a person, and 64 random bits so that two
    // phones saving in the same second still differ.
    std::random_device rd;
    uint64_t r = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char name[64];
    // UTC, with fixed-width fields from year to second, so sorting by name sorts by time;
    // PruneReplays relies on that. IsReplayFileName must accept exactly this form, lower-case hex
    // included.
    std::snprintf(name, sizeof name, "replay_%04d%02d%02d_%02d%02d%02d_%016llx.gif", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<unsigned long long>(r));
    return name;
}

bool GifRecorder::IsReplayFileName(std::string_view name) {
    // replay_ 8 digits _ 6 digits _ 16 hex digits .gif
    constexpr std::string_view head = "replay_", tail = ".gif";
    // The length is settled first, so the fixed offsets below are in range: `mid` is then 8 + 1 +
    // 6 + 1 + 16 = 32 characters.
    if (name.size() != head.size() + 8 + 1 + 6 + 1 + 16 + tail.size()) return false;
    if (!name.starts_with(head) || !name.ends_with(tail)) return false;
    std::string_view mid = name.substr(head.size(), name.size() - head.size() - tail.size());
    auto digits = [](std::string_view v) { return std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    auto hex = [](std::string_view v) {
        return std::all_of(v.begin(), v.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    };
    return digits(mid.substr(0, 8)) && mid[8] == '_' && digits(mid.substr(9, 6)) && mid[15] == '_' && hex(mid.substr(16));
}

std::vector<std::string> GifRecorder::PruneReplays(const std::string& dir, size_t keep, const std::string& spare) {
    namespace fs = std::filesystem;
    std::vector<fs::path> found;
    std::error_code ec;
    // The error_code forms do not throw; a folder that cannot be read ends the walk.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        // A link named like a replay is not a file this game wrote.
        if (!it->is_symlink(sec) && it->is_regular_file(sec) && IsReplayFileName(it->path().filename().string()))
            found.push_back(it->path());
    }
    std::vector<std::string> removed;
    if (found.size() <= keep) return removed;
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    // Compared as text after normalising, so "a/./b" matches "a/b" without asking the file system.
    const fs::path spared = spare.empty() ? fs::path() : fs::path(spare).lexically_normal();
    // The oldest come first: with 5 found and 3 to keep, entries 0 and 1 go. A spared file among
    // them is passed over, and no newer one is removed in its stead.
    for (size_t i = 0; i + keep < found.size(); ++i) {
        if (!spared.empty() && found[i].lexically_normal() == spared) continue;
        std::error_code rec;
        // False without an error means the file was already gone, which is neither listed nor
        // logged.
        if (fs::remove(found[i], rec)) removed.push_back(found[i].string());
        else if (rec) Log("GifRecorder: an old replay could not be removed (", found[i].string(), ": ", rec.message(), ")");
    }
    return removed;
}

int GifRecorder::Save() { return SaveTo(directory_); }

int GifRecorder::SaveTo(const std::string& directory, const std::string& fileName) {
    // Run takes a saveId of 0 for a picture, so a save's id must never be 0.
    int id = nextSaveId_++;
    Job job;
    job.saveId = id;
    job.savePath = (directory.empty() ? std::string(".") : directory) + "/" + (fileName.empty() ? NewFileName() : fileName);
    if (keepSaved > 0 && !directory_.empty()) {
        // Pruning covers the folder from SetStorage even when this save goes to another directory.
        job.pruneDir = directory_;
        job.keep = keepSaved;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    if (waitForWorker) WaitIdle();
    return id;
}

void GifRecorder::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void GifRecorder::Run() {
    std::vector<uint32_t> small;  // the picture at the recording's size
    for (;;) {
        Job job;
        uint64_t gen = 0;
        int w = 0, h = 0, quality = 15, fps = 30, repeat = 0;
        size_t maxFrames = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Reached with the lock held after each job, once busy_ is false again, so waiters
            // recheck their condition here.
            idle_.notify_all();
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            // Tested before the queue, so Stop waits for the job in hand at most.
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            gen = generation_;
            // Read under the lock: Setup runs on the main thread.
            w = width_, h = height_, quality = quality_, fps = fps_, repeat = repeat_;
            maxFrames = maxFrames_;
        }
        if (job.saveId == 0) {
            if (!job.pixels.empty() && job.pixels.size() == static_cast<size_t>(job.width) * job.height && w > 0 && h > 0) {
                small.resize(static_cast<size_t>(w) * h);
                Downsample(job.pixels.data(), job.width, job.height, job.width, small.data(), w, h);
                // Called on the worker's thread and without the lock.
                if (onFrameTaken) onFrameTaken(small);
                auto packed = std::make_shared<const PackedFrame>(PackFrame(QuantizeFrame(small.data(), w, h, quality), w, h));
                std::lock_guard<std::mutex> lock(mutex_);
                // A flush or new settings since the job was taken make this frame stale: it is
                // dropped, and its buffer is freed with the job instead of going back for reuse.
                if (gen == generation_) {
                    frames_.push_back(packed);
                    bytesHeld_ += packed->Bytes();
                    // The oldest frames make room: with a limit of 150, the 151st pushes out the
                    // first.
                    while (frames_.size() > maxFrames) {
                        bytesHeld_ -= frames_.front()->Bytes();
                        frames_.pop_front();
                    }
                    freeBuffers_.push_back(std::move(job.pixels));
                }
                if (buffersOut_ > 0) --buffersOut_;
            } else {
                std::lock_guard<std::mutex> lock(mutex_);
                if (buffersOut_ > 0) --buffersOut_;
            }
        } else {
            std::vector<std::shared_ptr<const PackedFrame>> frames;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Copying the pointers is enough, since the frames are const. The slow writing
                // then runs without the lock, and a flush meanwhile cannot take frames from the
                // file.
                frames.assign(frames_.begin(), frames_.end());
            }
            std::string why;
            bool ok = WriteGif(job.savePath, frames, {fps, repeat}, &why);
            if (ok) Log("GifRecorder: saved ", frames.size(), " frames to ", job.savePath);
            else Log("GifRecorder: the replay could not be saved (", why, ")");
            // Every save would otherwise leave its file behind for good.
            if (!job.pruneDir.empty()) {
                // Done after the writing, so the new file counts among those kept; it is also
                // named as the one to spare.
                std::vector<std::string> gone = PruneReplays(job.pruneDir, job.keep, job.savePath);
                if (!gone.empty()) Log("GifRecorder: removed ", gone.size(), " older replay(s), keeping the newest ", job.keep);
            }
            auto alive = alive_;
            int id = job.saveId;
            std::string path = job.savePath;
            // Captures copies, because the job is gone by the time a posted delivery runs. The
            // flag is checked before the callbacks are touched.
            auto deliver = [this, alive, ok, id, path, why] {
                if (!*alive) return;
                if (ok && OnFileSaved) OnFileSaved(id, path);
                if (!ok && OnSaveFailed) OnSaveFailed(id, why);
            };
            if (post_) post_(deliver);
            else deliver();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // Cleared only after a save's result was delivered or posted, so WaitIdle covers that step
        // too.
        busy_ = false;
    }
}

}  // namespace host
