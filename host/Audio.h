#pragma once
// Sound through OpenAL Soft. A window run plays on the machine's sound device;
// a headless run (or a machine with no device) mixes through OpenAL's loopback
// device into memory, frame by frame, so a run sounds the same every time and
// can be written to a WAV file to be listened to.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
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

private:
    friend class Audio;
    AudioClip() = default;
    unsigned buffer_ = 0;
    Audio* audio_ = nullptr;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class Audio {
public:
    static constexpr int MIX_RATE = 44100;  // (samples per second) of the loopback mix

    // Headless runs always mix in memory; a window run tries the sound device first.
    explicit Audio(bool headless);
    ~Audio();
    Audio(const Audio&) = delete;

    bool Available() const { return context_ != nullptr; }
    bool Loopback() const { return loopback_; }

    AudioClipPtr MakeClip(const std::string& name, const int16_t* pcm, size_t count, int sampleRate, int channels);

    // Voices (OpenAL sources) for AudioSource; 0 when no voice can be had.
    unsigned NewVoice();
    void FreeVoice(unsigned v);

    // Loopback: mixes `realSeconds` of sound (what the device would have played meanwhile).
    void Advance(double realSeconds);
    // Everything mixed from now on goes to a 16-bit stereo WAV file.
    bool StartRecording(const std::string& path);
    void StopRecording();
    // Keeps the samples of the last Advance (stereo, interleaved) for tests.
    bool keepLastMix = false;
    const std::vector<int16_t>& LastMix() const { return lastMix_; }
    double lastMixMs = 0;  // cost of the last Advance

private:
    void Close();
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    bool loopback_ = false;
    void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT
    double owed_ = 0;                // samples owed to the mix, fractional
    std::vector<int16_t> mix_;
    std::vector<int16_t> lastMix_;
    std::FILE* wav_ = nullptr;
    uint64_t wavFrames_ = 0;
    std::vector<unsigned> liveBuffers_;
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
    void Apply(unsigned voice, float gain) const;
    void ReapShots();
    unsigned voice_ = 0;
    bool mute_ = false;
    AudioClipPtr playing_;
    std::vector<Shot> shots_;
};

}  // namespace host
