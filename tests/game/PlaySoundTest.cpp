// The play screen's sounds over time: the rattle for as long as the dice tumble, the sting
// of a boss floor.
#include "PlayTestScene.h"

namespace bv::playtest {
namespace {

TEST(PlaySoundTest, TheRattleLastsAsLongAsTheTumbleAndStopsWithTheDice) {
    PlayTestScene scene({.saved = {{"DoubleDice", 3}}});
    GameLayer& layer = scene.StartRolling();
    scene.Seconds(20);  // far longer than the rattle's clip
    EXPECT_EQ(scene.Sounding("dice_roll"), 1) << "still rattling after twenty seconds";

    // A new kind of dice restarts the roll: still one rattle, not two.
    layer.OnClickSilverDice();
    scene.Seconds(0.5);
    EXPECT_EQ(scene.Sounding("dice_roll"), 1);

    layer.OnFinalRoll();
    EXPECT_EQ(scene.Sounding("dice_roll"), 0) << "the stop ends the loop";
    // Silent while the dice fly, then the next roll rattles again, until the player goes home.
    ASSERT_TRUE(scene.RunUntil([&] {
        if (layer.PlayState == PlayStateType::ROLL) return true;
        EXPECT_EQ(scene.Sounding("dice_roll"), 0);
        return false;
    }));
    EXPECT_EQ(scene.Sounding("dice_roll"), 1);
    scene.Press(*layer.ExitGame);
    EXPECT_EQ(scene.Sounding("dice_roll"), 0);
    scene.Seconds(10);
    EXPECT_EQ(scene.Sounding("dice_roll"), 0);
}

TEST(PlaySoundTest, ABossFloorOpensWithItsStingOnItsFirstRollOnly) {
    for (const int floor : {9, 10, 11, 70}) {
        SCOPED_TRACE(floor);
        const bool boss = floor % 10 == 0;
        PlayTestScene scene({.saved = {{"Floor", floor}}});
        GameLayer& layer = scene.StartPlay();
        EXPECT_EQ(scene.Sounding("boss"), 0) << "not before the fade-in has ended";
        ASSERT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::ROLL; }, 2));
        EXPECT_EQ(scene.Sounding("boss"), boss ? 1 : 0);
        if (!boss) continue;

        scene.Seconds(2);  // the sting is over
        ASSERT_EQ(scene.Sounding("boss"), 0);
        scene.StopAndWaitForRollEnd(layer);
        ASSERT_EQ(layer.PlayState, PlayStateType::ROLL);
        EXPECT_EQ(scene.Sounding("boss"), 0) << "later rolls of the floor start without it";
    }
}

}  // namespace
}  // namespace bv::playtest
