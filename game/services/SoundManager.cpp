#include "game/services/SoundManager.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneInstance.h"
#include "engine/scene/SceneObject.h"
#include "game/state/Progress.h"
#include "game/state/Settings.h"

namespace bv {

Ref<SoundManager> SoundManager::_instance;

SoundManager* SoundManager::Instance() { return SceneInstance(_instance); }

void SoundManager::PlayEffect(SoundEffect effect) {
    if (SoundManager* sound = Instance()) sound->PlaySFX(ClipName(effect));
}

void SoundManager::StopEffect(SoundEffect effect) {
    if (SoundManager* sound = Instance()) sound->StopSFX(ClipName(effect));
}

bool SoundManager::SoundOn() const {
    const std::shared_ptr<const Progress> progress = switches_.lock();
    return !progress || progress->SoundOn();
}

namespace {
// The mix, in one place. Every clip peaks at -3 dBFS on its own; these volumes set them
// against each other and leave room for what sounds together: a hit starts "bomb" and
// "damage" in one frame, over the tail of the last hit, the next die's flight and the
// music, and all of it stays under full scale. The rattle loops for as long as the dice
// tumble; the stop cuts it. In the order of SoundEffect.
constexpr std::array<SoundManager::EffectMix, EnumNames<SoundEffect>::names.size()> kMix{{
    {0.5f, false},  // click
    {0.4f, true},   // dice_roll
    {0.5f, false},  // dice_result
    {0.36f, false}, // dice_fly
    {0.5f, false},  // bomb
    {0.36f, false}, // damage
    {0.65f, false}, // gameover
    {0.7f, false},  // nextfloor
    {0.7f, false},  // boss
}};
}  // namespace

SoundManager::EffectMix SoundManager::MixOf(std::string_view name) {
    for (std::size_t i = 0; i < kMix.size(); ++i)
        if (EnumNames<SoundEffect>::names[i] == name) return kMix[i];
    return {};
}

void SoundManager::Start() {
    auto& bgm = Object().AddComponent<AudioSource>();
    bgm.volume = MusicVolume;
    bgm.playOnAwake = false;
    bgm.loop = true;
    BGM = bgm;

    SFX.assign(MaxAudioSourceCount > 0 ? static_cast<size_t>(MaxAudioSourceCount) : 0, nullptr);
    for (auto& slot : SFX) {
        auto& voice = Object().AddComponent<AudioSource>();
        voice.playOnAwake = false;
        slot = voice;
    }
    startedInFrame_.assign(SFX.size(), -1);
    mixVolume_.assign(SFX.size(), 0.0f);
    if (bgmRequested_) PlayBGM();
}

void SoundManager::Update(float) {
    ApplyMusicVolume();
    // The player's effects volume reaches what is sounding too: a change is heard at once.
    const float gain = Settings::Gain(Settings::Current().EffectsVolume());
    for (size_t i = 0; i < SFX.size(); ++i)
        if (AudioSource* voice = SFX[i].Get(); voice && voice->IsPlaying()) voice->volume = mixVolume_[i] * gain;
}

void SoundManager::ApplyMusicVolume() {
    if (AudioSource* bgm = BGM.Get())
        bgm->volume = SoundOn() ? MusicVolume * Settings::Gain(Settings::Current().MusicVolume()) : 0.0f;
}

void SoundManager::PlaySFX(std::string_view name) {
    if (!SoundOn()) return;
    for (const ClipPtr& clip : SFXClips) {
        if (!clip || clip->Name() != name) continue;
        if (StartedThisFrame(clip)) return;
        // Hits a frame or two apart sum almost as if they were one frame's, and the ear hears
        // them as one burst anyway: each fresh start already sounding makes this one softer,
        // by the square, so a cluster stays near the level of a single hit. Counted before a
        // voice is chosen: the one chosen may be cut from this very clip.
        const int fresh = FreshVoices(clip);
        if (AudioSource* voice = GetEmptySource()) {
            const EffectMix mix = MixOf(name);
            const float volume = mix.volume / static_cast<float>((1 + fresh) * (1 + fresh));
            voice->clip = clip;
            voice->volume = volume * Settings::Gain(Settings::Current().EffectsVolume());
            voice->loop = mix.loop;
            voice->Play();
            for (size_t i = 0; i < SFX.size(); ++i)
                if (SFX[i].Get() == voice) {
                    startedInFrame_[i] = GetEngine().FrameCount();
                    mixVolume_[i] = volume;
                }
        }
        return;
    }
}

bool SoundManager::StartedThisFrame(const ClipPtr& clip) const {
    const std::int64_t frame = GetEngine().FrameCount();
    for (size_t i = 0; i < SFX.size(); ++i) {
        // A voice stopped since (a roll sound stopped and played again) starts anew.
        const AudioSource* voice = SFX[i].Get();
        if (startedInFrame_[i] == frame && voice && voice->clip == clip && voice->IsPlaying()) return true;
    }
    return false;
}

int SoundManager::FreshVoices(const ClipPtr& clip) const {
    int fresh = 0;
    for (const auto& slot : SFX)
        if (const AudioSource* voice = slot.Get();
            voice && voice->clip == clip && voice->IsPlaying() && voice->Time() < FreshSeconds)
            ++fresh;
    return fresh;
}

void SoundManager::StopSFX(std::string_view name) {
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
