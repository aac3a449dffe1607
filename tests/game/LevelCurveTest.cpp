/*
 * Holds the difficulty of the shipped floors to computed chances of clearing them. ClearChance is
 * first compared with chances counted by hand on small dice sums, then run over the rows of the
 * shipped table, so the curve tests mean something only while the small cases pass. The limits
 * bound the shape of the climb, which leaves single rows free to be retuned within them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "game/state/GameDataInfo.h"
#include "tests/game/DiceChance.h"

namespace bv {
namespace {

using test::ClearChance;

struct ChanceCase {
    const char* name;
    int hp, rolls, dicePerRoll;
    double chance;
};

void PrintTo(const ChanceCase& c, std::ostream* os) { *os << c.name; }

class ClearChanceTest : public ::testing::TestWithParam<ChanceCase> {};

// The tolerance leaves room for floating-point rounding only; a sampled or roughly estimated
// chance would fail.
TEST_P(ClearChanceTest, MatchesCountedOutcomes) {
    const ChanceCase& c = GetParam();
    EXPECT_NEAR(ClearChance(c.hp, c.rolls, c.dicePerRoll), c.chance, 1e-12);
}

// A pip takes 10 hit points, so 65 points need a sum of 7, as 6 pips leave 5 standing: 21 of the
// 36 pairs reach it, just as for 70.
INSTANTIATE_TEST_SUITE_P(
    SmallCases, ClearChanceTest,
    ::testing::Values(ChanceCase{"OneDieNeedsASix", 60, 1, 1, 1.0 / 6}, ChanceCase{"OneDieAnyFace", 10, 1, 1, 1.0},
                      ChanceCase{"TwoRollsBothSixes", 120, 2, 1, 1.0 / 36},
                      ChanceCase{"TwoRollsSevenOrMore", 70, 2, 1, 21.0 / 36},
                      ChanceCase{"PartHitStillNeedsAWholeHit", 65, 2, 1, 21.0 / 36},
                      ChanceCase{"SilverRollIsTwoDice", 70, 1, 2, 21.0 / 36},
                      ChanceCase{"GoldRollIsThreeDice", 180, 1, 3, 1.0 / 216},
                      ChanceCase{"BeyondEveryFace", 190, 1, 3, 0.0}),
    [](const ::testing::TestParamInfo<ChanceCase>& p) { return std::string(p.param.name); });

/// The climb the shipped table is designed for, from its own numbers, so that an edit of the
/// table that breaks it shows here.
class ShippedCurveTest : public ::testing::Test {
protected:
    // Row indexes without a bounds check, so the row count is asserted here: a fatal failure in
    // SetUp keeps the test body from running on a short table.
    void SetUp() override {
        AssetDatabase assets(BV_ASSET_DIR);
        data = GameDataInfo::Parse(assets.ReadText("Brimvault.json"), "Brimvault.json");
        ASSERT_EQ(data.LevelInfos.size(), static_cast<size_t>(GameDataInfo::FloorCount));
    }
    const LevelInfo& Row(int floor) const { return data.LevelInfos[static_cast<size_t>(floor - 1)]; }
    /// First-attempt chance of the floor with `dicePerRoll` dice every roll and `extraRolls`.
    double Chance(int floor, int dicePerRoll = 1, int extraRolls = 0) const {
        return ClearChance(Row(floor).HP, Row(floor).RollCount + extraRolls, dicePerRoll);
    }
    GameDataInfo data;
};

TEST_F(ShippedCurveTest, PlainDieClimbFallsSmoothlyFromEasyToHard) {
    for (int floor = 1; floor <= 10; ++floor)
        EXPECT_GE(Chance(floor), 0.80) << "floor " << floor << " is cleared at least 4 times in 5";
    // Only a drop is limited: a floor easier than the one before it gives a negative difference
    // and passes.
    for (int floor = 2; floor <= GameDataInfo::FloorCount; ++floor)
        EXPECT_LE(Chance(floor - 1) - Chance(floor), 0.12) << "floor " << floor << " is a cliff";
    for (int floor = 1; floor <= GameDataInfo::FloorCount; ++floor)
        EXPECT_GE(Chance(floor), 0.05) << "floor " << floor << " is next to hopeless";
    EXPECT_GE(Chance(70), 0.05);
    EXPECT_LE(Chance(70), 0.20) << "the top floor is a real challenge";
    EXPECT_LT(Chance(70), Chance(10) - 0.5) << "and the tower does get harder";
}

// The 0.99 bar matters on easy floors: a plain chance of 0.95 plus ten points would be 1.05, which
// no help can reach. From 0.60 the help must reach 0.70.
TEST_F(ShippedCurveTest, ContinueAndSpecialDiceEachMakeAClearDifference) {
    // Clear: ten points more, or as good as certain where the plain die leaves less to win.
    auto clearlyBetter = [](double helped, double plain) { return helped >= plain + 0.10 || helped >= 0.99; };
    for (int floor = 1; floor <= GameDataInfo::FloorCount; ++floor) {
        const double plain = Chance(floor);
        EXPECT_TRUE(clearlyBetter(Chance(floor, 1, 3), plain)) << "a continue on floor " << floor;
        EXPECT_TRUE(clearlyBetter(Chance(floor, 2), plain)) << "silver dice on floor " << floor;
        EXPECT_TRUE(clearlyBetter(Chance(floor, 3), plain)) << "gold dice on floor " << floor;
    }
    EXPECT_GE(Chance(70, 1, 3), Chance(70) + 0.25) << "at the top a continue is worth an ad";
}

}  // namespace
}  // namespace bv
