#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/mixer/AudioSystem.h"
#include "engine/scene/Engine.h"

namespace bv {
namespace {

// A step is 1/60 s, so 6 frames make 0.1 s and 30 make the half second of the test clip.
void Frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.StepFixed();
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() { audio.Attach(engine); }

    AudioSource& Source() { return engine.CreateObject("Voice").AddComponent<AudioSource>(); }

    // Passing false selects the silent backend. Declared before the engine, the system is
    // destroyed after it and so outlives the sources in the scene.
    AudioSystem audio{false};
    Engine engine;
    // Has a name and a length but no samples, which is enough for keeping time.
    ClipPtr halfSecond = std::make_shared<AudioClip>("blip", 500000);
};

TEST_F(AudioSourceTest, SilentBackendKeepsTimeAndEndsAfterTheClip) {
    ASSERT_EQ(audio.Kind(), AudioSystem::Backend::Silent);
    AudioSource& s = Source();
    EXPECT_FALSE(s.IsPlaying());
    s.clip = halfSecond;
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), 0.0f);
    Frames(engine, 15);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.25f, 1e-6);
    // 29 frames in all, about 0.483 s, so the clip is still just short of its end.
    Frames(engine, 14);
    EXPECT_TRUE(s.IsPlaying());
    Frames(engine, 1);  // exactly 0.5 s
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), 0.0f);
    EXPECT_EQ(s.clip, halfSecond);  // the voice keeps its clip after it ends

    // Playing again starts from the beginning; so does Play while playing.
    s.Play();
    Frames(engine, 6);
    s.Play();
    EXPECT_FLOAT_EQ(s.Time(), 0.0f);
    Frames(engine, 6);
    // Without the restart this would read 0.2, from 12 frames instead of 6.
    EXPECT_NEAR(s.Time(), 0.1f, 1e-6);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingWrapsTheTimeAndNeverEnds) {
    AudioSource& s = Source();
    s.clip = halfSecond;
    s.loop = true;
    s.Play();
    Frames(engine, 40);  // 0.6667 s
    EXPECT_TRUE(s.IsPlaying());
    // 40 frames are 0.6667 s; less one clip length of 0.5 s, that leaves 0.1667 s.
    EXPECT_NEAR(s.Time(), 1.0 / 6.0, 1e-5);
    Frames(engine, 600);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_LT(s.Time(), 0.5f);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaybackClock) {
    AudioSource& s = Source();
    s.clip = halfSecond;
    s.Play();
    Frames(engine, 6);
    audio.SetPaused(true);
    // A full second, twice the clip's length, passes while paused. The source still counts as
    // playing and its time stays at 0.1 s.
    Frames(engine, 60);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.1f, 1e-6);
    audio.SetPaused(false);
    Frames(engine, 6);
    EXPECT_NEAR(s.Time(), 0.2f, 1e-6);
    // Muting changes nothing about time.
    audio.SetMuted(true);
    Frames(engine, 6);
    EXPECT_NEAR(s.Time(), 0.3f, 1e-6);
    EXPECT_TRUE(audio.Muted());
}

TEST_F(AudioSourceTest, PlaysOnCreationOnlyWithTheFlagAndStopsWhenDisabled) {
    SceneObject& o = engine.CreateObject("Later");
    // Switched off first, so that clip and flag are set before the sources wake. The eager one
    // relies on playOnAwake being true by default.
    o.SetActive(false);
    auto& eager = o.AddComponent<AudioSource>();
    eager.clip = halfSecond;
    auto& quiet = o.AddComponent<AudioSource>();
    quiet.clip = halfSecond;
    quiet.playOnAwake = false;
    o.SetActive(true);
    EXPECT_TRUE(eager.IsPlaying());
    EXPECT_FALSE(quiet.IsPlaying());
    eager.SetEnabled(false);
    EXPECT_FALSE(eager.IsPlaying());
    quiet.Play();
    // Switching off the whole object stops a sound just as disabling its source does.
    o.SetActive(false);
    EXPECT_FALSE(quiet.IsPlaying());
}

TEST(AudioSourceNoSystemTest, KeepsTheSameTimeOnTheEnginesRealClock) {
    Engine engine;
    engine.SetTimeScale(0.0f);  // the game clock stops; sounds go on
    auto& s = engine.CreateObject("Voice").AddComponent<AudioSource>();
    s.clip = std::make_shared<AudioClip>("blip", 200000);
    s.Play();
    // With no system attached and game time standing still, 6 frames still count as 0.1 s. Another
    // 6 reach the end of the 0.2 s clip.
    Frames(engine, 6);
    EXPECT_NEAR(s.Time(), 0.1f, 1e-6);
    Frames(engine, 6);
    EXPECT_FALSE(s.IsPlaying());
}

