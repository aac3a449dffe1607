// A floor as a player who asked for reduced motion plays it, from the home screen's Play button
// to the floor-cleared popup: nothing shakes, zooms, hops or flies about, while every figure,
// bar, popup and sound still comes, in the same frame as with motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/Presentation.h"
#include "game/combat/BulletDice.h"
#include "game/combat/Dice.h"
#include "game/combat/ExplosionEffect.h"
#include "game/combat/RollFlourish.h"
#include "game/home/HomeLayer.h"
#include "game/play/Confetti.h"
#include "tests/game/PlayTestScene.h"

namespace bv::playtest {
namespace {

/// Sets the process's reduced motion for one scope.
class MotionChoice {
public:
    explicit MotionChoice(bool reduced) { Presentation::SetReducedMotion(reduced); }
    ~MotionChoice() { Presentation::SetReducedMotion(false); }
};

float Distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

/// The biggest distance from where each thing started, of everything that could move.
struct Motion {
    float titleDice = 0;    // the home screen's bobbing die
    float homeControls = 0; // as the home screen gives way to the floor
    float backgroundZoom = 0;
    float monsterShift = 0;
    float monsterTurn = 0;
    float diceHop = 0;      // the dice on the pan, in place and in size
    float hitFigurePop = 0;
    float totalDrift = 0;
    float sixRaysTurn = 0;
    float burstSwell = 0;   // the bursts where flying dice strike
    int confetti = 0;
    bool popupsOnlyShutOrOpen = true;
};

/// What the player is told, however it is shown.
struct Meaning {
    std::set<std::string> hitFigures;
    std::set<std::string> hpReadouts;
    std::set<std::string> totals;
    bool sixRays = false;
    float burstFaded = 1;  // the lowest alpha a burst reached
    bool clearedPopup = false;
    /// Changes of the beaten monster's picture while the popup is open.
    int beatenMonsterChanges = 0;
};

struct FloorRun {
    /// What the player is shown and told, one list per thing, each value as it came: the
    /// play state, the monster's, its hit points, the bar and its readout, the figures, the
    /// dice faces, the sounds and the counts the flow keeps.
    std::map<std::string, std::vector<std::string>> states;
    /// Frames from the Play button to the floor-cleared popup's sting.
    int framesToClear = 0;
    Motion motion;
    Meaning meaning;

