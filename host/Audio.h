#pragma once
// Sound through OpenAL Soft, in one of three ways:
//   DEVICE    a window run plays on the machine's sound device, opened on a
//             worker after the first frame (opening it takes about 10 ms);
//   LOOPBACK  a headless run that is listened to (a WAV written, a test that
//             reads the mix) mixes through OpenAL's loopback device into
//             memory, frame by frame, so a run sounds the same every time;
//   SILENT    nothing is heard: no OpenAL at all, and each voice only keeps
//             time, so what plays and when it ends is what the mix would say.
//             Headless runs nobody listens to, and a window on a machine
//             without a sound device.
// OpenAL's context alone holds about 9 MB whether anything plays or not,
// which is why nothing that is not heard opens it.

#include <cstdint>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/Component.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace host {

class Audio;

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    float seconds = 0;
    unsigned buffer() const { return buffer_; }
    int64_t frames() const { return frames_; }
    // Something a voice can play: the samples reached the mixer, or, silent,
    // there are samples to keep time by.
    bool Playable() const { return playable_; }

private:
    friend class Audio;
    AudioClip() = default;
    unsigned buffer_ = 0;
    int64_t frames_ = 0;
    bool playable_ = false;
    Audio* audio_ = nullptr;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class Audio {
public:
    static constexpr int MIX_RATE = 44100;  // (samples per second) of the loopback mix and the silent clock
    enum class Mode { DEVICE, LOOPBACK, SILENT };

    // A window run: the sound device, opened by Poll on a worker. Headless:
    // the loopback mix when `mix`, else silent.
    Audio(bool headless, bool mix);
    ~Audio();
    Audio(const Audio&) = delete;

    // False only while the sound device is still being opened: no clip can be
    // made and no voice sounds until then.
    bool Available() const { return ready_; }
    bool Loopback() const { return mode_ == Mode::LOOPBACK && ready_; }
    Mode mode() const { return mode_; }
    // Once a frame: starts opening the sound device (the first call) and takes
    // it when the worker is done.
    void Poll();
    // Waits for the device's opening (tests, the quit).
    void WaitOpened();

    AudioClipPtr MakeClip(const std::string& name, const int16_t* pcm, size_t count, int sampleRate, int channels);

    // Voices (OpenAL sources, or silent ones) for AudioSource; 0 when no voice can be had.
    unsigned NewVoice();
    void FreeVoice(unsigned v);
    void PlayVoice(unsigned v, const AudioClip& clip, bool loop, float gain, float pitch);
    void StopVoice(unsigned v);
    void SetVoiceGain(unsigned v, float gain);
    // The gain (clamped to 0..1) and the pitch of a voice that may be playing.
    void SetVoiceTone(unsigned v, float gain, float pitch);
    bool VoicePlaying(unsigned v) const;

    // Mixes `realSeconds` of sound (what the device would have played
    // meanwhile); silent, moves the voices' clock by as much.
    void Advance(double realSeconds);
    // Everything mixed from now on goes to a 16-bit stereo WAV file.
    bool StartRecording(const std::string& path);
    void StopRecording();
    // Keeps the samples of the last Advance (stereo, interleaved) for tests.
    bool keepLastMix = false;
    const std::vector<int16_t>& LastMix() const { return lastMix_; }
    double lastMixMs = 0;  // cost of the last Advance

private:
    struct Opened {
        ALCdevice_struct* device = nullptr;
        ALCcontext_struct* context = nullptr;
        std::string problem;  // the one line said when there is no device
    };
    static Opened OpenDevice();
    void OpenLoopback();
    void TakeDevice(Opened o);
    void Close();

    // A silent voice: where its clip started on the silent clock and how fast
    // it goes through it, as OpenAL's mixer would.
    static constexpr int FRACTION_BITS = 12;  // of OpenAL Soft's position in a clip
    static int64_t Step(int sampleRate, float pitch);
    struct SilentVoice {
        int64_t clipFrames = 0;
        int sampleRate = MIX_RATE;
        int64_t startedAt = 0;  // on the silent clock, when played or when its pitch last changed
        int64_t position = 0;   // in the clip then, in fractions of a frame
        int64_t step = 0;       // clip frames per mixed frame, in fractions
        bool loop = false;
        bool playing = false;
    };

    Mode mode_ = Mode::SILENT;
    bool ready_ = false;
    bool opening_ = false;
    std::future<Opened> opened_;
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT
    double owed_ = 0;                // samples owed to the mix, fractional
    int64_t mixed_ = 0;              // frames mixed (or counted, silent) so far
    std::unordered_map<unsigned, SilentVoice> silent_;
    unsigned nextSilent_ = 1;
    std::vector<int16_t> mix_;
    std::vector<int16_t> lastMix_;
    std::FILE* wav_ = nullptr;
    uint64_t wavFrames_ = 0;
};

// A sound source on an object: one clip at a time, plus one-shots layered over it.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;     // 0..1
    float pitch = 1;      // playback speed (1 = as recorded)
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    // Plays a clip once at `volumeScale`, over whatever the source plays.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale);
    bool isPlaying() const;
    bool mute() const { return mute_; }
    void SetMute(bool m);
    // Names of the clips this source sounds now (its clip and its one-shots).
    void PlayingClips(std::vector<std::string>& out) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Shot {
        unsigned voice;
        AudioClipPtr clip;
    };
    Audio* audio() const;
    float Gain(float g) const;
    void ReapShots();
    unsigned voice_ = 0;  // or at the first play: a window's device opens after the sources are made
    bool mute_ = false;
    AudioClipPtr playing_;
    std::vector<Shot> shots_;
};

}  // namespace host
