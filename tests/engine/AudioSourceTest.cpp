/*
 * Tests sound sources by stepping an engine and reading back their playback time. Most tests use
 * the silent backend, which plays nothing but keeps time, so results are exact to the frame. One
 * runs without any audio system, on the engine's real clock, and another plays real clips on SDL's
 * dummy device. The system must be attached to the engine before frames are stepped, and to the
 * asset database before clips are loaded for the mixer.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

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
    // The hint has to be set before the system opens the device, as SDL chooses the driver then.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // never a real device, unless the environment says so
    AudioSystem audio(true, 8);
    if (audio.Kind() != AudioSystem::Backend::Mixer) GTEST_SKIP() << "no audio device, even a dummy one";
    EXPECT_EQ(audio.Channels(), 8);
    Engine engine;
    audio.Attach(engine);
    AssetDatabase db(BV_ASSET_DIR);
    // Comes before the clip is asked for, so that it is loaded with samples for the mixer and
    // Chunk is not null.
    db.AttachAudio(&audio);
    ClipPtr click = db.Clip("click");
    ASSERT_TRUE(click);
    ASSERT_NE(click->Chunk(), nullptr);
    // Reads the length from the file without the mixer, as an independent value to compare with.
    ClipPtr silentCopy = AudioClip::ReadWav("click", db.Resolve("sounds/click.wav"));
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
    // The source above was stopped, so all 8 channels are free. Looping keeps them busy however
    // long the test takes.
    for (int i = 0; i < 8; ++i) voices.push_back(audio.Start(*click, 1.0f, true));
    for (auto& v : voices) EXPECT_TRUE(audio.IsPlaying(v));
    // With no channel left, Start returns an invalid voice and doesn't cut off a playing one.
    EXPECT_FALSE(audio.Start(*click, 1.0f, true).Valid());
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    audio.Stop(voices[0]);
    EXPECT_FALSE(audio.IsPlaying(voices[0]));
    audio.Stop(voices[0]);  // a second stop of a stale voice leaves the channel's next sound alone
    Voice next = audio.Start(*click, 1.0f, true);
    EXPECT_TRUE(next.Valid());
    // The new sound took the one channel that was free, the one voices[0] had. Its old handle must
    // no longer match, or this would stop the wrong sound.
    audio.Stop(voices[0]);
    EXPECT_TRUE(audio.IsPlaying(next));
}

}  // namespace
}  // namespace bv