    void Note(const std::string& what, const std::string& value) {
        std::vector<std::string>& values = states[what];
        if (values.empty() || values.back() != value) values.push_back(value);
    }
};

std::string Shown(const Label* l) { return l->Object().ActiveInHierarchy() ? l->text : "-"; }

FloorRun PlayFloor(bool reduced) {
    MotionChoice choice(reduced);
    PlayTestScene scene({.seed = 5});
    FloorRun run;
    Motion& m = run.motion;
    Meaning& said = run.meaning;

    // The home screen's title die, for a while.
    SceneObject* title = scene.engine.Find("Float");
    EXPECT_TRUE(title);
    const Vec3 titleAt = title ? title->localPosition : Vec3{};
    for (int i = 0; i < 120 && title; ++i) {
        scene.Frames(1);
        m.titleDice = std::max(m.titleDice, Distance(title->localPosition, titleAt));
    }

    SceneObject* bg = scene.gm->BG.Get();
    const HomeLayer* home = scene.engine.Find("HomeLayer(Clone)")->GetComponent<HomeLayer>();
    std::vector<std::pair<Ref<SceneObject>, Vec3>> controls;
    for (const Ref<SceneObject>* o : {&home->MainTitle, &home->Progress, &home->ShopBtn, &home->RankBtn, &home->SoundBtn})
        controls.emplace_back(*o, (*o)->localPosition);
    scene.gm->OnClickGameplay();
    GameLayer* layer = nullptr;
    Vec3 monsterAt;
    std::map<const SceneObject*, std::pair<Vec3, Vec3>> diceAt;
    int tumbling = 0;
    int sinceCleared = 0;
    const Texture* beatenPicture = nullptr;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        scene.Frames(1);
        if (bg) m.backgroundZoom = std::max(m.backgroundZoom, std::abs(bg->localScale.x - 1));
        for (const auto& [control, at] : controls)
            if (const SceneObject* o = control.Get()) m.homeControls = std::max(m.homeControls, Distance(o->localPosition, at));
        if (!layer) {
            layer = scene.Layer();
            if (!layer) continue;
            // Enough rolls for a clear, and a monster that takes several.
            layer->RemainRollCount = 30;
            scene.MonsterOf(*layer).HP = scene.MonsterOf(*layer).HpMax = 200;
            monsterAt = layer->Monster->localPosition;
            continue;  // its widgets make their figures as they start, in this frame
        }
        Monster& monster = scene.MonsterOf(*layer);
        DiceManager& dice = scene.DiceOf(*layer);

        // The player stops every roll half a second in.
        tumbling = layer->PlayState == PlayStateType::ROLL ? tumbling + 1 : 0;
        if (tumbling == 30) layer->OnFinalRoll();

        run.Note("play state", std::to_string(static_cast<int>(layer->PlayState)));
        run.Note("monster", std::to_string(static_cast<int>(monster.MonsterState)));
        run.Note("hp", std::to_string(monster.HP));
        run.Note("bar", std::to_string(layer->HpBar->FindChild("Foreground")->GetComponent<Sprite>()->EffectiveFill()));
        const Label* readout = layer->HpBar->FindChild("HpFigure")->GetComponent<Label>();
        run.Note("readout", readout->text);
        said.hpReadouts.insert(readout->text);
        const Label* figure = layer->Object().FindChild("HitNumbers/HitNumber")->GetComponent<Label>();
        run.Note("hit figure", Shown(figure));
        if (figure->Object().ActiveInHierarchy()) said.hitFigures.insert(figure->text);
        SceneObject& flourish = *layer->DicePan->FindChild("RollFlourish");
        const Label* total = flourish.FindChild("RollTotal")->GetComponent<Label>();
        run.Note("total", Shown(total));
        if (total->Object().ActiveInHierarchy()) said.totals.insert(total->text);
        std::string faces;
        for (const Ref<Dice>& ref : dice.DiceList)
            if (const Dice* die = ref.Get()) faces += die->Object().GetComponent<Sprite>()->spriteName + " ";
        run.Note("dice", faces);
        for (const char* clip : {"dice_roll", "dice_result", "dice_fly", "bomb", "damage", "nextfloor", "gameover"})
            run.Note(clip, std::to_string(scene.Sounding(clip)));
        run.Note("floor", std::to_string(scene.gm->PlayerProgress().CurFloor()));
        run.Note("interstitial count", std::to_string(scene.gm->GamePlayCount));
        if (scene.Sounding("nextfloor") > 0 && run.framesToClear == 0) run.framesToClear = frame;

        m.monsterShift = std::max(m.monsterShift, Distance(layer->Monster->localPosition, monsterAt));
        m.monsterTurn = std::max(m.monsterTurn, std::abs(layer->Monster->localRotation.z));
        for (const Ref<Dice>& ref : dice.DiceList) {
            const Dice* die = ref.Get();
            if (!die) continue;
            const SceneObject& o = die->Object();
            // Where and how big the die was placed, the first time it is seen.
            const auto [placed, _] = diceAt.try_emplace(&o, o.localPosition, o.localScale);
            m.diceHop = std::max({m.diceHop, Distance(o.localPosition, placed->second.first),
                                  Distance(o.localScale, placed->second.second)});
        }
        m.hitFigurePop = std::max(m.hitFigurePop, std::abs(figure->Object().localScale.x - 1));
        m.totalDrift = std::max(m.totalDrift, std::abs(total->Object().localPosition.y - flourish.GetComponent<RollFlourish>()->totalY));
        for (auto& child : flourish.Children()) {
            if (child->name.rfind("SixBurst", 0) != 0 || !child->ActiveSelf()) continue;
            said.sixRays = true;
            m.sixRaysTurn = std::max(m.sixRaysTurn, std::abs(child->localRotation.z));
        }
        for (auto& child : layer->DicePan->Children()) {
            if (!child->GetComponent<ExplosionEffect>()) continue;
            m.burstSwell = std::max(m.burstSwell, std::abs(child->localScale.x - BulletDice::ExplosionScale));
            if (const auto* w = child->GetComponent<Widget>()) said.burstFaded = std::min(said.burstFaded, w->Alpha());
        }
        m.confetti = std::max(m.confetti, layer->Object().FindChild("Confetti")->GetComponent<Confetti>()->Live());
        for (const Ref<SceneObject>* popup : {&layer->PopupNextFloor, &layer->PopupGameOver}) {
            const float s = (*popup)->localScale.x;
            if (s != 0 && s != 1) m.popupsOnlyShutOrOpen = false;
        }
        if (layer->PopupNextFloor->localScale.x > 0) {
            said.clearedPopup = true;
            if (auto* beaten = layer->PopupNextFloor->FindDescendant("NFDieMonster")) {
                const Texture* picture = beaten->GetComponent<UITexture>()->mainTexture.get();
                if (beatenPicture && picture != beatenPicture) ++said.beatenMonsterChanges;
                beatenPicture = picture;
            }
        }
        // From the popup's sting (the same frame with motion or without), long enough for the
        // confetti to fly and the beaten monster to blink.
        if (scene.Sounding("nextfloor") > 0 || sinceCleared > 0)
            if (++sinceCleared == 3 * 60) break;
    }
    EXPECT_TRUE(said.clearedPopup) << "the floor was never cleared";
    return run;
}

class ReducedMotionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        moving = new FloorRun(PlayFloor(false));
        still = new FloorRun(PlayFloor(true));
    }
    static void TearDownTestSuite() {
        delete moving;
        delete still;
    }
    static FloorRun* moving;
    static FloorRun* still;
};
FloorRun* ReducedMotionTest::moving = nullptr;
FloorRun* ReducedMotionTest::still = nullptr;

