// Cost of drawing one frame of a busy screen on the offscreen software renderer (what headless
// runs and screenshots use): a full-screen background, 40 sprites of 150 x 150 canvas units with
// alpha and 5 labels, at 1080 x 1920 and at 540 x 960 pixels. The sprites are dice pictures with
// transparent corners, drawn at widget alpha 100 % (third argument 100) or faded to 85 % (85),
// which costs SDL's software blitter much more. "Full" draws and presents every iteration (the
// renderer keeps stretched and tinted copies that stay the same, as on a still screen);
// "Fading" changes every sprite's alpha each frame, so nothing can be kept (the worst case);
// "Idle" is a frame whose draw list did not change, which is only built and compared.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UiDrawer.h"

namespace {

using namespace bv;

struct BusyScreen {
    Engine engine;
    AssetDatabase assets{BV_ASSET_DIR};
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<UiDrawer> drawer;

    BusyScreen(int w, int h, float spriteAlpha = 1.0f) {
        engine.services.assets = &assets;
        renderer = CreateOffscreenRenderer(w, h);
        engine.services.renderer = renderer.get();
        drawer = std::make_unique<UiDrawer>(engine, *renderer);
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

}  // namespace

BENCHMARK_MAIN();
