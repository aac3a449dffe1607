// The damage figure of a long volley on the real play screen at every screen shape: three
// sixes of gold dice strike eighteen times, and at no frame may what is shown read as another
// number, overlap itself or reach into the top bar, the notch strip or off the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PlayTestScene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Transform2D.h"
#include "engine/ui/UiDrawer.h"
#include "game/combat/Dice.h"
#include "game/combat/HitNumbers.h"
#include "game/services/ScreenManager.h"

namespace bv::playtest {
namespace {

struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

/// The printed text with its outline, where the label stands on the canvas at its size now.
Box BoxOf(const Label& l) {
    const Transform2D t = Transform2D::Of(l.Object());
    const float w = (l.PrintedSize().x / 2 + l.effectDistance) * std::abs(t.scale.x);
    const float h = (l.PrintedSize().y / 2 + l.effectDistance) * std::abs(t.scale.y);
    return {t.position.x - w, t.position.y - h, t.position.x + w, t.position.y + h};
}

/// The lowest edge of every widget drawn in an object's subtree.
float LowestEdge(const SceneObject& o) {
    float low = std::numeric_limits<float>::max();
    if (!o.ActiveInHierarchy()) return low;
    if (const Widget* w = o.GetComponent<Widget>()) {
        const Transform2D t = Transform2D::Of(o);
        low = t.position.y + w->LocalRect().y * t.scale.y;
    }
    for (auto& c : o.Children()) low = std::min(low, LowestEdge(*c));
    return low;
}

struct VolleyCase {
    const char* name;
    PixelSize screen;
    bool notch;
    int floor;  // 1: the smallest monster; 70: the tallest, whose head is near the top bar
};
void PrintTo(const VolleyCase& c, std::ostream* os) { *os << c.name; }

class HitNumbersVolleyTest : public ::testing::TestWithParam<VolleyCase> {};

TEST_P(HitNumbersVolleyTest, EighteenHitsReadAsTheVolleysDamageClearOfTheTopBarAndOfEachOther) {
    const VolleyCase& c = GetParam();
    PlayTestScene scene({.screen = c.screen, .saved = {{"TripleDice", 5}, {"CurDiceType", 2}, {"Floor", c.floor}}});
    UiDrawer drawer(scene.engine, scene.renderer);  // the labels' printed sizes come from drawing
    GameLayer& layer = scene.StartRolling();
    Monster& monster = scene.MonsterOf(layer);
    // A monster that outlives the volley, so no popup comes to cover it.
    monster.HP = monster.HpMax = 100000;
    ASSERT_EQ(scene.DiceOf(layer).DiceList.size(), 3u);
    for (const Ref<Dice>& die : scene.DiceOf(layer).DiceList) die->DiceValue = 6;

    const float canvasTop = scene.gm->CanvasHeight / 2;
    const float safeTop = std::min({LowestEdge(*layer.FloorPan), LowestEdge(*layer.ExitGame),
                                    canvasTop - (c.notch ? ScreenManager::NotchTopSize : 0.0f)});
    const float halfWidth = scene.gm->CanvasWidth / 2;
    SceneObject& figures = *layer.Object().FindChild("HitNumbers");
    const HitNumbers& numbers = *figures.GetComponent<HitNumbers>();
    const int holdFrames = static_cast<int>(numbers.holdSeconds * 60);
    const int goneFrames = static_cast<int>((numbers.holdSeconds + numbers.fadeSeconds) * 60) + 2;

    const std::int32_t hpAtStop = monster.HP;
    layer.OnFinalRoll();
    int sinceHit = -1;
    std::int32_t lastHp = hpAtStop;
    std::string lastShown;
    for (int frame = 0; frame < 60 * 12 && !(monster.HP == hpAtStop - 180 && sinceHit > goneFrames); ++frame) {
        scene.Frames(1);
        if (monster.HP != lastHp) sinceHit = 0;
        else if (sinceHit >= 0) ++sinceHit;
        lastHp = monster.HP;

        std::vector<Box> shown;
        for (auto& child : figures.Children()) {
            const Label* l = child->GetComponent<Label>();
            if (!l || !child->ActiveInHierarchy() || l->Alpha() <= 0) continue;
            SCOPED_TRACE("frame " + std::to_string(frame) + ", \"" + l->text + "\"");
            ASSERT_GT(l->PrintedSize().y, 0.0f);
            EXPECT_EQ(l->text, "-" + std::to_string(hpAtStop - monster.HP)) << "the volley's damage so far";
            const Box b = BoxOf(*l);
            EXPECT_LE(b.top, safeTop) << "into the top bar";
            EXPECT_GE(b.left, -halfWidth);
            EXPECT_LE(b.right, halfWidth);
            for (const Box& other : shown) EXPECT_FALSE(b.Overlaps(other)) << "two figures over each other";
            shown.push_back(b);
            lastShown = l->text;
        }
        if (sinceHit >= 0 && sinceHit < holdFrames) {
            EXPECT_EQ(shown.size(), 1u) << "frame " << frame << ": hits are coming";
        }
        if (sinceHit > goneFrames) {
            EXPECT_TRUE(shown.empty()) << "frame " << frame << ": the volley is long over";
        }
        if (HasFailure()) break;
    }
    EXPECT_EQ(monster.HP, hpAtStop - 180) << "all eighteen struck";
    EXPECT_EQ(lastShown, "-180");
    EXPECT_GT(sinceHit, goneFrames) << "the figure went";
}

INSTANTIATE_TEST_SUITE_P(Screens, HitNumbersVolleyTest,
                         ::testing::Values(VolleyCase{"Phone1080x1920Slime", {1080, 1920}, false, 1},
                                           VolleyCase{"Phone1080x1920Dragon", {1080, 1920}, false, 70},
                                           VolleyCase{"Notch1125x2436Slime", {1125, 2436}, true, 1},
                                           VolleyCase{"Notch1125x2436Dragon", {1125, 2436}, true, 70},
                                           VolleyCase{"Wide1440x1920Slime", {1440, 1920}, false, 1},
                                           VolleyCase{"Wide1440x1920Dragon", {1440, 1920}, false, 70},
                                           VolleyCase{"Small480x800Slime", {480, 800}, false, 1},
                                           VolleyCase{"Small480x800Dragon", {480, 800}, false, 70}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bv::playtest
