// The roll cycle of the play screen: stop, count, roll end, the dice kinds and their stocks,
// and the ways off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayTestScene.h"
#include "game/home/ShopPopupLayer.h"

namespace bv::playtest {
namespace {

// Follows the last stop all the way to the popup. The roll is spent at the stop itself, so the
// count already reads 0 in FINALROLL, long before the dice strike. The kill then decides the
// outcome: with no rolls left, a dead monster still means a cleared floor.
TEST(PlayStateTest, AKillingLastRollClearsTheFloorHalfASecondLater) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    Monster& monster = scene.MonsterOf(layer);
    layer.RemainRollCount = 1;
    monster.HP = 10;  // the first strike kills

    scene.Press(*layer.DicePan);
    EXPECT_EQ(layer.PlayState, PlayStateType::FINALROLL);
    EXPECT_EQ(layer.RemainRollCount, 0);
    EXPECT_EQ(layer.RemainRollCountLabel->text, "0");

    ASSERT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::END; }));
    EXPECT_TRUE(monster.Died());
    // Time here is counted in fixed frames, 60 to the second, so half a second is 30 frames.
    // RunUntil returns as soon as END holds; 29 frames later the clear must still be pending, and
    // two more, 31 in all, put it safely past the mark.
    scene.Frames(29);
    EXPECT_EQ(scene.gm->PlayerProgress().CurFloor(), 1) << "the popup waits half a second";
    scene.Frames(2);
    EXPECT_EQ(scene.gm->PlayerProgress().CurFloor(), 2);
    EXPECT_EQ(scene.Stored("Floor"), 2);
    // Comparing the whole list checks the count as well as the value: a second report of the same
    // clear would add an entry and fail here.
    EXPECT_EQ(scene.social.levels, std::vector<float>{2.0f});
    EXPECT_EQ(scene.Sounding("nextfloor"), 1);

    scene.Seconds(0.3);
    // Popups are shown and hidden by scale alone: one is fully open, zero is hidden. Both are
    // checked, so the wrong popup opening beside the right one is caught.
    EXPECT_EQ(layer.PopupNextFloor->localScale, Vec3::One());
    EXPECT_EQ(layer.PopupGameOver->localScale, Vec3{});
    // The dead monster in the popup shows this floor's monster at its picture's size.
    SceneObject* dead = layer.PopupNextFloor->FindDescendant("NFDieMonster");
    ASSERT_NE(dead, nullptr);
    const auto* picture = dead->GetComponent<UITexture>();
    ASSERT_TRUE(monster.IdleTexture);
    EXPECT_EQ(picture->width, monster.IdleTexture->Width());
    EXPECT_EQ(picture->height, monster.IdleTexture->Height());
    EXPECT_TRUE(picture->mainTexture == monster.IdleTexture || picture->mainTexture == monster.StruckTexture);
}

// A fresh floor gives five rolls. One stop leaves 4, yet the state goes to END instead of another
// ROLL, because the monster's death ends the floor whatever rolls remain.
TEST(PlayStateTest, AKillWithRollsLeftClearsTheFloorToo) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    scene.MonsterOf(layer).HP = 10;
    scene.StopAndWaitForRollEnd(layer);
    EXPECT_EQ(layer.PlayState, PlayStateType::END);
    EXPECT_EQ(layer.RemainRollCount, 4);
    scene.Seconds(1);
    EXPECT_EQ(layer.PopupNextFloor->localScale, Vec3::One());
    EXPECT_EQ(scene.gm->PlayerProgress().CurFloor(), 2);
}

TEST(PlayStateTest, NoRollsLeftAndTheMonsterAliveIsAGameOver) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    layer.RemainRollCount = 1;
    // Far more health than one roll can take away, so running out of rolls is the only thing that
    // can end the floor.
    scene.MonsterOf(layer).HP = 100000;
    scene.StopAndWaitForRollEnd(layer);
    ASSERT_EQ(layer.PlayState, PlayStateType::END);
    // One frame past the 30-frame delay between END and the popup, the same wait that a cleared
    // floor has.
    scene.Frames(31);
    EXPECT_EQ(scene.Sounding("gameover"), 1);
    scene.Seconds(0.3);
    EXPECT_EQ(layer.PopupGameOver->localScale, Vec3::One());
    EXPECT_EQ(layer.PopupNextFloor->localScale, Vec3{});
    EXPECT_EQ(scene.gm->PlayerProgress().CurFloor(), 1);
}

