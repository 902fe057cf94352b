/*
 * Turns play requests into calls on audio sources, and keeps the sound and vibration switches in
 * step with the stored preferences. Play picks from a pool of effect sources, while PlayProtected
 * and PlayMusic each use a source of their own. Start loads the switches, and the three play
 * methods do nothing while sound is off.
 */
#include "playfield/SoundManager.h"

#include "playfield/SoundType.h"

#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Random.h"
#include "host/Scene.h"

namespace plimo {

std::string_view Name(SoundType t) {
    // Indexed by the enum's value, so the order must follow SoundType. A name too few still
    // compiles and leaves an empty last entry.
    static constexpr std::string_view names[SOUND_TYPE_COUNT] = {
        "COIN_0", "COIN_1", "COIN_2", "COIN_3", "BUTTON_0", "BUTTON_1", "BUTTON_CLOSE", "BOUNCE_0",
        "BOUNCE_1", "JUMPING_BLOCK", "JUMP_0", "JUMP_1", "JUMP_2", "JUMP_3", "GAME_CLEAR_0", "GAME_CLEAR_1",
        "GAME_OVER", "PURCHASE", "SKIN_SCROLL", "FROG_FALL_0", "FROG_FALL_1", "MOON_DROP", "BGM"};
    int i = static_cast<int>(t);
    return i >= 0 && i < SOUND_TYPE_COUNT ? names[i] : std::string_view("UNKNOWN");
}

void SoundManager::Start() { UpdateUserPrefs(); }

void SoundManager::UpdateUserPrefs() {
    // With no store or no key the switch counts as on; a stored value other than 1 is off.
    // ToggleAudio writes the result back, so a first run leaves an explicit 1.
    bool audio = !prefs || !prefs->HasKey(USER_AUDIO_TOGGLE) || prefs->GetInt(USER_AUDIO_TOGGLE) == 1;
    ToggleAudio(audio);
    bool vib = !prefs || !prefs->HasKey(USER_VIBRATION_TOGGLE) || prefs->GetInt(USER_VIBRATION_TOGGLE) == 1;
    ToggleVibration(vib);
}

void SoundManager::ShowSwitch(const std::array<host::Object*, 2>& look, bool on) {
    // Slot 0 is the look for on, slot 1 for off; either may be null.
    if (look[0]) look[0]->SetActive(on);
    if (look[1]) look[1]->SetActive(!on);
}

void SoundManager::ToggleAudio(bool on) {
    isAudioOn = on;
    ShowSwitch(toggleSoundBtn, on);
    if (MusicSource) MusicSource->SetMute(!on);
    if (prefs) {
        prefs->SetInt(USER_AUDIO_TOGGLE, on ? 1 : 0);
        prefs->Flush();
    }
}

void SoundManager::ToggleVibration(bool on) {
    isViberationOn = on;
    ShowSwitch(toggleHapticBtn, on);
    if (prefs) {
        prefs->SetInt(USER_VIBRATION_TOGGLE, on ? 1 : 0);
        prefs->Flush();
    }
}

void SoundManager::PlayOn(host::AudioSource& src, const host::AudioClipPtr& clip, float volume) {
    src.pitch = ctx().random->Range(LowPitchRange, HighPitchRange);
    src.clip = clip;
    // A volume of 0 means none was given, not silence: the clip then plays through Play, without a
    // volume argument.
    if (volume != 0) src.PlayOneShot(src.clip, volume);
    else src.Play();
}

void SoundManager::Play(const host::AudioClipPtr& clip, float volume) {
    if (!isAudioOn || !clip || EffectSources.empty()) return;
    host::AudioSource* free = nullptr;
    for (host::AudioSource* s : EffectSources)
        if (s && !s->isPlaying()) {
            free = s;
            break;
        }
    if (!free) {
        // Every source busy: the newest effect takes over the first source.
        free = EffectSources[0];
        free->Stop();
    }
    PlayOn(*free, clip, volume);
}

void SoundManager::PlayProtected(const host::AudioClipPtr& clip, float volume) {
    if (!isAudioOn || !clip || !SeparatedSources) return;
    // A new protected sound cuts off the previous one instead of overlapping it.
    if (SeparatedSources->isPlaying()) SeparatedSources->Stop();
    PlayOn(*SeparatedSources, clip, volume);
}

void SoundManager::PlayMusic(const host::AudioClipPtr& clip, float volume) {
    if (!isAudioOn || !MusicSource) return;
    // A null clip or a volume of 0 keeps what the source already has.
    if (clip) MusicSource->clip = clip;
    if (volume != 0) MusicSource->volume = volume;
    MusicSource->Play();
}

std::vector<std::string> SoundManager::PlayingClips() const {
    std::vector<std::string> out;
    for (host::AudioSource* s : EffectSources)
        if (s) s->PlayingClips(out);
    if (SeparatedSources) SeparatedSources->PlayingClips(out);
    if (MusicSource) MusicSource->PlayingClips(out);
    return out;
}

}  // namespace plimo
