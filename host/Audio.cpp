/*
 * Opens an OpenAL context, loads PCM into buffers and plays them through sources. The constructor
 * falls back from the sound device to the loopback one; if neither works, clips get no buffer and
 * voices are 0, which the play calls take as nothing to do. In loopback mode sound moves on only
 * when Advance is called, which also feeds the recording. An AudioSource keeps one voice from
 * Awake to OnDestroy, while each one-shot takes a voice of its own and gives it back later.
 */
#include "host/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "host/Log.h"
#include "host/Scene.h"

namespace host {

// ---- clips ------------------------------------------------------------------

AudioClip::~AudioClip() {
    // The pointer to Audio is a plain one, so the Audio object must outlive its clips; once its
    // context is closed, the buffer is left alone.
    if (buffer_ && audio_ && audio_->Available()) alDeleteBuffers(1, &buffer_);
}

// ---- device -----------------------------------------------------------------

Audio::Audio(bool headless) {
    if (!headless) {
        device_ = alcOpenDevice(nullptr);
        if (device_) {
            context_ = alcCreateContext(device_, nullptr);
            if (!context_ || !alcMakeContextCurrent(context_)) {
                Log("Audio: the sound device cannot be used; mixing in memory instead.");
                // Clears both pointers, so the loopback attempt below starts from nothing.
                Close();
            }
        } else {
            Log("Audio: no sound device; mixing in memory instead.");
        }
    }
    if (!context_) {
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto supported =
            reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        renderSamples_ = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
        if (!open || !supported || !renderSamples_) {
            Log("Audio: OpenAL has no loopback device; the game runs silent.");
            return;
        }
        device_ = open(nullptr);
        if (!device_ || !supported(device_, MIX_RATE, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
            Log("Audio: the loopback device refuses 16-bit stereo; the game runs silent.");
            Close();
            return;
        }
        // Pairs of name and value, ended by 0. The format must match the buffer Advance fills: two
        // 16-bit values per frame.
        ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                          ALC_FREQUENCY, MIX_RATE, 0};
        context_ = alcCreateContext(device_, attrs);
        if (!context_ || !alcMakeContextCurrent(context_)) {
            Log("Audio: the loopback context cannot be made; the game runs silent.");
            Close();
            return;
        }
        loopback_ = true;
    }
    alDistanceModel(AL_NONE);  // a 2D game: no attenuation by distance
}

Audio::~Audio() {
    StopRecording();
    Close();
}

// The context is released before it is destroyed, and destroyed before its device, which cannot
// close while it has contexts. Nulling the pointers lets the destructor call this again after a
// failed start.
void Audio::Close() {
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_) {
        alcCloseDevice(device_);
        device_ = nullptr;
    }
}

// `count` is the number of 16-bit values over all channels, not frames: 88200 stereo values at
// 44100 Hz last one second. A clip comes back even when nothing could be loaded; its buffer is
// then 0.
AudioClipPtr Audio::MakeClip(const std::string& name, const int16_t* pcm, size_t count, int rate, int channels) {
    // The constructor is private, so std::make_shared cannot reach it.
    auto c = std::shared_ptr<AudioClip>(new AudioClip());
    c->name = name;
    c->sampleRate = rate;
    c->channels = channels;
    c->seconds = rate > 0 && channels > 0 ? static_cast<float>(count) / channels / rate : 0;
    c->audio_ = this;
    if (!Available() || count == 0 || (channels != 1 && channels != 2)) return c;
    // Drops any older error, so the check below speaks for these calls alone.
    alGetError();
    alGenBuffers(1, &c->buffer_);
    alBufferData(c->buffer_, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm,
                 static_cast<ALsizei>(count * sizeof(int16_t)), rate);
    if (alGetError() != AL_NO_ERROR) {
        Log("Audio: clip '", name, "' cannot be loaded.");
        if (c->buffer_) alDeleteBuffers(1, &c->buffer_);
        c->buffer_ = 0;
    }
    return c;
}

unsigned Audio::NewVoice() {
    if (!Available()) return 0;
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // always at the listener: plain stereo
    alSource3f(s, AL_POSITION, 0, 0, 0);
    return s;
}

void Audio::FreeVoice(unsigned v) {
    if (!v || !Available()) return;
    ALuint s = v;
    alSourceStop(s);
    // OpenAL refuses to change the buffer of a playing source, so the stop comes first.
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
}

void Audio::Advance(double seconds) {
    if (!loopback_ || !context_) return;
    auto t0 = std::chrono::steady_clock::now();
    // The fraction of a frame is carried over, so the mix does not drift from the time passed. At
    // 1/144 s a call owes 306.25 frames: three calls render 306, and the fourth renders 307.
    owed_ += seconds * MIX_RATE;
    int frames = static_cast<int>(owed_);
    owed_ -= frames;
    if (frames <= 0) return;
    mix_.resize(static_cast<size_t>(frames) * 2);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(device_, mix_.data(), frames);
    if (wav_) {
        std::fwrite(mix_.data(), sizeof(int16_t), mix_.size(), wav_);
        wavFrames_ += static_cast<uint64_t>(frames);
    }
    if (keepLastMix) lastMix_ = mix_;
    lastMixMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

namespace {
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void WavHeader(uint8_t* h, uint64_t frames) {
    uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(frames * 4, 0xFFFFFFF0u));
    std::memcpy(h, "RIFF", 4);
    // This size counts what follows it: 36 more header bytes plus the samples. One second is 44100
    // * 4 = 176400 bytes of samples, so 176436 goes here.
    Put32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, 2);  // stereo
    Put32(h + 24, Audio::MIX_RATE);
    Put32(h + 28, Audio::MIX_RATE * 4);
    Put16(h + 32, 4);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, data);
}
}  // namespace

