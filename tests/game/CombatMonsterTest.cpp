/*
 * Checks what hits do to the monster and when the end of a roll is reported. A hit lowers the hit
 * points, shows the struck picture and restarts a half-second wait; the roll ends when that wait
 * runs out after the last strike, or, for a beaten monster, when the death fade that follows it is
 * over. Most tests drive the real play screen and read the outcome from its state and sounds,
 * while the report tests wire a bare monster and dice by hand and log the signals in order. Dice
 * still in flight must hold the roll end back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/spline/BezierSpline.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"
#include "game/combat/DieMonster.h"
#include "tests/game/CombatTestScene.h"

namespace bv::combattest {
namespace {

class MonsterTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build();
        m = world.monster;
        picture = m->Object().GetComponent<UITexture>();
        shake = m->Object().GetComponent<TweenPosition>();
        wobble = m->Object().GetComponent<TweenRotation>();
        fill = world.screen->FindChild("HpBar/Foreground")->GetComponent<Sprite>();
    }

    /// Steps until the play screen leaves `state` (at most `limit` frames); the game time then.
    double StepWhile(PlayStateType state, int limit = 600) {
        // Frames run one at a time because SoundsStartedNow hears a voice only in the frame it
        // starts. If the limit is reached the state is unchanged and just the time comes back, so
        // callers check PlayState themselves.
        for (int f = 0; f < limit && world.layer->PlayState == state; ++f) {
            world.Frames(1);
            for (auto& s : world.SoundsStartedNow())
                if (s == "dice_roll") ++rollStarts;
        }
        return world.engine.GameSeconds();
    }

    CombatWorld world;
    Monster* m = nullptr;
    UITexture* picture = nullptr;
    TweenPosition* shake = nullptr;
    TweenRotation* wobble = nullptr;
    Sprite* fill = nullptr;
    int rollStarts = 0;  // each report of a roll end starts the next roll
};

TEST_F(MonsterTest, StartsIdleAndAHitShowsTheStruckPicture) {
    EXPECT_EQ(m->MonsterState, MonsterStateType::IDLE);
    EXPECT_EQ(picture->mainTexture, m->IdleTexture);
    EXPECT_TRUE(wobble->Enabled());
    EXPECT_FALSE(shake->Enabled());

    m->Struck(3);
    EXPECT_EQ(m->MonsterState, MonsterStateType::STRUCK);
    EXPECT_EQ(picture->mainTexture, m->StruckTexture);
    // The wobble belongs to the idle state and the shake to the struck one, so a hit swaps them.
    EXPECT_FALSE(wobble->Enabled());
    EXPECT_TRUE(shake->Enabled());
    EXPECT_EQ(m->struckTime, 0.5f);
    EXPECT_EQ(world.SoundsStartedNow(), (std::vector<std::string>{"damage"}));
}

TEST_F(MonsterTest, SingleDieRollEndsHalfASecondAfterItsLastHit) {
    auto& spy = m->Object().AddComponent<StruckSpy>();
    world.layer->OnRoll();
    world.Frames(20);
    world.layer->OnFinalRoll();
    // The face is random here, so the expected hits and damage are derived from it: a 4 means four
    // strikes and 60 hit points left.
    const int value = world.OnlyDie().DiceValue;
    rollStarts = 0;
    const double end = StepWhile(PlayStateType::FINALROLL);

    ASSERT_EQ(static_cast<int>(spy.times.size()), value) << "a die showing n strikes n times";
    EXPECT_EQ(m->HP, 100 - 10 * value) << "10 a hit, whatever the face";
    const double pause = end - spy.times.back();
    EXPECT_GE(pause, 0.5);
    EXPECT_LE(pause, 0.5 + 2.0 / 60.0);
    EXPECT_EQ(world.layer->PlayState, PlayStateType::ROLL) << "the next roll starts at once";
    EXPECT_EQ(m->MonsterState, MonsterStateType::IDLE);
    EXPECT_FALSE(m->isLastStruck);

    world.Frames(120);
    EXPECT_EQ(rollStarts, 1) << "the roll end is reported once";
}

TEST_F(MonsterTest, BarFollowsTheHitPointsAndTheMonsterGoesBackToIdle) {
    m->HpMax = m->HP = 30;
    // No dice are rolled in this test. The state is set by hand because the monster's report
    // should move the screen on from the final roll.
    world.layer->PlayState = PlayStateType::FINALROLL;
    m->Struck(2);
    EXPECT_NEAR(fill->fillAmount, 20.0f / 30.0f, 1e-6);
    world.Frames(10);
    m->Struck(2);
    EXPECT_EQ(m->HP, 10);
    EXPECT_NEAR(fill->fillAmount, 1.0f / 3.0f, 1e-6);
    EXPECT_TRUE(m->isLastStruck);

    // 29 frames are 0.48 s after the second hit, one frame short of the pause, but 39 frames after
    // the first. The monster is still struck only because the second hit restarted the wait.
    world.Frames(29);
    EXPECT_EQ(m->MonsterState, MonsterStateType::STRUCK) << "still within the half second";
    rollStarts = 0;
    StepWhile(PlayStateType::FINALROLL, 3);
    EXPECT_EQ(m->MonsterState, MonsterStateType::IDLE);
    EXPECT_EQ(picture->mainTexture, m->IdleTexture);
    EXPECT_EQ(world.layer->PlayState, PlayStateType::ROLL);
    world.Frames(60);
    EXPECT_EQ(rollStarts, 1);
}

TEST_F(MonsterTest, BeatenMonsterReportsTheRollEndOnlyWhenItsFadeEnds) {
    m->HpMax = m->HP = 20;
    auto* fadeAlpha = m->Object().GetComponent<TweenAlpha>();
    auto* fadeColor = m->Object().GetComponent<TweenColor>();
    int fadeEnds = 0;
    fadeAlpha->finishedCallbacks.push_back([&] { ++fadeEnds; });

    std::vector<int> hp;
    std::vector<float> bar;
    auto& spy = m->Object().AddComponent<StruckSpy>();
    spy.onStruck = [&](int) {
        hp.push_back(m->HP);
        bar.push_back(fill->fillAmount);
        EXPECT_FALSE(m->Died()) << "struck, not dead, even with no hit points left";
    };

    world.layer->OnRoll();
    world.Frames(5);
    // The volley takes the face as it stands at OnFinalRoll, so it has to be set between the two
    // calls to get exactly five strikes.
    world.OnlyDie().DiceValue = 5;
    world.layer->OnFinalRoll();

    double dyingAt = -1;
    for (int f = 0; f < 900 && world.layer->PlayState == PlayStateType::FINALROLL; ++f) {
        world.Frames(1);
        if (dyingAt < 0 && m->Died()) {
            dyingAt = world.engine.GameSeconds();
            EXPECT_GE(dyingAt - spy.times.back(), 0.5);
            EXPECT_TRUE(fadeAlpha->Enabled());
            EXPECT_TRUE(fadeColor->Enabled());
            EXPECT_EQ(picture->mainTexture, m->StruckTexture) << "the fade keeps the struck picture";
        }
    }
    // The hit points run on below zero while the volley lasts; only the bar is clamped. Death
    // waits for the pause after the fifth strike, though the second one already brought the
    // monster to 0.
    EXPECT_EQ(hp, (std::vector<int>{10, 0, -10, -20, -30}));
    EXPECT_EQ(bar, (std::vector<float>{0.5f, 0, 0, 0, 0})) << "the bar stays empty below zero";
    ASSERT_GT(dyingAt, 0);
    EXPECT_EQ(fadeEnds, 1);
    EXPECT_NEAR(world.engine.GameSeconds() - dyingAt, 0.8, 2.0 / 60.0) << "the roll ends with the fade";
    EXPECT_EQ(world.layer->PlayState, PlayStateType::END) << "the floor is cleared";
    EXPECT_TRUE(m->Died());
    EXPECT_FALSE(m->isLastStruck);
    EXPECT_LT(picture->color.a, 0.01f);
}

TEST_F(MonsterTest, HitCounterIsSharedByTheDiceOfARoll) {
    // Two dice showing 3 and 5: each hit compares the shared count with its own die's face.
    struct Hit {
        int face;
        int count;
        bool last;
    };
    // The count rises by one per hit; when it is at least the hitting die's face, the hit is
    // marked as last and the count returns to 0. Here 5, 5 give 1, 2 and the first 3 completes the
    // count. Then 5, 3, 5 give 1, 2, 3, where the 3 came too early to match, and the next 3 finds
    // 4, which is past its face and still resets. The comparison must therefore not be for
    // equality.
    const std::vector<Hit> hits{{5, 1, false}, {5, 2, false}, {3, 0, true}, {5, 1, true}, {3, 2, true},
                                {5, 3, true},  {3, 0, true},  {5, 1, true}};
    world.layer->PlayState = PlayStateType::FINALROLL;
    for (size_t i = 0; i < hits.size(); ++i) {
        m->Struck(hits[i].face);
        EXPECT_EQ(m->struckCount, hits[i].count) << "hit " << i;
        EXPECT_EQ(m->isLastStruck, hits[i].last) << "a hit never clears it; hit " << i;
        // Eight hits span 0.7 s, longer than the pause, yet each gap is short. The roll stays open
        // although the last-hit mark has been set since the third hit.
        world.Frames(6);  // 0.1 s apart: no pause yet
    }
    EXPECT_EQ(world.layer->PlayState, PlayStateType::FINALROLL);
    StepWhile(PlayStateType::FINALROLL, 40);
    EXPECT_EQ(world.layer->PlayState, PlayStateType::ROLL);
    EXPECT_EQ(m->HP, 20);
}

TEST_F(MonsterTest, ShakeTakesItsHeightOnlyWhenItStarts) {
    m->Object().localPosition.y = 250;
    // A face of 9 stays above the count in this whole test, so none of these hits completes it.
    m->Struck(9);
    EXPECT_EQ(shake->from.y, 250);
    EXPECT_EQ(shake->to.y, 250);
    EXPECT_EQ(shake->from.x, -14) << "the rest comes from the scene";
    world.Frames(4);
    const double ran = shake->ElapsedSeconds();
    EXPECT_GT(ran, 0);

    m->Object().localPosition.y = 300;
    // The shake moves the monster between from and to, so new heights in mid-run would make it
    // jump. The hit therefore leaves both alone until the shake has been switched off by the
    // return to idle.
    m->Struck(9);
    EXPECT_EQ(shake->from.y, 250) << "a running shake is left alone";
    world.Frames(1);
    EXPECT_GT(shake->ElapsedSeconds(), ran) << "and not restarted";

    world.Frames(40);
    ASSERT_FALSE(shake->Enabled()) << "idle again";
    m->Object().localPosition.y = 120;
    m->Struck(9);
    EXPECT_EQ(shake->from.y, 120);
    EXPECT_EQ(shake->to.y, 120);
}

TEST_F(MonsterTest, DeadMonsterBlinksStruckFirstEvery300msAndKeepsItsCount) {
    SceneObject& popupMonster = world.screen->CreateChild("DieMonster");
    auto& shown = popupMonster.AddComponent<UITexture>();
    auto& blink = popupMonster.AddComponent<DieMonster>();
    blink.Target = *m;  // as the popup's template wires it

    std::vector<std::string> changes;  // one entry per picture change
    TexturePtr last = shown.mainTexture;
    // Captures the last picture by reference, so a later run compares with where the previous one
    // stopped and logs real changes only.
    auto run = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            world.Frames(1);
            if (shown.mainTexture != last) {
                last = shown.mainTexture;
                changes.push_back((last == m->StruckTexture ? "struck@" : "idle@") + std::to_string(world.engine.FrameCount()));
            }
        }
    };
    const std::int64_t f0 = world.engine.FrameCount();
    run(40);
    auto at = [&](std::int64_t k) { return std::to_string(f0 + k); };
    // Enabled between frames: the first change comes with the next frame, the later ones keep
    // the 0.3 s phase of the enabling.
    EXPECT_EQ(changes, (std::vector<std::string>{"struck@" + at(1), "idle@" + at(18), "struck@" + at(36)}));
    // The counter goes up with each picture: odd values show the struck picture and even ones the
    // idle one. Three changes leave it at 3, so the next showing after the popup is reopened is
    // number 4, the idle picture.
    EXPECT_EQ(blink.frame, 3);

    popupMonster.SetActive(false);
    run(30);
    EXPECT_EQ(blink.frame, 3);
    popupMonster.SetActive(true);
    changes.clear();
    run(2);
    EXPECT_EQ(blink.frame, 4) << "counting on, not from the start";
    EXPECT_EQ(shown.mainTexture, m->IdleTexture);
}

// A volley of two or three dice whose low die completes the shared count first; the flying
// dice still out are then held in the air for a second, as a slow flight would, so that the
// hits pause for longer than half a second before the rest of the volley arrives.
struct VolleyCase {
    const char* name;
    DiceType kind;
    std::vector<int> faces;  // left to right
    int hp;
    PlayStateType after;  // what follows the roll end
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// messages instead of the struct's raw bytes.
void PrintTo(const VolleyCase& c, std::ostream* os) { *os << c.name; }

class HeldVolleyTest : public ::testing::TestWithParam<VolleyCase> {};

TEST_P(HeldVolleyTest, RollEndsAfterEveryStrike) {
    const VolleyCase& c = GetParam();
    CombatWorld world;
    world.Build();
    Monster& m = *world.monster;
    m.HpMax = m.HP = c.hp;
    world.dice->DestroyDiceAll();
    world.dice->CreateDice(c.kind, static_cast<int>(c.faces.size()));
    world.Frames(1);
    world.layer->OnRoll();
    world.Frames(5);
    for (size_t i = 0; i < c.faces.size(); ++i) world.dice->DiceList.at(i)->DiceValue = c.faces[i];

    const int low = *std::min_element(c.faces.begin(), c.faces.end());
    int lowHits = 0;
    auto& spy = m.Object().AddComponent<StruckSpy>();
    // Counting by face singles out the low die's hits, which needs a lowest face that no other die
    // in the case shares.
    spy.onStruck = [&](int face) { lowHits += face == low; };
    int rollStarts = 0;  // every roll end that leaves rolls starts the next roll
    auto step = [&] {
        world.Frames(1);
        for (auto& sfx : world.SoundsStartedNow()) rollStarts += sfx == "dice_roll";
    };
    world.layer->OnFinalRoll();

    // -1 means the hold has not begun, a positive value counts the held frames down, and 0 means
    // it is over. It can begin only once, as 0 does not pass the test for a negative value.
    int holdFrames = -1;
    for (int f = 0; f < 900 && world.layer->PlayState == PlayStateType::FINALROLL; ++f) {
        if (holdFrames < 0 && lowHits == low) holdFrames = 60;
        if (holdFrames > 0) {
            // Repeated every frame of the hold, because the higher dice may still be launching and
            // a new flyer comes out at full speed.
            for (BulletDice* b : world.Flying()) b->speed = 0;
            if (--holdFrames == 0)
                for (BulletDice* b : world.Flying()) b->speed = BulletDice::StartSpeed;
        }
        step();
    }
    // Any other value tells what went wrong: -1 says the low die never finished its hits, and a
    // positive number says the roll ended during the hold, before the dice in the air had struck.
    ASSERT_EQ(holdFrames, 0) << "the low die's hits came and the others were held";

    int total = 0;
    for (int face : c.faces) total += face;
    EXPECT_EQ(static_cast<int>(spy.times.size()), total) << "every flying die struck before the roll ended";
    EXPECT_TRUE(world.Flying().empty());
    EXPECT_EQ(m.HP, c.hp - 10 * total);
    EXPECT_EQ(world.layer->PlayState, c.after);
    // The half-second check fits a surviving monster only; a beaten one adds its death fade
    // between the last hit and the roll end.
    if (c.after == PlayStateType::ROLL) {
        const double pause = world.engine.GameSeconds() - spy.times.back();
        EXPECT_GE(pause, 0.5) << "and then by the half second after the last hit";
        EXPECT_LE(pause, 0.5 + 2.0 / 60.0);
        EXPECT_EQ(m.MonsterState, MonsterStateType::IDLE);
    } else {
        EXPECT_TRUE(m.Died()) << "a beaten monster dies once the volley is in, and the floor is cleared";
    }

    // Steps through the same lambda as before, so a second roll end would still be heard as
    // another dice_roll.
    for (int f = 0; f < 120; ++f) step();
    EXPECT_EQ(static_cast<int>(spy.times.size()), total) << "nothing strikes after the roll end";
    EXPECT_EQ(rollStarts, c.after == PlayStateType::ROLL ? 1 : 0) << "one roll end";
}

// The same gold volley appears twice: nine hits take 90, leaving 110 of 200 but -20 of 70. In the
// second case the monster is beaten by the seventh hit while two are still to come. The names
// become part of the test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    LowDieFirst, HeldVolleyTest,
    ::testing::Values(VolleyCase{"SilverOneAndFive", DiceType::SILVER, {1, 5}, 200, PlayStateType::ROLL},
                      VolleyCase{"SilverSixAndTwo", DiceType::SILVER, {6, 2}, 200, PlayStateType::ROLL},
                      VolleyCase{"GoldSixOneTwo", DiceType::GOLD, {6, 1, 2}, 200, PlayStateType::ROLL},
                      VolleyCase{"GoldSixOneTwoBeatsSeventy", DiceType::GOLD, {6, 1, 2}, 70, PlayStateType::END}),
    [](const ::testing::TestParamInfo<VolleyCase>& p) { return std::string(p.param.name); });

// ---- reports ---------------------------------------------------------------------------

/// Stands in for the play screen: connects to the monster's reports when it starts and writes
/// down what it hears, with the frame.
class ReportLog : public Behaviour<ReportLog> {
public:
    static constexpr const char* TypeName = "ReportLog";
    // Has to be set before the first frame, because Start connects through it.
    Ref<Monster> monster;
    std::vector<std::string> heard;
    void Struck(int face) { Hear("struck " + std::to_string(face)); }
    void Died() { Hear("died"); }
    void RollEnded() { Hear("roll ended"); }

protected:
    void Start() override {
        monster->onStruck.Connect<&ReportLog::Struck>(*this);
        monster->onDied.Connect<&ReportLog::Died>(*this);
        monster->onRollEnded.Connect<&ReportLog::RollEnded>(*this);
    }

private:
    // The frame number after the @ lets the test measure the gaps between reports as well as their
    // order.
    void Hear(const std::string& what) { heard.push_back(what + " @" + std::to_string(GetEngine().FrameCount())); }
};

struct ReportCase {
    const char* name;
    int hp;
    bool dies;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class MonsterReportTest : public ::testing::TestWithParam<ReportCase> {};

// No play screen and no template: a die, its flights and the monster, wired by hand. The
// three flying dice of a 3 strike one by one; the roll ends half a second after the last one,
// or, when they beat the monster, once the death fade that starts then has run.
TEST_P(MonsterReportTest, ReportsReachTheListenerInTheirOrder) {
    const ReportCase& c = GetParam();
    // Build is not called, so the world's screen, monster, dice, pan and sound pointers stay null.
    // Only the engine and Frames can be used here, not helpers such as Flying or SoundsStartedNow.
    CombatWorld world(DataDir());
    Engine& engine = world.engine;
    SceneObject& pan = engine.CreateObject("Pan");
    SceneObject& monsterObject = engine.CreateObject("Monster");
    auto& fade = monsterObject.AddComponent<TweenAlpha>();
    fade.duration = 0.8f;
    // Off until the monster dies. Left on, it would run from the first frame and call DieEnd
    // before a hit had landed.
    fade.SetEnabled(false);
    auto& monster = monsterObject.AddComponent<Monster>();
    fade.finishedCallbacks.push_back([&] { monster.DieEnd(); });  // as the template wires it
    monster.HpMax = monster.HP = c.hp;
    SceneObject& diceObject = engine.CreateObject("Dice");
    auto& dice = diceObject.AddComponent<DiceManager>();
    dice.PathSpline = diceObject.AddComponent<BezierSpline>();
    dice.DicePan = pan;
    dice.Target = monster;
    dice.Dice = {TemplateRef{"Die150"}};
    monster.Dice = dice;
    auto& log = engine.CreateObject("Screen").AddComponent<ReportLog>();
    log.monster = monster;

    dice.CreateDice(DiceType::NORMAL, 1);
    world.Frames(1);
    dice.OnRoll();
    world.Frames(1);
    dice.DiceList.at(0)->DiceValue = 3;
    dice.OnFinalRoll();
    // rfind with position 0 is a starts-with test. The emptiness check must come first, because
    // back() on an empty vector is undefined.
    for (int f = 0; f < 600 && (log.heard.empty() || log.heard.back().rfind("roll ended", 0) != 0); ++f) world.Frames(1);
    world.Frames(120);  // and nothing more comes

    // Three strikes and the roll end make four entries, and a death adds a fifth between them.
    // This is an ASSERT because the code below indexes the log.
    ASSERT_EQ(log.heard.size(), c.dies ? 5u : 4u) << ::testing::PrintToString(log.heard);
    auto frameOf = [&](size_t i) { return std::stoi(log.heard[i].substr(log.heard[i].find('@') + 1)); };
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(log.heard[i].rfind("struck 3 @", 0), 0u) << log.heard[i];
    EXPECT_LT(frameOf(0), frameOf(1));
    EXPECT_LT(frameOf(1), frameOf(2));
    EXPECT_EQ(monster.HP, c.hp - 30);
    const size_t end = log.heard.size() - 1;
    EXPECT_EQ(log.heard[end].rfind("roll ended @", 0), 0u) << log.heard[end];
    if (c.dies) {
        EXPECT_EQ(log.heard[3].rfind("died @", 0), 0u) << log.heard[3];
        // At 60 frames a second the 0.5 s pause is 30 frames and the 0.8 s fade 48, so a beaten
        // monster ends its roll 78 frames after the last strike.
        EXPECT_EQ(frameOf(3) - frameOf(2), 30) << "half a second without a hit";
        EXPECT_EQ(frameOf(end) - frameOf(3), 48) << "the fade's 0.8 s";
    } else {
        EXPECT_EQ(frameOf(end) - frameOf(2), 30) << "half a second without a hit";
    }
}

// Three hits take 30, so the second monster lands on exactly 0, which already counts as beaten.
INSTANTIATE_TEST_SUITE_P(Bare, MonsterReportTest,
                         ::testing::Values(ReportCase{"Survives", 100, false}, ReportCase{"Beaten", 30, true}),
                         [](const ::testing::TestParamInfo<ReportCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace bv::combattest