// Covers both halves of spending a special die: the stop takes the stock from 1 to 0, and the end
// of that roll swaps the kind back to normal because nothing is left for another silver roll.
TEST(PlayStateTest, TheLastSilverRollFallsBackToOneNormalDie) {
    PlayTestScene scene({.saved = {{"DoubleDice", 1}, {"CurDiceType", 1}}});
    GameLayer& layer = scene.StartRolling();
    // The monster has to survive, or the roll would end in END and the next roll, where the
    // fallback shows, would never start.
    scene.MonsterOf(layer).HP = 100000;
    ASSERT_EQ(scene.DiceOf(layer).DiceList.size(), 2u);

    scene.StopAndWaitForRollEnd(layer);
    EXPECT_EQ(scene.gm->PlayerProgress().DoubleDice(), 0);
    EXPECT_EQ(scene.Stored("DoubleDice"), 0);
    EXPECT_EQ(layer.RemainSilverDiceLabel->text, " X  0");
    EXPECT_EQ(layer.PlayState, PlayStateType::ROLL);
    ASSERT_EQ(scene.DiceOf(layer).DiceList.size(), 1u);
    EXPECT_EQ(scene.DiceOf(layer).DiceList[0]->Object().name, "Dice0(Clone)");
    EXPECT_EQ(scene.gm->PlayerProgress().CurDiceType(), DiceType::NORMAL);
    EXPECT_EQ(scene.Stored("CurDiceType"), 0);

    // The next roll is a normal one and costs nothing.
    scene.StopAndWaitForRollEnd(layer);
    EXPECT_EQ(scene.gm->PlayerProgress().DoubleDice(), 0);
    // Two stops out of five rolls leave 3: a silver roll uses up one of the floor's rolls just as
    // a normal one does.
    EXPECT_EQ(layer.RemainRollCount, 3);
}

TEST(PlayStateTest, AGoldRollIsPaidWhenStoppedNotWhenChosen) {
    PlayTestScene scene({.saved = {{"TripleDice", 2}}});
    GameLayer& layer = scene.StartRolling();
    scene.MonsterOf(layer).HP = 100000;
    // Gold is chosen twice with a switch away in between. If choosing were what costs, the stock
    // of 2 would be down to 0 by the check below.
    layer.OnClickGoldDice();
    layer.OnClickDefaultDice();
    layer.OnClickGoldDice();
    EXPECT_EQ(scene.gm->PlayerProgress().TripleDice(), 2);
    ASSERT_EQ(scene.DiceOf(layer).DiceList.size(), 3u);

    layer.OnFinalRoll();
    // Read straight after the stop, without waiting for the roll to end: both the progress and the
    // saved value must already be down from 2 to 1.
    EXPECT_EQ(scene.gm->PlayerProgress().TripleDice(), 1);
    EXPECT_EQ(scene.Stored("TripleDice"), 1);
    EXPECT_EQ(layer.RemainGoldDiceLabel->text, " X  1");
    EXPECT_EQ(scene.gm->PlayerProgress().DoubleDice(), 0);
}

TEST(PlayStateTest, StockBoughtInTheShopOverAGameOverShowsOnTheDiceButtons) {
    // The shop opened from the game-over popup pays out over the open play screen; after the
    // continue the player must see the dice they just bought, not the count from before.
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    scene.PlayToGameOver(layer);
    ASSERT_EQ(layer.RemainSilverDiceLabel->text, " X  0");

    layer.OnClickShop();
    scene.Frames(1);
    auto* shop = scene.engine.Find("ShopPopupLayer(Clone)")->GetComponent<ShopPopupLayer>();
    shop->OnClickBuyDoubleDiceX3();
    shop->OnClickBuyTripleDiceX3();
    // Both videos are still open at this point and nothing has been paid out. The requests are
    // kept in the order they were made, so index 0 is the silver purchase and index 1 the gold
    // one.
    ASSERT_EQ(scene.ads.rewarded.size(), 2u);
    scene.ads.rewarded[0](true, "house");
    scene.ads.rewarded[1](true, "house");
    scene.Frames(1);
    ASSERT_EQ(scene.gm->PlayerProgress().DoubleDice(), 3);
    // The gold purchase pays two dice, although its handler's name ends in X3; the silver one pays
    // three.
    ASSERT_EQ(scene.gm->PlayerProgress().TripleDice(), 2);

    EXPECT_EQ(layer.RemainSilverDiceLabel->text, " X  3");
    EXPECT_EQ(layer.RemainGoldDiceLabel->text, " X  2");
}

