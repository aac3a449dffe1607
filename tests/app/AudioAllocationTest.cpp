// Playing an effect must not allocate: the app tests' counting allocator watches the calls.
#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/CountingAllocator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/mixer/AudioSystem.h"
#include "engine/scene/Engine.h"

namespace bv {
namespace {

using test::CountAllocations;

void PlayManyTimes(std::vector<AudioSource*>& voices) {
    for (int round = 0; round < 50; ++round) {
        for (AudioSource* v : voices) {
            v->Stop();
            v->Play();
            (void)v->IsPlaying();
            (void)v->Time();
        }
    }
}

// The backend to try (an enum rather than bool: gtest keeps bool parameters in a
// std::vector<bool>, which g++ 12 warns about at -O2).
enum class Backend { Silent, Mixer };

class AudioAllocationTest : public ::testing::TestWithParam<Backend> {};

TEST_P(AudioAllocationTest, PlayingAnEffectAllocatesNothing) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // never a real device, unless the environment says so
    const bool useDevice = GetParam() == Backend::Mixer;
    AudioSystem audio(useDevice, 16);
    if (useDevice && audio.Kind() != AudioSystem::Backend::Mixer) GTEST_SKIP() << "no audio device";
    Engine engine;
    audio.Attach(engine);
    AssetDatabase db(BV_ASSET_DIR);
    db.AttachAudio(&audio);
    auto& o = engine.CreateObject("Sounds");
    std::vector<AudioSource*> voices;
    for (int i = 0; i < 10; ++i) {
        auto& s = o.AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.clip = db.Clip(i % 2 ? "click" : "bomb");
        ASSERT_TRUE(s.clip);
        voices.push_back(&s);
    }
    PlayManyTimes(voices);  // warm up
    engine.StepFixed();
    EXPECT_EQ(CountAllocations([&] { PlayManyTimes(voices); }), 0);
    // Allocations are seen at all (the counter works).
    EXPECT_GT(CountAllocations([] { int* volatile p = new int(1); delete p; }), 0);
    audio.SetMuted(true);
    audio.SetPaused(true);
    EXPECT_EQ(CountAllocations([&] { PlayManyTimes(voices); }), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioAllocationTest, ::testing::Values(Backend::Silent, Backend::Mixer),
                         [](const ::testing::TestParamInfo<Backend>& p) {
                             return p.param == Backend::Mixer ? "Mixer" : "Silent";
                         });

}  // namespace
}  // namespace bv
