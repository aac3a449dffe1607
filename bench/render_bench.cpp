// Cost of drawing frames on SDL's software renderer, offscreen (what headless runs and
// screenshots use) or into a window.
//
// A busy screen: a full-screen background, 40 sprites of 150 x 150 canvas units with alpha and
// 5 labels, at 1080 x 1920 and at 540 x 960 pixels. The sprites are dice pictures with
// transparent corners, drawn at widget alpha 100 % (third argument 100) or faded to 85 % (85),
// which costs SDL's software blitter much more.
// - BM_FullFrame draws and presents every iteration (the renderer keeps stretched and tinted
//   copies that stay the same, as on a still screen).
// - BM_FadingFrame changes every sprite's alpha each frame, so nothing can be kept (the worst
//   case).
// - BM_IdleFrame is a frame whose draw list did not change, which is only built and compared.
// - BM_Present moves one die by a pixel each frame and presents it, offscreen or to a window
//   (SDL's dummy video driver unless SDL_VIDEODRIVER names another, such as x11 under Xvfb):
//   partial:0 redraws and presents the whole frame, partial:1 only the region that changed,
//   which is what a gently moving screen costs.
//
// The real home screen (its template over a map background), alone or with the shop popup
// open over it, with or without the keyboard's focus ring on its first control, stepped frame
// by frame with its tweens running (BM_HomeScreen): the idle screens of a window, and how
// often they present anything at all.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/World.h"
#include "bench/FrameTimes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UiDrawer.h"

namespace {

using namespace bv;

/// The real assets drawn every step, in a window or offscreen.
WorldSetup Drawn(PixelSize size, bool window) {
    WorldSetup setup;
    setup.assets = BV_ASSET_DIR;
    setup.output = window ? WorldSetup::Output::Window : WorldSetup::Output::Offscreen;
    setup.screen = size;
    setup.draw = WorldSetup::Draw::EveryStep;
    return setup;
}

/// The same, with the keys and the pointer read as in the game.
WorldSetup WithInput(WorldSetup setup) {
    setup.input = true;
    return setup;
}

struct BusyScreen {
    World world;
    Engine& engine = world.GetEngine();
    AssetDatabase& assets = world.Assets();
    SdlRenderer* renderer = world.Drawn();
    UiDrawer* drawer = world.Drawer();

    BusyScreen(int w, int h, float spriteAlpha = 1.0f, bool window = false) : world(Drawn({w, h}, window)) {
        engine.CreateObject("UI Root").AddComponent<UIRoot>();

        auto& bg = engine.CreateObject("BG").AddComponent<UITexture>();
        bg.mainTexture = assets.LoadTexture("Maps/map01");
        bg.width = 1080;
        bg.height = 1920;

        const char* faces[] = {"n_frontdice1", "n_frontdice2", "s_frontdice3", "s_frontdice4", "g_frontdice5",
                               "g_frontdice6", "n_dice1", "g_dice3"};
        for (int i = 0; i < 40; ++i) {
            auto& o = engine.CreateObject("Die" + std::to_string(i));
            o.localPosition = {static_cast<float>(-450 + (i % 5) * 225), static_cast<float>(-800 + (i / 5) * 220), 0};
            auto& s = o.AddComponent<Sprite>();
            s.atlas = "dice";
            s.spriteName = faces[i % 8];
            s.width = s.height = 150;
            s.SetAlpha(spriteAlpha);
        }
        for (int i = 0; i < 5; ++i) {
            auto& o = engine.CreateObject("Label" + std::to_string(i));
            o.localPosition = {0, static_cast<float>(880 - i * 70), 0};
            auto& l = o.AddComponent<Label>();
            l.text = "Floor " + std::to_string(10 + i) + "  x" + std::to_string(3 * i);
            l.fontSize = 56;
            l.width = 900;
            l.height = 70;
            if (i % 2) l.effect = TextEffect::Outline;
        }
        engine.StepFixed();  // starts everything, rasterises the labels, uploads the textures
    }
};

void BM_FullFrame(benchmark::State& state) {
    BusyScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                      static_cast<float>(state.range(2)) / 100.0f);
    for (auto _ : state) {
        screen.drawer->ForceRedraw();
        benchmark::DoNotOptimize(screen.drawer->DrawFrame());
    }
    state.counters["quads"] = static_cast<double>(screen.drawer->LastFrame().size());
}
BENCHMARK(BM_FullFrame)
    ->Args({1080, 1920, 100})
    ->Args({540, 960, 100})
    ->Args({1080, 1920, 85})
    ->Args({540, 960, 85})
    ->Unit(benchmark::kMillisecond);