TEST(PlayStateTest, DiceKindButtonsActOnlyWhileTheDiceTumbleAndOnlyWithStock) {
    PlayTestScene scene({.saved = {{"DoubleDice", 2}, {"TripleDice", 0}}});
    GameLayer& layer = scene.StartPlay();
    DiceManager& dice = scene.DiceOf(layer);
    // Checks that a refused press left no trace: no click sound, the kind still normal, still a
    // single die. It can only be used while the normal die is selected, which is why the default
    // button is pressed again before the last use.
    auto quietNoChange = [&](const char* when) {
        EXPECT_EQ(scene.Sounding("click"), 0) << when;
        EXPECT_EQ(scene.gm->PlayerProgress().CurDiceType(), DiceType::NORMAL) << when;
        EXPECT_EQ(dice.DiceList.size(), 1u) << when;
    };

    // StartPlay returns while the fade-in still runs. There is silver stock at this point, so only
    // the state can be the reason for refusing the press.
    ASSERT_EQ(layer.PlayState, PlayStateType::IDLE);
    layer.OnClickSilverDice();
    quietNoChange("idle");

    ASSERT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::ROLL; }));
    layer.OnClickGoldDice();  // no gold stock
    quietNoChange("roll without gold");

    // Through the real buttons of the template.
    ASSERT_TRUE(scene.input.PressButton(*layer.SilverDice));
    scene.Frames(2);
    EXPECT_EQ(scene.Sounding("click"), 1);
    EXPECT_EQ(dice.DiceList.size(), 2u);
    EXPECT_EQ(scene.gm->PlayerProgress().CurDiceType(), DiceType::SILVER);
    EXPECT_EQ(scene.Stored("CurDiceType"), 1);
    EXPECT_EQ(layer.PlayState, PlayStateType::ROLL);
    scene.Seconds(0.2);
    scene.Press(*layer.DefaultDice);
    EXPECT_EQ(dice.DiceList.size(), 1u);
    EXPECT_EQ(scene.Stored("CurDiceType"), 0);

    // The check below wants no click sounding at all, so one left over from the press above gets
    // 12 frames to die away first.
    scene.Seconds(0.2);
    layer.OnFinalRoll();
    // The stock of 2 silver dice is untouched, since the stopped roll was a normal one. The
    // refusal therefore comes from the stop, not from an empty stock.
    layer.OnClickSilverDice();
    quietNoChange("dice stopped");
}

TEST(PlayStateTest, ASecondStopWhileTheDiceFlyDoesNothing) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    scene.Press(*layer.DicePan);
    ASSERT_EQ(layer.PlayState, PlayStateType::FINALROLL);
    // The face is already settled when the stop is taken, so a later stop that rolled again could
    // change it.
    const int face = scene.DiceOf(layer).DiceList[0]->DiceValue;
    scene.Press(*layer.DicePan);
    // Calls the handler directly, past the button, so the refusal has to come from the handler's
    // own state check. The count shows it: 5 became 4 once, not 3 or 2.
    layer.OnFinalRoll();
    EXPECT_EQ(layer.PlayState, PlayStateType::FINALROLL);
    EXPECT_EQ(layer.RemainRollCount, 4);
    EXPECT_EQ(scene.DiceOf(layer).DiceList[0]->DiceValue, face);
}