bool Audio::StartRecording(const std::string& path) {
    StopRecording();
    if (!loopback_) {
        Log("Audio: recording needs the in-memory mix (run headless).");
        return false;
    }
    wav_ = std::fopen(path.c_str(), "wb");
    if (!wav_) {
        Log("Audio: cannot write '", path, "'.");
        return false;
    }
    uint8_t h[44];
    // Holds the place with a length of zero; StopRecording writes over it once the frame count is
    // known.
    WavHeader(h, 0);
    std::fwrite(h, 1, sizeof h, wav_);
    wavFrames_ = 0;
    return true;
}

void Audio::StopRecording() {
    if (!wav_) return;
    uint8_t h[44];
    WavHeader(h, wavFrames_);
    std::fseek(wav_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, wav_);
    std::fclose(wav_);
    wav_ = nullptr;
}

// ---- sources ----------------------------------------------------------------

Audio* AudioSource::audio() const { return object().scene() ? ctx().audio : nullptr; }

void AudioSource::Awake() {
    if (Audio* a = audio()) voice_ = a->NewVoice();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    // Stopped first because ReapShots keeps whatever still plays. The main voice is kept for the
    // next enable.
    for (Shot& s : shots_) alSourceStop(s.voice);
    ReapShots();
}

void AudioSource::OnDestroy() {
    Audio* a = audio();
    if (!a) return;
    for (Shot& s : shots_) a->FreeVoice(s.voice);
    shots_.clear();
    a->FreeVoice(voice_);
    voice_ = 0;
}

void AudioSource::Apply(unsigned v, float gain) const {
    // The clamp comes after scaling: volume 0.5 with a scale of 3 gives 1.5 and plays at 1.
    alSourcef(v, AL_GAIN, mute_ ? 0.0f : std::clamp(gain, 0.0f, 1.0f));
    alSourcef(v, AL_PITCH, std::clamp(pitch, 0.1f, 4.0f));
}

void AudioSource::Play() {
    if (!voice_ || !clip || !clip->buffer()) return;
    // Playing again restarts the clip from its beginning, and the voice must be stopped before it
    // takes another buffer.
    alSourceStop(voice_);
    alSourcei(voice_, AL_BUFFER, static_cast<ALint>(clip->buffer()));
    alSourcei(voice_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Apply(voice_, volume);
    alSourcePlay(voice_);
    // Set last: this may drop the final reference to the previous clip, whose buffer can be
    // deleted only after the voice has let go of it.
    playing_ = clip;
}

void AudioSource::Stop() {
    if (voice_) alSourceStop(voice_);
}

// Runs when a one-shot starts and on disable, so a finished shot holds its voice until then. The
// voice is freed before the shot lets go of its clip.
void AudioSource::ReapShots() {
    Audio* a = audio();
    std::erase_if(shots_, [a](Shot& s) {
        ALint st = AL_STOPPED;
        alGetSourcei(s.voice, AL_SOURCE_STATE, &st);
        if (st == AL_PLAYING) return false;
        if (a) a->FreeVoice(s.voice);
        return true;
    });
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    Audio* a = audio();
    if (!a || !c || !c->buffer()) return;
    // Before asking for a voice, so those of finished shots can be used again. If there is still
    // none, the sound is dropped.
    ReapShots();
    unsigned v = a->NewVoice();
    if (!v) return;
    alSourcei(v, AL_BUFFER, static_cast<ALint>(c->buffer()));
    Apply(v, volume * volumeScale);
    alSourcePlay(v);
    shots_.push_back({v, c});
}

bool AudioSource::isPlaying() const {
    if (!voice_) return false;
    ALint st = AL_STOPPED;
    alGetSourcei(voice_, AL_SOURCE_STATE, &st);
    return st == AL_PLAYING;
}

// Muting only takes the gain to zero; the voices run on, so an unmuted clip is heard from where it
// has got to.
void AudioSource::SetMute(bool m) {
    mute_ = m;
    if (voice_) Apply(voice_, volume);
    for (Shot& s : shots_) alSourcef(s.voice, AL_GAIN, m ? 0.0f : volume);
}

void AudioSource::PlayingClips(std::vector<std::string>& out) const {
    // `playing_` stays set after its clip ends, so the voice's state decides.
    if (isPlaying() && playing_) out.push_back(playing_->name);
    for (const Shot& s : shots_) {
        ALint st = AL_STOPPED;
        alGetSourcei(s.voice, AL_SOURCE_STATE, &st);
        if (st == AL_PLAYING) out.push_back(s.clip->name);
    }
}

}  // namespace host
