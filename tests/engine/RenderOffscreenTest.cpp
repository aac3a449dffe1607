#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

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
#include "tests/engine/AssetTestFolder.h"

namespace bv {
namespace {

TexturePtr Solid(const std::string& name, int w, int h, SDL_Color c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return std::make_shared<const Texture>(name, s);
}

struct Rgb {
    int r, g, b;
};

/// Pixels of a PNG file, read back the way any viewer would.
class Picture {
public:
    explicit Picture(const std::string& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool Loaded() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    Rgb At(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 6) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << ") is not near (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ")";
}

class RenderOffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.WriteSvg("atlases/ui/green.svg", 10, 10, "#00ff00");
        // Left half green, right half magenta: shows which part of a picture is drawn where.
        folder.Write("atlases/ui/halves.svg",
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">"
                     "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#00ff00\"/>"
                     "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff00ff\"/></svg>");
        db = std::make_unique<AssetDatabase>(folder.Root());
        engine.services.assets = db.get();
        engine.CreateObject("UI Root").AddComponent<UIRoot>();
    }

    void Open(int w, int h) {
        renderer = CreateOffscreenRenderer(w, h);
        engine.services.renderer = renderer.get();
        drawer = std::make_unique<UiDrawer>(engine, *renderer);
    }

    UITexture& Texture(const std::string& name, Vec2 at, int w, int h, SDL_Color c) {
        auto& o = engine.CreateObject(name);
        o.localPosition = {at.x, at.y, 0};
        auto& t = o.AddComponent<UITexture>();
        t.mainTexture = Solid(name, 4, 4, c);
        t.width = w;
        t.height = h;
        return t;
    }

    std::string Shot() {
        const std::string file = (folder.Root() / "shot.png").string();
        EXPECT_TRUE(renderer->SaveScreenshot(file));
        return file;
    }

    test::AssetTestFolder folder;
    Engine engine;
    std::unique_ptr<AssetDatabase> db;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<UiDrawer> drawer;
};

