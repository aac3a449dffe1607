// A frame in which nothing appears or goes allocates nothing, drawing included: the real main
// scene drawn by the software renderer at 1080 x 1920, on the home screen and through a volley
// of flying dice. Frames that create or destroy objects, schedule a call or draw a new text are
// let off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/CountingAllocator.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDrawer.h"
#include "tests/game/PlayTestScene.h"

namespace bv {
namespace {

using test::CountAllocations;

void ListObjects(const SceneObject& o, std::vector<const SceneObject*>& out) {
    out.push_back(&o);
    for (auto& c : o.Children()) ListObjects(*c, out);
}

struct FrameTally {
    int quiet = 0;
    int events = 0;
    long quietAllocations = 0;
    long worstQuiet = 0;
};

class DrawnScene : public playtest::PlayTestScene {
public:
    DrawnScene() : offscreen(SdlRenderer::OpenOffscreen({1080, 1920})), drawer(engine, *offscreen) {}

    /// Every object by address, sorted: a frame that creates one and destroys another shows.
    std::vector<const SceneObject*> Objects() {
        std::vector<const SceneObject*> all;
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
            const std::vector<const SceneObject*> objects = Objects();
            const int texts = TextRenders();
            const std::size_t scheduled = Scheduled();
            const long allocations = CountAllocations([&] { engine.StepFixed(); });
            if (Objects() != objects || TextRenders() != texts || Scheduled() > scheduled) {
                ++t.events;
                continue;
            }
            ++t.quiet;
            t.quietAllocations += allocations;
            t.worstQuiet = std::max(t.worstQuiet, allocations);
        }
        return t;
    }

    std::unique_ptr<SdlRenderer> offscreen;
    UiDrawer drawer;
};

TEST(FrameAllocationTest, TheCounterSeesAnAllocation) {
    EXPECT_EQ(CountAllocations([] { int* volatile p = new int(1); delete p; }), 1);
}

TEST(FrameAllocationTest, QuietHomeScreenFramesAllocateNothing) {
    DrawnScene scene;
    scene.Seconds(3);  // boot, fade-in, every picture uploaded once
    const auto presented = scene.drawer.FramesPresented();
    const FrameTally t = scene.Run(240);
    EXPECT_GT(t.quiet, 200);
    EXPECT_EQ(t.quietAllocations, 0) << "worst quiet frame: " << t.worstQuiet;
    // The floating title dice moves a pixel every few frames: those frames are drawn.
    EXPECT_GT(scene.drawer.FramesPresented() - presented, 30);
}

TEST(FrameAllocationTest, QuietFramesOfAVolleyAllocateNothing) {
    DrawnScene scene;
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
    EXPECT_EQ(t.quietAllocations, 0) << "worst quiet frame: " << t.worstQuiet;
}

}  // namespace
}  // namespace bv
