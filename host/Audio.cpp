/*
 * Plays and mixes sound through OpenAL, in one of three modes: a real device, a loopback mix
 * rendered into memory, or a silent mode that only counts time. An Audio settles its mode first
 * and voice calls do nothing until ready_ is set; a device is opened on another thread and taken
 * over by Poll, WaitOpened or the destructor. AudioSource asks the Audio for numbered voices, 0
 * meaning none, and plays clips from MakeClip on them. Advance moves the loopback and silent modes
 * forward by game time, and feeds a WAV recording in loopback.
 */
#include "host/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/Log.h"
#include "host/Scene.h"

namespace host {

// ---- clips ------------------------------------------------------------------

AudioClip::~AudioClip() {
    // Reads the Audio that made the clip, so that Audio must still exist here. Silent clips have
    // no OpenAL buffer to delete.
    if (buffer_ && audio_ && audio_->mode() != Audio::Mode::SILENT) alDeleteBuffers(1, &buffer_);
}

// ---- device -----------------------------------------------------------------

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// OpenAL Soft tries its backends in turn, and ALSA's library writes a screen
// of errors of its own when there is no card, before anyone can say "no
// device". So the backends are the ones whose device or server is there.
// Empty: this machine has nothing to play sound on.
std::string SystemBackends() {
#ifdef __linux__
    std::vector<std::string> found;
    std::string runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : std::string();
    // With the variable unset and user id 1000, the socket looked for is
    // /run/user/1000/pulse/native.
    if (runtime.empty()) runtime = "/run/user/" + std::to_string(::getuid());
    const char* pulseServer = std::getenv("PULSE_SERVER");
    if ((pulseServer && *pulseServer) || Exists(runtime + "/pulse/native") || Exists("/run/pulse/native"))
        found.push_back("pulse");
    // Only PCM nodes count as a card, since /dev/snd can hold other nodes, such as the timer,
    // without one.
    bool card = false;
    if (DIR* d = ::opendir("/dev/snd")) {
        while (dirent* e = ::readdir(d))
            if (std::strncmp(e->d_name, "pcmC", 4) == 0) card = true;
        ::closedir(d);
    }
    // A configuration of ALSA's own may lead somewhere without a card (a network or Bluetooth sink).
    const char* home = std::getenv("HOME");
    if (card || Exists("/etc/asound.conf") || (home && Exists(std::string(home) + "/.asoundrc"))) found.push_back("alsa");
    if (Exists("/dev/dsp")) found.push_back("oss");
    std::string list;
    // Joined in the order found, which is the order OpenAL Soft tries them: a sound server and a
    // card give "pulse,alsa".
    for (const std::string& b : found) list += (list.empty() ? "" : ",") + b;
    return list;
#else
    // Not empty, so Poll goes on to try the device instead of settling for silence.
    return "default";
#endif
}

// Sets OpenAL's backends for its start, which reads them once a process; the
// environment is given back as it was when `Restore` runs. A list the player
// set himself is left alone.
struct BackendChoice {
    // True only while the variable is one that Choose put there, so Restore leaves a list of the
    // player's own in place.
    bool set = false;
    void Choose(const std::string& list) {
        if (std::getenv("ALSOFT_DRIVERS")) return;
        set = ::setenv("ALSOFT_DRIVERS", list.c_str(), 1) == 0;
    }
    void Restore() {
        // Choose acts only when the variable was absent, so removing it brings back the earlier
        // state.
        if (set) ::unsetenv("ALSOFT_DRIVERS");
        set = false;
    }
};

BackendChoice g_backends;

}  // namespace

// Loopback and silent modes are settled before the constructor returns. Device mode leaves ready_
// unset, so until the device is taken NewVoice returns 0 and MakeClip makes clips without a
// buffer.
Audio::Audio(bool headless, bool mix) {
    if (!headless) {
        mode_ = Mode::DEVICE;  // opened by the first Poll, after the first frame
        return;
    }
    if (!mix) {
        mode_ = Mode::SILENT;
        ready_ = true;
        return;
    }
    mode_ = Mode::LOOPBACK;
    OpenLoopback();
}