TEST_F(ReducedMotionTest, NothingShakesZoomsHopsOrFlies) {
    // With motion each of these moves, so the same measures would see it.
    const Motion& on = moving->motion;
    EXPECT_GT(on.titleDice, 5);
    EXPECT_GT(on.homeControls, 100);
    EXPECT_GT(on.backgroundZoom, 1);
    EXPECT_GT(on.monsterShift, 5);
    EXPECT_GT(on.monsterTurn, 1);
    EXPECT_GT(on.diceHop, 5);
    EXPECT_GT(on.hitFigurePop, 0.1);
    EXPECT_GT(on.totalDrift, 5);
    EXPECT_GT(on.sixRaysTurn, 10);
    EXPECT_GT(on.burstSwell, 30);
    EXPECT_GT(on.confetti, 0);
    EXPECT_FALSE(on.popupsOnlyShutOrOpen);

    const Motion& off = still->motion;
    EXPECT_EQ(off.titleDice, 0);
    EXPECT_EQ(off.homeControls, 0) << "the fade takes the home screen's controls where they are";
    EXPECT_EQ(off.backgroundZoom, 0) << "the map neither zooms out of home nor into the floor";
    EXPECT_EQ(off.monsterShift, 0) << "no shake";
    EXPECT_EQ(off.monsterTurn, 0) << "no wobble";
    EXPECT_EQ(off.diceHop, 0);
    EXPECT_EQ(off.hitFigurePop, 0);
    EXPECT_EQ(off.totalDrift, 0);
    EXPECT_EQ(off.sixRaysTurn, 0);
    EXPECT_EQ(off.burstSwell, 0);
    EXPECT_EQ(off.confetti, 0);
    EXPECT_TRUE(off.popupsOnlyShutOrOpen) << "a popup is shut or open, never zooming";
}

TEST_F(ReducedMotionTest, EveryFigureBarSoundAndStateComesInTheSameOrderAsWithMotion) {
    ASSERT_EQ(still->states.size(), moving->states.size());
    for (const auto& [what, values] : moving->states) EXPECT_EQ(still->states[what], values) << what;
    // The flying dice aim at the monster where it stands, so a still one takes a hit a frame
    // sooner or later now and then; over a floor of rolls that stays a blink.
    EXPECT_NEAR(still->framesToClear, moving->framesToClear, 6);
}

TEST_F(ReducedMotionTest, TheHitsTheRollsAndTheClearStillShow) {
    const Meaning& said = still->meaning;
    EXPECT_TRUE(said.hitFigures.count("-10")) << "the volley's figure counts up from the first hit";
    EXPECT_GE(said.hitFigures.size(), 3u);
    EXPECT_TRUE(said.hpReadouts.count("200 / 200"));
    EXPECT_TRUE(said.hpReadouts.count("0 / 200"));
    EXPECT_GE(said.totals.size(), 2u) << "each stop's total damage";
    EXPECT_TRUE(said.sixRays) << "a six still shows its rays";
    EXPECT_LT(said.burstFaded, 0.5) << "the strikes' bursts fade";
    EXPECT_TRUE(said.clearedPopup);
    // The beaten monster holds its struck picture instead of blinking: at most the one change
    // from the idle picture the popup opens with.
    EXPECT_LE(said.beatenMonsterChanges, 1);
    EXPECT_GE(moving->meaning.beatenMonsterChanges, 5);
}

}  // namespace
}  // namespace bv::playtest
