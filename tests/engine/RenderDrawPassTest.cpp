#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/render/FramePacer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/PixelRegion.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UiDrawer.h"

namespace bv {
namespace {

TexturePtr Solid(const char* name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    return std::make_shared<const Texture>(name, s);
}

class RenderDrawPassTest : public ::testing::Test {
protected:
    RenderDrawPassTest() {
        engine.CreateObject("UI Root").AddComponent<UIRoot>();
        card = &engine.CreateObject("Card");
        widget = &card->AddComponent<UITexture>();
        widget->mainTexture = Solid("card");
    }

    /// Frames presented over `frames` steps.
    int Presented(int frames) {
        const int before = renderer.FramesPresented();
        for (int i = 0; i < frames; ++i) engine.StepFixed();
        return renderer.FramesPresented() - before;
    }

    Engine engine;
    NullRenderer renderer;
    UiDrawer drawer{engine, renderer};
    SceneObject* card = nullptr;
    UITexture* widget = nullptr;
};

TEST_F(RenderDrawPassTest, AnIdleScreenIsPresentedOnce) {
    EXPECT_EQ(Presented(1), 1);
    EXPECT_EQ(renderer.LastFrame().size(), 1u);
    EXPECT_EQ(Presented(30), 0);
    EXPECT_EQ(drawer.FramesSkipped(), 30);
    EXPECT_EQ(engine.services.renderer, &renderer);
}

TEST_F(RenderDrawPassTest, EveryVisibleChangePresentsOneFrame) {
    Presented(1);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"moved", [&] { card->localPosition.x += 1; }},
        {"turned", [&] { card->localRotation.z = 10; }},
        {"tinted", [&] { widget->color.g = 0.5f; }},
        {"resized", [&] { widget->width = 300; }},
        {"new picture", [&] { widget->mainTexture = Solid("other"); }},
        {"new object", [&] { engine.CreateObject("Extra").AddComponent<UITexture>().mainTexture = Solid("x"); }},
        {"hidden", [&] { card->SetActive(false); }},
        {"shown", [&] { card->SetActive(true); }},
        {"window resized", [&] { renderer.SetOutputSize({1440, 1920}); }},
        {"window uncovered", [&] { renderer.Invalidate(); }},
        {"forced", [&] { drawer.ForceRedraw(); }},
        {"canvas height", [&] { UIRoot::Main()->manualHeight = 1280; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(Presented(3), 1);
    }
}

TEST_F(RenderDrawPassTest, ATweenPresentsWhileItRunsAndStopsWhenItEnds) {
    Presented(1);
    auto& fade = TweenAlpha::Begin(*card, 0.5f, 0.0f);
    const int whileFading = Presented(40);  // half a second of changing alpha, then still
    EXPECT_GE(whileFading, 29);
    EXPECT_LE(whileFading, 31);
    EXPECT_FALSE(fade.Enabled());
    // At alpha 0 the widget has no quad; after that frame nothing changes.
    EXPECT_TRUE(renderer.LastFrame().empty());
    EXPECT_EQ(Presented(10), 0);
}

TEST_F(RenderDrawPassTest, DestroyedObjectsLeaveTheFrameTheyAreDestroyedIn) {
    Presented(1);
    engine.Destroy(*card);
    EXPECT_EQ(Presented(1), 1);
    EXPECT_TRUE(renderer.LastFrame().empty());
    EXPECT_EQ(renderer.LastLayout().canvasWidth, 1080.0f);
}

/// Keeps its pixels, as a software target does, and remembers the region of each partial frame.
class RetainingRenderer : public NullRenderer {
public:
    bool RetainsFrame() const override { return true; }
    void BeginPartialFrame(const CanvasLayout& layout, const PixelRegion& region,
                           std::span<const UnchangedBeneath> beneath) override {
        regions.push_back(region);
        beneaths.emplace_back(beneath.begin(), beneath.end());
        BeginFrame(layout);
    }
    std::vector<PixelRegion> regions;
    std::vector<std::vector<UnchangedBeneath>> beneaths;
};

TEST(DrawPassRegionTest, ChangesFarApartRedrawEachItsOwnRectangle) {
    Engine engine;
    RetainingRenderer renderer;
    UiDrawer drawer(engine, renderer);
    engine.CreateObject("UI Root").AddComponent<UIRoot>();
    auto card = [&](const char* name, Vec2 at) -> SceneObject& {
        SceneObject& o = engine.CreateObject(name);
        o.localPosition = {at.x, at.y, 0};
        auto& t = o.AddComponent<UITexture>();
        t.mainTexture = Solid(name);
        t.width = t.height = 100;
        return o;
    };
    SceneObject& top = card("Top", {0, 700});
    SceneObject& bottom = card("Bottom", {0, -700});
    SceneObject& beside = card("Beside", {120, -700});
    engine.StepFixed();
    // 1080 x 1920 pixels: a unit a pixel, so each card and its move take some 110 x 100.
    auto regionAfter = [&](auto change) {
        change();
        engine.StepFixed();
        return renderer.regions.back();
    };
    const PixelRegion apart = regionAfter([&] {
        top.localPosition.x += 4;
        bottom.localPosition.x += 4;
    });
    ASSERT_EQ(apart.Count(), 2u);
    EXPECT_LT(apart.Area(), 2 * 120 * 110);
    EXPECT_GT(apart.Bounds().h, 1400);  // the screen between them is not in it
    // Side by side, two changes are one rectangle round both.
    const PixelRegion together = regionAfter([&] {
        bottom.localPosition.x -= 4;
        beside.localPosition.x -= 4;
    });
    ASSERT_EQ(together.Count(), 1u);
    EXPECT_LT(together.Area(), 240 * 110);
}

// For each rectangle it redraws, a partial frame tells the renderer how many of its first quads
// draw there as before: those before the first that changed there, where it was or is now.
TEST(DrawPassRegionTest, EachRectangleCountsTheUnchangedQuadsBeneathItsFirstChange) {
    Engine engine;
    RetainingRenderer renderer;
    UiDrawer drawer(engine, renderer);
    engine.CreateObject("UI Root").AddComponent<UIRoot>();
    auto card = [&](const char* name, Vec2 at, int size) -> SceneObject& {
        SceneObject& o = engine.CreateObject(name);
        o.localPosition = {at.x, at.y, 0};
        auto& t = o.AddComponent<UITexture>();
        t.mainTexture = Solid(name);
        t.width = t.height = size;
        return o;
    };
    card("Board", {0, -600}, 600);                        // 0: beneath the dice
    SceneObject& top = card("Top", {0, 700}, 100);        // 1: far from them
    SceneObject& left = card("Left", {-50, -600}, 80);    // 2
    SceneObject& right = card("Right", {50, -600}, 80);   // 3
    engine.StepFixed();
    auto beneathAfter = [&](auto change) {
        change();
        engine.StepFixed();
        return renderer.beneaths.back();
    };
    const auto bothDice = beneathAfter([&] {
        left.localPosition.y += 10;
        right.localPosition.y += 10;
    });
    ASSERT_EQ(bothDice.size(), 1u);
    EXPECT_EQ(bothDice[0].quads, 2u);
    const auto rightDieAndTop = beneathAfter([&] {
        right.localPosition.y -= 10;
        top.localPosition.x += 10;
    });
    ASSERT_EQ(rightDieAndTop.size(), 2u);
    for (const UnchangedBeneath& b : rightDieAndTop) EXPECT_EQ(b.quads, b.rect.y < 960 ? 1u : 3u);
}

TEST(PixelRegionTest, RectanglesMergeWhereOneCostsLittleMoreThanTwo) {
    struct Case {
        const char* what;
        std::vector<PixelRect> added;
        std::size_t count;
        long long area;
    };
    const Case cases[] = {
        {"far apart", {{0, 0, 100, 100}, {0, 1000, 100, 100}}, 2, 20'000},
        {"overlapping", {{0, 0, 100, 100}, {50, 50, 100, 100}}, 1, 150 * 150},
        {"touching", {{0, 0, 100, 100}, {100, 0, 100, 100}}, 1, 200 * 100},
        {"one inside another", {{0, 0, 300, 300}, {10, 10, 20, 20}}, 1, 300 * 300},
        {"a third joining two into one", {{0, 0, 100, 100}, {200, 0, 100, 100}, {90, 0, 120, 100}}, 1, 300 * 100},
        {"empty ones add nothing", {{0, 0, 0, 50}, {5, 5, 10, -1}}, 0, 0},
        {"more than there are places: the nearest join",
         {{0, 0, 100, 100}, {0, 300, 100, 100}, {0, 600, 100, 100}, {0, 900, 100, 100}, {0, 1200, 100, 100},
          {0, 1500, 100, 100}, {300, 1500, 100, 100}},
         PixelRegion::kMaxRects, 5 * 100 * 100 + 400 * 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelRegion region;
        for (const PixelRect& r : c.added) region.Add(r);
        EXPECT_EQ(region.Count(), c.count);
        EXPECT_EQ(region.Area(), c.area);
        // Whatever was added is inside the region.
        for (const PixelRect& r : c.added) {
            if (r.Empty()) continue;
            bool held = false;
            for (const PixelRect& k : region) held = held || k.Intersect(r) == r;
            EXPECT_TRUE(held);
        }
    }
}

TEST(PixelRegionTest, CutToAClipDropsWhatFallsOutside) {
    PixelRegion region;
    region.Add({-50, -50, 100, 100});
    region.Add({500, 500, 100, 100});
    region.Add({2000, 0, 100, 100});
    const PixelRegion cut = region.Intersect({0, 0, 1080, 1920});
    ASSERT_EQ(cut.Count(), 2u);
    EXPECT_EQ(cut.Area(), 50 * 50 + 100 * 100);
    EXPECT_EQ(cut.Bounds(), (PixelRect{0, 0, 600, 600}));
}

// The pacer's own reports are checked against bounds that hold however late a busy machine
// hands the thread back; only "woken early" needs an upper bound, and it has a wide margin.
/// Takes quads of the picture "cover" at full alpha to paint all they cover, and remembers
/// which pictures it was asked to upload without drawing them.
class CoverRenderer : public NullRenderer {
public:
    PixelRect OpaqueArea(const DrawQuad& q, const CanvasLayout& layout) override {
        return q.texture->Name() == "cover" && q.color.a >= 1.0f ? OutputBounds(q, layout) : PixelRect{};
    }
    void Prepare(const TexturePtr& picture) override { prepared.push_back(picture->Name()); }
    std::vector<std::string> prepared;
};

TEST(DrawPassCoverTest, WhatAScreenWideOpaqueQuadHidesIsUploadedButNotDrawn) {
    Engine engine;
    CoverRenderer renderer;
    UiDrawer drawer(engine, renderer);
    engine.CreateObject("UI Root").AddComponent<UIRoot>();
    auto& card = engine.CreateObject("Card").AddComponent<UITexture>();
    card.mainTexture = Solid("card");
    auto& fader = engine.CreateObject("Fader").AddComponent<UITexture>();
    fader.mainTexture = Solid("cover");
    fader.depth = 10;
    fader.width = 4000;
    fader.height = 4000;
    auto drawn = [&] {
        std::vector<std::string> names;
        for (const DrawQuad& q : renderer.LastFrame()) names.push_back(q.texture->Name());
        return names;
    };

    engine.StepFixed();  // at its darkest: the card is only readied
    EXPECT_EQ(drawn(), std::vector<std::string>{"cover"});
    EXPECT_EQ(renderer.prepared, std::vector<std::string>{"card"});
    EXPECT_EQ(drawer.LastFrame().size(), 2u);  // still compared with the next frame as a whole

    fader.SetAlpha(0.5f);  // fading: the card shows through
    engine.StepFixed();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"card", "cover"}));

