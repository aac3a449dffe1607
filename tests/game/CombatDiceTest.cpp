/*
 * Checks the dice of a combat: how a row is laid out on the pan, how a roll tumbles, stops and
 * shows its value, and which sounds and haptics go with it. OnRoll draws the value and starts the
 * tumbling; OnFinalRoll stops it and shows the face already drawn. Tests of the row itself use a
 * bare DiceManager with templates, while the others build the whole combat scene and step it by
 * frames, because the tumbling runs on timers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/services/AceSpriteChanger.h"
#include "game/services/Util.h"
#include "tests/game/CombatTestScene.h"

namespace bv::combattest {
namespace {

std::string SpriteOf(const Dice& d) { return d.Object().GetComponent<Sprite>()->spriteName; }

// ---- placing the dice --------------------------------------------------------------------

struct LayoutCase {
    DiceType type;  // NORMAL: the 150-wide die, SILVER: the 151-wide one
    int count;
    // Expected x of each die in creation order. Its size is also the expected number of dice, so
    // an empty list means that none is made.
    std::vector<float> xs;
};

class DiceLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Two 151-wide dice stand 351 apart, which centred exactly would be -175.5 and 175.5. Whole-number
// halving drops the remainder, so -176 and 175 are expected. The 150-wide die halves evenly and
// gives -175 and 175.
TEST_P(DiceLayoutTest, RowIsCentredWithIntegerHalving) {
    CombatWorld world(DataDir());
    SceneObject& pan = world.engine.CreateObject("Pan");
    auto& manager = world.engine.CreateObject("Dice").AddComponent<DiceManager>();
    manager.DicePan = pan;
    // The dice type picks its template by position in this list: NORMAL gets Die150 and SILVER
    // gets Die151.
    manager.Dice = {TemplateRef{"Die150"}, TemplateRef{"Die151"}};

    const LayoutCase& c = GetParam();
    manager.CreateDice(c.type, c.count);

    ASSERT_EQ(manager.DiceList.size(), c.xs.size());
    ASSERT_EQ(pan.Children().size(), c.xs.size());
    for (size_t i = 0; i < c.xs.size(); ++i) {
        SceneObject& die = manager.DiceList[i]->Object();
        EXPECT_EQ(die.Parent(), &pan);
        EXPECT_EQ(pan.Children()[i].get(), &die) << "list order is creation order";
        // x from the layout; y and z stay the template's.
        EXPECT_EQ(die.localPosition, (Vec3{c.xs[i], 12, 3})) << "die " << i;
    }
}

// Counts of 0 and -1 must both leave the pan empty.
INSTANTIATE_TEST_SUITE_P(Widths, DiceLayoutTest,
                         ::testing::Values(LayoutCase{DiceType::NORMAL, 0, {}},
                                           LayoutCase{DiceType::NORMAL, -1, {}},
                                           LayoutCase{DiceType::NORMAL, 1, {0}},
                                           LayoutCase{DiceType::NORMAL, 2, {-175, 175}},
                                           LayoutCase{DiceType::NORMAL, 3, {-250, 0, 250}},
                                           LayoutCase{DiceType::SILVER, 1, {0}},
                                           LayoutCase{DiceType::SILVER, 2, {-176, 175}},
                                           LayoutCase{DiceType::SILVER, 3, {-251, 0, 251}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& p) {
                             // GoogleTest allows no minus sign in a test name, so a count of -1
                             // becomes NormalMinus1.
                             const int n = p.param.count;
                             return std::string(p.param.type == DiceType::NORMAL ? "Normal" : "Silver") +
                                    (n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n));
                         });

TEST(DiceSetTest, CreateAddsToTheRowAndDestroyAllClearsIt) {
    CombatWorld world(DataDir());
    SceneObject& pan = world.engine.CreateObject("Pan");
    auto& manager = world.engine.CreateObject("Dice").AddComponent<DiceManager>();
    manager.DicePan = pan;
    manager.Dice = {TemplateRef{"Die150"}};

    manager.CreateDice(DiceType::NORMAL, 1);
    manager.CreateDice(DiceType::NORMAL, 2);  // callers clear first; this one does not
    EXPECT_EQ(manager.DiceList.size(), 3u);
    // Each call lays out its own dice only: the third in the list is the second of a pair, hence
    // 175 and not a place in a row of three.
    EXPECT_EQ(manager.DiceList[2]->Object().localPosition.x, 175);

    manager.DestroyDiceAll();
    EXPECT_TRUE(manager.DiceList.empty());
    // The list empties at once; the objects get an engine step to leave the pan.
    world.engine.StepFixed();
    EXPECT_TRUE(pan.Children().empty());
}

// ---- rolling -------------------------------------------------------------------------------

class DiceRollTest : public ::testing::Test {
protected:
    // Builds the scene with its default set-up, whose row holds a single die.
    void SetUp() override { world.Build(); }
    CombatWorld world;
};

TEST_F(DiceRollTest, NewDieShowsSixUntilItTumblesThenCyclesItsFramesEvery30ms) {
    Dice& die = world.OnlyDie();
    auto* changer = die.Object().GetComponent<AceSpriteChanger>();
    world.Frames(1);  // the die's own start
    EXPECT_EQ(changer->oldSpriteName, "n_frontdice6");
    // Nothing is drawn yet; the six on show is just the starting picture.
    EXPECT_EQ(die.DiceValue, 0);

    world.dice->OnRoll();
    EXPECT_EQ(die.rollFrameCount, 1) << "the first tumbling frame comes at once";
    EXPECT_EQ(SpriteOf(die), "n_dice1");
    EXPECT_GE(die.DiceValue, 1);
    EXPECT_LE(die.DiceValue, 6);

    world.Frames(60);  // one second: calls at 0.03, 0.06, ..., 0.99
    // 33 timed calls within the second and the one made by OnRoll itself.
    EXPECT_EQ(die.rollFrameCount, 34);
    EXPECT_EQ(SpriteOf(die), "n_dice4");
    world.Frames(600);
    // 11 seconds in all hold 366 whole intervals of 0.03 s, and the frame shown at once makes 367.
    EXPECT_EQ(die.rollFrameCount, 367) << "no frame limit";
}

TEST_F(DiceRollTest, FaceShownIsTheValueDrawnAtTheRollStart) {
    Dice& die = world.OnlyDie();
    std::set<int> seen;
    for (int roll = 0; roll < 60; ++roll) {
        world.dice->OnRoll();
        const int drawn = die.DiceValue;
        // Gives 1 to 7 frames, so the stop falls at different points of the tumbling.
        world.Frames(1 + roll % 7);  // tumble for a varying time
        EXPECT_EQ(die.DiceValue, drawn) << "tumbling draws nothing";
        world.dice->OnFinalRoll();
        EXPECT_EQ(SpriteOf(die), "n_frontdice" + std::to_string(drawn));
        seen.insert(drawn);
        const int frames = die.rollFrameCount;
        world.Frames(3);
        EXPECT_EQ(die.rollFrameCount, frames) << "the stop ends the tumbling";
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(DiceRollTest, SecondRollStartAddsATimerAndANewDrawAndOneStopEndsBoth) {
    Dice& die = world.OnlyDie();
    world.dice->OnRoll();
    world.Frames(18);  // 0.3 s: ten more frames
    ASSERT_EQ(die.rollFrameCount, 11);
    // Seeding with 3, drawing once and seeding with 3 again foretells the value of the next roll.
    // This works as long as OnRoll's first draw after the seed is the same 1 to 6 range.
    Util::SetRandSeed(3);
    const int expected = Util::GetRandRange(1, 6);
    Util::SetRandSeed(3);
    world.dice->OnRoll();
    EXPECT_EQ(die.DiceValue, expected);
    world.Frames(18);
    // 11 so far, 1 at once from the second start, then 10 from each of the two timers in 0.3 s,
    // which makes 32.
    EXPECT_EQ(die.rollFrameCount, 11 + 1 + 10 + 10) << "two timers tumble twice as fast";
    world.dice->OnFinalRoll();
    const int frames = die.rollFrameCount;
    world.Frames(10);
    EXPECT_EQ(die.rollFrameCount, frames);
}

TEST_F(DiceRollTest, RollSoundRestartsAndTheStopPlaysTheResult) {
    world.dice->OnRoll();
    EXPECT_EQ(world.SoundsStartedNow(), (std::vector<std::string>{"dice_roll"}));
    world.Frames(5);
    world.dice->OnFinalRoll();
    EXPECT_EQ(world.SoundsStartedNow(), (std::vector<std::string>{"dice_result"}));
    // Which player took the roll's clip is not known here, so all of them are searched for it.
    for (auto& v : world.sound->SFX)
        if (v->clip && v->clip->Name() == "dice_roll") {
            EXPECT_FALSE(v->IsPlaying());
        }
}

// ---- haptics -------------------------------------------------------------------------------

struct HapticCase {
    bool vibrationOn;
    std::vector<std::string> expected;  // roll start, stop, then one strike
};

class DiceHapticTest : public ::testing::TestWithParam<HapticCase> {};

TEST_P(DiceHapticTest, SwitchGatesTheHapticsButNotTheStopVibration) {
    CombatWorld world;
    world.Build(GetParam().vibrationOn);
    world.platform.calls.list.clear();  // the game manager's own set-up
    world.dice->OnRoll();
    world.dice->OnFinalRoll();
    // Struck is called directly, so the strike's haptic comes at once without waiting for a die to
    // fly.
    world.monster->Struck(6);
    // The lists are compared whole, so the order and the absence of further calls count too.
    EXPECT_EQ(world.platform.calls.list, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Switch, DiceHapticTest,
                         ::testing::Values(HapticCase{true, {"haptics.Selection", "haptics.Vibrate", "haptics.HeavyImpact"}},
                                           HapticCase{false, {"haptics.Vibrate"}}),
                         [](const ::testing::TestParamInfo<HapticCase>& p) {
                             return p.param.vibrationOn ? "On" : "Off";
                         });

TEST(DiceSetTest, EmptyRowStillSoundsAndVibratesButLaunchesNothing) {
    CombatWorld world;
    world.Build();
    world.dice->DestroyDiceAll();
    // A frame for the destroyed dice to go before the roll starts on the empty row.
    world.Frames(1);
    world.platform.calls.list.clear();  // the game manager's own set-up
    world.dice->OnRoll();
    EXPECT_EQ(world.SoundsStartedNow(), (std::vector<std::string>{"dice_roll"}));
    world.dice->OnFinalRoll();
    EXPECT_EQ(world.SoundsStartedNow(), (std::vector<std::string>{"dice_result"}));
    EXPECT_EQ(world.platform.calls.list, (std::vector<std::string>{"haptics.Selection", "haptics.Vibrate"}));
    // Leaves time for a launched die, had there been one, to show up on the pan.
    world.Frames(40);
    // Nothing flew and no die is left: only the stop's flourish lives on the pan.
    for (auto& c : world.pan->Children()) EXPECT_EQ(c->name, "RollFlourish");
}

}  // namespace
}  // namespace bv::combattest
