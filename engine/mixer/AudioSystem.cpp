#include "engine/mixer/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/mixer/MixerLibrary.h"
#include "engine/scene/Engine.h"

namespace bv {

AudioSystem::AudioSystem(bool useDevice, int channels, Opening opening) : wantedChannels_(std::max(1, channels)) {
    if (!useDevice) return;
    if (opening == Opening::AfterFirstFrame) {
        pending_ = true;
        return;
    }
    OpenDevice();
}

void AudioSystem::BeginOpening() {
    if (!pending_) return;
    begun_ = true;
    MixerLibrary::LoadAhead();
}

void AudioSystem::FinishOpening() {
    if (!pending_) return;
    pending_ = false;
    OpenDevice();
    Log::Info(std::string("audio ") + KindName());
}

void AudioSystem::OpenDevice() {
    mixer_ = MixerLibrary::Get();
    if (!mixer_) {
        Log::Warning("audio: playing silently, " + MixerLibrary::Fault());
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio device, playing silently (") + SDL_GetError() + ")");
        return;
    }
    audioSubsystem_ = true;
    // SDL numbers the devices it opens from 1 up to 16, and the mixer does not say which is
    // its own: the one that was not open before and plays once it is.
    constexpr SDL_AudioDeviceID kMaxDeviceId = 16;
    std::vector<bool> wasOpen(kMaxDeviceId + 1);
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id) wasOpen[id] = SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED;
    // Every sound of the game is mono, at 44.1 kHz or below: mixed so, a loaded sound is held
    // at half the bytes of stereo, and SDL converts the mix to whatever the device plays (two
    // channels at 48 kHz in a browser) as it goes.
    if (mixer_->OpenAudioDevice(44100, MIX_DEFAULT_FORMAT, 1, 1024, nullptr, 0) != 0) {
        Log::Warning(std::string("audio: cannot open the mixer, playing silently (") + Mix_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem_ = false;
        return;
    }
    Uint16 format = 0;
    int deviceChannels = 0;
    mixer_->QuerySpec(&frequency_, &format, &deviceChannels);
    bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * deviceChannels;
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId && device_ == 0; ++id)
        if (!wasOpen[id] && SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) device_ = id;
    deviceRunning_ = device_ != 0;
    // Asleep, the device's thread waits on its lock (see SettleDevice). Not for the drivers
    // whose feeding thread is the sound server's real-time loop, which must not wait on us,
    // nor for the disk writer, whose file is a recording that must keep its silences: those
    // only get the pause.
    const std::string driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    holdsLockAsleep_ = driver != "pipewire" && driver != "jack" && driver != "disk";
    channels_ = wantedChannels_;
    mixer_->AllocateChannels(channels_);
    generation_.assign(static_cast<size_t>(channels_) + 1, 0);
    volume_.assign(static_cast<size_t>(channels_) + 1, MIX_MAX_VOLUME);
    endsAt_.assign(static_cast<size_t>(channels_) + 1, kDueNever);
    backend_ = Backend::Mixer;
    // The mixer sums the music and its channels into 16 bits; the limiter, run on the sum,
    // keeps it off full scale.
    if (format == AUDIO_S16SYS) {
        limiter_ = std::make_unique<Limiter>(frequency_, kMixCeiling);
        mixer_->SetPostMix(&AudioSystem::LimitMix, limiter_.get());
    }
    // Muted or paused while the device was still to open: nothing plays yet, and what starts
    // takes both from here.
    SettleDevice();
}

void AudioSystem::LimitMix(void* limiter, Uint8* stream, int bytes) {
    // SDL's buffers are aligned for the samples they carry.
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    static_cast<Limiter*>(limiter)->Process({samples, static_cast<size_t>(bytes) / sizeof(std::int16_t)});
}

