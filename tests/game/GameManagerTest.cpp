/*
 * Plays the game flow from start-up through home, play, shop and rank in a FlowWorld, whose store,
 * fake services and log the tests set up and read back. StartMain builds a new engine over the
 * same store, so saved values must be written before it is called, and one test can call it
 * repeatedly to try many saved states. Time advances by stepped frames, 60 to a second, so many
 * waits are checked after 59 frames and again at the 60th. Sign-in and score report stay pending
 * until a test answers them through FakeGames.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweener.h"
#include "engine/ui/UITexture.h"
#include "game/combat/Monster.h"
#include "game/home/HomeLayer.h"
#include "game/play/GameLayer.h"
#include "game/services/HapticGate.h"
#include "platform/BuildSettings.h"
#include "tests/game/FlowTestSupport.h"

namespace bv {
namespace {

using fake::FakeGames;
using test::FlowWorld;

struct GameManagerTest : ::testing::Test {
    FlowWorld world;

    // Looks the overlay up on each call, because StartMain replaces the engine and with it the
    // scene's objects. The main scene must be running, as the results are not checked for null.
    float FaderAlpha() { return world.engine->Find("Fader")->GetComponent<Widget>()->Alpha(); }
    SceneObject* Indicator() {
        auto* gm = GameManager::Instance();
        return gm ? gm->Indicator.Get() : nullptr;
    }
    GameLayer* PlayScreen(GameManager& gm) { return gm.CurLayer ? gm.CurLayer->GetComponent<GameLayer>() : nullptr; }
    // The return type is written bv::Monster because this method's own name hides the class inside
    // the fixture.
    bv::Monster* Monster(GameManager& gm) {
        return gm.CurLayer ? gm.CurLayer->GetComponentInChildren<bv::Monster>() : nullptr;
    }
};

TEST_F(GameManagerTest, FirstStartWithAnEmptyStoreOpensTheHomeScreenOnFloorOne) {
    GameManager& gm = world.StartMain();

    EXPECT_EQ(gm.GameState, GameStateType::HOME);
    EXPECT_EQ(gm.PlayerProgress().CurFloor(), 1);
    EXPECT_TRUE(gm.PlayerProgress().SoundOn());
    EXPECT_TRUE(gm.PlayerProgress().VibrationOn());
    EXPECT_EQ(gm.PlayerProgress().DoubleDice(), 0);
    EXPECT_EQ(gm.PlayerProgress().TripleDice(), 0);
    EXPECT_EQ(gm.PlayerProgress().RemainDoubleDiceAdWatch(), 2);
    EXPECT_EQ(gm.PlayerProgress().RemainTripleDiceAdWatch(), 4);
    EXPECT_EQ(gm.PlayerProgress().CurDiceType(), DiceType::NORMAL);
    EXPECT_EQ(gm.GamePlayCount, 2);
    EXPECT_EQ(gm.CanvasHeight, 1920.0f);
    EXPECT_EQ(gm.CanvasWidth, 1080.0f);
    // ASSERT rather than EXPECT, since the next lines index the first row and would read outside
    // an empty table.
    ASSERT_EQ(gm.Table().Data().LevelInfos.size(), 70u);
    EXPECT_EQ(gm.CurLevelInfo.Map, gm.Table().Data().LevelInfos[0].Map);
    EXPECT_EQ(gm.CurLevelInfo.HP, gm.Table().Data().LevelInfos[0].HP);

    // Defaults are not written back: only the game's own changes are stored.
    EXPECT_FALSE(world.store->HasKey("Floor"));
    EXPECT_FALSE(world.store->HasKey("CurDiceType"));

    ASSERT_TRUE(gm.CurLayer);
    EXPECT_EQ(gm.CurLayer->name, "HomeLayer(Clone)");
    EXPECT_TRUE(gm.CurLayer->ActiveSelf());
    EXPECT_EQ(world.PanelChildren(), std::vector<std::string>{"HomeLayer(Clone)"});

    auto* bg = gm.BG->GetComponent<UITexture>();
    ASSERT_TRUE(bg->mainTexture);
    EXPECT_EQ(bg->mainTexture->Name(), "Maps/map01");

    // Creation steps in order, before anything else asked the services.
    const auto& calls = world.platform.calls.list;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "haptics.Initialize");
    EXPECT_EQ(calls[1], "ads.SetUserConsent false");
    EXPECT_EQ(calls[2], "ads.Initialize");

    // The game opens by revealing the home screen from an opaque overlay; music runs.
    EXPECT_EQ(FaderAlpha(), 1.0f);
    // The reveal began inside StartMain's first frame, so 60 more frames complete it.
    world.Frames(60);
    EXPECT_EQ(FaderAlpha(), 0.0f);
    SoundManager* sound = SoundManager::Instance();
    ASSERT_TRUE(sound && sound->BGM);
    EXPECT_TRUE(sound->BGM->IsPlaying());
    EXPECT_EQ(sound->BGM->clip->Name(), "bgm");
    EXPECT_EQ(sound->BGM->clip->Form(), ClipForm::Stream) << "the music streams, it is not held decoded";
    EXPECT_TRUE(sound->BGM->loop);
}

TEST_F(GameManagerTest, SwitchesAreOnOnlyForAStoredOne) {
    struct Case {
        int stored;
        bool on;
    };
    // Only a stored 1 means on; 2 and -1 read as off and are rewritten as 0. Each round overwrites
    // both keys before StartMain loads them again, so the rounds don't affect one another.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        world.store->SetInt("SoundOn", c.stored);
        world.store->SetInt("VibrationOn", c.stored);
        GameManager& gm = world.StartMain();
        EXPECT_EQ(gm.PlayerProgress().SoundOn(), c.on) << "stored " << c.stored;
        EXPECT_EQ(gm.PlayerProgress().VibrationOn(), c.on) << "stored " << c.stored;
        // The default of 99 matches neither expected value, so a missing key would fail instead of
        // passing as off.
        EXPECT_EQ(world.store->GetInt("SoundOn", 99), c.on ? 1 : 0) << "a value out of range is stored as off";
    }
}

TEST_F(GameManagerTest, SavedValuesOutOfRangeAreMendedStoredAndReported) {
    struct Case {
        const char* key;
        int stored;
        std::int32_t (*field)(const Progress&);
        int loaded;
        int storedAfter;
    };
    const Case cases[] = {
        {"DoubleDice", -5, [](const Progress& p) { return p.DoubleDice(); }, 0, 0},
        {"TripleDice", -1, [](const Progress& p) { return p.TripleDice(); }, 0, 0},
        {"RemainDoubleDiceAdWatch", -2, [](const Progress& p) { return p.RemainDoubleDiceAdWatch(); }, 0, 0},
        {"RemainTripleDiceAdWatch", -9, [](const Progress& p) { return p.RemainTripleDiceAdWatch(); }, 0, 0},
        // NORMAL, not the nearest kind; a kind above today's may be a newer version's, so it stays stored.
        {"CurDiceType", 3, [](const Progress& p) { return static_cast<std::int32_t>(p.CurDiceType()); }, 0, 3},
        {"CurDiceType", -1, [](const Progress& p) { return static_cast<std::int32_t>(p.CurDiceType()); }, 0, 0},
        {"DoubleDice", 1000000, [](const Progress& p) { return p.DoubleDice(); }, 1000000, 1000000},  // a large stock is fine
        {"TripleDice", 0, [](const Progress& p) { return p.TripleDice(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        world.log.lines.clear();
        world.store->SetInt(c.key, c.stored);
        GameManager& gm = world.StartMain();
        EXPECT_EQ(c.field(gm.PlayerProgress()), c.loaded);
        EXPECT_EQ(world.store->GetInt(c.key, 99), c.storedAfter);
        const std::string warning = "Saved " + std::string(c.key) + " " + std::to_string(c.stored);
        // A warning is due exactly when the loaded value differs from the stored one: DoubleDice
        // -5 loads as 0 and warns, 1000000 loads unchanged and stays quiet. CurDiceType 3 warns
        // too, though its stored 3 is kept.
        EXPECT_EQ(world.log.Has(LogKind::Warning, warning), c.stored != c.loaded);
        // The store outlives the round, so a key left at its tested value would be loaded again in
        // later rounds.
        world.store->SetInt(c.key, 0);
    }
}

// Kind 1 needs DoubleDice rolls and kind 2 needs TripleDice rolls; without them the game loads
// kind 0 and writes it back. In {1, 0, 5} the five triple rolls don't help kind 1, so it becomes 0
// both in memory and in the store.
TEST_F(GameManagerTest, DiceKindWithoutStockFallsBackToNormalAndIsStored) {
    struct Case {
        int kind, doubleDice, tripleDice;
        int expected;
        int storedKind;
    };
    const Case cases[] = {
        {1, 0, 5, 0, 0},   // silver with no silver rolls
        {2, 4, 0, 0, 0},   // gold with no gold rolls
        {2, 0, -3, 0, 0},  // a negative stock is none (and is read as 0)
        {2, 0, 3, 2, 2},   // gold with gold rolls stays
        {1, 1, 0, 1, 1},
        {3, 0, 0, 0, 3},   // a kind above 0..2 is read as NORMAL, and left for the version that knows it
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        world.store->SetInt("CurDiceType", c.kind);
        world.store->SetInt("DoubleDice", c.doubleDice);
        world.store->SetInt("TripleDice", c.tripleDice);
        GameManager& gm = world.StartMain();
        EXPECT_EQ(static_cast<int>(gm.PlayerProgress().CurDiceType()), c.expected) << c.kind << "/" << c.doubleDice << "/" << c.tripleDice;
        EXPECT_EQ(world.store->GetInt("CurDiceType", -1), c.storedKind);
        EXPECT_EQ(gm.PlayerProgress().DoubleDice(), c.doubleDice);
        EXPECT_EQ(gm.PlayerProgress().TripleDice(), std::max(c.tripleDice, 0));
    }
}

TEST_F(GameManagerTest, SavedFloorOutsideTheTableComesBackWithAWarning) {
    struct Case {
        int stored, floor;
    };
    // A floor above the table may be a newer version's: played as the last, stored as it was.
    for (Case c : {Case{0, 1}, Case{-7, 1}, Case{71, 70}, Case{95, 70}, Case{1000000, 70}, Case{70, 70}, Case{33, 33}}) {
        world.log.lines.clear();
        world.store->SetInt("Floor", c.stored);
        GameManager& gm = world.StartMain();
        EXPECT_EQ(gm.PlayerProgress().CurFloor(), c.floor) << c.stored;
        // Floors count from 1 and rows from 0: a stored 95 plays as floor 70 and takes row 69.
        EXPECT_EQ(gm.CurLevelInfo.HP, gm.Table().Data().LevelInfos[static_cast<size_t>(c.floor - 1)].HP);
        // Too low is rewritten and too high is kept: 0 is stored back as 1, while 71 stays 71
        // although floor 70 is played.
        EXPECT_EQ(world.store->GetInt("Floor", -1), c.stored > c.floor ? c.stored : c.floor);
        EXPECT_EQ(world.log.Has(LogKind::Warning, "Saved Floor " + std::to_string(c.stored)), c.stored != c.floor);
    }
}

// Follows one fade-in from the call to the first roll. The screen is built and filled from the
// table row at once, under the opaque overlay, while rolling waits for the end of the fade 60
// frames later.
TEST_F(GameManagerTest, EnteringPlayBuildsAConfiguredScreenAndRollsWhenTheFadeEnds) {
    world.store->SetInt("Floor", 12);
    GameManager& gm = world.StartMain();
    world.Frames(60);
    Ref<SceneObject> home = gm.CurLayer;
    const LevelInfo row = gm.Table().Data().LevelInfos[11];

    gm.FadeInGameLayer();
    const std::int64_t started = world.engine->FrameCount();
    EXPECT_EQ(gm.GameState, GameStateType::GAMEPLAY);
    EXPECT_EQ(gm.CurLevelInfo.HP, row.HP);
    ASSERT_TRUE(gm.CurLayer);
    EXPECT_EQ(gm.CurLayer->name, "GameLayer(Clone)");
    EXPECT_TRUE(gm.CurLayer->ActiveSelf());
    EXPECT_TRUE(home->PendingDestroy());

    auto* layer = PlayScreen(gm);
    auto* monster = Monster(gm);
    ASSERT_TRUE(layer && monster);
    EXPECT_EQ(layer->RollCountMax, row.RollCount);
    EXPECT_EQ(layer->RemainRollCount, row.RollCount);
    EXPECT_EQ(monster->HpMax, row.HP);
    EXPECT_EQ(monster->HP, row.HP);
    ASSERT_TRUE(monster->IdleTexture && monster->StruckTexture);
    EXPECT_EQ(monster->IdleTexture->Name(), row.Monster + "/idle");
    EXPECT_EQ(monster->StruckTexture->Name(), row.Monster + "/struck");
    auto* widget = monster->Object().GetComponent<UITexture>();
    EXPECT_EQ(widget->width, monster->IdleTexture->Width());
    EXPECT_EQ(widget->height, monster->IdleTexture->Height());
    EXPECT_EQ(gm.BG->GetComponent<UITexture>()->mainTexture->Name(), row.Map);
    EXPECT_EQ(FaderAlpha(), 1.0f) << "the fade-in snaps the overlay opaque first";

    world.Frames(1);
    EXPECT_EQ(world.PanelChildren(), std::vector<std::string>{"GameLayer(Clone)"});
    // 1 + 58 frames make 59, one short of the second; the 60th is the one that sets ROLL.
    world.Frames(58);
    EXPECT_EQ(layer->PlayState, PlayStateType::IDLE) << "59 frames are under a second";
    world.Frames(1);
    EXPECT_EQ(world.engine->FrameCount(), started + 60);
    EXPECT_EQ(layer->PlayState, PlayStateType::ROLL);
    EXPECT_EQ(gm.BG->GetComponent<TweenScale>()->to, Vec3::One());
    world.Frames(1);
    EXPECT_EQ(FaderAlpha(), 0.0f);
}

// Checks the background at rest and on each frame of the way into play, because its zoom changes
// in between and a gap could open on a single frame.
TEST_F(GameManagerTest, TheMapIsDecodedAsFarAsTheCanvasShowsItAndCoversItOnEveryScreen) {
    GameManager& gm = world.StartMain();
    const CanvasLayout layout = UIRoot::Layout();
    // The background's rectangle on the canvas, at its height and zoom, holds the whole canvas.
    const auto expectCovered = [&](const char* screen) {
        auto* bg = gm.BG->GetComponent<UITexture>();
        ASSERT_TRUE(bg->mainTexture) << screen;
        EXPECT_LE(bg->mainTexture->PixelWidth(), layout.viewport.w) << screen << ": no more pixels than show";
        EXPECT_LT(bg->mainTexture->Height(), 4400) << screen << ": not the whole tall map";
        // An edge on the canvas is the position plus the local edge times the zoom. On a canvas
        // 1080 wide and centred on 0, the left edge must lie at -540 or less and the right edge at
        // 540 or more; the height works the same way.
        const RectF r = bg->LocalRect();
        const Vec3 at = gm.BG->localPosition, zoom = gm.BG->localScale;
        EXPECT_LE(at.x + r.x * zoom.x, -layout.canvasWidth / 2) << screen;
        EXPECT_GE(at.x + (r.x + r.w) * zoom.x, layout.canvasWidth / 2) << screen;
        EXPECT_LE(at.y + r.y * zoom.y, -layout.canvasHeight / 2) << screen;
        EXPECT_GE(at.y + (r.y + r.h) * zoom.y, layout.canvasHeight / 2) << screen;
    };
    world.Frames(60);
    expectCovered("home");
    gm.OnClickGameplay();
    // 120 frames span both halves: the second of fade-out with the zoom towards 3, then about a
    // second with the play screen up.
    for (int i = 0; i < 120; ++i) {
        world.Frames(1);
        expectCovered(gm.GameState == GameStateType::HOME ? "leaving home" : "entering play");
    }
    EXPECT_EQ(gm.GameState, GameStateType::GAMEPLAY);
    expectCovered("play");
}

// CurLayer is empty as soon as the call returns, while the object itself is gone by the end of the
// next frame, which the Ref held in home shows by turning empty.
TEST_F(GameManagerTest, NoneDestroysTheScreenAndShowsNothing) {
    GameManager& gm = world.StartMain();
    Ref<SceneObject> home = gm.CurLayer;
    gm.SetGameState(GameStateType::NONE);
    EXPECT_EQ(gm.GameState, GameStateType::NONE);
    EXPECT_FALSE(gm.CurLayer);
    world.Frames(1);
    EXPECT_FALSE(home);
    EXPECT_TRUE(world.PanelChildren().empty());
    gm.SetGameState(GameStateType::NONE);  // with no screen at all
    EXPECT_TRUE(world.PanelChildren().empty());
}

// Plays floor 1, clears it and enters play a second time, so that a level row held over from the
// first play would show up as row 0 instead of row 1.
TEST_F(GameManagerTest, PlayAfterAClearedFloorUsesTheNextRow) {
    GameManager& gm = world.StartMain();
    world.Frames(60);
    gm.FadeInGameLayer();
    world.Frames(60);
    EXPECT_EQ(Monster(gm)->HP, gm.Table().Data().LevelInfos[0].HP);

    // Floor 1 cleared (the floor-end popup saves the next floor), then home and play again.
    gm.PlayerProgress().ClearFloor();
    gm.SetGameState(GameStateType::HOME);
    world.Frames(60);
    auto* home = gm.CurLayer->GetComponent<HomeLayer>();
    ASSERT_TRUE(home && home->PlayBtn && home->PlayBtn->ActiveSelf());
    world.platform.calls.list.clear();

    gm.OnClickGameplay();
    EXPECT_FALSE(home->PlayBtn->ActiveSelf()) << "the home screen was told that the player leaves";
    EXPECT_EQ(FaderAlpha(), 0.0f) << "the fade-out starts from transparent";
    EXPECT_EQ(gm.GameState, GameStateType::HOME);
    auto* zoom = gm.BG->GetComponent<TweenScale>();
    ASSERT_TRUE(zoom && zoom->Enabled());
    EXPECT_EQ(zoom->to, (Vec3{3, 3, 3}));
    EXPECT_EQ(zoom->duration, 1.0f);
    // The state stays HOME through 59 frames; the 60th ends the fade-out and makes the switch,
    // which takes row 1 for floor 2.
    world.Frames(59);
    EXPECT_EQ(gm.GameState, GameStateType::HOME);
    world.Frames(1);
    EXPECT_EQ(gm.GameState, GameStateType::GAMEPLAY);
    EXPECT_EQ(gm.CurLevelInfo.HP, gm.Table().Data().LevelInfos[1].HP);
    EXPECT_EQ(Monster(gm)->HP, gm.Table().Data().LevelInfos[1].HP);
    EXPECT_EQ(PlayScreen(gm)->RollCountMax, gm.Table().Data().LevelInfos[1].RollCount);
}

// NextFloor has no fade-out: the overlay is opaque and the new screen in place as soon as it
// returns. PlayFrom moves the progress to floor 70 beforehand, so the new screen must take row 69.
TEST_F(GameManagerTest, NextFloorBuildsAFreshScreenBehindAFadeInOnly) {
    GameManager& gm = world.StartMain();
    world.Frames(60);
    gm.FadeInGameLayer();
    world.Frames(61);
    Ref<SceneObject> first = gm.CurLayer;
    EXPECT_EQ(FaderAlpha(), 0.0f);

    gm.PlayerProgress().PlayFrom(70, DiceType::NORMAL, 0);
    gm.NextFloor();
    EXPECT_EQ(FaderAlpha(), 1.0f);
    EXPECT_NE(gm.CurLayer.Get(), first.Get());
    EXPECT_EQ(Monster(gm)->HP, gm.Table().Data().LevelInfos[69].HP);
    world.Frames(60);
    EXPECT_EQ(PlayScreen(gm)->PlayState, PlayStateType::ROLL);

    // The floor counter stops at 70, so the next play takes the 70th row again.
    gm.NextFloor();
    EXPECT_EQ(gm.CurLevelInfo.HP, gm.Table().Data().LevelInfos[69].HP);
}

// Points the first row at pictures that don't exist and expects warnings, empty textures and the
// widget's existing 321 x 234 size, with play going on to the roll.
TEST_F(GameManagerTest, MissingMonsterPicturesKeepTheScreensOwnSize) {
    std::string table = test::ReadWholeFile(world.assetsDir / "Brimvault.json");
    const std::string from = "\"Monster\": \"Monsters/slime\"";
    // If the text is not found, find returns npos and replace throws std::out_of_range, so a
    // reworded table fails here instead of quietly testing the unchanged one. The match includes
    // the space after the colon.
    table.replace(table.find(from), from.size(), "\"Monster\": \"Monsters/nobody\"");
    world.WriteTable(table);
    GameManager& gm = world.StartMain();
    EXPECT_TRUE(world.log.Has(LogKind::Warning, "row 1 (floor 1)"));
    EXPECT_TRUE(world.log.Has(LogKind::Warning, "Monsters/nobody/idle"));

    gm.FadeInGameLayer();
    auto* monster = Monster(gm);
    EXPECT_FALSE(monster->IdleTexture);
    EXPECT_FALSE(monster->StruckTexture);
    EXPECT_EQ(monster->HP, gm.Table().Data().LevelInfos[0].HP);
    auto* widget = monster->Object().GetComponent<UITexture>();
    EXPECT_EQ(widget->width, 321);
    EXPECT_EQ(widget->height, 234);
    EXPECT_TRUE(world.log.Has(LogKind::Warning, "keeps its size of 321 x 234"));
    world.Frames(60);
    EXPECT_EQ(PlayScreen(gm)->PlayState, PlayStateType::ROLL) << "play goes on";
}

TEST_F(GameManagerTest, ShopPopupOpensBesideTheCurrentScreen) {
    GameManager& gm = world.StartMain();
    gm.OnClickShop();
    EXPECT_EQ(world.PanelChildren(), (std::vector<std::string>{"HomeLayer(Clone)", "ShopPopupLayer(Clone)"}));
    EXPECT_EQ(gm.CurLayer->name, "HomeLayer(Clone)");
    auto& sfx = SoundManager::Instance()->SFX;
    EXPECT_EQ(sfx[0]->clip->Name(), "click");
    EXPECT_TRUE(sfx[0]->IsPlaying());
}

// The indicator is still hidden right after the click and visible a frame later. Its hiding is
// counted from the sign-in answer, not from the click: 20 frames of waiting change nothing, then
// 59 frames keep it up and the 60th hides it. A failed sign-in also ends the chain before the
// report and the board.
TEST_F(GameManagerTest, RankWithFailingSignInHidesTheIndicatorLaterAndReportsNothing) {
    GameManager& gm = world.StartMain();
    world.Frames(60);
    gm.OnClickRank();
    EXPECT_EQ(world.platform.calls.Count("games.Activate"), 1);
    EXPECT_FALSE(Indicator()->ActiveSelf());
    world.Frames(1);
    EXPECT_TRUE(Indicator()->ActiveSelf());

    world.Frames(20);
    FakeGames::Answer(world.platform.games.pendingAuth, false);
    EXPECT_TRUE(world.log.Has(LogKind::Log, "Rank Authenticate Failed"));
    world.Frames(59);
    EXPECT_TRUE(Indicator()->ActiveSelf());
    world.Frames(1);
    EXPECT_FALSE(Indicator()->ActiveSelf());
    EXPECT_FALSE(world.platform.calls.Has("games.ReportScore"));
    EXPECT_FALSE(world.platform.calls.Has("games.ShowLeaderboardUI"));
}

// Walks the chain of sign-in, score report and leaderboard, where each step waits for the answer
// to the one before. The report carries the current floor, and its failure is logged but doesn't
// keep the board from opening.
TEST_F(GameManagerTest, RankReportsTheFloorAndOpensTheBoardEvenWhenTheReportFails) {
    world.store->SetInt("Floor", 17);
    GameManager& gm = world.StartMain();
    gm.OnClickRank();
    world.Frames(1);
    FakeGames::Answer(world.platform.games.pendingAuth, true);
    EXPECT_EQ(world.platform.games.reportedScore, 17);
    EXPECT_EQ(world.platform.games.reportedBoard, BuildSettings::Current().leaderboardId);
    EXPECT_FALSE(world.platform.calls.Has("games.ShowLeaderboardUI"));

    FakeGames::Answer(world.platform.games.pendingReport, false);
    EXPECT_TRUE(world.platform.calls.Has("games.ShowLeaderboardUI"));
    const auto logs = world.log.Texts(LogKind::Log);
    auto at = std::find(logs.begin(), logs.end(), "Rank Authenticate Success");
    ASSERT_NE(at, logs.end());
    // Guards at[1] and at[2] below, which need two more lines after the one found.
    ASSERT_GE(logs.end() - at, 3);
    EXPECT_EQ(at[1], "Rank Report : 17");
    EXPECT_EQ(at[2], "Rank Report Failed");
    world.Frames(59);
    EXPECT_TRUE(Indicator()->ActiveSelf());
    world.Frames(1);
    EXPECT_FALSE(Indicator()->ActiveSelf());

    gm.OnClickRank();
    FakeGames::Answer(world.platform.games.pendingAuth, true);
    FakeGames::Answer(world.platform.games.pendingReport, true);
    EXPECT_TRUE(world.log.Has(LogKind::Log, "Rank Report Success"));
    // Two in all, one after the failed report and one after the successful one, as the call list
    // is not cleared in between.
    EXPECT_EQ(world.platform.calls.Count("games.ShowLeaderboardUI"), 2);
}

/// An object of the caller's own, as a popup's ad button would use.
struct Owner : Behaviour<Owner> {
    static constexpr const char* TypeName = "Owner";
};

// Hiding must not hang on the popup's own routines, which end with it. The frames add up to one
// second: 1 + 29 before the popup is destroyed and 29 after make 59 with the indicator up, and the
// 60th hides it.
TEST_F(GameManagerTest, IndicatorIsHiddenOnTimeEvenWhenItsOwnerIsGone) {
    GameManager& gm = world.StartMain();
    auto& popup = world.engine->CreateObject("Popup").AddComponent<Owner>();
    popup.StartRoutine(gm.StartIndicator());
    popup.StartRoutine(gm.StopIndicator());
    world.Frames(1);
    EXPECT_TRUE(Indicator()->ActiveSelf());
    world.Frames(29);
    world.engine->Destroy(popup.Object());  // closed at once, its routines end with it
    world.Frames(29);
    EXPECT_TRUE(Indicator()->ActiveSelf());
    world.Frames(1);
    EXPECT_FALSE(Indicator()->ActiveSelf());

    // A second request later on shows it again and hides it a second after its own stop.
    auto& again = world.engine->CreateObject("Again").AddComponent<Owner>();
    again.StartRoutine(gm.StartIndicator());
    again.StartRoutine(gm.StopIndicator());
    world.Frames(1);
    EXPECT_TRUE(Indicator()->ActiveSelf());
    world.Frames(59);
    EXPECT_FALSE(Indicator()->ActiveSelf());
}

// The popup is destroyed before a frame has run, so the routine it started must not get to show
// the indicator; two frames are stepped to give a late show the chance to appear.
TEST_F(GameManagerTest, IndicatorShowsNotWhenItsStarterGoesWithinTheFrame) {
    GameManager& gm = world.StartMain();
    auto& popup = world.engine->CreateObject("Popup").AddComponent<Owner>();
    popup.StartRoutine(gm.StartIndicator());
    world.engine->Destroy(popup.Object());
    world.Frames(2);
    EXPECT_FALSE(Indicator()->ActiveSelf());
}

// Flip turns vibration off, as a fresh store starts with it on. The counts then tell the paths
// apart: one of each kind from before the flip, none from after, while Vibrate still gets through.
TEST_F(GameManagerTest, VibrationSwitchGatesOnlyTheHapticKinds) {
    GameManager& gm = world.StartMain();
    auto& calls = world.platform.calls;
    HapticGate::Haptic(HapticKind::Selection);
    HapticGate::Haptic(HapticKind::HeavyImpact);
    gm.PlayerProgress().Flip(Switch::Vibration);
    HapticGate::Haptic(HapticKind::Selection);
    HapticGate::Haptic(HapticKind::HeavyImpact);
    HapticGate::Vibrate();
    EXPECT_EQ(calls.Count("haptics.Selection"), 1);
    EXPECT_EQ(calls.Count("haptics.HeavyImpact"), 1);
    EXPECT_EQ(calls.Count("haptics.Vibrate"), 1);
}

// Ending the engine destroys its objects, the game manager among them. The fake platform belongs
// to FlowWorld and outlives the engine, so its call list can still be read.
TEST_F(GameManagerTest, HapticsAreReleasedWhenTheGameManagerGoes) {
    world.StartMain();
    world.EndEngine();
    EXPECT_EQ(world.platform.calls.Count("haptics.Release"), 1);
}

}  // namespace
}  // namespace bv
