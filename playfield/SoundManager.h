#pragma once
// Plays the game's sound effects through a few shared sources with a slight
// random pitch, one protected effect on a source of its own, and the music;
// keeps the player's sound and vibration switches in the preferences. One per
// game, reached through the context's slots (ctx().slots.Get<SoundManager>()).

#include <array>
#include <string>
#include <vector>

#include "host/Audio.h"
#include "host/Component.h"

namespace host {
class Prefs;
}

namespace plimo {

class SoundManager : public host::Component {
public:
    static constexpr const char* USER_AUDIO_TOGGLE = "UserAudioToggle";
    static constexpr const char* USER_VIBRATION_TOGGLE = "UserVibrationToggle";

    std::vector<host::AudioSource*> EffectSources;
    host::AudioSource* SeparatedSources = nullptr;
    host::AudioSource* MusicSource = nullptr;
    float LowPitchRange = 0.95f;
    float HighPitchRange = 1.05f;
    // [0] shown while the switch is on, [1] while it is off (the options screen's look).
    std::array<host::Object*, 2> toggleSoundBtn{};
    std::array<host::Object*, 2> toggleHapticBtn{};
    host::Prefs* prefs = nullptr;

    void Play(const host::AudioClipPtr& clip, float volume = 0);
    void PlayProtected(const host::AudioClipPtr& clip, float volume = 0);
    void PlayMusic(const host::AudioClipPtr& clip = nullptr, float volume = 0);
    void ToggleAudio(bool on);
    void ToggleVibration(bool on);
    bool IsAudioOn() const { return isAudioOn; }
    bool IsViberationOn() const { return isViberationOn; }
    // Names of the clips sounding now, every source included.
    std::vector<std::string> PlayingClips() const;

    void Start() override;

private:
    void UpdateUserPrefs();
    void PlayOn(host::AudioSource& src, const host::AudioClipPtr& clip, float volume);
    static void ShowSwitch(const std::array<host::Object*, 2>& look, bool on);
    bool isAudioOn = true;
    bool isViberationOn = true;
};

}  // namespace plimo