TEST(AudioMixerTest, PlaysAndStopsRealClipsOnTheDevice) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // never a real device, unless the environment says so
    AudioSystem audio(true, 8);
    if (audio.Kind() != AudioSystem::Backend::Mixer) GTEST_SKIP() << "no audio device, even a dummy one";
    EXPECT_EQ(audio.Channels(), 8);
    Engine engine;
    audio.Attach(engine);
    AssetDatabase db(BV_ASSET_DIR);
    db.AttachAudio(&audio);
    ClipPtr click = db.Clip("click");
    ASSERT_TRUE(click);
    ASSERT_NE(click->Chunk(), nullptr);
    ClipPtr silentCopy = AudioClip::ReadLength("click", db.Resolve("sounds/click.wav"), ClipForm::Samples);
    ASSERT_TRUE(silentCopy);
    // The mixer's converted samples give the same length as the file (to within a frame).
    EXPECT_NEAR(static_cast<double>(click->LengthMicros()), static_cast<double>(silentCopy->LengthMicros()), 50.0);

    auto& s = engine.CreateObject("Voice").AddComponent<AudioSource>();
    s.clip = click;
    s.loop = true;
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    audio.SetMuted(true);
    audio.SetPaused(true);
    EXPECT_TRUE(s.IsPlaying());
    audio.SetPaused(false);
    audio.SetMuted(false);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());

    // Every channel busy: the next sound still keeps time, silently.
    std::vector<Voice> voices;
    for (int i = 0; i < 8; ++i) voices.push_back(audio.Start(*click, 1.0f, true));
    for (auto& v : voices) EXPECT_TRUE(audio.IsPlaying(v));
    EXPECT_FALSE(audio.Start(*click, 1.0f, true).Valid());
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    audio.Stop(voices[0]);
    EXPECT_FALSE(audio.IsPlaying(voices[0]));
    audio.Stop(voices[0]);  // a second stop of a stale voice leaves the channel's next sound alone
    Voice next = audio.Start(*click, 1.0f, true);
    EXPECT_TRUE(next.Valid());
    audio.Stop(voices[0]);
    EXPECT_TRUE(audio.IsPlaying(next));
}

TEST(AudioMixerTest, OpenedAfterTheFirstFrameItIsSilentUntilTheLibraryIsThere) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    AudioSystem audio(true, 4, AudioSystem::Opening::AfterFirstFrame);
    Engine engine;
    audio.Attach(engine);
    Frames(engine, 3);
    EXPECT_FALSE(audio.Opened()) << "nothing began to open it";
    EXPECT_EQ(audio.Kind(), AudioSystem::Backend::Silent);
    audio.BeginOpening();
    // The frames go on meanwhile: it opens on one of them, once the library is loaded.
    for (int i = 0; i < 1000 && !audio.Opened(); ++i) {
        Frames(engine, 1);
        if (!audio.Opened()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(audio.Opened());
    if (audio.Kind() != AudioSystem::Backend::Mixer) GTEST_SKIP() << "no audio device, even a dummy one";
    EXPECT_EQ(audio.Channels(), 4);
}

TEST(AudioMixerTest, AClipLoadedBeforeTheDeviceOpensOpensItThere) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    AudioSystem audio(true, 4, AudioSystem::Opening::AfterFirstFrame);
    AssetDatabase db(BV_ASSET_DIR);
    db.AttachAudio(&audio);
    ClipPtr click = db.Clip("click");
    EXPECT_TRUE(audio.Opened());
    ASSERT_TRUE(click);
    if (audio.Kind() != AudioSystem::Backend::Mixer) GTEST_SKIP() << "no audio device, even a dummy one";
    EXPECT_NE(click->Chunk(), nullptr) << "held as the mixer's samples, not only as a length";
}

// What SDL itself says, not what the audio system believes: is any output device running?
bool AnyDeviceRunning() {
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return true;
    return false;
}

