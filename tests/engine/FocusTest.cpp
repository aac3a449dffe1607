// The keyboard and pad focus on small trees: the reading order, the arrows, which controls it
// may reach, popups taking it and giving it back, and the ring.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/PressGuard.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiTree.h"
#include "support/KeyEvent.h"

namespace bv {
namespace {

using test::Key;

class FocusTest : public ::testing::Test {
protected:
    FocusTest() {
        engine.services.renderer = &renderer;
        engine.CreateObject("UI Root").AddComponent<UIRoot>();
    }

    Button& MakeButton(const std::string& name, Vec2 at, Vec2 size = {150, 150}, SceneObject* parent = nullptr) {
        auto& o = engine.CreateObject(name, parent);
        o.localPosition = {at.x, at.y, 0};
        auto& s = o.AddComponent<Sprite>();
        s.width = static_cast<int>(size.x);
        s.height = static_cast<int>(size.y);
        auto& b = o.AddComponent<Button>();
        b.clickCallbacks.push_back([this, &o] { clicks.push_back(o.name); });
        return b;
    }

    /// A home screen of sorts: a wide main button on top, a row of three of unequal heights
    /// (the middle one taller and higher), and two at the bottom.
    void MakeScreen() {
        MakeButton("Play", {0, 600}, {600, 200}).key = ButtonKey::Confirm;
        MakeButton("Right", {300, 200});
        MakeButton("Mid", {0, 220}, {200, 200});
        MakeButton("Left", {-300, 200});
        MakeButton("Shop", {-300, -400}, {200, 200});
        MakeButton("Rank", {300, -400}, {200, 200});
        engine.StepFixed();
    }

    std::string Focused() {
        Button* b = input.GetFocus().Current();
        return b ? b->Object().name : "";
    }

    /// Moves and steps a frame for each.
    std::string After(const std::vector<FocusMove>& moves) {
        for (FocusMove m : moves) {
            input.InjectFocusMove(m);
            engine.StepFixed();
        }
        return Focused();
    }

    /// Tab round the whole screen from where the focus is: the names in order.
    std::vector<std::string> TabRound() {
        std::vector<std::string> seen{Focused()};
        for (int i = 0; i < 20; ++i) {
            const std::string next = After({FocusMove::Next});
            if (next == seen.front()) break;
            seen.push_back(next);
        }
        return seen;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }

