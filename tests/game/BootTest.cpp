/*
 * Checks the boot scene: which services it starts and in what order, when it hands over to the
 * main scene, and what its callbacks do afterwards. Each test loads the scene into a world whose
 * fake platform records the calls it gets, then steps the engine. The first step runs the scene's
 * start, and the switch follows 60 running frames later. Some tests play the social SDK's part by
 * calling the callbacks that boot handed to it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/services/ScreenManager.h"
#include "platform/BuildSettings.h"
#include "tests/game/FlowTestSupport.h"

namespace bv {
namespace {

using test::FlowWorld;

struct BootTest : ::testing::Test {
    FlowWorld world;
    // Made by world, which therefore has to be declared before this reference.
    Engine& engine = world.MakeEngine();

    void LoadBoot() { world.loader->LoadScene("Boot", engine); }
    bool InMain() const { return world.loader->SceneName() == "Main"; }
};

TEST_F(BootTest, FirstStepStartsTheServicesInOrderWithTheBuildSettings) {
    const BuildSettings& s = BuildSettings::Current();
    LoadBoot();
    EXPECT_TRUE(world.platform.calls.list.empty()) << "nothing before the scene starts";
    engine.StepFixed();
    const std::vector<std::string> expected = {
        "social.Init no-auth",
        "attribution.SetDeveloperKey " + s.attributionDevKey,
        "attribution.SetAppId " + s.appId,
        "attribution.Start " + s.attributionDevKey + " " + s.attributionReceiver,
        "adnetwork.SetSdkKey " + s.adsSdkKey,
        "adnetwork.Initialize",
    };
    EXPECT_EQ(world.platform.calls.list, expected);
    EXPECT_NE(engine.Find(s.attributionReceiver), nullptr) << "the receiver names an object of the boot scene";
    EXPECT_NE(engine.Find("Title"), nullptr) << "the splash shows during the second";
}

TEST_F(BootTest, AnAlreadyInitialisedSocialSdkIsOnlyToldTheAppIsActive) {
    world.platform.social.initialized = true;
    LoadBoot();
    engine.StepFixed();
    EXPECT_EQ(world.platform.calls.list.front(), "social.ActivateApp");
    EXPECT_FALSE(world.platform.calls.Has("social.Init no-auth"));
}

TEST_F(BootTest, MainFollowsOneSecondLaterWhetherOrNotAnyServiceAnswered) {
    LoadBoot();
    engine.StepFixed();
    // Counted after the starting step, 59 frames are one short of the second and the 60th switches
    // the scene. The GameManager instance is looked for one further frame on.
    world.Frames(59);
    EXPECT_FALSE(InMain());
    EXPECT_EQ(GameManager::Instance(), nullptr);
    world.Frames(1);
    EXPECT_TRUE(InMain());
    EXPECT_EQ(engine.Find("InitManager"), nullptr) << "the boot scene's objects are gone";
    world.Frames(1);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->GameState, GameStateType::HOME);
}

TEST_F(BootTest, TheSavedFloorsPicturesAreDecodedWhileTheBootScreenShows) {
    world.store->SetInt("Floor", 25);
    // Floors count from 1 and the table from 0, so floor 25 is entry 24.
    const LevelInfo row =
        GameDataInfo::Parse(world.assets->ReadText(LevelTable::File), "table").LevelInfos.at(24);
    // map01 serves below as the picture nobody prepared, so the saved floor must use another map.
    ASSERT_NE(row.Map, "Maps/map01");
    LoadBoot();
    // Asked for once the boot screen's first frame is out, which waits for none of them.
    engine.StepFixed();
    engine.StepFixed();
    // Prepared, they stay in memory with nobody holding them until the game prepares others.
    for (const std::string& picture : {row.Map, row.Monster + "/idle", row.Monster + "/struck"}) {
        // The returned pointer is dropped at the end of this statement, so the weak one outlives
        // it only if something else still holds the texture.
        std::weak_ptr<const Texture> t =
            world.assets->LoadTexture(picture, picture == row.Map ? ScreenManager::MapView() : ScreenManager::MonsterView());
        EXPECT_FALSE(t.expired()) << picture;
    }
    // The counterpart: the same steps with an unprepared picture, which is gone at once.
    std::weak_ptr<const Texture> other = world.assets->LoadTexture("Maps/map01", ScreenManager::MapView());
    EXPECT_TRUE(other.expired());
}

TEST_F(BootTest, HidingTheGameHoldsTheSwitchUntilItIsShownAgain) {
    LoadBoot();
    engine.StepFixed();
    world.Frames(30);
    // The argument says whether the game is shown: false hides it, true brings it back.
    world.platform.social.onHide(false);
    EXPECT_EQ(engine.TimeScale(), 0.0f);
    world.Frames(300);
    EXPECT_FALSE(InMain());
    world.platform.social.onHide(true);
    EXPECT_EQ(engine.TimeScale(), 1.0f);
    // The 30 frames before hiding count and the 300 hidden ones don't: 30 + 29 is one short, and
    // the next frame makes 60.
    world.Frames(29);
    EXPECT_FALSE(InMain());
    world.Frames(1);
    EXPECT_TRUE(InMain());
}

TEST_F(BootTest, SocialCallbacksStillWorkOnceTheBootSceneIsGone) {
    LoadBoot();
    engine.StepFixed();
    // Two frames past the switch on the 60th, so the callbacks now have to work without the boot
    // scene's objects.
    world.Frames(62);
    ASSERT_TRUE(InMain());

    world.platform.social.onHide(false);
    EXPECT_EQ(engine.TimeScale(), 0.0f);
    world.platform.social.onHide(true);
    EXPECT_EQ(engine.TimeScale(), 1.0f);

    world.platform.social.onInit();  // set-up failed
    EXPECT_TRUE(world.log.Has(LogKind::Log, "Failed to Initialize the Social SDK"));
    EXPECT_FALSE(world.platform.calls.Has("social.ActivateApp"));
    world.platform.social.initialized = true;
    world.platform.social.onInit();
    EXPECT_EQ(world.platform.calls.Count("social.ActivateApp"), 1);
}

}  // namespace
}  // namespace bv
