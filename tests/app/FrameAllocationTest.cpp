// A frame in which nothing appears or goes allocates nothing, drawing included: the real main
// scene, headless without a renderer and drawn by the software renderer (1080 x 1920 offscreen,
// and in a 540 x 960 window), on the home screen, through the dice tumbling and through a
// volley of flying dice. Every heap allocation on the game thread counts, SDL's and the system
// libraries' as much as ours.
// Frames that create, destroy, show or hide objects, schedule a call or draw a new text are
// let off.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/CountingAllocator.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDrawer.h"
#include "tests/game/PlayTestScene.h"

namespace bv {
namespace {

using test::CountAllocations;

// An object by address, and whether it shows.
using ObjectState = std::pair<const SceneObject*, bool>;

void ListObjects(const SceneObject& o, std::vector<ObjectState>& out) {
    out.push_back({&o, o.ActiveInHierarchy()});
    for (auto& c : o.Children()) ListObjects(*c, out);
}

struct FrameTally {
    int quiet = 0;
    int events = 0;
    long quietAllocations = 0;
    long quietOperatorNew = 0;
    long worstQuiet = 0;
};

// How the frames are put out: not at all, offscreen in software, or in a window in software
// (on whatever video driver the environment names: ctest's dummy one, or X).
enum class Output { Headless, Software, Window };

class DrawnScene : public playtest::PlayTestScene {
public:
    explicit DrawnScene(Output output) {
        if (output == Output::Software) {
            offscreen = SdlRenderer::OpenOffscreen({1080, 1920});
        } else if (output == Output::Window) {
            try {
                offscreen = SdlRenderer::OpenWindow({"allocations", {540, 960}, false, false});
            } catch (const std::exception& e) {
                noWindow = e.what();
                return;
            }
        }
        if (offscreen) drawer.emplace(engine, *offscreen);
    }
    std::int64_t Presented() const { return drawer ? drawer->FramesPresented() : 0; }

    /// Every object by address, sorted, and whether it shows: a frame that creates one and
    /// destroys another shows, and so does one that shows or hides one.
    std::vector<ObjectState> Objects() {
        std::vector<ObjectState> all;
        ListObjects(engine.SceneRoot(), all);
        ListObjects(engine.PersistentRoot(), all);
        std::sort(all.begin(), all.end());
        return all;
    }
    int TextRenders() {
        int n = 0;
        for (Label* l : engine.FindComponents<Label>()) n += l->RenderCount();
        return n;
    }

    std::size_t Scheduled() { return engine.GetScheduler().TimerCount() + engine.GetScheduler().RoutineCount(); }

    /// Steps `frames` frames; a frame is quiet when the objects and the texts stay as they
    /// were and nothing new is scheduled (a roll starting its tumble timer).
    FrameTally Run(int frames) {
        FrameTally t;
        for (int i = 0; i < frames; ++i) {
            const std::vector<ObjectState> objects = Objects();
            const int texts = TextRenders();
            const std::size_t scheduled = Scheduled();
            const test::Allocations allocations = test::CountAllocationsBySource([&] { engine.StepFixed(); });
            if (Objects() != objects || TextRenders() != texts || Scheduled() > scheduled) {
                ++t.events;
                continue;
            }
            ++t.quiet;
            t.quietAllocations += allocations.all;
            t.quietOperatorNew += allocations.operatorNew;
            t.worstQuiet = std::max(t.worstQuiet, allocations.all);
        }
        return t;
    }

    std::unique_ptr<SdlRenderer> offscreen;
    std::optional<UiDrawer> drawer;
    /// Why a window asked for could not be opened.
    std::string noWindow;
};

TEST(FrameAllocationTest, TheCounterSeesOursAndTheLibrariesAllocations) {
    struct Case {
        const char* what;
        std::function<void()> fn;
        bool throughNew;
    };
    const std::vector<Case> cases = {
        {"operator new", [] { int* volatile p = new int(1); delete p; }, true},
        {"malloc", [] { void* volatile p = std::malloc(24); std::free(p); }, false},
        {"calloc", [] { void* volatile p = std::calloc(3, 8); std::free(p); }, false},
        {"SDL_malloc", [] { SDL_free(SDL_malloc(24)); }, false},
        {"SDL_CreateRGBSurface", [] { SDL_FreeSurface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888)); }, false},
    };
    for (const Case& c : cases) {
        const test::Allocations a = test::CountAllocationsBySource(c.fn);
        EXPECT_GE(a.all, 1) << c.what;
        EXPECT_EQ(a.operatorNew, c.throughNew ? 1 : 0) << c.what;
    }
    EXPECT_EQ(CountAllocations([] { int* volatile p = new int(1); delete p; }), 1);
}

