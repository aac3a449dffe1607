/*
 * Plays one looping music source and a fixed pool of effect voices, all created in Start on this
 * object. The static calls forward to the registered instance and do nothing without one. Effects
 * are looked up by clip name and given a voice from the pool, while the music volume follows the
 * game's sound switch on each Update.
 */
#include "game/services/SoundManager.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneInstance.h"
#include "engine/scene/SceneObject.h"
#include "game/flow/GameManager.h"

namespace bv {

Ref<SoundManager> SoundManager::_instance;

SoundManager* SoundManager::Instance() { return SceneInstance(_instance); }

void SoundManager::PlayEffect(const std::string& name) {
    if (SoundManager* sound = Instance()) sound->PlaySFX(name);
}

void SoundManager::StopEffect(const std::string& name) {
    if (SoundManager* sound = Instance()) sound->StopSFX(name);
}

namespace {
// Without a game manager (a scene of its own, a test) nothing has switched sound off.
bool SoundOn() {
    GameManager* gm = GameManager::Instance();
    return !gm || gm->SoundOn;
}
}  // namespace

void SoundManager::Start() {
    auto& bgm = Object().AddComponent<AudioSource>();
    bgm.volume = MusicVolume;
    bgm.playOnAwake = false;
    bgm.loop = true;
    BGM = bgm;

    // A count of zero or less leaves the pool empty; GetEmptySource then returns null and effects
    // are dropped.
    SFX.assign(MaxAudioSourceCount > 0 ? static_cast<size_t>(MaxAudioSourceCount) : 0, nullptr);
    for (auto& slot : SFX) {
        auto& voice = Object().AddComponent<AudioSource>();
        voice.playOnAwake = false;
        slot = voice;
    }
    if (bgmRequested_) PlayBGM();
}

void SoundManager::Update(float) { ApplyMusicVolume(); }

void SoundManager::ApplyMusicVolume() {
    // Switching sound off mutes the music without stopping it, so switching it on again needs no
    // restart.
    if (AudioSource* bgm = BGM.Get()) bgm->volume = SoundOn() ? MusicVolume : 0.0f;
}

void SoundManager::PlaySFX(const std::string& name) {
    if (!SoundOn()) return;
    for (const ClipPtr& clip : SFXClips) {
        if (!clip || clip->Name() != name) continue;
        if (AudioSource* voice = GetEmptySource()) {
            voice->clip = clip;
            voice->Play();
        }
        return;
    }
}

void SoundManager::StopSFX(const std::string& name) {
    for (const auto& slot : SFX) {
        AudioSource* voice = slot.Get();
        if (!voice || !voice->clip) continue;
        if (voice->clip->Name() == name) {
            voice->Stop();
            return;
        }
    }
}

AudioSource* SoundManager::GetEmptySource() {
    for (const auto& slot : SFX)
        if (AudioSource* voice = slot.Get(); voice && !voice->IsPlaying()) return voice;

    // With no voice free, the one furthest through its clip is reused: 0.9 s of a 1 s clip (0.9)
    // beats 1.5 s of 3 s (0.5). If none has progress above 0, the first voice is taken.
    AudioSource* best = SFX.empty() ? nullptr : SFX.front().Get();
    float bestProgress = 0;
    for (const auto& slot : SFX) {
        AudioSource* voice = slot.Get();
        if (!voice || !voice->clip || voice->clip->Length() <= 0) continue;
        const float progress = voice->Time() / voice->clip->Length();
        if (progress > bestProgress) {
            bestProgress = progress;
            best = voice;
        }
    }
    return best;
}

void SoundManager::PlayBGM() {
    AudioSource* bgm = BGM.Get();
    if (!bgm) {
        // Asked before this component has started: the music starts with the voices.
        bgmRequested_ = true;
        return;
    }
    if (bgm->clip == BGMClip && bgm->IsPlaying()) return;  // already sounding: don't restart it
    bgm->clip = BGMClip;
    // Sets the volume before playing, so music started with sound off is not heard until the next
    // Update.
    ApplyMusicVolume();
    bgm->Play();
}

}  // namespace bv
