// What the play screen shows of a roll on top of the combat rules: the damage figures at the
// monster, the hit-point figure and the draining "recent damage" part of the bar, and the
// dice settling with the roll's total. None of it may change what the rules do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/combat/HitNumbers.h"
#include "game/combat/HpBarReadout.h"
#include "tests/game/CombatTestScene.h"

namespace bv::combattest {
namespace {

/// The damage figures shown now, by text, with their positions.
struct Shown {
    std::vector<std::string> texts;
    std::vector<Vec3> positions;
};

// Skips inactive children, so a finished figure that stays in the scene as an inactive child is
// not counted. Both vectors are filled in child order and share an index: texts[1] is the text of
// the figure at positions[1].
Shown FiguresOf(CombatWorld& world) {
    Shown out;
    for (auto& c : world.screen->FindChild("HitNumbers")->Children()) {
        if (!c->ActiveSelf()) continue;
        out.texts.push_back(c->GetComponent<Label>()->text);
        out.positions.push_back(c->localPosition);
    }
    return out;
}

TEST(CombatFeedbackTest, HitsOfOneFrameMakeOneFigureAndTheNextTakesAnotherSpot) {
    CombatWorld world;
    world.Build();
    // Two flying dice arriving in the same frame.
    world.monster->Struck(6);
    // No frame runs between the two hits, so their amounts are summed. A hit takes 10 hit points
    // whatever the face, so two sixes give "-20", not "-12" or two figures.
    world.monster->Struck(6);
    world.Frames(1);
    Shown first = FiguresOf(world);
    ASSERT_EQ(first.texts, (std::vector<std::string>{"-20"}));

    // Ten frames after the first figure appeared it is still rising, so the next hit finds its
    // spot taken.
    world.Frames(9);
    world.monster->Struck(6);
    world.Frames(1);
    Shown both = FiguresOf(world);
    ASSERT_EQ(both.texts.size(), 2u);
    EXPECT_EQ(both.texts[1], "-10");
    // Far enough apart that the two figures do not overlap.
    EXPECT_GT(std::abs(both.positions[1].x - both.positions[0].x), 150.0f);
    EXPECT_GT(both.positions[0].y, first.positions[0].y) << "a figure rises";

    const auto& numbers = *world.screen->FindChild("HitNumbers")->GetComponent<HitNumbers>();
    // The cast drops a fraction of a frame; the two extra frames make up for it and leave room for
    // the removal.
    world.Frames(static_cast<int>(numbers.riseSeconds * 60) + 2);
    EXPECT_TRUE(FiguresOf(world).texts.empty()) << "figures go once they have risen";
}

TEST(CombatFeedbackTest, RecentDamageHoldsThenDrainsToTheBarWhoseFillStaysExact) {
    CombatWorld world;
    world.Build();
    SceneObject* bar = world.screen->FindChild("HpBar");
    const Sprite& fill = *bar->FindChild("Foreground")->GetComponent<Sprite>();
    const auto& readout = *bar->GetComponent<HpBarReadout>();
    const Label& figure = *bar->FindChild("HpFigure")->GetComponent<Label>();
    EXPECT_EQ(figure.text, "100 / 100");

    // Three hits of 10 from 100 leave 70, so the fill goes to 0.7 at once while the trail still
    // stands at 1.0.
    for (int i = 0; i < 3; ++i) world.monster->Struck(6);
    world.Frames(1);
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.7f);
    EXPECT_FLOAT_EQ(readout.Trail(), 1.0f) << "the recent damage holds at first";
    EXPECT_EQ(figure.text, "70 / 100");

    float last = readout.Trail();
    // 120 frames are two seconds. The trail may stand still, which is the hold, but may not rise
    // or pass below the fill. Comparing with the previous frame catches a drain that jumps back,
    // which the end value alone would not show.
    for (int f = 0; f < 120; ++f) {
        world.Frames(1);
        EXPECT_FLOAT_EQ(fill.fillAmount, 0.7f) << "the bar's own value never moves with the drain";
        EXPECT_LE(readout.Trail(), last) << "frame " << f;
        EXPECT_GE(readout.Trail(), fill.fillAmount) << "frame " << f;
        last = readout.Trail();
    }
    EXPECT_FLOAT_EQ(readout.Trail(), 0.7f) << "drained all the way down within two seconds";