// 540 x 960 pixels: half a pixel per canvas unit, canvas point (x, y) at pixel (270 + x/2, 480 - y/2).
TEST_F(RenderOffscreenTest, ScreenshotShowsSpritesTexturesAndLabels) {
    Open(540, 960);
    Texture("Background", {0, 0}, 1080, 1920, {0, 0, 255, 255});
    // Pictures of one colour are filled; this one has two and is copied: red left, dark red right.
    auto& red = Texture("Red", {-200, 300}, 200, 200, {255, 0, 0, 255});
    {
        SDL_Surface* two = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(two, nullptr, SDL_MapRGBA(two->format, 255, 0, 0, 255));
        SDL_Rect right{2, 0, 2, 4};
        SDL_FillRect(two, &right, SDL_MapRGBA(two->format, 128, 0, 0, 255));
        red.mainTexture = std::make_shared<const bv::Texture>("two", two);
    }
    // A bar reaching right from its object, turned a quarter counter-clockwise: it points up.
    auto& bar = Texture("Bar", {0, -600}, 200, 40, {255, 0, 0, 255});
    bar.pivot = {0, 0.5f};
    bar.Object().localRotation.z = 90;

    auto& glass = engine.CreateObject("Glass");
    glass.localPosition = {200, -300, 0};
    auto& g = glass.AddComponent<Sprite>();
    g.atlas = "ui";
    g.spriteName = "halves";  // two colours: a tinted copy, not a fill
    g.width = g.height = 200;
    g.SetAlpha(0.5f);

    auto& half = engine.CreateObject("Half");
    half.localPosition = {-200, -300, 0};
    auto& h = half.AddComponent<Sprite>();
    h.atlas = "ui";
    h.spriteName = "halves";
    h.width = h.height = 200;
    h.fillAmount = 0.5f;

    auto& title = engine.CreateObject("Title");
    title.localPosition = {0, 600, 0};
    auto& label = title.AddComponent<Label>();
    label.text = "IIII";
    label.fontSize = 160;
    label.width = 800;
    label.height = 200;
    label.color = {1, 1, 0, 1};

    // The first frame draws every picture directly; the next one from the pictures the renderer
    // prepares for copies that stay the same (stretched and tinted once).
    for (const char* frame : {"first frame", "second frame"}) {
        SCOPED_TRACE(frame);
        drawer->ForceRedraw();
        engine.StepFixed();
        Picture shot(Shot());
        ASSERT_TRUE(shot.Loaded());
        ASSERT_EQ(shot.Width(), 540);
        ASSERT_EQ(shot.Height(), 960);

        EXPECT_TRUE(Near(shot.At(5, 5), {0, 0, 255}));        // background
        EXPECT_TRUE(Near(shot.At(140, 330), {255, 0, 0}));    // red square: 120..220 x 280..380
        EXPECT_TRUE(Near(shot.At(125, 285), {255, 0, 0}));
        EXPECT_TRUE(Near(shot.At(210, 375), {128, 0, 0}));
        EXPECT_TRUE(Near(shot.At(115, 330), {0, 0, 255}));
        EXPECT_TRUE(Near(shot.At(330, 630), {0, 128, 128}, 10));  // half-transparent green over blue
        EXPECT_TRUE(Near(shot.At(410, 630), {128, 0, 255}, 10));  // and magenta
        EXPECT_TRUE(Near(shot.At(125, 630), {0, 255, 0}));    // fill 0.5 shows the picture's left half,
        EXPECT_TRUE(Near(shot.At(166, 630), {0, 255, 0}));    // green up to the middle
        EXPECT_TRUE(Near(shot.At(200, 630), {0, 0, 255}));    // and nothing right of it
        EXPECT_TRUE(Near(shot.At(270, 700), {255, 0, 0}));    // the bar: 260..280 x 680..780
        EXPECT_TRUE(Near(shot.At(270, 800), {0, 0, 255}));
        EXPECT_TRUE(Near(shot.At(290, 700), {0, 0, 255}));

        // The label: yellow strokes inside its printed box around pixel (270, 180), none outside.
        const Vec2 size = label.PrintedSize() * 0.5f;
        int yellow = 0, strayYellow = 0;
        for (int y = 100; y < 260; ++y)
            for (int x = 0; x < 540; ++x) {
                Rgb p = shot.At(x, y);
                if (p.r > 200 && p.g > 200 && p.b < 60) {
                    const bool inside = static_cast<float>(std::abs(x - 270)) <= size.x / 2 + 1 &&
                                        static_cast<float>(std::abs(y - 180)) <= size.y / 2 + 1;
                    (inside ? yellow : strayYellow)++;
                }
            }
        EXPECT_GT(yellow, 200);
        EXPECT_EQ(strayYellow, 0);
    }
}

TEST_F(RenderOffscreenTest, AWideOutputIsPillarboxedInBlack) {
    Open(1000, 960);  // canvas 720 pixels wide, from x = 140
    Texture("Background", {0, 0}, 4000, 4000, {0, 0, 255, 255});  // larger than the canvas: clipped
    engine.StepFixed();
    EXPECT_EQ(UIRoot::ScreenWidth(), 720);
    Picture shot(Shot());
    ASSERT_TRUE(shot.Loaded());
    EXPECT_EQ(shot.Width(), 1000);
    EXPECT_TRUE(Near(shot.At(100, 480), {0, 0, 0}));
    EXPECT_TRUE(Near(shot.At(141, 480), {0, 0, 255}));
    EXPECT_TRUE(Near(shot.At(858, 10), {0, 0, 255}));
    EXPECT_TRUE(Near(shot.At(870, 950), {0, 0, 0}));
}

TEST_F(RenderOffscreenTest, UploadedTexturesGoWhenTheirPictureGoes) {
    Open(108, 192);
    auto& a = Texture("A", {0, 0}, 100, 100, {255, 0, 0, 255});
    Texture("B", {0, 200}, 100, 100, {0, 255, 0, 255});
    engine.StepFixed();
    EXPECT_EQ(renderer->CachedTextureCount(), 2u);
    a.mainTexture = Solid("A2", 4, 4, {9, 9, 9, 255});
    engine.StepFixed();
    EXPECT_EQ(renderer->CachedTextureCount(), 2u);  // the first picture is gone, its upload too
    engine.Destroy(a.Object());
    engine.StepFixed();
    EXPECT_EQ(renderer->CachedTextureCount(), 1u);
    EXPECT_EQ(renderer->FramesPresented(), 3);
}