void Audio::OpenLoopback() {
    // The mix in memory needs no system device: none is looked for.
    g_backends.Choose("null");
    // The loopback calls belong to an extension, so they are looked up by name; if one is absent
    // the mode falls back to silent.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    renderSamples_ = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    if (!open || !supported || !renderSamples_) {
        g_backends.Restore();
        Log("Audio: OpenAL has no loopback device; the game runs silent.");
        mode_ = Mode::SILENT;
        ready_ = true;
        return;
    }
    device_ = open(nullptr);
    g_backends.Restore();
    if (!device_ || !supported(device_, MIX_RATE, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        Log("Audio: the loopback device refuses 16-bit stereo; the game runs silent.");
        Close();
        mode_ = Mode::SILENT;
        ready_ = true;
        return;
    }
    // Pairs of attribute and value, ended by 0. The format must match what Advance reads back: two
    // 16-bit samples a frame.
    ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                      ALC_FREQUENCY, MIX_RATE, 0};
    context_ = alcCreateContext(device_, attrs);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        Log("Audio: the loopback context cannot be made; the game runs silent.");
        Close();
        mode_ = Mode::SILENT;
        ready_ = true;
        return;
    }
    alDistanceModel(AL_NONE);  // a 2D game: no attenuation by distance
    ready_ = true;
}

// Runs on the thread started by Poll, so it touches no member and hands everything back in Opened.
// Either context is set, or problem says why not and nothing is left open. The current context is
// shared by the whole process, so making it current here also serves the main thread.
Audio::Opened Audio::OpenDevice() {
    Opened o;
    o.device = alcOpenDevice(nullptr);
    if (!o.device) {
        o.problem = "Audio: the sound device cannot be opened; the game plays silent.";
        return o;
    }
    o.context = alcCreateContext(o.device, nullptr);
    if (!o.context || !alcMakeContextCurrent(o.context)) {
        if (o.context) alcDestroyContext(o.context);
        alcCloseDevice(o.device);
        o = {};
        o.problem = "Audio: the sound device cannot be used; the game plays silent.";
    }
    return o;
}

// The first call looks for backends and starts the opening; later calls only ask whether it has
// finished, without waiting, so a slow sound server does not hold up a frame.
void Audio::Poll() {
    if (mode_ != Mode::DEVICE || ready_) return;
    if (!opening_) {
        opening_ = true;
        std::string backends = SystemBackends();
        if (backends.empty() && !std::getenv("ALSOFT_DRIVERS")) {
            Log("Audio: no sound device; the game plays silent.");
            mode_ = Mode::SILENT;
            ready_ = true;
            return;
        }
        // Set before the thread starts and restored only after its result is collected, so the
        // environment does not change under OpenAL while it starts.
        g_backends.Choose(backends);
        opened_ = std::async(std::launch::async, &Audio::OpenDevice);
        return;
    }
    if (opened_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) TakeDevice(opened_.get());
}

void Audio::WaitOpened() {
    if (mode_ != Mode::DEVICE || ready_) return;
    if (!opening_) Poll();
    // Poll may have settled for silence without starting a thread, and then there is no result to
    // wait for.
    if (opened_.valid()) TakeDevice(opened_.get());
}

// Ends the opening either way: ready_ is set on failure too, with the mode changed to silent, so
// later calls take the silent path.
void Audio::TakeDevice(Opened o) {
    g_backends.Restore();
    ready_ = true;
    if (!o.context) {
        Log(o.problem);
        mode_ = Mode::SILENT;
        return;
    }
    device_ = o.device;
    context_ = o.context;
    alDistanceModel(AL_NONE);
}

Audio::~Audio() {
    // Waits for the opening thread and takes its device, so that Close below can release it.
    if (opened_.valid()) TakeDevice(opened_.get());  // a quit while the device was opening
    StopRecording();
    Close();
}

// The context is released before its device, and must not be current when destroyed. Cleared
// pointers make a second call do nothing.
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

// The count is of samples over all channels: 88200 samples in stereo at 44100 Hz are 44100 frames
// and 1 second. Before the audio is ready, or with no samples, another channel count or a rate of
// 0 or less, the clip keeps its name and length but gets no buffer.
AudioClipPtr Audio::MakeClip(const std::string& name, const int16_t* pcm, size_t count, int rate, int channels) {
    auto c = std::shared_ptr<AudioClip>(new AudioClip());
    c->name = name;
    c->sampleRate = rate;
    c->channels = channels;
    c->seconds = rate > 0 && channels > 0 ? static_cast<float>(count) / channels / rate : 0;
    c->audio_ = this;
    if (!ready_ || count == 0 || (channels != 1 && channels != 2) || rate <= 0) return c;
    c->frames_ = static_cast<int64_t>(count / static_cast<size_t>(channels));
    if (mode_ == Mode::SILENT) {
        c->playable_ = c->frames_ > 0;
        return c;
    }
    // Clears an older error, so the check below speaks only for this clip's calls.
    alGetError();
    alGenBuffers(1, &c->buffer_);
    alBufferData(c->buffer_, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm,
                 static_cast<ALsizei>(count * sizeof(int16_t)), rate);
    if (alGetError() != AL_NO_ERROR) {
        Log("Audio: clip '", name, "' cannot be loaded.");
        if (c->buffer_) alDeleteBuffers(1, &c->buffer_);
        c->buffer_ = 0;
    }
    c->playable_ = c->buffer_ != 0;
    return c;
}

