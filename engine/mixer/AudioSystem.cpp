#include "engine/mixer/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace bv {

AudioSystem::AudioSystem(bool useDevice, int channels) {
    if (!useDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio device, playing silently (") + SDL_GetError() + ")");
        return;
    }
    audioSubsystem_ = true;
    // Every sound of the game is mono, at 44.1 kHz or below: mixed so, a loaded sound is held
    // at half the bytes of stereo, and SDL converts the mix to whatever the device plays (two
    // channels at 48 kHz in a browser) as it goes.
    if (Mix_OpenAudioDevice(44100, MIX_DEFAULT_FORMAT, 1, 1024, nullptr, 0) != 0) {
        Log::Warning(std::string("audio: cannot open the mixer, playing silently (") + Mix_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem_ = false;
        return;
    }
    Uint16 format = 0;
    int deviceChannels = 0;
    Mix_QuerySpec(&frequency_, &format, &deviceChannels);
    bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * deviceChannels;
    channels = std::max(1, channels);
    Mix_AllocateChannels(channels);
    generation_.assign(static_cast<size_t>(channels), 0);
    volume_.assign(static_cast<size_t>(channels), MIX_MAX_VOLUME);
    backend_ = Backend::Mixer;
    // The mixer sums its channels into 16 bits; the limiter keeps that sum off full scale.
    if (format == AUDIO_S16SYS) {
        limiter_ = std::make_unique<Limiter>(frequency_, kMixCeiling);
        Mix_SetPostMix(&AudioSystem::LimitMix, limiter_.get());
    }
}

void AudioSystem::LimitMix(void* limiter, Uint8* stream, int bytes) {
    // SDL's buffers are aligned for the samples they carry.
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    static_cast<Limiter*>(limiter)->Process({samples, static_cast<size_t>(bytes) / sizeof(std::int16_t)});
}

AudioSystem::~AudioSystem() {
    if (backend_ == Backend::Mixer) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (engine_ && engine_->services.audio == this) engine_->services.audio = nullptr;
}

void AudioSystem::Attach(Engine& engine) {
    engine_ = &engine;
    engine.services.audio = this;
}

std::int64_t AudioSystem::ClockMicros() const {
    if (!engine_) return 0;
    const std::int64_t now = engine_->RealMicros();
    return now - pausedMicros_ - (paused_ ? now - pauseStartedAt_ : 0);
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string name, const std::filesystem::path& file) {
    if (backend_ != Backend::Mixer) return AudioClip::ReadWav(std::move(name), file);
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) return nullptr;
    const std::int64_t frames = bytesPerFrame_ > 0 ? static_cast<std::int64_t>(chunk->alen) / bytesPerFrame_ : 0;
    const std::int64_t micros = frequency_ > 0 ? frames * 1000000 / frequency_ : 0;
    return std::make_shared<AudioClip>(std::move(name), micros, chunk);
}

bool AudioSystem::Owns(Voice voice) const {
    return backend_ == Backend::Mixer && voice.channel >= 0 && voice.channel < Channels() &&
           generation_[static_cast<size_t>(voice.channel)] == voice.generation;
}

void AudioSystem::ApplyVolume(int channel) const {
    Mix_Volume(channel, muted_ ? 0 : volume_[static_cast<size_t>(channel)]);
}

Voice AudioSystem::Start(const AudioClip& clip, float volume, bool loop) {
    if (backend_ != Backend::Mixer || !clip.Chunk()) return {};
    const int channel = Mix_PlayChannel(-1, clip.Chunk(), loop ? -1 : 0);
    if (channel < 0 || channel >= Channels()) return {};
    const auto c = static_cast<size_t>(channel);
    volume_[c] = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    ApplyVolume(channel);
    if (paused_) Mix_Pause(channel);
    return {channel, ++generation_[c]};
}

void AudioSystem::Stop(Voice voice) {
    if (!Owns(voice)) return;
    Mix_HaltChannel(voice.channel);
    ++generation_[static_cast<size_t>(voice.channel)];
}

bool AudioSystem::IsPlaying(Voice voice) const { return Owns(voice) && Mix_Playing(voice.channel) != 0; }

void AudioSystem::SetVolume(Voice voice, float volume) {
    if (!Owns(voice)) return;
    volume_[static_cast<size_t>(voice.channel)] = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    ApplyVolume(voice.channel);
}

void AudioSystem::SetMuted(bool muted) {
    if (muted_ == muted) return;
    muted_ = muted;
    for (int c = 0; c < Channels(); ++c) ApplyVolume(c);
}

void AudioSystem::SetPaused(bool paused) {
    if (paused_ == paused) return;
    const std::int64_t now = engine_ ? engine_->RealMicros() : 0;
    if (paused) {
        pauseStartedAt_ = now;
    } else {
        pausedMicros_ += now - pauseStartedAt_;
    }
    paused_ = paused;
    if (backend_ == Backend::Mixer) {
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }
}

}  // namespace bv