AudioSystem::~AudioSystem() {
    if (backend_ == Backend::Mixer) {
        // Its thread must be able to see that it is to end.
        if (holdsLockAsleep_ && device_ != 0 && !deviceRunning_) SDL_UnlockAudioDevice(device_);
        mixer_->SetPostMix(nullptr, nullptr);
        mixer_->HaltChannel(-1);
        mixer_->HaltMusic();
        mixer_->CloseAudio();
    }
    if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (engine_ && engine_->services.audio == this) engine_->services.audio = nullptr;
}

void AudioSystem::Attach(Engine& engine) {
    engine_ = &engine;
    engine.services.audio = this;
    // Through the service, which this system clears when it goes before the engine.
    engine.AddHook(FramePhase::LateUpdate, [&engine] {
        if (AudioSystem* audio = engine.services.audio) audio->SettleDevice();
    });
    engine.AddDueCheck([&engine] {
        const AudioSystem* audio = engine.services.audio;
        return audio ? audio->NextDue() : kDueNever;
    });
}

std::int64_t AudioSystem::ClockMicros() const {
    if (!engine_) return 0;
    const std::int64_t now = engine_->RealMicros();
    // A pause still running is subtracted as well, so the clock stands still: at 10 s, with 2 s of
    // earlier pauses and one begun at 7 s, it gives 10 - 2 - 3 = 5 s.
    return now - pausedMicros_ - (paused_ ? now - pauseStartedAt_ : 0);
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string name, const std::filesystem::path& file, ClipForm form) {
    FinishOpening();
    if (backend_ != Backend::Mixer) return AudioClip::ReadLength(std::move(name), file, form);
    if (form == ClipForm::Stream) {
        // The length from the file, as the silent backend reads it: both keep the same time.
        std::shared_ptr<AudioClip> length = AudioClip::ReadLength(name, file, form);
        if (!length) return nullptr;
        MusicStream stream = MusicStream::Open(file);
        if (!stream) return nullptr;
        return std::make_shared<AudioClip>(std::move(name), length->LengthMicros(), std::move(stream));
    }
    Mix_Chunk* chunk = mixer_->LoadWAV(file.c_str());
    if (!chunk) return nullptr;
    const std::int64_t frames = bytesPerFrame_ > 0 ? static_cast<std::int64_t>(chunk->alen) / bytesPerFrame_ : 0;
    const std::int64_t micros = frequency_ > 0 ? frames * 1000000 / frequency_ : 0;
    return std::make_shared<AudioClip>(std::move(name), micros, chunk);
}

bool AudioSystem::Owns(Voice voice) const {
    return backend_ == Backend::Mixer && voice.channel >= 0 && voice.channel <= channels_ &&
           generation_[static_cast<size_t>(voice.channel)] == voice.generation;
}

void AudioSystem::ApplyVolume(int channel) const {
    const int volume = muted_ ? 0 : volume_[static_cast<size_t>(channel)];
    if (IsMusic(channel)) mixer_->VolumeMusic(volume);
    else mixer_->Volume(channel, volume);
}

Voice AudioSystem::Start(const AudioClip& clip, float volume, bool loop) {
    FinishOpening();
    if (backend_ != Backend::Mixer) return {};
    int channel = -1;
    if (clip.Form() == ClipForm::Stream) {
        if (!clip.Stream() || mixer_->PlayMusic(clip.Stream().Handle(), loop ? -1 : 1) != 0) return {};
        channel = channels_;
        if (paused_) mixer_->PauseMusic();
    } else {
        if (!clip.Chunk()) return {};
        channel = mixer_->PlayChannel(-1, clip.Chunk(), loop ? -1 : 0);
        if (channel < 0 || channel >= channels_) return {};
        if (paused_) mixer_->Pause(channel);
    }
    const auto c = static_cast<size_t>(channel);
    endsAt_[c] = loop ? kDueNever : ClockMicros() + clip.LengthMicros();
    volume_[c] = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    ApplyVolume(channel);
    SettleDevice();
    return {channel, ++generation_[c]};
}