class QuietFrameAllocationTest : public ::testing::TestWithParam<Output> {
protected:
    // Where the libraries are known still to allocate in a quiet frame, a drawn frame is held
    // to allocating nothing in C++ code, ours included, and the libraries' count is only shown.
    // SDL's software renderer makes and frees surfaces inside every turned draw (the monster
    // sways on every play screen); an X window's present waits for the server's reply, which
    // the X library allocates.
    bool LibrariesAllocate(bool turns) const {
        if (GetParam() == Output::Headless) return false;
        if (turns) return true;
        const char* video = SDL_GetCurrentVideoDriver();
        return GetParam() == Output::Window && std::string_view(video ? video : "") != "dummy";
    }
    void ExpectNoAllocations(const FrameTally& t, bool turns) {
        EXPECT_EQ(t.quietOperatorNew, 0) << "worst quiet frame: " << t.worstQuiet;
        if (LibrariesAllocate(turns)) {
            std::printf("quiet frames allocated %ld times in all, at worst %ld in one\n", t.quietAllocations, t.worstQuiet);
        } else {
            EXPECT_EQ(t.quietAllocations, 0) << "worst quiet frame: " << t.worstQuiet;
        }
    }
};

TEST_P(QuietFrameAllocationTest, QuietHomeScreenFramesAllocateNothing) {
    DrawnScene scene(GetParam());
    if (!scene.noWindow.empty()) GTEST_SKIP() << "no window: " << scene.noWindow;
    scene.Seconds(3);  // boot, fade-in, every picture uploaded once
    const auto presented = scene.Presented();
    const FrameTally t = scene.Run(240);
    EXPECT_GT(t.quiet, 200);
    ExpectNoAllocations(t, false);
    // The floating title dice moves a pixel every few frames (half as often in the smaller
    // window): those frames are drawn.
    if (scene.drawer) {
        EXPECT_GT(scene.Presented() - presented, 20);
    }
}

TEST_P(QuietFrameAllocationTest, QuietFramesWithTheFocusRingAllocateNothing) {
    DrawnScene scene(GetParam());
    if (!scene.noWindow.empty()) GTEST_SKIP() << "no window: " << scene.noWindow;
    scene.Seconds(3);
    // On the home screen's play button: the ring is looked after and drawn every frame.
    scene.input.InjectFocusMove(FocusMove::Next);
    scene.Seconds(0.5);
    ASSERT_NE(scene.input.GetFocus().Current(), nullptr);
    FrameTally t = scene.Run(240);
    EXPECT_GT(t.quiet, 200);
    ExpectNoAllocations(t, false);
    if (scene.drawer) {
        EXPECT_GT(scene.drawer->LastFrame().size(), 12u);
        EXPECT_EQ(scene.drawer->LastFrame().back().texture->Name(), "focus ring");
    }

    // On the dice pan while the dice tumble.
    GameLayer& layer = scene.StartRolling();
    scene.Seconds(5);
    ASSERT_NE(scene.input.GetFocus().Current(), nullptr);
    t = scene.Run(240);
    ASSERT_EQ(layer.PlayState, PlayStateType::ROLL);
    EXPECT_GT(t.quiet, 200);
    ExpectNoAllocations(t, true);
}

TEST_P(QuietFrameAllocationTest, QuietFramesOfTheDiceTumblingAllocateNothing) {
    DrawnScene scene(GetParam());
    if (!scene.noWindow.empty()) GTEST_SKIP() << "no window: " << scene.noWindow;
    GameLayer& layer = scene.StartRolling();
    // Every face of the tumbling dice shown once, and the prompt to stop them, which comes
    // after a few seconds.
    scene.Seconds(5);
    const auto presented = scene.Presented();
    const FrameTally t = scene.Run(240);
    ASSERT_EQ(layer.PlayState, PlayStateType::ROLL);
    EXPECT_GT(t.quiet, 200);
    ExpectNoAllocations(t, true);
    if (scene.drawer) {
        EXPECT_GT(scene.Presented() - presented, 100);
    }
}

TEST_P(QuietFrameAllocationTest, QuietFramesOfAVolleyAllocateNothing) {
    DrawnScene scene(GetParam());
    if (!scene.noWindow.empty()) GTEST_SKIP() << "no window: " << scene.noWindow;
    GameLayer& layer = scene.StartRolling();
    scene.MonsterOf(layer).HP = scene.MonsterOf(layer).HpMax = 1 << 30;
    // The first volley warms every picture and pool; the second is counted.
    FrameTally t;
    for (int volley = 0; volley < 2; ++volley) {
        ASSERT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::ROLL; }, 10));
        scene.Seconds(0.5);
        layer.OnFinalRoll();
        const int frames = 6 * 60;
        t = scene.Run(frames);
    }
    EXPECT_GT(t.events, 0);
    EXPECT_GT(t.quiet, 100);
    ExpectNoAllocations(t, true);
}

INSTANTIATE_TEST_SUITE_P(Outputs, QuietFrameAllocationTest,
                         ::testing::Values(Output::Headless, Output::Software, Output::Window), [](const auto& out) {
                             switch (out.param) {
                                 case Output::Headless: return "Headless";
                                 case Output::Software: return "Software";
                                 case Output::Window: return "Window";
                             }
                             return "";
                         });

}  // namespace
}  // namespace bv
