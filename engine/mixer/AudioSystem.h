#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/mixer/AudioClip.h"
#include "engine/mixer/Limiter.h"
#include "engine/scene/Due.h"

namespace bv {

class Engine;
struct MixerLibrary;

/// A sound started on the audio system. The generation tells a source whether the mixer
/// channel it got is still its own (a finished channel is handed to the next sound). The
/// music channel comes after the effect channels.
struct Voice {
    int channel = -1;
    std::uint32_t generation = 0;
    bool Valid() const { return channel >= 0; }
};

/// Plays clips. Two backends with the same timing: SDL2_mixer on the audio device, or a
/// silent one (tests, headless runs, machines without a device) that only keeps time.
/// Playback positions come from the engine's real clock, which stops while the system is
/// paused; SDL_mixer itself cannot report a channel's position.
/// Effects (clips held as samples) play on any free channel; a streamed clip plays on the one
/// music channel, and starting another there cuts it. While nothing can be heard (nothing
/// playing, the music at volume 0, muted or paused) the audio device is paused and its
/// thread asleep, so a still screen costs no mixing and no wake-ups for it; it runs again
/// the moment a sound starts or becomes audible.
class AudioSystem {
public:
    enum class Backend { Silent, Mixer };

    /// When the device opens: at once, or once the game's first frame shows (BeginOpening).
    enum class Opening { Now, AfterFirstFrame };

    /// With `useDevice` the mixer is opened on SDL's audio device (falling back to silence,
    /// with a warning, when that fails). `channels` mixer channels are set up front so that
    /// starting a sound never allocates. Opened AfterFirstFrame, the system is silent and
    /// plays nothing until it opens; loading a clip or starting one opens it in place.
    explicit AudioSystem(bool useDevice, int channels = 32, Opening opening = Opening::Now);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Begins loading the mixer's library on a thread of its own; the device then opens on
    /// the first SettleDevice after the library is there (on the game's thread, as every
    /// other call of SDL's audio). Nothing when the device is not to open later.
    void BeginOpening();
    /// Whether the device has been opened (or failed to open, or is not to be opened): clips
    /// may then be loaded on other threads.
    bool Opened() const { return !pending_; }

    /// Silent until opened.
    Backend Kind() const { return backend_; }
    const char* KindName() const { return backend_ == Backend::Mixer ? "mixer" : "silent"; }
    /// Effect channels (the music has one more of its own).
    int Channels() const { return channels_; }

    /// Makes this the engine's audio service and takes its real clock for playback time.
    void Attach(Engine& engine);
    /// The engine is gone: nothing of it is touched from here on.
    void Detach() { engine_ = nullptr; }
    /// Playback clock in microseconds: the engine's real clock less the time spent paused.
    std::int64_t ClockMicros() const;

    /// Loads a WAV or an Ogg Vorbis file: as samples, converted to the device format once, or
    /// as a stream, opened to be decoded as it plays. Null when the file cannot be read so.
    /// On the game's thread, or on any once Opened.
    std::shared_ptr<AudioClip> LoadClip(std::string name, const std::filesystem::path& file, ClipForm form);

    /// Starts a clip; an invalid voice when nothing sounds (silent backend, or every channel
    /// busy). A streamed clip takes the music channel from whatever played there.
    Voice Start(const AudioClip& clip, float volume, bool loop);
    void Stop(Voice voice);
    /// Whether the mixer is still playing this voice (silent backend: false).
    bool IsPlaying(Voice voice) const;
    void SetVolume(Voice voice, float volume);

    /// Silences everything without stopping it (sound off, minimised window).
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }
    /// Holds every sound and the playback clock (game in the background).
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    /// Pauses the device when nothing can be heard, resumes it when something can. Starting
    /// and stopping do this themselves; this catches the sounds that ended on their own
    /// (run once a frame).
    void SettleDevice();
    /// Whether the device is running (false too without one).
    bool DeviceRunning() const { return deviceRunning_; }
    /// When SettleDevice next has something to do of its own accord, on the engine's real
    /// clock (engine/scene/Due.h): every frame while the mixer's library loads, to open the
    /// device once it is there; once the last of the sounds that end by themselves has
    /// ended, while only such sounds keep the device running; kDueNever otherwise (asleep, or
    /// kept awake by the music or a loop, which only the game stops).
    std::int64_t NextDue() const;

    /// The final mix never goes above this (-2 dBFS: room for the peaks between samples).
    static constexpr float kMixCeiling = 0.794f;

private:
    void OpenDevice();
    /// Opens the device now if it is still to open.
    void FinishOpening();
    static void LimitMix(void* limiter, std::uint8_t* stream, int bytes);
    bool Owns(Voice voice) const;
    bool IsMusic(int channel) const { return channel == channels_; }
    void ApplyVolume(int channel) const;
    bool Audible() const;

    Backend backend_ = Backend::Silent;
    const MixerLibrary* mixer_ = nullptr;
    bool pending_ = false;  // still to open
    bool begun_ = false;    // and BeginOpening has been called
    int wantedChannels_ = 1;
    bool audioSubsystem_ = false;
    Engine* engine_ = nullptr;
    bool muted_ = false;
    bool paused_ = false;
    std::int64_t pausedMicros_ = 0;
    std::int64_t pauseStartedAt_ = 0;
    int frequency_ = 0;
    int bytesPerFrame_ = 0;
    int channels_ = 0;
    // The device SDL_mixer opened (it does not tell), found by what opened with it.
    std::uint32_t device_ = 0;
    bool deviceRunning_ = false;
    // Whether sleeping holds the device's lock, which keeps SDL's own feeding thread waiting.
    bool holdsLockAsleep_ = false;
    // Per mixer channel, then the music channel; sized once at open.
    std::vector<std::uint32_t> generation_;
    std::vector<int> volume_;
    // Per channel, when the sound started there ends on the playback clock (kDueNever: a loop).
    std::vector<std::int64_t> endsAt_;
    std::unique_ptr<Limiter> limiter_;
};

}  // namespace bv
