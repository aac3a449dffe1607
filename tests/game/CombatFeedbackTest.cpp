// What the play screen shows of a roll on top of the combat rules: the damage figures at the
// monster, the hit-point figure and the draining "recent damage" part of the bar, and the
// dice settling with the roll's total. None of it may change what the rules do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/combat/FeedbackText.h"
#include "game/combat/HitNumbers.h"
#include "game/combat/HpBarReadout.h"
#include "tests/game/CombatTestScene.h"

namespace bv::combattest {
namespace {

/// The damage figures drawn now: text, place and size.
struct Shown {
    std::string text;
    Vec3 position;
    float scale;
    Color color;
    int fontSize;
};

std::vector<Shown> FiguresOf(CombatWorld& world) {
    std::vector<Shown> out;
    for (auto& c : world.screen->FindChild("HitNumbers")->Children()) {
        const Label* l = c->GetComponent<Label>();
        if (!c->ActiveSelf() || l->Alpha() <= 0) continue;
        out.push_back({l->text, c->localPosition, c->localScale.x, l->color, l->fontSize});
    }
    return out;
}

/// A stop of the dice with none on the pan: the strikes that follow are the test's own.
void StopEmptyRoll(CombatWorld& world) {
    world.dice->DestroyDiceAll();
    world.layer->OnRoll();
    world.Frames(1);
    world.layer->OnFinalRoll();
    world.Frames(1);
}

TEST(CombatFeedbackTest, AVolleyCountsUpInOneFigureAtOneSpotThatPopsOnEachHitAndFades) {
    CombatWorld world;
    world.Build();
    const HitNumbers& numbers = *world.screen->FindChild("HitNumbers")->GetComponent<HitNumbers>();
    StopEmptyRoll(world);
    EXPECT_TRUE(FiguresOf(world).empty());

    // Two flying dice arriving in the same frame count together.
    world.monster->Struck(6);
    world.monster->Struck(6);
    world.Frames(1);
    std::vector<Shown> now = FiguresOf(world);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].text, "-20");
    EXPECT_FLOAT_EQ(now[0].scale, HitNumbers::PopScale) << "a hit pops the figure";
    const Vec3 spot = now[0].position;
    const float headY = world.monster->Object().localPosition.y + 380;  // the slime's height
    EXPECT_GT(spot.y, headY) << "above the monster";

    world.Frames(15);
    EXPECT_FLOAT_EQ(FiguresOf(world).at(0).scale, 1.0f) << "and settles";
    for (const char* text : {"-30", "-40", "-50", "-60"}) {
        world.monster->Struck(6);
        world.Frames(1);
        now = FiguresOf(world);
        ASSERT_EQ(now.size(), 1u) << text;
        EXPECT_EQ(now[0].text, text);
        EXPECT_EQ(now[0].position, spot) << text << ": one spot for the whole volley";
        EXPECT_EQ(now[0].color, kFeedbackCream);
        world.Frames(17);
    }
    // Past what one die can deal: bigger and in gold.
    world.monster->Struck(6);
    world.Frames(1);
    now = FiguresOf(world);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].text, "-70");
    EXPECT_EQ(now[0].color, kFeedbackGold);
    EXPECT_GT(now[0].fontSize, 72);

    // The roll ends half a second after the last hit; the figure is still up as the next roll
    // starts, and goes as soon as that one is stopped.
    for (int f = 0; f < 60 && world.layer->PlayState != PlayStateType::ROLL; ++f) world.Frames(1);
    ASSERT_EQ(world.layer->PlayState, PlayStateType::ROLL);
    EXPECT_EQ(FiguresOf(world).size(), 1u);
    world.layer->OnFinalRoll();
    world.Frames(1);
    EXPECT_TRUE(FiguresOf(world).empty()) << "a new stop, a new volley";
    world.monster->Struck(6);
    world.Frames(1);
    now = FiguresOf(world);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].text, "-10") << "counts from nothing again";
    EXPECT_EQ(now[0].color, kFeedbackCream);

    // Without further hits it stays a moment, then fades away.
    world.Frames(static_cast<int>(numbers.holdSeconds * 60) - 2);
    ASSERT_EQ(FiguresOf(world).size(), 1u);
    EXPECT_FLOAT_EQ(world.screen->FindChild("HitNumbers")->Children()[0]->GetComponent<Label>()->Alpha(), 1.0f);
    world.Frames(static_cast<int>(numbers.fadeSeconds * 60) + 4);
    EXPECT_TRUE(FiguresOf(world).empty()) << "the figure goes once the volley is over";
}

TEST(CombatFeedbackTest, RecentDamageHoldsThenDrainsToTheBarWhoseFillStaysExact) {
    CombatWorld world;
    world.Build();
    SceneObject* bar = world.screen->FindChild("HpBar");
    const Sprite& fill = *bar->FindChild("Foreground")->GetComponent<Sprite>();
    const auto& readout = *bar->GetComponent<HpBarReadout>();
    const Label& figure = *bar->FindChild("HpFigure")->GetComponent<Label>();
    EXPECT_EQ(figure.text, "100 / 100");

    for (int i = 0; i < 3; ++i) world.monster->Struck(6);
    EXPECT_EQ(figure.text, "70 / 100") << "the figure changes with the strike, as the bar does";
    world.Frames(1);
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.7f);
    EXPECT_FLOAT_EQ(readout.Trail(), 1.0f) << "the recent damage holds at first";
    EXPECT_EQ(figure.text, "70 / 100");

    float last = readout.Trail();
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