void BM_FadingFrame(benchmark::State& state) {
    BusyScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0.85f);
    auto sprites = screen.engine.FindComponents<Sprite>();
    int frame = 0;
    for (auto _ : state) {
        const float alpha = (++frame % 2) ? 0.84f : 0.86f;
        for (Sprite* s : sprites) s->SetAlpha(alpha);
        benchmark::DoNotOptimize(screen.drawer->DrawFrame());
    }
    state.counters["partial"] = static_cast<double>(screen.drawer->PartialFrames()) / static_cast<double>(frame);
    state.counters["sprites"] = static_cast<double>(sprites.size());
}
BENCHMARK(BM_FadingFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

void BM_IdleFrame(benchmark::State& state) {
    BusyScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(screen.drawer->DrawFrame());
}
BENCHMARK(BM_IdleFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMicrosecond);

std::string Target(const SdlRenderer& r) {
    if (r.IsOffscreen()) return "offscreen";
    return std::string("window, ") + SDL_GetCurrentVideoDriver() + " video, " + r.DriverName();
}

void BM_Present(benchmark::State& state) {
    const bool window = state.range(0) != 0, partial = state.range(1) != 0;
    BusyScreen screen(540, 960, 1.0f, window);
    SceneObject& die = *screen.engine.Find("Die17");
    bench::FrameTimes times;
    int frame = 0;
    for (auto _ : state) {
        die.localPosition.x += (++frame / 20) % 2 ? 2.0f : -2.0f;  // a pixel each frame, to and fro
        if (!partial) screen.drawer->ForceRedraw();
        times.Time(state, [&] { benchmark::DoNotOptimize(screen.drawer->DrawFrame()); });
    }
    times.Report(state);
    state.counters["partial"] = static_cast<double>(screen.drawer->PartialFrames()) / frame;
    state.SetLabel(Target(*screen.renderer));
}
BENCHMARK(BM_Present)
    ->ArgNames({"window", "partial"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

struct HomeScreen {
    World world;
    Engine* engine = &world.GetEngine();
    SdlRenderer* renderer = world.Drawn();
    UiDrawer* drawer = world.Drawer();

    HomeScreen(bool window, bool shop, bool ring) : world(WithInput(Drawn({540, 960}, window))) {
        AssetDatabase& assets = world.Assets();
        TemplateLoader& loader = world.Loader();
        SceneObject& root = engine->CreateObject("UI Root");
        root.AddComponent<UIRoot>();
        auto& bg = root.CreateChild("BG").AddComponent<UITexture>();
        bg.mainTexture = assets.LoadTexture("Maps/map01");
        bg.width = 1080;
        bg.height = 1920;
        loader.Instantiate("HomeLayer", root);
        if (shop) loader.Instantiate("ShopPopupLayer", root);
        if (ring) world.GetInput()->InjectFocusMove(FocusMove::Next);
        world.Frames(120);  // past the first frames
    }
};

void BM_HomeScreen(benchmark::State& state) {
    HomeScreen home(state.range(0) != 0, state.range(1) != 0, state.range(2) != 0);
    bench::FrameTimes times;
    const auto presented = home.drawer->FramesPresented(), partial = home.drawer->PartialFrames();
    long long frames = 0;
    for (auto _ : state) {
        times.Time(state, [&] { home.engine->StepFixed(); });
        ++frames;
    }
    times.Report(state);
    state.counters["presented"] = static_cast<double>(home.drawer->FramesPresented() - presented) / static_cast<double>(frames);
    state.counters["partial"] = static_cast<double>(home.drawer->PartialFrames() - partial) / static_cast<double>(frames);
    state.SetLabel(Target(*home.renderer));
}
BENCHMARK(BM_HomeScreen)
    ->ArgNames({"window", "shop", "ring"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Windows open on SDL's dummy video driver unless SDL_VIDEODRIVER names another.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
