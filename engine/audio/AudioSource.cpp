/*
 * Plays one clip at a time through the engine's audio service and follows its position by clock
 * rather than by asking the mixer. Play copies the clip and loop flag, so reassigning the fields
 * leaves the current sound's timing alone. IsPlaying combines elapsed time with the mixer's view
 * of the voice, and Time builds on it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Json.h"
#include "engine/scene/Engine.h"

namespace bv {

void FieldTraits<ClipPtr>::Load(ClipPtr& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) throw LoadError("expected a clip name, found " + JsonKindName(j));
    const std::string name = j.get<std::string>();
    ClipPtr clip = ctx.Assets().Clip(name);
    // Thrown before the assignment, so a failed load leaves `v` as it was.
    if (!clip) throw LoadError("unknown sound clip '" + name + "' (no sounds/" + name + ".wav or music/" + name + ".ogg)");
    v = std::move(clip);
}

void FieldTraits<ClipPtr>::Dump(const ClipPtr& v, Json& out) { out = v ? Json(v->Name()) : Json(nullptr); }

AudioSystem* AudioSource::System() const { return GetEngine().services.audio; }

std::int64_t AudioSource::Now() const {
    AudioSystem* audio = System();
    // Start and elapsed time must come from the same clock, or their difference means nothing.
    return audio ? audio->ClockMicros() : GetEngine().RealMicros();
}

void AudioSource::Play() {
    // Stopping comes first, while `voice_` still names the old sound; with no clip set, Play
    // therefore just silences the source.
    Stop();
    if (!clip) return;
    current_ = clip;
    loopCurrent_ = loop;
    playing_ = true;
    startMicros_ = Now();
    appliedVolume_ = volume;
    if (AudioSystem* audio = System()) voice_ = audio->Start(*current_, volume, loop);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    if (AudioSystem* audio = System()) audio->Stop(voice_);
    voice_ = {};
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || !current_) return false;
    if (!loopCurrent_ && Elapsed() >= current_->LengthMicros()) return false;
    // The mixer may also have let the channel go (device lost, or ended a hair early).
    if (voice_.Valid()) {
        AudioSystem* audio = System();
        if (!audio || !audio->IsPlaying(voice_)) return false;
    }
    return true;
}

float AudioSource::Time() const {
    if (!IsPlaying()) return 0.0f;
    std::int64_t t = Elapsed();
    const std::int64_t length = current_->LengthMicros();
    // A loop's elapsed time keeps growing, so it is wrapped: 5 s into a 2 s clip gives 1 s. The
    // length check avoids a remainder by zero.
    if (loopCurrent_) t = length > 0 ? t % length : 0;
    return static_cast<float>(static_cast<double>(t) / 1e6);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update(float) {
    if (!playing_) return;
    if (volume != appliedVolume_) {
        appliedVolume_ = volume;
        if (AudioSystem* audio = System()) audio->SetVolume(voice_, volume);
    }
    // Forget a sound that has ended, so the mixer channel bookkeeping stays exact.
    if (!IsPlaying()) {
        playing_ = false;
        voice_ = {};
    }
}

}  // namespace bv