TEST_F(RenderOffscreenTest, RedrawingOnlyWhatChangedGivesTheSamePicture) {
    Open(270, 480);
    // Pictures with detail: a background at its own pixel size, and a stretched one that the
    // changing region cuts into and that must be redrawn whole.
    auto gradient = [](int w, int h) {
        SDL_Surface* g = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                SDL_Rect px{x, y, 1, 1};
                SDL_FillRect(g, &px, SDL_MapRGBA(g->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 3),
                                                 static_cast<Uint8>((x * y) % 256), 255));
            }
        return std::make_shared<const bv::Texture>("gradient", g);
    };
    Texture("Background", {0, 0}, 1080, 1920, {0, 0, 0, 255}).mainTexture = gradient(270, 480);
    Texture("Stretched", {-100, 100}, 600, 600, {0, 0, 0, 255}).mainTexture = gradient(37, 29);
    auto& mover = Texture("Mover", {-300, 0}, 150, 150, {255, 0, 0, 255});
    auto& spinner = Texture("Spinner", {200, 400}, 300, 60, {255, 255, 0, 255});
    auto& fader = Texture("Fader", {0, -500}, 400, 400, {255, 255, 255, 255});
    auto& label = engine.CreateObject("Count").AddComponent<Label>();
    label.text = "0";
    for (int i = 0; i < 12; ++i) {
        mover.Object().localPosition.x += 37;
        spinner.Object().localRotation.z += 17;
        fader.SetAlpha(1.0f - static_cast<float>(i) / 12.0f);
        label.text = std::to_string(i * 7);  // a new picture of another size, in place
        engine.StepFixed();
    }
    EXPECT_GE(drawer->PartialFrames(), 10);
    Picture partial(Shot());
    drawer->ForceRedraw();
    engine.StepFixed();
    ASSERT_TRUE(renderer->SaveScreenshot((folder.Root() / "full.png").string()));
    Picture fresh((folder.Root() / "full.png").string());
    ASSERT_TRUE(partial.Loaded());
    ASSERT_TRUE(fresh.Loaded());
    int differing = 0, maxDiff = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 270; ++x) {
            Rgb a = partial.At(x, y), b = fresh.At(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
            maxDiff = std::max({maxDiff, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_EQ(differing, 0) << "max " << maxDiff;
}

// A real window on SDL's dummy video driver (what ctest sets): the same drawing, read back from
// the window for a screenshot, and the desktop switches.
TEST(RenderWindowTest, WindowDrawsLetterboxedAndRemembersItsSize) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    {
        Engine engine;
        std::unique_ptr<SdlRenderer> window;
        try {
            window = CreateWindowRenderer("test", 400, 300);
        } catch (const std::exception& e) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            GTEST_SKIP() << e.what();
        }
        UiDrawer drawer(engine, *window);
        auto& bg = engine.CreateObject("BG").AddComponent<UITexture>();
        bg.mainTexture = Solid("bg", 4, 4, {0, 200, 0, 255});
        bg.width = 1080;
        bg.height = 1920;
        engine.StepFixed();
        EXPECT_EQ(UIRoot::ScreenWidth(), 225);  // 300 pixels high at 3:4 at most
        engine.StepFixed();                   // nothing changed: the window keeps its picture

        test::AssetTestFolder folder;
        const std::string file = (folder.Root() / "window.png").string();
        ASSERT_TRUE(window->SaveScreenshot(file));
        Picture shot(file);
        ASSERT_TRUE(shot.Loaded());
        EXPECT_EQ(shot.Width(), window->OutputSize().w);
        EXPECT_TRUE(Near(shot.At(shot.Width() / 2, shot.Height() / 2), {0, 200, 0}));
        EXPECT_TRUE(Near(shot.At(5, shot.Height() / 2), {0, 0, 0}));

        window->SetWindowedSize({270, 480});
        EXPECT_EQ(window->WindowedSize(), (PixelSize{270, 480}));
        window->SetFullscreen(true);
        if (window->IsFullscreen()) {
            EXPECT_EQ(window->WindowedSize(), (PixelSize{270, 480}));  // what to remember for next time
            window->ToggleFullscreen();
            EXPECT_FALSE(window->IsFullscreen());
        }
        EXPECT_EQ(window->WindowedSize(), (PixelSize{270, 480}));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace bv