int64_t Audio::Step(int sampleRate, float pitch) {
    // OpenAL's step through a clip: its rate against the mix's, times the
    // pitch, in fixed point, rounded.
    float ratio = static_cast<float>(sampleRate) / static_cast<float>(MIX_RATE) * pitch;
    // A clip at half the mix's rate with pitch 1 gives half of 1 << FRACTION_BITS: one clip frame
    // for every two mixed. The floor of 1 keeps a voice from standing still.
    return std::max<int64_t>(std::lrint(ratio * static_cast<float>(int64_t{1} << FRACTION_BITS)), 1);
}

// Returns 0 when no voice can be had, which the other voice calls ignore. A silent voice is an
// entry in silent_, with no OpenAL source behind it.
unsigned Audio::NewVoice() {
    if (!ready_) return 0;
    if (mode_ == Mode::SILENT) {
        unsigned v = nextSilent_++;
        silent_[v] = {};
        return v;
    }
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // always at the listener: plain stereo
    alSource3f(s, AL_POSITION, 0, 0, 0);
    return s;
}

void Audio::FreeVoice(unsigned v) {
    if (!v || !ready_) return;
    if (mode_ == Mode::SILENT) {
        silent_.erase(v);
        return;
    }
    ALuint s = v;
    alSourceStop(s);
    // Lets go of the clip's buffer, which OpenAL will not delete while a source still uses it.
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
}

