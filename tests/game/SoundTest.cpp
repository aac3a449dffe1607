/*
 * Plays effects and music through a SoundManager in an otherwise empty engine and reads the result
 * from its audio sources: which voice took the clip, how loud, looping or not. Time advances only
 * by stepping frames of a sixtieth of a second, so playing positions are exact. The pool size and
 * the clips have to be set before the first frame, because that is when the voices are built.
 * Clips here are only a name and a length.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Json.h"
#include "engine/scene/Engine.h"
#include "game/services/SoundManager.h"
#include "game/state/Progress.h"

namespace bv {
namespace {

// The length is given in seconds and stored as whole microseconds, so 0.25 becomes 250000.
ClipPtr Clip(const std::string& name, double seconds) {
    return std::make_shared<AudioClip>(name, static_cast<std::int64_t>(seconds * 1e6));
}

struct SoundTest : ::testing::Test {
    Engine engine;
    // Only its sound switch is read here; nothing is stored.
    std::shared_ptr<Progress> progress = std::make_shared<Progress>();
    // Members are initialised in the order they are declared, so engine and progress must stay
    // above this one, which uses both. Each test thereby starts with a manager that already
    // follows the switch but has not yet had its first frame.
    SoundManager& sound = [this]() -> SoundManager& {
        auto& s = engine.CreateObject("SoundManager").AddComponent<SoundManager>();
        s.FollowSwitch(progress);
        return s;
    }();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }
    // Settings come first and the frame last: that frame builds the pool from them. Voice may be
    // called only afterwards.
    void Begin(int voices, std::vector<ClipPtr> clips) {
        sound.MaxAudioSourceCount = voices;
        sound.SFXClips = std::move(clips);
        Frames(1);
    }
    // A checked access, so an index beyond the pool throws and fails the test instead of reading
    // foreign memory.
    AudioSource& Voice(size_t i) { return *sound.SFX.at(i); }
};

TEST_F(SoundTest, StartBuildsTheMusicVoiceAndThePool) {
    EXPECT_EQ(sound.SFXClips.size(), 10u) << "ten empty slots before the scene fills them";
    EXPECT_EQ(sound.MaxAudioSourceCount, 10);
    Frames(1);
    ASSERT_TRUE(sound.BGM);
    EXPECT_EQ(sound.BGM->volume, 0.3f);
    EXPECT_TRUE(sound.BGM->loop);
    EXPECT_FALSE(sound.BGM->playOnAwake);
    ASSERT_EQ(sound.SFX.size(), 10u);
    for (auto& v : sound.SFX) {
        EXPECT_FALSE(v->playOnAwake);
        EXPECT_EQ(v->volume, 1.0f);
        EXPECT_FALSE(v->loop);
        EXPECT_EQ(&v->Object(), &sound.Object());
    }
}

TEST_F(SoundTest, PlaysTheFirstClipOfExactlyThatName) {
    auto first = Clip("click", 0.2), second = Clip("click", 0.5);
    // The empty slot comes first on purpose: the search by name has to step over it to reach the
    // clips behind.
    Begin(3, {nullptr, Clip("bomb", 1), first, second});
    sound.PlaySFX("Click");
    sound.PlaySFX("clicks");
    EXPECT_FALSE(Voice(0).IsPlaying()) << "names match exactly and case-sensitively";
    sound.PlaySFX("click");
    EXPECT_EQ(Voice(0).clip, first);
    EXPECT_TRUE(Voice(0).IsPlaying());
    // Without this frame the second play would count as a repeat within the same frame and be
    // dropped.
    Frames(1);
    sound.PlaySFX("click");
    EXPECT_EQ(Voice(1).clip, first) << "a second play takes a second voice";
    EXPECT_TRUE(Voice(0).IsPlaying());
    EXPECT_TRUE(Voice(1).IsPlaying());
}

TEST_F(SoundTest, SoundOffSilencesNewEffectsButNotRunningOnesAndStopStillWorks) {
    Begin(2, {Clip("click", 1)});
    sound.PlaySFX("click");
    progress->Flip(Switch::Sound);
    sound.PlaySFX("click");
    EXPECT_TRUE(Voice(0).IsPlaying()) << "switching off does not cut what sounds";
    EXPECT_FALSE(Voice(1).clip) << "nothing new starts";
    // Stopping does not ask the switch. Otherwise a looping effect could not be ended once sound
    // was off.
    sound.StopSFX("click");
    EXPECT_FALSE(Voice(0).IsPlaying());
}

TEST_F(SoundTest, WithEveryVoiceBusyTheOneFurthestThroughItsClipIsReused) {
    auto longClip = Clip("long", 4.0), shortClip = Clip("short", 1.0), fresh = Clip("new", 1.0);
    Begin(3, {longClip, shortClip, fresh});
    sound.PlaySFX("long");   // voice 0
    Frames(30);              // 0.5 s
    sound.PlaySFX("short");  // voice 1
    sound.PlaySFX("long");   // voice 2
    Frames(15);              // voice 0: 0.75/4 = 0.19; voice 1: 0.25/1; voice 2: 0.25/4
    // The share played decides, not the seconds. Voice 0 has sounded longest, yet it is only a
    // fifth through, while voice 1 has had a quarter of its clip.
    EXPECT_EQ(sound.GetEmptySource(), &Voice(1));
    sound.PlaySFX("new");
    EXPECT_EQ(Voice(1).clip, fresh) << "the cut effect gives way";
    // The new clip begins at its start and does not take over the quarter second the old one had
    // reached.
    EXPECT_EQ(Voice(1).Time(), 0.0f);
}

TEST_F(SoundTest, TiesAndUnstartedVoicesFallToTheEarliest) {
    Begin(3, {Clip("a", 1.0), Clip("b", 1.0), Clip("c", 1.0)});
    sound.PlaySFX("a");
    sound.PlaySFX("b");
    sound.PlaySFX("c");
    EXPECT_EQ(sound.GetEmptySource(), &Voice(0)) << "no voice has moved past 0";
    // Moves all three on by 0.2 s, so the tie is now between equal shares above zero.
    Frames(12);
    EXPECT_EQ(sound.GetEmptySource(), &Voice(0)) << "equal progress: the earliest wins";
}

TEST_F(SoundTest, StopStopsTheFirstVoiceHoldingTheClipEvenWhenItHasFinished) {
    auto hit = Clip("damage", 0.25);
    Begin(3, {hit});
    sound.PlaySFX("damage");  // voice 0
    Frames(6);
    sound.PlaySFX("damage");  // voice 1, overlapping
    // Voice 0 is now 0.3 s past its start and voice 1 only 0.2 s, with a clip of 0.25 s between
    // them.
    Frames(12);               // voice 0 finished at 0.25 s, voice 1 still sounds
    ASSERT_FALSE(Voice(0).IsPlaying());
    ASSERT_TRUE(Voice(1).IsPlaying());
    sound.StopSFX("damage");
    EXPECT_TRUE(Voice(1).IsPlaying()) << "the idle voice earlier in the pool took the stop";
    sound.StopSFX("nothing");
    EXPECT_TRUE(Voice(1).IsPlaying());
}

TEST_F(SoundTest, AnEffectStartedTwiceInOneFrameIsHeardOnce) {
    auto bomb = Clip("bomb", 0.6), damage = Clip("damage", 0.2), roll = Clip("dice_roll", 5.2);
    // Six voices are enough for all six plays below, so an empty voice 2 proves the repeats were
    // dropped and not that the pool ran out.
    Begin(6, {bomb, damage, roll});
    // Three dice striking in one frame: each starts both hit sounds.
    for (int hit = 0; hit < 3; ++hit) {
        sound.PlaySFX("bomb");
        sound.PlaySFX("damage");
    }
    EXPECT_EQ(Voice(0).clip, bomb);
    EXPECT_EQ(Voice(1).clip, damage) << "other effects of the same frame still sound";
    EXPECT_FALSE(Voice(2).clip) << "the repeats took no voice";

    // The roll sound's stop-and-play in one frame restarts it.
    sound.PlaySFX("dice_roll");
    sound.StopSFX("dice_roll");
    // The stop in between lifts the once-per-frame rule for this clip. Voice 2 is free again and
    // the first idle one, so the sound returns to it.
    sound.PlaySFX("dice_roll");
    EXPECT_TRUE(Voice(2).IsPlaying());
    EXPECT_EQ(Voice(2).clip, roll);

    // Voices 0 to 2 are all still busy after one frame, which is why the next bomb lands on voice
    // 3.
    Frames(1);
    sound.PlaySFX("bomb");
    EXPECT_EQ(Voice(3).clip, bomb) << "a frame later it is a second hit, on a voice of its own";
    EXPECT_TRUE(Voice(0).IsPlaying());
    EXPECT_TRUE(Voice(3).IsPlaying());
}

TEST_F(SoundTest, EachEffectTakesItsOwnMixOnAReusedVoice) {
    auto roll = Clip("dice_roll", 1.0), click = Clip("click", 0.06);
    // A pool of one forces the click onto the voice that the rattle has just set up.
    Begin(1, {roll, click});
    sound.PlaySFX("dice_roll");
    EXPECT_TRUE(Voice(0).loop) << "the rattle loops while the dice tumble";
    EXPECT_EQ(Voice(0).volume, SoundManager::MixOf("dice_roll").volume);
    // Three seconds, so a one-second clip that did not loop would long be silent.
    Frames(60 * 3);
    EXPECT_TRUE(Voice(0).IsPlaying()) << "three loops of a one-second rattle";

    sound.PlaySFX("click");  // the only voice is cut for it
    EXPECT_EQ(Voice(0).clip, click);
    EXPECT_FALSE(Voice(0).loop) << "the click must not inherit the rattle's loop";
    EXPECT_EQ(Voice(0).volume, SoundManager::MixOf("click").volume);
    // A tenth of a second, longer than the click's 0.06 s, so a loop left over from the rattle
    // would show as still playing.
    Frames(6);
    EXPECT_FALSE(Voice(0).IsPlaying());
}

// The volume is divided by the square of the number of fresh copies, the new one included: 1, then
// 4, then 9. Voices already sounding keep the volume they started with.
TEST_F(SoundTest, ARepeatWhileTheFirstIsFreshPlaysSofterAndALaterOneFull) {
    auto bomb = Clip("bomb", 0.6);
    Begin(4, {bomb});
    const float full = SoundManager::MixOf("bomb").volume;
    sound.PlaySFX("bomb");
    Frames(2);
    sound.PlaySFX("bomb");
    Frames(1);
    sound.PlaySFX("bomb");
    EXPECT_FLOAT_EQ(Voice(0).volume, full);
    EXPECT_FLOAT_EQ(Voice(1).volume, full / 4) << "one fresh hit under it";
    EXPECT_FLOAT_EQ(Voice(2).volume, full / 9) << "two fresh hits under it";
    EXPECT_TRUE(Voice(0).IsPlaying() && Voice(1).IsPlaying() && Voice(2).IsPlaying()) << "all of them heard";
    // The youngest of the three is now 0.2 s old and the oldest 0.25 s, all inside a clip of 0.6
    // s. Full volume for the fourth therefore comes from their age and not from silence.
    Frames(12);  // past the first moments of all three, still sounding
    sound.PlaySFX("bomb");
    EXPECT_FLOAT_EQ(Voice(3).volume, full);
}

TEST_F(SoundTest, TheMainSceneHasAClipForEveryEffectAndEachHasItsPlaceInTheMix) {
    std::ifstream file(std::string(BV_ASSET_DIR) + "/scenes/Main.json");
    ASSERT_TRUE(file) << "no main scene";
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto list = text.find("\"SFXClips\"");
    ASSERT_NE(list, std::string::npos);
    const auto open = text.find('[', list), close = text.find(']', list);
    // Parses only the text from the opening bracket to the first closing one. This holds while the
    // list is flat and no clip name contains a bracket.
    const Json names = Json::parse(text.substr(open, close - open + 1));
    std::set<std::string> named;
    for (const Json& name : names) {
        // Unfilled slots are written as null and have no name to look up.
        if (name.is_null()) continue;
        SCOPED_TRACE(name.get<std::string>());
        named.insert(name.get<std::string>());
        // A clip missing from the mix would play at full volume, over everything else.
        EXPECT_LT(SoundManager::MixOf(name.get<std::string>()).volume, 1.0f);
    }
    // An effect whose clip the scene does not list would play nothing, and say nothing.
    for (const char* effect : EnumNames<SoundEffect>::names) EXPECT_TRUE(named.contains(effect)) << effect;
}

TEST_F(SoundTest, MusicSoundsAfterPlayBGMAndFollowsTheSoundSwitch) {
    sound.BGMClip = Clip("bgm", 20.0);
    sound.PlayBGM();  // asked before the voices exist: it starts with them
    Frames(1);
    ASSERT_TRUE(sound.BGM);
    EXPECT_TRUE(sound.BGM->IsPlaying());
    EXPECT_EQ(sound.BGM->clip, sound.BGMClip);
    // Twenty-five seconds, past the end of the 20-second clip.
    Frames(60 * 25);
    EXPECT_TRUE(sound.BGM->IsPlaying()) << "the music loops";

    progress->Flip(Switch::Sound);
    // The volume is read one frame after each flip, which gives the manager an update in which to
    // apply the switch.
    Frames(1);
    EXPECT_EQ(sound.BGM->volume, 0.0f);
    EXPECT_TRUE(sound.BGM->IsPlaying()) << "muted, not stopped";
    progress->Flip(Switch::Sound);
    Frames(1);
    EXPECT_EQ(sound.BGM->volume, 0.3f);
}

}  // namespace
}  // namespace bv
