/*
 * Steps the real play screen frame by frame and checks a die's flight from launch to strike. The
 * launch tests time the volleys and note the side of each throw, the path tests compare the
 * spline's control points and samples with the ranges they are drawn from, and the flight tests
 * follow one die through its slowing start, its dash and its explosion. Random draws are pinned by
 * reseeding Util, so the order of the draws matters. Many checks hold for one frame only, which is
 * why the loops advance a single frame at a time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/UITexture.h"
#include "game/services/Util.h"
#include "tests/game/CombatTestScene.h"

namespace bv::combattest {
namespace {

// The second sample already shows the side: at t = 1/19 the first handle, 500 to one side of the
// start, weighs about 0.14 and pulls the curve some 71 units that way, far more than the later
// points do.
bool GoesLeft(const BulletDice& b) { return b.pathPoints[1].x < b.pathPoints[0].x; }

/// A flying die is in its launch frame while it has not taken its first step.
std::vector<BulletDice*> LaunchedThisFrame(CombatWorld& world) {
    // A die starts on point 0 of its path, so its first step reaches that point and moves the
    // index to 1. Index 0 therefore marks one frame only, and callers must look after every single
    // frame or they miss launches.
    std::vector<BulletDice*> out;
    for (BulletDice* b : world.Flying())
        if (b->pointIndex == 0) out.push_back(b);
    return out;
}

// ---- launches ------------------------------------------------------------------------------

struct Launch {
    std::int64_t frame;  // frames after the stop
    bool left;
};

/// Runs the volleys of every die on the pan (each showing `value`) and returns the launches
/// per die, keyed by the die's x (which is the x of every path it starts).
std::map<float, std::vector<Launch>> RunVolleys(CombatWorld& world, int value, int frames) {
    const std::int64_t stop = world.engine.FrameCount();
    for (auto& d : world.dice->DiceList) world.dice->AttackBullet(*d, value);
    std::map<float, std::vector<Launch>> launches;
    for (int f = 0; f < frames; ++f) {
        world.Frames(1);
        for (BulletDice* b : LaunchedThisFrame(world)) {
            EXPECT_EQ(b->Object().localScale, (Vec3{0.6f, 0.6f, 0.6f}));
            EXPECT_EQ(b->DiceValue, value);
            EXPECT_EQ(b->pathPoints.size(), 20u);
            EXPECT_EQ(b->Object().localPosition, b->pathPoints[0]);
            // The float key is compared exactly. That works because every path of a die starts at
            // the same x; two dice at one x would share an entry.
            launches[b->pathPoints[0].x].push_back({world.engine.FrameCount() - stop, GoesLeft(*b)});
        }
    }
    return launches;
}

TEST(FlightLaunchTest, SixDieVolleyAlternatesFromARandomSideEvery300ms) {
    std::set<bool> firstSides;
    for (int seed = 1; seed <= 10; ++seed) {
        CombatWorld world;
        world.Build();
        Util::SetRandSeed(seed);
        // Six launches end at frame 108. The 42 frames left over would show a seventh, due at 126.
        auto launches = RunVolleys(world, 6, 150);
        ASSERT_EQ(launches.size(), 1u);
        const auto& l = launches.begin()->second;
        ASSERT_EQ(l.size(), 6u) << "seed " << seed;
        for (size_t k = 0; k < l.size(); ++k) {
            EXPECT_EQ(l[k].frame, 18 * static_cast<std::int64_t>(k + 1)) << "0.3 s apart, the first 0.3 s after the stop";
            EXPECT_EQ(l[k].left, k % 2 == 0 ? l[0].left : !l[0].left) << "seed " << seed << " launch " << k;
        }
        firstSides.insert(l[0].left);
        EXPECT_EQ(world.engine.GetScheduler().RoutineCount(), 0u) << "the routine ends with its last launch";
    }
    EXPECT_EQ(firstSides.size(), 2u) << "either side can come first";
}

TEST(FlightLaunchTest, EveryDieOfARollLaunchesInTheSameFramesWithItsOwnFirstSide) {
    std::set<std::vector<bool>> firstSides;
    for (int seed = 1; seed <= 10; ++seed) {
        CombatWorld world;
        world.Build();
        world.dice->DestroyDiceAll();
        world.dice->CreateDice(DiceType::GOLD, 3);
        world.Frames(1);
        Util::SetRandSeed(seed);
        auto launches = RunVolleys(world, 2, 60);
        ASSERT_EQ(launches.size(), 3u);
        std::vector<bool> sides;
        for (auto& [x, l] : launches) {
            ASSERT_EQ(l.size(), 2u);
            EXPECT_EQ(l[0].frame, 18);
            EXPECT_EQ(l[1].frame, 36);
            EXPECT_NE(l[0].left, l[1].left);
            sides.push_back(l[0].left);
        }
        firstSides.insert(sides);
    }
    // A side shared by the three dice could give two patterns at most, all left or all right. A
    // third pattern shows that they draw separately.
    EXPECT_GT(firstSides.size(), 2u) << "each die draws its own first side";
}

TEST(FlightLaunchTest, RemovedDieStopsItsVolleyButFlightsAlreadyOutFinish) {
    CombatWorld world;
    world.Build();
    auto& spy = world.monster->Object().AddComponent<StruckSpy>();
    world.dice->AttackBullet(world.OnlyDie(), 6);
    // Launches fall on frames 18, 36 and 54, so frame 40 leaves two dice in the air and four still
    // to come.
    world.Frames(40);  // two launched
    ASSERT_EQ(world.Flying().size(), 2u);
    world.dice->DestroyDiceAll();
    int launched = 0;
    for (int f = 0; f < 300; ++f) {
        world.Frames(1);
        launched += static_cast<int>(LaunchedThisFrame(world).size());
    }
    EXPECT_EQ(launched, 0);
    EXPECT_EQ(spy.times.size(), 2u);
    EXPECT_EQ(world.monster->HP, 80);
}

// ---- paths ---------------------------------------------------------------------------------

class FlightPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build();
        // Set after Build, so that these values replace the template's. They fix the range of the
        // end points: 300 / 3 = 100 beside the monster's x and 400 up from its y. Expected heights
        // subtract py because path points are measured from the pan.
        SceneObject& m = world.monster->Object();
        m.localPosition = {mx, my, 0};
        auto* picture = m.GetComponent<UITexture>();
        picture->width = 300;
        picture->height = 400;
        py = world.pan->localPosition.y;
        spline = world.dice->PathSpline.Get();
    }
    CombatWorld world;
    float mx = 30, my = 180, py = 0;
    BezierSpline* spline = nullptr;
};

TEST_F(FlightPathTest, PathStartsBelowThePanAndEndsOnTheMonster) {
    for (int i = 0; i < 400; ++i) {
        const bool left = i % 2 == 0;
        const float sx = static_cast<float>(i % 3 - 1) * 250.0f;
        const auto path = world.dice->GetBulletPathPoints({sx, 77, 5}, left);
        ASSERT_EQ(path.size(), 20u);
        EXPECT_EQ(path[0], (Vec3{sx, -650, 0})) << "whatever the die's own y and z";
        EXPECT_EQ(spline->GetControlPoint(0), path[0]);
        EXPECT_EQ(spline->GetControlPoint(1), (Vec3{left ? sx - 500 : sx + 500, -1000, 0}));
        EXPECT_EQ(spline->GetControlPoint(3), path[19]);
        const Vec3 end = path[19];
        // w / 3 = 100 beside the monster's x, and the range's extra tenth.
        if (left) {
            // With the monster at x = 30, a left path ends between -70 and 0 and a right one
            // between 0 and 130. The sides split at 0, not at the monster's own x.
            EXPECT_GE(end.x, mx - 100);
            EXPECT_LE(end.x, 0.1f);
        } else {
            EXPECT_GE(end.x, 0.0f);
            EXPECT_LE(end.x, mx + 100.1f);
        }
        EXPECT_GE(end.y, my - py);
        EXPECT_LE(end.y, my + 400.1f - py);
        EXPECT_EQ(end.z, 0.0f);
        // The sampled positions are the curve at k / 19.
        std::array<Vec3, 4> p{spline->GetControlPoint(0), spline->GetControlPoint(1), spline->GetControlPoint(2),
                              spline->GetControlPoint(3)};
        const Vec3 mid = CubicBezier(p, 7.0f / 19.0f);
        EXPECT_NEAR(path[7].x, mid.x, 1e-3);
        EXPECT_NEAR(path[7].y, mid.y, 1e-3);
    }
}

// Setting the spline's end point drags the handle before it along by the same distance. All paths
// share one spline, so the previous end still shapes the next path: the handle lands at start +
// draw + (new end - old end). With a start of 175, a draw of -500 and an end moving from 0 to -40,
// its x is 175 - 500 - 40 = -365.
TEST_F(FlightPathTest, HandleCarriesTheEndPointMoveIntoTheNextPath) {
    const float sx = 175;
    const int w3 = 100, h = 400;
    const Vec3 initialEnd = spline->GetControlPoint(3);
    // The same draws, in the same order, as two paths (left, then right) make.
    Util::SetRandSeed(11);
    // Handle x, handle y, end x, end y: separate initialisers keep this order fixed. A changed
    // order or number of draws in GetBulletPathPoints makes the comparison fail.
    const float a1 = Util::GetRandRange(-1000.0f, -200.0f), b1 = Util::GetRandRange(-1280.0f, 0.0f);
    const float ex1 = Util::GetRandRange(mx - static_cast<float>(w3), 0.0f), ey1 = Util::GetRandRange(my, my + h);
    const float a2 = Util::GetRandRange(200.0f, 1000.0f), b2 = Util::GetRandRange(-1280.0f, 0.0f);
    const float ex2 = Util::GetRandRange(0.0f, mx + static_cast<float>(w3)), ey2 = Util::GetRandRange(my, my + h);

    Util::SetRandSeed(11);
    world.dice->GetBulletPathPoints({sx, 0, 0}, true);
    const Vec3 end1{ex1, ey1 - py, 0};
    EXPECT_EQ(spline->GetControlPoint(3), end1);
    EXPECT_NEAR(spline->GetControlPoint(2).x, sx + a1 + (end1.x - initialEnd.x), 1e-3);
    EXPECT_NEAR(spline->GetControlPoint(2).y, b1 + (end1.y - initialEnd.y), 1e-3);

    world.dice->GetBulletPathPoints({sx, 0, 0}, false);
    const Vec3 end2{ex2, ey2 - py, 0};
    EXPECT_EQ(spline->GetControlPoint(3), end2);
    EXPECT_NEAR(spline->GetControlPoint(2).x, sx + a2 + (end2.x - end1.x), 1e-3);
    EXPECT_NEAR(spline->GetControlPoint(2).y, b2 + (end2.y - end1.y), 1e-3);
    EXPECT_EQ(spline->GetControlPoint(1), (Vec3{sx + 500, -1000, 0})) << "P1 is used as set";
}

// ---- the flight ----------------------------------------------------------------------------

/// Five followed points straight down, decoys far to the right (never visited) and the end
/// point above.
std::vector<Vec3> StraightPath() {
    // The followed points run from y = -650 down to -810 at x = 0. The decoys sit at x = 600, so a
    // move towards one would break the x check in Fly.
    std::vector<Vec3> path;
    for (int k = 0; k < 5; ++k) path.push_back({0, -650.0f - 40.0f * static_cast<float>(k), 0});
    for (int k = 5; k < 19; ++k) path.push_back({600, 600, 0});
    path.push_back({0, 300, 0});
    return path;
}

struct FlightTrace {
    int followFrames = 0;
    int dashFrames = 0;
    double seconds = 0;
    bool arrived = false;
};

FlightTrace Fly(std::int64_t frameMicros) {
    CombatWorld world;
    world.Build();
    SceneObject& o = world.pan->CreateChild("Flyer");
    auto& b = o.AddComponent<BulletDice>();
    const auto path = StraightPath();
    b.Attack(path, 1, world.monster);
    EXPECT_TRUE(b.isMove);
    EXPECT_EQ(o.localPosition, path[0]);
    EXPECT_EQ(b.targetPosition, path[19]);
    EXPECT_EQ(b.rollFrameCount, 1) << "the tumble starts at once";

    FlightTrace t;
    // Arrival removes the flyer and empties this reference. It has to be tested after each step
    // before o or b is touched, since both would then refer to a removed object.
    Ref<SceneObject> self = o;
    const double start = world.engine.GameSeconds();
    float expectedSpeed = 1000;
    for (int f = 0; f < 2000 && self; ++f) {
        const int index = b.pointIndex;
        const Vec3 before = o.localPosition;
        world.engine.Step(frameMicros);
        if (!self) {
            t.arrived = true;
            ++t.dashFrames;
            break;
        }
        const float dt = world.engine.DeltaTime();
        EXPECT_LE((o.localPosition - before).Length(), expectedSpeed * dt + 1e-3f);
        EXPECT_EQ(o.localPosition.x, 0.0f) << "points 5 to 18 are not visited";
        if (index <= 4) {
            ++t.followFrames;
            if (b.pointIndex == index + 1) {
                EXPECT_EQ(o.localPosition, path[static_cast<size_t>(index)]) << "reached exactly";
                // Each point reached costs 30 % of the speed: 1000, 700, 490, 343, 240.1, 168.07.
                // The first cut comes at once, as the die starts on point 0. Multiplying step by
                // step, as the flight does, lets the speeds be compared exactly.
                expectedSpeed *= 0.7f;
            } else {
                EXPECT_EQ(b.pointIndex, index);
            }
            EXPECT_EQ(b.speed, expectedSpeed);
        } else {
            ++t.dashFrames;
            expectedSpeed *= 1.1f;
            EXPECT_EQ(b.speed, expectedSpeed) << "10 % per frame, after the move";
        }
    }
    t.seconds = world.engine.GameSeconds() - start;
    return t;
}

TEST(FlightStepTest, FollowsPointsZeroToFourSlowingThenDashesFasterEachFrame) {
    const FlightTrace t = Fly(16667);
    EXPECT_TRUE(t.arrived);
    EXPECT_GT(t.followFrames, 5);
    EXPECT_GT(t.dashFrames, 5);
    EXPECT_NEAR(1000.0f * std::pow(0.7f, 5.0f), 168.07f, 1e-3f);
}

// The dash speeds up per frame, not per second. Its 1110 units take about 39 frames (0.65 s) at 60
// frames a second but about 32 (1.07 s) at 30, so a lower frame rate lengthens the flight although
// it needs fewer frames.
TEST(FlightStepTest, SlowerFrameRateMakesALongerDash) {
    const FlightTrace fast = Fly(16667);
    const FlightTrace slow = Fly(33333);
    ASSERT_TRUE(fast.arrived && slow.arrived);
    EXPECT_LT(slow.dashFrames, fast.dashFrames);
    EXPECT_GT(slow.seconds, fast.seconds + 0.1);
}

TEST(FlightStepTest, ArrivalExplodesStrikesThenGoesAndPlaysBomb) {
    CombatWorld world;
    world.Build();
    auto& spy = world.monster->Object().AddComponent<StruckSpy>();
    world.Frames(1);
    world.dice->AttackBullet(world.OnlyDie(), 1);
    world.Frames(18);
    ASSERT_EQ(world.Flying().size(), 1u);
    Ref<SceneObject> flyer = world.Flying()[0]->Object();
    const Vec3 target = world.Flying()[0]->targetPosition;

    int struck = 0;
    // Runs inside the strike, partway through the arrival frame, the one moment that separates
    // what precedes the hit from what follows it. The bomb sound is still missing here and present
    // once the frame is over.
    spy.onStruck = [&](int value) {
        ++struck;
        EXPECT_EQ(value, 1);
        // The explosion is already there, the monster has reacted, the die is still here.
        ASSERT_EQ(world.CountChildren("ExplosionFX(Clone)"), 1);
        SceneObject* fx = world.pan->FindChild("ExplosionFX(Clone)");
        EXPECT_EQ(fx->localScale, (Vec3{300, 300, 300}));
        EXPECT_EQ(fx->localPosition, target);
        EXPECT_EQ(world.monster->HP, 90);
        EXPECT_EQ(world.SoundsStartedNow(), (std::vector<std::string>{"damage"}));
        EXPECT_FALSE(flyer->PendingDestroy());
    };
    // Stops on the very frame of the hit, since SoundsStartedNow lists only voices that have not
    // advanced yet.
    for (int f = 0; f < 600 && struck == 0; ++f) world.Frames(1);
    ASSERT_EQ(struck, 1);
    EXPECT_EQ(world.SoundsStartedNow(), (std::vector<std::string>{"damage", "bomb"}));
    EXPECT_FALSE(flyer) << "removed at the end of the arrival frame";

    // The burst takes itself away.
    world.Frames(30);
    EXPECT_EQ(world.CountChildren("ExplosionFX(Clone)"), 0);
}

TEST(FlightStepTest, BurstSwellsAndFadesFromWhereItWasPlaced) {
    CombatWorld world;
    world.Build();
    SceneObject& fx = TemplateRef{"ExplosionFX"}.Instantiate(*world.pan);
    fx.localScale = {300, 300, 300};
    Ref<SceneObject> ref = fx;
    auto* sprite = fx.GetComponent<Sprite>();
    EXPECT_EQ(sprite->spriteName, "fx_explosion");
    world.Frames(1);
    EXPECT_GT(fx.localScale.x, 300);
    EXPECT_LT(fx.localScale.x, 330) << "swells from its placed size";
    float lastScale = fx.localScale.x, lastAlpha = sprite->Alpha();
    int frames = 1;
    while (ref && frames < 100) {
        world.Frames(1);
        ++frames;
        if (!ref) break;
        EXPECT_GT(fx.localScale.x, lastScale);
        EXPECT_LT(sprite->Alpha(), lastAlpha);
        lastScale = fx.localScale.x;
        lastAlpha = sprite->Alpha();
    }
    EXPECT_FALSE(ref);
    EXPECT_LE(lastScale, 300 * 1.45f + 1e-3f);
    // 0.35 s is 21 frames; the tolerance leaves room for the frame that removes the object.
    EXPECT_NEAR(frames, 22, 1) << "about 0.35 s";
}

}  // namespace
}  // namespace bv::combattest