    Engine engine;
    NullRenderer renderer{PixelSize{1080, 1920}};
    Input input{engine};
    std::vector<std::string> clicks;
};

using Names = std::vector<std::string>;
using M = FocusMove;

TEST_F(FocusTest, TabReadsTopToBottomThenLeftToRightAndTheArrowsGoToTheNearestThatWay) {
    MakeScreen();
    // The first key only shows the ring, on the screen's main control.
    EXPECT_EQ(After({M::Down}), "Play");
    EXPECT_EQ(TabRound(), (Names{"Play", "Left", "Mid", "Right", "Shop", "Rank"}));
    EXPECT_EQ(After({M::Previous}), "Rank");
    EXPECT_EQ(After({M::Next}), "Play");  // and round again

    struct Case {
        std::vector<FocusMove> moves;  // from Play
        const char* lands;
    };
    const Case cases[] = {
        {{M::Down}, "Mid"},  // straight below, ahead of the two off to the side
        {{M::Up}, "Play"},   // nothing above: stays
        {{M::Left}, "Left"},  // wholly to the left of it, if lower: the nearest such
        {{M::Down, M::Up}, "Play"},
        {{M::Down, M::Left}, "Left"},
        {{M::Down, M::Right}, "Right"},
        {{M::Down, M::Left, M::Right}, "Mid"},
        {{M::Down, M::Left, M::Up}, "Play"},  // under the wide button: in its beam
        {{M::Down, M::Left, M::Down}, "Shop"},
        {{M::Down, M::Left, M::Down, M::Right}, "Rank"},
        {{M::Down, M::Left, M::Down, M::Right, M::Up}, "Right"},  // straight above, before Mid off to the side
        {{M::Down, M::Left, M::Down, M::Down}, "Shop"},  // nothing below
        {{M::Previous, M::Previous}, "Shop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lands);
        // Back to Play by Tab from wherever the last case ended.
        for (int i = 0; i < 6 && Focused() != "Play"; ++i) After({M::Next});
        EXPECT_EQ(After(c.moves), c.lands);
    }
}

TEST_F(FocusTest, TheFocusReachesOnlyWhatAFingerCouldPressNow) {
    MakeScreen();
    MakeButton("Disabled", {0, -200}).isEnabled = false;
    MakeButton("Inactive", {0, -300}).Object().SetActive(false);
    MakeButton("Unseen", {0, -500}).Object().GetComponent<Sprite>()->SetAlpha(0);
    MakeButton("OffScreen", {900, 0});
    MakeButton("Shrunk", {0, -700}).Object().localScale = {0, 0, 1};
    // Under a panel that keeps fingers off it.
    auto& panel = engine.CreateObject("Cover");
    panel.localPosition = {-300, -750, 0};
    auto& s = panel.AddComponent<Sprite>();
    s.width = s.height = 300;
    s.blocksPointer = true;
    MakeButton("Covered", {-300, -750});
    s.depth = 5;  // drawn over the button, so it takes the finger
    // Held by a guard (a popup still settling).
    auto& guarded = engine.CreateObject("Settling");
    guarded.AddComponent<PressGuard>().Hold();
    MakeButton("Held", {300, -750}, {150, 150}, &guarded);
    engine.StepFixed();

    After({M::Next});
    EXPECT_EQ(TabRound(), (Names{"Play", "Left", "Mid", "Right", "Shop", "Rank"}));

    // What goes out of reach while focused gives the focus up.
    After({M::Next, M::Next});
    ASSERT_EQ(Focused(), "Mid");
    engine.Find("Mid")->GetComponent<Button>()->isEnabled = false;
    engine.StepFixed();
    EXPECT_EQ(Focused(), "Play");
}

TEST_F(FocusTest, APopupTakesTheFocusAndGivesItBackWhenItCloses) {
    MakeScreen();
    After({M::Down, M::Left, M::Down});
    ASSERT_EQ(Focused(), "Shop");

    // A popup over the whole screen: the focus goes to its main control.
    auto& popup = engine.CreateObject("Popup");
    auto& backdrop = popup.AddComponent<Sprite>();
    backdrop.width = 1080;
    backdrop.height = 1920;
    backdrop.blocksPointer = true;
    MakeButton("Close", {0, -300}, {150, 150}, &popup);
    MakeButton("Buy", {0, 0}, {300, 150}, &popup).key = ButtonKey::Confirm;
    engine.StepFixed();
    EXPECT_EQ(Focused(), "Buy");
    EXPECT_EQ(TabRound(), (Names{"Buy", "Close"}));

    // Enter presses the focused control, not the main one.
    After({M::Down});
    input.InjectConfirm();
    Steps(10);
    EXPECT_EQ(clicks, Names{"Close"});

    engine.Destroy(popup);
    Steps(2);
    EXPECT_EQ(Focused(), "Shop");
}

TEST_F(FocusTest, TheRingShowsOnceAKeyMovesTheFocusAndGoesOnATap) {
    MakeScreen();
    // No ring: Enter and Space press the screen's main control, as they always did.
    input.HandleEvent(Key(SDL_SCANCODE_SPACE));
    Steps(10);
    EXPECT_EQ(clicks, Names{"Play"});
    EXPECT_FALSE(input.GetFocus().Shown());

    // Tab shows it; a held Tab steps on; Shift+Tab steps back.
    input.HandleEvent(Key(SDL_SCANCODE_TAB));
    engine.StepFixed();
    EXPECT_EQ(Focused(), "Play");
    input.HandleEvent(Key(SDL_SCANCODE_TAB, 0, 1));
    input.HandleEvent(Key(SDL_SCANCODE_RIGHT, 0, 1));
    engine.StepFixed();
    EXPECT_EQ(Focused(), "Mid");
    input.HandleEvent(Key(SDL_SCANCODE_TAB, KMOD_LSHIFT));
    engine.StepFixed();
    EXPECT_EQ(Focused(), "Left");
    input.HandleEvent(Key(SDL_SCANCODE_RETURN));
    Steps(10);
    EXPECT_EQ(clicks, (Names{"Play", "Left"}));

    // A tap hides the ring and Enter is the main control's again; the focus is kept.
    clicks.clear();
    input.InjectPointerDown({300, -400});
    engine.StepFixed();
    input.InjectPointerUp({300, -400});
    engine.StepFixed();
    EXPECT_FALSE(input.GetFocus().Shown());
    EXPECT_EQ(input.GetFocus().Current(), nullptr);
    input.HandleEvent(Key(SDL_SCANCODE_KP_ENTER));
    Steps(10);
    EXPECT_EQ(clicks, (Names{"Rank", "Play"}));
    input.HandleEvent(Key(SDL_SCANCODE_DOWN));
    engine.StepFixed();
    EXPECT_EQ(Focused(), "Left");
}

TEST_F(FocusTest, TheRingFramesTheFocusedControlAndStaysOnTheScreen) {
    MakeScreen();
    // As wide as the screen and at its bottom edge, as the dice pan lies.
    MakeButton("Pan", {0, -860}, {1080, 200});
    engine.StepFixed();
    const CanvasLayout layout = CanvasLayout::Compute({1080, 1920});
    std::vector<DrawQuad> idle, ringed;
    CollectDrawList(engine, layout, nullptr, idle);
    auto bounds = [&](std::size_t from) {
        RectF r{1e9f, 1e9f, 0, 0};
        float right = -1e9f, top = -1e9f;
        for (std::size_t i = from; i < ringed.size(); ++i) {
            const RectF q = ringed[i].rect;
            r.x = std::min(r.x, ringed[i].origin.x + q.x);
            r.y = std::min(r.y, ringed[i].origin.y + q.y);
            right = std::max(right, ringed[i].origin.x + q.Right());
            top = std::max(top, ringed[i].origin.y + q.Top());
        }
        r.w = right - r.x;
        r.h = top - r.y;
        return r;
    };

    After({M::Next});
    CollectDrawList(engine, layout, nullptr, ringed);
    ASSERT_GT(ringed.size(), idle.size());
    // Drawn over everything, around Play (600 x 200 at (0, 600)) with a gap.
    RectF ring = bounds(idle.size());
    EXPECT_LT(ring.x, -300);
    EXPECT_GT(ring.Right(), 300);
    EXPECT_LT(ring.y, 500);
    EXPECT_GT(ring.Top(), 700);
    EXPECT_LT(ring.w, 700);

    for (int i = 0; i < 8 && Focused() != "Pan"; ++i) After({M::Next});
    ASSERT_EQ(Focused(), "Pan");
    CollectDrawList(engine, layout, nullptr, ringed);
    ring = bounds(idle.size());
    EXPECT_GE(ring.x, -540);
    EXPECT_LE(ring.Right(), 540);
    EXPECT_GE(ring.y, -960);

    // A tap: no ring.
    input.InjectPointerDown({0, 0});
    engine.StepFixed();
    CollectDrawList(engine, layout, nullptr, ringed);
    EXPECT_EQ(ringed.size(), idle.size());
}

}  // namespace
}  // namespace bv
