#pragma once
#include <cstdint>

#include "engine/mixer/AudioClip.h"
#include "engine/mixer/AudioSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace bv {

/// Clip fields name a clip of the asset folder ("click" → sounds/click.wav, "bgm" →
/// music/bgm.ogg), checked at load.
template <>
struct FieldTraits<ClipPtr> {
    static void Load(ClipPtr& v, const Json& j, LoadContext& ctx);
    static void Dump(const ClipPtr& v, Json& out);
};

/// A voice on an object: one clip at a time, kept after it ends until another is assigned.
/// Playing uses the engine's audio service; without one (unit tests) it keeps the same time
/// on the engine's real clock.
class AudioSource : public Behaviour<AudioSource> {
public:
    static constexpr const char* TypeName = "AudioSource";

    ClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    /// Starts the clip when the source is enabled (on creation from a data file).
    bool playOnAwake = true;

    static void Describe(TypeBuilder<AudioSource>& b) {
        b.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume, Range{0, 1})
            .Field("loop", &AudioSource::loop)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .DumpOnly("playing", [](const AudioSource& s) { return s.IsPlaying(); })
            .DumpOnly("time", [](const AudioSource& s) { return s.Time(); });
    }

    /// Starts `clip` from the beginning (cutting off what this source was playing).
    void Play();
    void Stop();
    bool IsPlaying() const;
    /// Playback position in seconds; 0 when not playing.
    float Time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;
    /// Hands a changed volume on in the next frame; the sound's end is the audio system's to
    /// watch (what is forgotten here late is forgotten all the same).
    std::int64_t UpdateDue() const override { return playing_ && volume != appliedVolume_ ? kDueNow : kDueNever; }

private:
    AudioSystem* System() const;
    std::int64_t Now() const;
    std::int64_t Elapsed() const { return Now() - startMicros_; }

    // What is sounding may differ from `clip` once code assigns another clip.
    ClipPtr current_;
    bool playing_ = false;
    bool loopCurrent_ = false;
    std::int64_t startMicros_ = 0;
    Voice voice_;
    float appliedVolume_ = 1.0f;
};

}  // namespace bv