// Starts from the beginning even if the voice is already playing. In silent mode it records the
// clip's length, step and starting point on the mixed_ clock, from which VoicePlaying works out
// the end.
void Audio::PlayVoice(unsigned v, const AudioClip& clip, bool loop, float gain, float pitch) {
    if (!v || !ready_ || !clip.Playable()) return;
    pitch = std::clamp(pitch, 0.1f, 4.0f);
    if (mode_ == Mode::SILENT) {
        auto it = silent_.find(v);
        if (it == silent_.end()) return;
        SilentVoice& s = it->second;
        s.clipFrames = clip.frames_;
        s.sampleRate = clip.sampleRate;
        s.startedAt = mixed_;
        s.position = 0;
        s.step = Step(clip.sampleRate, pitch);
        s.loop = loop;
        s.playing = true;
        return;
    }
    // A source must be stopped before it can be given another buffer.
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, static_cast<ALint>(clip.buffer_));
    alSourcei(v, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(v, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
    alSourcef(v, AL_PITCH, pitch);
    alSourcePlay(v);
}

void Audio::StopVoice(unsigned v) {
    if (!v || !ready_) return;
    if (mode_ == Mode::SILENT) {
        auto it = silent_.find(v);
        if (it != silent_.end()) it->second.playing = false;
        return;
    }
    alSourceStop(v);
}

void Audio::SetVoiceGain(unsigned v, float gain) {
    if (!v || !ready_ || mode_ == Mode::SILENT) return;
    alSourcef(v, AL_GAIN, gain);
}

void Audio::SetVoiceTone(unsigned v, float gain, float pitch) {
    if (!v || !ready_) return;
    pitch = std::clamp(pitch, 0.1f, 4.0f);
    if (mode_ == Mode::SILENT) {
        auto it = silent_.find(v);
        if (it == silent_.end()) return;
        SilentVoice& s = it->second;
        // Banks the progress made at the old step before the new one applies. After 1000 mixed
        // frames at one clip frame each, doubling the pitch keeps position at 1000 and counts two
        // for each frame from now on.
        s.position += (mixed_ - s.startedAt) * s.step;
        s.startedAt = mixed_;
        s.step = Step(s.sampleRate, pitch);
        return;
    }
    alSourcef(v, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
    alSourcef(v, AL_PITCH, pitch);
}

bool Audio::VoicePlaying(unsigned v) const {
    if (!v || !ready_) return false;
    if (mode_ == Mode::SILENT) {
        auto it = silent_.find(v);
        if (it == silent_.end() || !it->second.playing) return false;
        const SilentVoice& s = it->second;
        // Both sides are in fixed point. A 1000-frame clip at half the mix's rate and pitch 1
        // plays through mixed frame 1999 and has ended at 2000.
        return s.loop || s.position + (mixed_ - s.startedAt) * s.step < (s.clipFrames << FRACTION_BITS);
    }
    ALint st = AL_STOPPED;
    alGetSourcei(v, AL_SOURCE_STATE, &st);
    return st == AL_PLAYING;
}

// Does nothing in device mode, where OpenAL plays at its own pace.
void Audio::Advance(double seconds) {
    if (!ready_ || mode_ == Mode::DEVICE) return;
    auto t0 = std::chrono::steady_clock::now();
    owed_ += seconds * MIX_RATE;
    // Only whole frames are mixed and the rest is carried over: 800.4 owed gives 800 now and
    // leaves 0.4, so short steps do not drift from game time.
    int frames = static_cast<int>(owed_);
    owed_ -= frames;
    if (frames <= 0) return;
    mixed_ += frames;
    if (mode_ == Mode::SILENT) return;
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
// Lowest byte first, as WAV requires, whatever the machine's own byte order.
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void WavHeader(uint8_t* h, uint64_t frames) {
    // A frame is two channels of two bytes, so 100 frames make 400 data bytes and a RIFF size of
    // 436.
    uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(frames * 4, 0xFFFFFFF0u));
    std::memcpy(h, "RIFF", 4);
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

// Ends any recording under way first, even when the new one then cannot start.
bool Audio::StartRecording(const std::string& path) {
    StopRecording();
    if (!Loopback()) {
        Log("Audio: recording needs the in-memory mix (run headless).");
        return false;
    }
    wav_ = std::fopen(path.c_str(), "wb");
    if (!wav_) {
        Log("Audio: cannot write '", path, "'.");
        return false;
    }
    uint8_t h[44];
    // Holds the header's 44 bytes with a length of zero; StopRecording writes over them once the
    // frame count is known.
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
    // This may give 0 while the device is still opening; Play then asks again.
    if (Audio* a = audio()) voice_ = a->NewVoice();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (Audio* a = audio())
        for (Shot& s : shots_) a->StopVoice(s.voice);
    // The shots were just stopped, so this frees their voices. The main voice is kept for the next
    // Play.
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

float AudioSource::Gain(float g) const { return mute_ ? 0.0f : g; }

void AudioSource::Play() {
    Audio* a = audio();
    if (!a || !clip || !clip->Playable()) return;
    if (!voice_) voice_ = a->NewVoice();
    if (!voice_) return;
    a->PlayVoice(voice_, *clip, loop, Gain(volume), pitch);
    // Remembers the clip actually started, so PlayingClips names it even if clip is changed
    // meanwhile.
    playing_ = clip;
}

void AudioSource::Stop() {
    if (Audio* a = audio()) a->StopVoice(voice_);
}

// Frees the voices of shots that have ended and forgets them; without an Audio every shot is
// dropped.
void AudioSource::ReapShots() {
    Audio* a = audio();
    std::erase_if(shots_, [a](Shot& s) {
        if (a && a->VoicePlaying(s.voice)) return false;
        if (a) a->FreeVoice(s.voice);
        return true;
    });
}

// Each shot gets a voice of its own, so shots overlap each other and the main clip. Ended ones are
// reaped first, so voices do not pile up. With no voice to be had the shot is dropped.
void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    Audio* a = audio();
    if (!a || !c || !c->Playable()) return;
    ReapShots();
    unsigned v = a->NewVoice();
    if (!v) return;
    a->PlayVoice(v, *c, false, Gain(volume * volumeScale), pitch);
    shots_.push_back({v, c});
}

// Speaks for the main voice only; one-shots do not count.
bool AudioSource::isPlaying() const {
    Audio* a = audio();
    return a && a->VoicePlaying(voice_);
}

// Muting sets the gain to 0 and leaves playback running, so an unmuted clip is heard from where it
// has got to.
void AudioSource::SetMute(bool m) {
    mute_ = m;
    Audio* a = audio();
    if (!a) return;
    a->SetVoiceTone(voice_, Gain(volume), pitch);
    for (Shot& s : shots_) a->SetVoiceGain(s.voice, Gain(volume));
}

void AudioSource::PlayingClips(std::vector<std::string>& out) const {
    Audio* a = audio();
    if (!a) return;
    if (a->VoicePlaying(voice_) && playing_) out.push_back(playing_->name);
    for (const Shot& s : shots_)
        if (a->VoicePlaying(s.voice)) out.push_back(s.clip->name);
}

}  // namespace host