// How often SDL's audio thread woke in a quarter of a second: its context switches, as the
// kernel counts them (-1 when there is no such thread to be seen).
long AudioThreadWakeUps() {
    namespace fs = std::filesystem;
    auto switches = [](const fs::path& task) {
        std::ifstream status(task / "status");
        long total = 0;
        for (std::string key; status >> key;) {
            long value = 0;
            if ((key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") && status >> value)
                total += value;
        }
        return total;
    };
    // The thread names itself once it runs, which may be a moment after the device opened.
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::error_code ec;
        for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            if (!std::getline(comm, name) || name.rfind("SDLAudioP", 0) != 0) continue;
            const long before = switches(task.path());
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            return switches(task.path()) - before;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

TEST(AudioMixerTest, TheMusicIsAStreamOnAChannelOfItsOwn) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    AudioSystem audio(true, 2);
    if (audio.Kind() != AudioSystem::Backend::Mixer) GTEST_SKIP() << "no audio device, even a dummy one";
    Engine engine;
    audio.Attach(engine);
    AssetDatabase db(BV_ASSET_DIR);
    db.AttachAudio(&audio);
    ClipPtr music = db.Clip("bgm");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->Form(), ClipForm::Stream);
    EXPECT_EQ(music->Chunk(), nullptr) << "the music is not decoded whole";
    EXPECT_TRUE(music->Stream());
    // The same length as the silent backend reads, from the file's last page.
    AssetDatabase silentDb(BV_ASSET_DIR);
    ClipPtr silentMusic = silentDb.Clip("bgm");
    ASSERT_TRUE(silentMusic);
    EXPECT_EQ(silentMusic->Form(), ClipForm::Stream);
    EXPECT_EQ(music->LengthMicros(), silentMusic->LengthMicros());
    EXPECT_NEAR(music->Length(), 96.0f, 0.01f);

    // Both effect channels busy: the music still has its own.
    ClipPtr click = db.Clip("click");
    ASSERT_TRUE(click);
    const Voice a = audio.Start(*click, 1.0f, true), b = audio.Start(*click, 1.0f, true);
    ASSERT_TRUE(a.Valid() && b.Valid());
    const Voice first = audio.Start(*music, 0.3f, true);
    ASSERT_TRUE(first.Valid());
    EXPECT_TRUE(audio.IsPlaying(first));
    EXPECT_TRUE(audio.IsPlaying(a) && audio.IsPlaying(b));
    // Held with everything else, and let go with it.
    audio.SetPaused(true);
    EXPECT_TRUE(audio.IsPlaying(first));
    audio.SetPaused(false);
    // Music started again takes the channel: the first voice is over, the effects play on.
    const Voice second = audio.Start(*music, 0.3f, false);
    ASSERT_TRUE(second.Valid());
    EXPECT_FALSE(audio.IsPlaying(first));
    EXPECT_TRUE(audio.IsPlaying(second));
    audio.Stop(first);  // stale: leaves the new music alone
    EXPECT_TRUE(audio.IsPlaying(second));
    audio.Stop(second);
    EXPECT_FALSE(audio.IsPlaying(second));
    EXPECT_TRUE(audio.IsPlaying(a) && audio.IsPlaying(b));
}

TEST(AudioMixerTest, TheDeviceSleepsWhileNothingCanBeHeard) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    AudioSystem audio(true, 4);
    if (audio.Kind() != AudioSystem::Backend::Mixer) GTEST_SKIP() << "no audio device, even a dummy one";
    Engine engine;
    audio.Attach(engine);
    AssetDatabase db(BV_ASSET_DIR);
    db.AttachAudio(&audio);
    ClipPtr click = db.Clip("click"), music = db.Clip("bgm");
    ASSERT_TRUE(click && music);
    auto expectRunning = [&](bool running, const char* when) {
        EXPECT_EQ(audio.DeviceRunning(), running) << when;
        EXPECT_EQ(AnyDeviceRunning(), running) << when << " (SDL's own word)";
    };
    expectRunning(false, "opened, with nothing to play");
    // Asleep, the device's thread waits without waking; running, it wakes for every buffer
    // of 1024 frames (23 ms), some 10 times in the quarter second counted. On its way to the
    // lock it may finish the buffer it was on and, on a loaded machine, be preempted once.
    constexpr long kAsleep = 3;
    const long asleep = AudioThreadWakeUps();
    if (asleep < 0) GTEST_SKIP() << "SDL's audio thread cannot be seen here";
    EXPECT_LE(asleep, kAsleep);

    // An effect wakes it at once and it sleeps again once the effect has ended, seen by the
    // next frame.
    const Voice once = audio.Start(*click, 1.0f, false);
    ASSERT_TRUE(once.Valid());
    expectRunning(true, "an effect started");
    // A frame is due when it ends, to put the device to sleep (the engine's clock stands still).
    EXPECT_EQ(audio.NextDue(), engine.RealMicros() + click->LengthMicros());
    EXPECT_EQ(engine.NextDue(), audio.NextDue()) << "the engine asks the audio system";
    for (int i = 0; i < 100 && audio.IsPlaying(once); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(audio.IsPlaying(once)) << "the mixer played the click to its end";
    expectRunning(true, "ended, not yet noticed");
    EXPECT_EQ(audio.NextDue(), kDueNow);
    engine.StepFixed();
    expectRunning(false, "ended, and a frame went by");
    EXPECT_EQ(audio.NextDue(), kDueNever) << "asleep, nothing is due";

    // The music at volume 0 is the sound switched off: it waits, asleep, and plays on when
    // the volume comes back; so does a stopped effect's device.
    const Voice bgm = audio.Start(*music, 0.3f, true);
    expectRunning(true, "the music started");
    audio.SetVolume(bgm, 0.0f);
    expectRunning(false, "the music at volume 0");
    EXPECT_TRUE(audio.IsPlaying(bgm)) << "held, not stopped";
    const Voice loop = audio.Start(*click, 1.0f, true);
    expectRunning(true, "an effect over the silent music");
    audio.Stop(loop);
    expectRunning(false, "the effect stopped");
    audio.SetVolume(bgm, 0.3f);
    expectRunning(true, "the music's volume back");
    audio.Start(*click, 1.0f, false);
    EXPECT_EQ(audio.NextDue(), kDueNever) << "the music keeps it awake past the effect's end";
    EXPECT_GE(AudioThreadWakeUps(), 5);

    // Muted or paused (the game in the background): asleep, whatever plays.
    audio.SetMuted(true);
    expectRunning(false, "muted");
    audio.SetMuted(false);
    expectRunning(true, "unmuted");
    audio.SetPaused(true);
    expectRunning(false, "paused");
    audio.SetPaused(false);
    expectRunning(true, "running again");
    audio.Stop(bgm);
    expectRunning(false, "the music stopped");
    EXPECT_LE(AudioThreadWakeUps(), kAsleep);
}

// SDL's disk driver writes what the device plays to a file, silence included: a device put to
// sleep (paused: the disk driver is never held by its lock) and woken by an effect plays it
// from its first sample to its last, with nothing before or after but silence.
TEST(AudioMixerTest, AnEffectThatWakesTheDeviceIsHeardWholeFromItsFirstSample) {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("bv-disk-audio-" + std::to_string(getpid()) + ".raw");
    // The environment names the driver for the tests, and wins over a hint: set for this one.
    struct Env {
        const char* name;
        std::string before;
        bool was;
        Env(const char* n, const std::string& value) : name(n), was(std::getenv(n) != nullptr) {
            if (was) before = std::getenv(n);
            setenv(n, value.c_str(), 1);
        }
        ~Env() {
            if (was) setenv(name, before.c_str(), 1);
            else unsetenv(name);
        }
    };
    const Env driver("SDL_AUDIODRIVER", "disk"), output("SDL_DISKAUDIOFILE", file.string());
    std::vector<std::int16_t> expected;
    {
        AudioSystem audio(true, 4);
        const char* opened = SDL_GetCurrentAudioDriver();
        if (audio.Kind() != AudioSystem::Backend::Mixer || !opened || std::string(opened) != "disk") {
            GTEST_SKIP() << "no disk audio driver";
        }
        Engine engine;
        audio.Attach(engine);
        AssetDatabase db(BV_ASSET_DIR);
        db.AttachAudio(&audio);
        ClipPtr click = db.Clip("click");
        ASSERT_TRUE(click && click->Chunk());
        const Mix_Chunk* chunk = click->Chunk();
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        expected.assign(samples, samples + chunk->alen / sizeof(std::int16_t));

        EXPECT_FALSE(audio.DeviceRunning()) << "asleep with nothing to play";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Voice v = audio.Start(*click, 1.0f, false);
        ASSERT_TRUE(v.Valid());
        EXPECT_TRUE(audio.DeviceRunning());
        for (int i = 0; i < 100 && audio.IsPlaying(v); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine.StepFixed();
        EXPECT_FALSE(audio.DeviceRunning()) << "asleep again once it has ended";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> played;
    for (std::int16_t sample = 0; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) played.push_back(sample);
    std::error_code ec;
    fs::remove(file, ec);

    auto firstSound = [](const std::vector<std::int16_t>& v) {
        return static_cast<std::size_t>(std::find_if(v.begin(), v.end(), [](std::int16_t x) { return x != 0; }) - v.begin());
    };
    const std::size_t from = firstSound(played), clickFrom = firstSound(expected);
    ASSERT_LT(from, played.size()) << "nothing was heard";
    ASSERT_LT(clickFrom, expected.size());
    const std::size_t length = expected.size() - clickFrom;
    ASSERT_GE(played.size() - from, length) << "the effect was cut short";
    // Below the limiter's ceiling the mix passes untouched (only a few samples late).
    EXPECT_TRUE(std::equal(expected.begin() + static_cast<std::ptrdiff_t>(clickFrom), expected.end(),
                           played.begin() + static_cast<std::ptrdiff_t>(from)))
        << "the effect as played differs from the clip";
    EXPECT_TRUE(std::all_of(played.begin() + static_cast<std::ptrdiff_t>(from + length), played.end(),
                            [](std::int16_t x) { return x == 0; }))
        << "only silence after it";
}

}  // namespace
}  // namespace bv