TEST(PlayStateTest, BackKeyClosesTheShopFirstThenGoesHome) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    layer.OnClickShop();
    scene.Frames(1);
    ASSERT_NE(scene.engine.Find("ShopPopupLayer(Clone)"), nullptr);

    scene.Back();
    scene.Frames(1);
    EXPECT_EQ(scene.engine.Find("ShopPopupLayer(Clone)"), nullptr);
    // Longer than the 1.1 s that a trip home takes below, so a back key that closed the shop and
    // also started the fade would be noticed here.
    scene.Seconds(1.5);
    EXPECT_EQ(scene.gm->GameState, GameStateType::GAMEPLAY);
    EXPECT_EQ(scene.Layer(), &layer);

    scene.Back();
    scene.Seconds(1.1);
    EXPECT_EQ(scene.gm->GameState, GameStateType::HOME);
    EXPECT_EQ(scene.Layer(), nullptr);
}

TEST(PlayStateTest, BackKeyGoesHomeFromEitherPopup) {
    for (bool cleared : {true, false}) {
        SCOPED_TRACE(cleared ? "floor cleared" : "game over");
        PlayTestScene scene;
        GameLayer& layer = scene.StartRolling();
        layer.RemainRollCount = 1;
        scene.MonsterOf(layer).HP = cleared ? 10 : 100000;
        scene.StopAndWaitForRollEnd(layer);
        // Covers the half-second delay before the popup and its scaling in.
        scene.Seconds(1);
        ASSERT_EQ((cleared ? layer.PopupNextFloor : layer.PopupGameOver)->localScale, Vec3::One());

        scene.Back();
        scene.Seconds(1.1);
        EXPECT_EQ(scene.gm->GameState, GameStateType::HOME);
        EXPECT_EQ(scene.Layer(), nullptr);
        EXPECT_NE(scene.engine.Find("HomeLayer(Clone)"), nullptr);
    }
}

TEST(PlayStateTest, HomeButtonStopsTheRollSoundAndFadesHome) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    EXPECT_EQ(scene.Sounding("dice_roll"), 1);
    scene.Press(*layer.ExitGame);
    EXPECT_EQ(scene.Sounding("dice_roll"), 0);
    // The rattle stops at the press, but the game state changes only once the fade is over.
    EXPECT_EQ(scene.gm->GameState, GameStateType::GAMEPLAY);
    scene.Seconds(1.1);
    EXPECT_EQ(scene.gm->GameState, GameStateType::HOME);
}

TEST(PlayStateTest, LeavingAfterTheMonsterFellKeepsTheClearExactlyOnce) {
    // The three stretches between the kill and the next floor: the monster is dead but the roll
    // has not ended; the roll has ended but the popup is still due; the popup is open.
    enum class Moment { DeathFade, BeforePopup, PopupShown };
    struct Case {
        const char* name;
        Moment moment;
        bool backKey;
        int floor;
    };
    const Case cases[] = {
        {"home during the death fade", Moment::DeathFade, false, 1},
        {"back key during the death fade", Moment::DeathFade, true, 1},
        {"back key before the popup", Moment::BeforePopup, true, 1},
        {"home before the popup", Moment::BeforePopup, false, 1},
        {"back key on the popup", Moment::PopupShown, true, 1},
        {"home during the death fade of the top floor", Moment::DeathFade, false, 70},
        {"back key before the popup of the top floor", Moment::BeforePopup, true, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayTestScene scene({.saved = {{"Floor", c.floor}}});
        GameLayer& layer = scene.StartRolling();
        Monster& monster = scene.MonsterOf(layer);
        monster.HP = 10;
        layer.OnFinalRoll();
        ASSERT_TRUE(scene.RunUntil([&] { return monster.Died(); }));
        if (c.moment == Moment::DeathFade) {
            // Proves that the case really leaves in the moment it names; otherwise it would
            // silently repeat the BeforePopup case.
            ASSERT_NE(layer.PlayState, PlayStateType::END) << "the death has not ended the roll yet";
        } else {
            ASSERT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::END; }));
            if (c.moment == Moment::PopupShown) scene.WaitForPopup(layer.PopupNextFloor);
        }
        if (c.moment != Moment::PopupShown) {
            ASSERT_EQ(layer.PopupNextFloor->localScale, Vec3{}) << "no popup yet";
        }

        if (c.backKey) {
            scene.Back();
        } else {
            layer.OnClickHome();
        }
        ASSERT_TRUE(scene.RunUntil([&] { return scene.gm->GameState == GameStateType::HOME; }, 2));
        // Outlasts the popup's half-second delay, so a clear still waiting on it would land now
        // and count the floor twice.
        scene.Seconds(1);

        // Floor 1 leads to 2. The top floor has no successor, so the cap makes it its own next
        // floor.
        const int next = std::min(c.floor + 1, GameDataInfo::FloorCount);
        EXPECT_EQ(scene.gm->PlayerProgress().CurFloor(), next);
        EXPECT_EQ(scene.Stored("Floor"), next);
        // Clearing a lower floor reports the new level once. Clearing the top floor reports no
        // level and adds one conquest instead.
        EXPECT_EQ(scene.social.levels, c.floor < GameDataInfo::FloorCount ? std::vector<float>{2.0f} : std::vector<float>{});
        EXPECT_EQ(scene.store.GetInt("Conquests", 0), c.floor == GameDataInfo::FloorCount ? 1 : 0);
        // The sprite shows the last digit of the floor: "f2" after floor 1, "f0" when floor 70 is
        // played again.
        EXPECT_EQ(scene.StartPlay().FNumber1->spriteName, "f" + std::to_string(next % 10)) << "the next floor is played";
    }
}