    fader.SetAlpha(1.0f);
    fader.width = 500;  // no longer the whole screen
    engine.StepFixed();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"card", "cover"}));
    EXPECT_EQ(renderer.prepared.size(), 1u);
}

TEST(FramePacerTest, SleepsToTheNextFrameAndDoesNotRaceAfterAStall) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    FramePacer pacer(60);
    std::int64_t reported = 0;
    for (int i = 0; i < 7; ++i) reported += pacer.Wait();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    EXPECT_GE(reported, 7 * 16000);  // never early
    EXPECT_LE(reported, took);       // and what it reports is time that really passed

    // A long frame is reported as it was; the next one is paced afresh, not hurried.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GE(pacer.Wait(), 100000);
    EXPECT_GE(pacer.Wait(), 16000);
}

TEST(FramePacerTest, AStillScreenIsSteppedSlowlyButInputWakesItAtOnce) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    FramePacer pacer(60, 1);  // a second between still frames
    pacer.Wait();
    pacer.SetStill(true);
    EXPECT_GE(pacer.Wait(), 999000);

    // A touch (any event) arriving while the loop sleeps: the frame starts at once.
    std::thread toucher([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    });
    const std::int64_t woken = pacer.Wait();
    toucher.join();
    EXPECT_GE(woken, 15000);
    EXPECT_LT(woken, 700000);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // Moving again: back to the full rate.
    pacer.SetStill(false);
    pacer.Wait();
    EXPECT_LT(pacer.Wait(), 500000);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace bv