void AudioSystem::Stop(Voice voice) {
    if (!Owns(voice)) return;
    if (IsMusic(voice.channel)) mixer_->HaltMusic();
    else mixer_->HaltChannel(voice.channel);
    ++generation_[static_cast<size_t>(voice.channel)];
    SettleDevice();
}

bool AudioSystem::IsPlaying(Voice voice) const {
    if (!Owns(voice)) return false;
    return IsMusic(voice.channel) ? mixer_->PlayingMusic() != 0 : mixer_->Playing(voice.channel) != 0;
}

void AudioSystem::SetVolume(Voice voice, float volume) {
    if (!Owns(voice)) return;
    volume_[static_cast<size_t>(voice.channel)] = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    ApplyVolume(voice.channel);
    SettleDevice();
}

void AudioSystem::SetMuted(bool muted) {
    if (muted_ == muted) return;
    muted_ = muted;
    if (backend_ != Backend::Mixer) return;
    for (int c = 0; c <= channels_; ++c) ApplyVolume(c);
    SettleDevice();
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
        if (paused) {
            mixer_->Pause(-1);
            mixer_->PauseMusic();
        } else {
            mixer_->Resume(-1);
            mixer_->ResumeMusic();
        }
        SettleDevice();
    }
}

bool AudioSystem::Audible() const {
    if (muted_ || paused_) return false;
    // The music at volume 0 is the sound switched off: it waits where it is.
    if (mixer_->PlayingMusic() && volume_[static_cast<size_t>(channels_)] > 0) return true;
    return mixer_->Playing(-1) > 0;
}

std::int64_t AudioSystem::NextDue() const {
    // Its library loading, the device opens in the first frame after it is there.
    if (pending_ && begun_) return kDueNow;
    if (backend_ != Backend::Mixer || !deviceRunning_ || !engine_) return kDueNever;
    // The device sleeps once nothing can be heard: after the last of the sounds playing.
    std::int64_t last = kDueNow;
    // The music first: playing, it keeps the device awake whatever else does.
    for (int c = channels_; c >= 0; --c) {
        const bool playing = IsMusic(c) ? mixer_->PlayingMusic() && volume_[static_cast<size_t>(c)] > 0 : mixer_->Playing(c) != 0;
        if (!playing) continue;
        const std::int64_t end = endsAt_[static_cast<size_t>(c)];
        if (end == kDueNever) return kDueNever;
        last = std::max(last, end);
    }
    if (last == kDueNow) return kDueNow;
    // The mixer runs a buffer ahead of what is heard, so it is done by then; a device that
    // began late may still be at it, and is looked at again a moment later.
    constexpr std::int64_t kLookAgainMicros = 10000;
    const std::int64_t now = ClockMicros();
    return engine_->RealMicros() + (last > now ? last - now : kLookAgainMicros);
}

void AudioSystem::SettleDevice() {
    if (pending_) {
        // Opened once the library is there, never waited for here.
        if (begun_ && MixerLibrary::Ready()) FinishOpening();
        return;
    }
    if (backend_ != Backend::Mixer || device_ == 0) return;
    const bool run = Audible();
    if (run == deviceRunning_) return;
    // A paused device's thread still wakes for every buffer (43 times a second) to hand
    // silence on; held out of the mixing lock it sleeps until the lock is given back. The
    // lock is ours to take again on this thread (SDL's mutexes are recursive), and no other
    // thread of ours takes it (loading a WAV does not).
    if (run) {
        if (holdsLockAsleep_) SDL_UnlockAudioDevice(device_);
        SDL_PauseAudioDevice(device_, 0);
    } else {
        SDL_PauseAudioDevice(device_, 1);
        if (holdsLockAsleep_) SDL_LockAudioDevice(device_);
    }
    deviceRunning_ = run;
}

}  // namespace bv
