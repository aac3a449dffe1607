// Every floor-end popup at every screen size, with and without ads: its round buttons stand
// clear of its frame, of the banner and of the screen's edges, and nothing of the play screen
// left under its dim peeks out round the frame or behind the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <vector>

#include "PlayTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Transform2D.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"
#include "game/play/PopupClearance.h"
#include "game/services/ScreenManager.h"

namespace bv::playtest {
namespace {

enum class Popup { FloorCleared, GameOver, GameOverNoContinue, Conquest };

// Both popups' panel picture, as laid out, and the width of its border round the parchment.
constexpr float kPanelWidth = 820;
constexpr float kFrameBorder = 40;

constexpr std::array<const char*, 4> kPopupNames{"FloorCleared", "GameOver", "GameOverNoContinue", "Conquest"};

struct LayoutCase {
    Popup popup;
    PixelSize screen;
    bool ads;
};

std::string CaseName(const LayoutCase& c) {
    std::ostringstream s;
    s << kPopupNames[static_cast<std::size_t>(c.popup)] << "_" << c.screen.w << "x" << c.screen.h << "_"
      << (c.ads ? "Ads" : "NoAds");
    return s.str();
}

/// A widget's canvas rectangle as drawn: the box round its corners, through every parent's
/// position, scale and turn.
RectF CanvasRect(const Widget& w, const Transform2D& world) {
    const RectF local = w.LocalRect();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (Vec2 corner : {Vec2{local.x, local.y}, Vec2{local.Right(), local.y}, Vec2{local.x, local.Top()},
                        Vec2{local.Right(), local.Top()}}) {
        const Vec2 p = world.Apply(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const RectF& a, const RectF& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Top() && b.y < a.Top();
}

bool Inside(const RectF& inner, const RectF& outer) {
    return inner.x >= outer.x && inner.Right() <= outer.Right() && inner.y >= outer.y && inner.Top() <= outer.Top();
}

std::string Show(const RectF& r) {
    std::ostringstream s;
    s << "[" << r.x << ".." << r.Right() << " x " << r.y << ".." << r.Top() << "]";
    return s.str();
}

struct Drawn {
    SceneObject* object;
    RectF rect;
};

bool Within(const SceneObject& o, const SceneObject& root) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}

class PopupLayoutTableTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    /// Plays the floor to the case's popup and waits until it is fully shown.
    SceneObject& ShowPopup(PlayTestScene& scene, GameLayer& layer, Popup popup) {
        const bool cleared = popup == Popup::FloorCleared || popup == Popup::Conquest;
        layer.RemainRollCount = 1;
        scene.MonsterOf(layer).HP = cleared ? 10 : 100000;
        scene.StopAndWaitForRollEnd(layer);
        SceneObject& shown = cleared ? *layer.PopupNextFloor : *layer.PopupGameOver;
        scene.WaitForPopup(cleared ? layer.PopupNextFloor : layer.PopupGameOver);
        if (popup == Popup::GameOverNoContinue) {
            layer.ContinueAD->SetActive(false);  // as the granted continue leaves it
            scene.Frames(1);
        }
        return shown;
    }
};

TEST_P(PopupLayoutTableTest, ButtonsClearTheFrameAndNothingPeeksOutFromUnderThePopup) {
    const LayoutCase& c = GetParam();
    PlayTestScene scene({.screen = c.screen,
                         .canShowAds = c.ads,
                         .saved = {{"Floor", c.popup == Popup::Conquest ? GameDataInfo::FloorCount : 5}}});
    GameLayer& layer = scene.StartRolling();
    SceneObject& popup = ShowPopup(scene, layer, c.popup);
    ASSERT_EQ(layer.TowerConquered, c.popup == Popup::Conquest);

    // What is drawn, in order: the popup's dim is drawn over everything before it.
    std::vector<Drawn> under, over;
    bool popupReached = false;
    VisitInDrawOrder(scene.engine, [&](SceneObject& o, const Transform2D& world) {
        if (!Within(o, layer.Object())) return;
        const Widget* w = o.GetComponent<Widget>();
        if (&o == &popup) popupReached = true;
        if (!w || !w->Enabled() || w->Alpha() <= 0.0f || &o == &popup) return;
        const RectF r = CanvasRect(*w, world);
        if (r.w <= 0 || r.h <= 0) return;
        if (Within(o, popup))
            over.push_back({&o, r});
        else if (!popupReached)
            under.push_back({&o, r});
    });

    SceneObject& panelObject = *popup.FindChild(c.popup == Popup::FloorCleared || c.popup == Popup::Conquest ? "NFPanel" : "GOPanel");
    const RectF panel = CanvasRect(*panelObject.GetComponent<Widget>(), Transform2D::Of(panelObject));
    const float border = kFrameBorder * panel.w / kPanelWidth;  // the frame scales with the popup
    const RectF parchment{panel.x + border, panel.y + border, panel.w - 2 * border, panel.h - 2 * border};

    // The round buttons: on the canvas, above the banner and the notch screen's bottom band.
    const float halfWidth = scene.gm->CanvasWidth / 2, halfHeight = scene.gm->CanvasHeight / 2;
    const bool notch = ScreenManager::Instance()->IsNotchScreen();
    const float floor = -halfHeight + std::max(c.ads ? GameLayer::BannerBand : 0.0f,
                                               notch ? static_cast<float>(ScreenManager::NotchBottomSize) : 0.0f);
    const RectF usable{-halfWidth, floor, 2 * halfWidth, halfHeight - floor};
    int roundButtons = 0;
    for (const Drawn& d : over) {
        if (Within(*d.object, panelObject)) {
            if (d.object->GetComponent<Button>()) {
                EXPECT_TRUE(Inside(d.rect, panel)) << d.object->name << " " << Show(d.rect) << " leaves the frame " << Show(panel);
            }
            // Words stay on the parchment, off the frame's border.
            if (d.object->GetComponent<Label>()) {
                EXPECT_TRUE(Inside(d.rect, parchment))
                    << d.object->name << " " << Show(d.rect) << " runs onto the frame " << Show(panel);
            }
            continue;
        }
        ++roundButtons;
        EXPECT_TRUE(Inside(d.rect, usable)) << d.object->name << " " << Show(d.rect) << " leaves " << Show(usable);
        for (const Drawn& other : over) {
            if (other.object == d.object || !Within(*other.object, panelObject)) continue;
            EXPECT_FALSE(Overlap(d.rect, other.rect))
                << d.object->name << " " << Show(d.rect) << " cuts into " << other.object->name << " " << Show(other.rect);
        }
    }
    EXPECT_EQ(roundButtons, 3);

    // Under the dim: covered by the frame whole, or clear of everything the popup draws.
    for (const Drawn& u : under) {
        if (Inside(u.rect, panel)) continue;
        for (const Drawn& o : over)
            EXPECT_FALSE(Overlap(u.rect, o.rect))
                << u.object->name << " " << Show(u.rect) << " shows behind " << o.object->name << " " << Show(o.rect);
    }
}

std::vector<LayoutCase> AllCases() {
    std::vector<LayoutCase> cases;
    for (Popup p : {Popup::FloorCleared, Popup::GameOver, Popup::GameOverNoContinue, Popup::Conquest})
        for (PixelSize s : {PixelSize{1080, 1920}, PixelSize{1125, 2436}, PixelSize{1440, 1920}, PixelSize{480, 800}})
            for (bool ads : {true, false}) cases.push_back({p, s, ads});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryPopupSizeAndAds, PopupLayoutTableTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& p) { return CaseName(p.param); });

TEST(PopupClearanceTest, PlayScreenComesBackAtItsOwnSizeAfterAContinueAndASpentButtonStaysHidden) {
    PlayTestScene scene;
    GameLayer& layer = scene.StartRolling();
    scene.Press(*layer.WatchAD);
    ASSERT_EQ(scene.ads.rewarded.size(), 1u);
    scene.ads.rewarded[0](true, "house");  // the extra rolls are spent: their button goes
    ASSERT_FALSE(layer.WatchAD->ActiveSelf());
    const Vec3 monsterScale = layer.Monster->localScale;

    scene.PlayToGameOver(layer);
    auto& clearance = *layer.Object().FindChild("PopupClearance")->GetComponent<PopupClearance>();
    EXPECT_TRUE(clearance.Cleared());
    for (const Ref<SceneObject>* o : {&layer.DefaultDice, &layer.SilverDice, &layer.GoldDice, &layer.Monster, &layer.FloorPan})
        EXPECT_EQ((*o)->localScale, Vec3{}) << (*o)->name;
    EXPECT_TRUE(layer.DefaultDice->ActiveSelf()) << "put away, not switched off";

    scene.Seconds(1.1);  // the busy indicator of the last ad
    scene.Press(*layer.ContinueAD);
    ASSERT_EQ(scene.ads.rewarded.size(), 2u);
    scene.ads.rewarded[1](true, "house");
    ASSERT_TRUE(scene.RunUntil([&] { return layer.PopupGameOver->localScale.x == 0.0f; }, 1));
    scene.Frames(1);
    EXPECT_FALSE(clearance.Cleared());
    EXPECT_EQ(layer.Monster->localScale, monsterScale);
    EXPECT_EQ(layer.DefaultDice->localScale, (Vec3{1, 1, 1}));
    EXPECT_FALSE(layer.WatchAD->ActiveSelf()) << "spent on this floor";
    scene.Press(*layer.SilverDice);  // takes presses again (silently: no stock)
}

}  // namespace
}  // namespace bv::playtest
