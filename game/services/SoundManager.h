#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/mixer/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/services/SoundEffect.h"

namespace bv {

class Progress;

/// Plays the short effects from a fixed pool of voices, and the music on a voice of its own.
/// One per main scene. The player's music and effects volumes (Settings) scale each, and the
/// sound switch silences both.
class SoundManager : public Behaviour<SoundManager> {
public:
    static constexpr const char* TypeName = "SoundManager";
    static void Describe(TypeBuilder<SoundManager>& b) {
        b.SingleInstance()
            .Field("MaxAudioSourceCount", &SoundManager::MaxAudioSourceCount, Range{0, 64})
            .Field("BGMClip", &SoundManager::BGMClip)
            .Field("SFXClips", &SoundManager::SFXClips)
            .DumpOnly("BGM", [](const SoundManager& s) { return s.BGM; })
            .DumpOnly("SFX", [](const SoundManager& s) { return static_cast<int>(s.SFX.size()); })
            .DumpOnly("BGMPlaying", [](const SoundManager& s) { return s.BGM && s.BGM->IsPlaying(); })
            .DumpOnly("BGMVolume", [](const SoundManager& s) { return s.BGM ? s.BGM->volume : 0.0f; });
    }

    static SoundManager* Instance();
    /// The one way the game plays and stops effects: through the scene's sound manager, and
    /// quietly nothing without one (a bare test scene, no engine).
    static void PlayEffect(SoundEffect effect);
    static void StopEffect(SoundEffect effect);

    /// How loud an effect plays on its voice, and whether it loops until stopped.
    struct EffectMix {
        float volume = 1.0f;
        bool loop = false;
    };
    /// By clip name: a clip that is none of the game's effects plays plainly.
    static EffectMix MixOf(std::string_view name);

    /// Music volume while sound is on, at the player's full music volume.
    static constexpr float MusicVolume = 0.3f;

    int MaxAudioSourceCount = 10;
    ClipPtr BGMClip;
    std::vector<ClipPtr> SFXClips = std::vector<ClipPtr>(10);
    Ref<AudioSource> BGM;
    std::vector<Ref<AudioSource>> SFX;

    /// The first clip of that exact name, once, on a free voice at its mix volume; nothing
    /// while sound is off, and nothing more when it already started in this frame. Started
    /// again while it is still fresh on n other voices, it plays at 1/(n+1)² of its volume.
    void PlaySFX(std::string_view name);
    /// How long an effect counts as just started: its loudest moments, which would sum
    /// with a second start of the same clip.
    static constexpr float FreshSeconds = 0.1f;
    /// Stops the first voice, in pool order, whose clip has that name (playing or not).
    void StopSFX(std::string_view name);
    /// The first idle voice; when all are busy, the one furthest through its clip.
    AudioSource* GetEmptySource();
    /// Starts the music clip on the music voice, looping.
    void PlayBGM();
    /// The progress whose sound switch this follows. Without one, or once it is gone, nothing
    /// has switched sound off.
    void FollowSwitch(std::weak_ptr<const Progress> progress) { switches_ = std::move(progress); }

protected:
    void Start() override;
    void Update(float deltaTime) override;
    /// Follows the sound switch.
    std::int64_t UpdateDue() const override { return kDueNever; }

private:
    static Ref<SoundManager> _instance;
    bool SoundOn() const;
    std::weak_ptr<const Progress> switches_;
    bool bgmRequested_ = false;
    /// The frame each voice last started in: what several hits of one frame start together
    /// is heard once, not summed to twice the level.
    std::vector<std::int64_t> startedInFrame_;
    /// Each voice's volume in the game's mix, before the player's effects volume.
    std::vector<float> mixVolume_;
    bool StartedThisFrame(const ClipPtr& clip) const;
    /// Voices playing this clip that started less than FreshSeconds ago.
    int FreshVoices(const ClipPtr& clip) const;
    /// The sound switch reaches the music too: muted, not stopped, so it comes back in place.
    void ApplyMusicVolume();
};

}  // namespace bv
