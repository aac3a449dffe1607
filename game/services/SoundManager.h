#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/mixer/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace bv {

/// Plays the short effects by name from a fixed pool of voices, and the music on a voice of
/// its own. One per main scene.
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
    static void PlayEffect(const std::string& name);
    static void StopEffect(const std::string& name);

    /// Music volume while sound is on.
    static constexpr float MusicVolume = 0.3f;

    int MaxAudioSourceCount = 10;
    ClipPtr BGMClip;
    std::vector<ClipPtr> SFXClips = std::vector<ClipPtr>(10);
    Ref<AudioSource> BGM;
    std::vector<Ref<AudioSource>> SFX;

    /// The first clip of that exact name, once, on a free voice; nothing while sound is off.
    void PlaySFX(const std::string& name);
    /// Stops the first voice, in pool order, whose clip has that name (playing or not).
    void StopSFX(const std::string& name);
    /// The first idle voice; when all are busy, the one furthest through its clip.
    AudioSource* GetEmptySource();
    /// Starts the music clip on the music voice, looping.
    void PlayBGM();

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    static Ref<SoundManager> _instance;
    bool bgmRequested_ = false;
    /// The sound switch reaches the music too: muted, not stopped, so it comes back in place.
    void ApplyMusicVolume();
};

}  // namespace bv