    // An overkill shows 0 left, never a negative figure.
    for (int i = 0; i < 8; ++i) world.monster->Struck(6);
    world.Frames(1);
    // Eight more hits take the hit points from 70 to -10; the text is clamped, and so differs from
    // the monster's own count.
    EXPECT_EQ(figure.text, "0 / 100");
}

struct StopCase {
    const char* name;
    DiceType kind;
    int count;
    std::vector<int> faces;
    std::string total;
    // One burst for each six among the faces.
    int bursts;
};

class RollStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(RollStopTest, DiceSettleExactlyAndTheTotalShowsBriefly) {
    const StopCase& c = GetParam();
    CombatWorld world;
    world.Build();
    // A built world already has one normal die on the pan, so the pan is refilled just for the
    // other kinds.
    if (c.kind != DiceType::NORMAL) {
        world.dice->DestroyDiceAll();
        world.dice->CreateDice(c.kind, c.count);
        world.Frames(1);
    }
    world.layer->OnRoll();
    world.Frames(5);
    std::vector<Vec3> positions, scales;
    for (std::size_t i = 0; i < world.dice->DiceList.size(); ++i) {
        Dice& die = *world.dice->DiceList[i];
        die.DiceValue = c.faces.at(i);  // the face is drawn at the roll's start; the stop shows it
        // Taken before the stop, as the reference for both the bounce and the exact rest that must
        // follow it.
        positions.push_back(die.Object().localPosition);
        scales.push_back(die.Object().localScale);
    }
    world.layer->OnFinalRoll();
    // Three frames after the stop the bounce is still under way and the total is up; checking
    // after the dice have settled would miss the changed scale.
    world.Frames(3);

    SceneObject* flourish = world.pan->FindChild("RollFlourish");
    const SceneObject* total = flourish->FindChild("RollTotal");
    EXPECT_TRUE(total->ActiveSelf());
    EXPECT_EQ(total->GetComponent<Label>()->text, c.total);
    int bursts = 0;
    for (auto& child : flourish->Children()) bursts += child->name.starts_with("SixBurst") && child->ActiveSelf();
    EXPECT_EQ(bursts, c.bursts);
    EXPECT_NE(world.dice->DiceList[0]->Object().localScale, scales[0]) << "the dice land with a bounce";

    // Compared with exact equality, so the bounce has to put back the stored values and not just
    // end close to them.
    world.Frames(30);
    for (std::size_t i = 0; i < world.dice->DiceList.size(); ++i) {
        EXPECT_EQ(world.dice->DiceList[i]->Object().localPosition, positions[i]) << "die " << i;
        EXPECT_EQ(world.dice->DiceList[i]->Object().localScale, scales[i]) << "die " << i;
    }
    // Together with the frames above this is 123 frames, about two seconds after the stop.
    world.Frames(90);
    EXPECT_FALSE(total->ActiveSelf());
}

// The damage is ten times the sum of the faces: 3 + 5 = 8 gives 80. A single die shows no sum, and
// the 6, 1, 6 row gives 130 with two bursts.
INSTANTIATE_TEST_SUITE_P(
    Rolls, RollStopTest,
    ::testing::Values(StopCase{"OneDie", DiceType::NORMAL, 1, {4}, "40 DAMAGE", 0},
                      StopCase{"OneSix", DiceType::NORMAL, 1, {6}, "60 DAMAGE", 1},
                      StopCase{"TwoDice", DiceType::SILVER, 2, {3, 5}, "3 + 5 = 80 DAMAGE", 0},
                      StopCase{"ThreeDiceTwoSixes", DiceType::GOLD, 3, {6, 1, 6}, "6 + 1 + 6 = 130 DAMAGE", 2}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace bv::combattest