TEST(PlayStateTest, TheGameEndingAfterTheMonsterFellKeepsTheClear) {
    for (bool duringTheFade : {true, false}) {
        SCOPED_TRACE(duringTheFade ? "during the death fade" : "before the popup");
        PlayTestScene scene;
        GameLayer& layer = scene.StartRolling();
        Monster& monster = scene.MonsterOf(layer);
        monster.HP = 10;
        layer.OnFinalRoll();
        ASSERT_TRUE(scene.RunUntil([&] { return monster.Died(); }));
        if (!duringTheFade) {
            ASSERT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::END; }));
        }
        ASSERT_EQ(layer.PopupNextFloor->localScale, Vec3{}) << "no popup yet";

        // As when the player closes the window: the whole game is torn down.
        scene.world.EndEngine();
        // The fallback for a missing key is 1, so a 2 can only come from a clear that was really
        // written to the store.
        EXPECT_EQ(scene.store.GetInt("Floor", 1), 2);
    }
}

// The counterpart of the test above: the dice are stopped but have not struck yet, so the teardown
// must not take the unfinished roll for a win.
TEST(PlayStateTest, TheGameEndingMidRollKeepsTheFloor) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    layer.OnFinalRoll();
    scene.world.EndEngine();
    EXPECT_EQ(scene.store.GetInt("Floor", 1), 1) << "a monster still standing clears nothing";
}

// The stop pays the last silver die, but leaving cuts off the roll end that would switch the kind
// back. Progress is left with silver chosen and a stock of 0, and the next play screen has to put
// that right before its first roll.
TEST(PlayStateTest, ASpecialRollStoppedBeforeLeavingFallsBackOnTheNextScreen) {
    PlayTestScene scene({.saved = {{"DoubleDice", 1}, {"CurDiceType", 1}}});
    GameLayer& layer = scene.StartRolling();
    layer.OnFinalRoll();
    ASSERT_EQ(scene.gm->PlayerProgress().DoubleDice(), 0);
    layer.OnClickHome();  // before the roll can end
    ASSERT_TRUE(scene.RunUntil([&] { return scene.gm->GameState == GameStateType::HOME; }, 2));
    ASSERT_EQ(scene.gm->PlayerProgress().CurDiceType(), DiceType::SILVER) << "the roll end never came";

    GameLayer& next = scene.StartRolling();
    ASSERT_EQ(scene.DiceOf(next).DiceList.size(), 1u);
    EXPECT_EQ(scene.DiceOf(next).DiceList[0]->Object().name, "Dice0(Clone)");
    EXPECT_EQ(scene.gm->PlayerProgress().CurDiceType(), DiceType::NORMAL);
    EXPECT_EQ(scene.Stored("CurDiceType"), 0);
    // If the kind were still silver, this stop would take the stock from 0 to -1.
    next.OnFinalRoll();
    EXPECT_EQ(scene.gm->PlayerProgress().DoubleDice(), 0) << "no stock below zero";
}

}  // namespace
}  // namespace bv::playtest
