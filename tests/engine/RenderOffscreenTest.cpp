#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiTree.h"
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

/// How many pixels of two screenshots of the same size differ; -1 when either cannot be read
/// or their sizes differ.
int DifferingPixels(const std::string& fileA, const std::string& fileB) {
    Picture a(fileA), b(fileB);
    if (!a.Loaded() || !b.Loaded() || a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgb p = a.At(x, y), q = b.At(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++differing;
        }
    return differing;
}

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
        folder.CopyFont();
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

TEST_F(RenderOffscreenTest, APictureTakingOverAGonePicturesUploadShowsItsOwnPixels) {
    // The next floor's map takes the upload of the last one's when their sizes match.
    struct Case {
        const char* what;
        int w, h;
    };
    for (const Case& c : {Case{"same size", 4, 4}, Case{"another size", 6, 3}}) {
        SCOPED_TRACE(c.what);
        Open(108, 192);
        renderer->ReleasePixelsOnUpload(true);
        auto& map = Texture("Map", {0, 0}, 1080, 1920, {255, 0, 0, 255});
        engine.StepFixed();
        map.mainTexture = Solid("Next", c.w, c.h, {0, 0, 255, 255});
        engine.StepFixed();
        Picture shot(Shot());
        ASSERT_TRUE(shot.Loaded());
        EXPECT_TRUE(Near(shot.At(54, 96), {0, 0, 255}));
        EXPECT_EQ(renderer->CachedTextureCount(), 1u);
        engine.Destroy(map.Object());
        engine.StepFixed();
        drawer.reset();
        renderer.reset();
    }
}

// A picture with detail in every pixel, opaque.
TexturePtr Gradient(const std::string& name, int w, int h) {
    SDL_Surface* g = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SDL_Rect px{x, y, 1, 1};
            SDL_FillRect(g, &px, SDL_MapRGBA(g->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 3),
                                             static_cast<Uint8>((x * y) % 256), 255));
        }
    return std::make_shared<const bv::Texture>(name, g);
}

TEST_F(RenderOffscreenTest, RedrawingOnlyWhatChangedGivesTheSamePicture) {
    Open(270, 480);
    // Pictures with detail: a background at its own pixel size, and a stretched one that the
    // changing region cuts into and that must be redrawn whole.
    Texture("Background", {0, 0}, 1080, 1920, {0, 0, 0, 255}).mainTexture = Gradient("gradient", 270, 480);
    Texture("Stretched", {-100, 100}, 600, 600, {0, 0, 0, 255}).mainTexture = Gradient("gradient", 37, 29);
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

// A popup's panel, 60 x 80: a clear margin of 3 columns each side, rounded corners of radius
// 10, and a top band of 16 rows in which only a tab in the middle (columns 20 to 39) is opaque.
TexturePtr Panel() {
    SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, 60, 80, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 60; ++x) {
            const int top = 16, dx = x < 13 ? 13 - x : x > 46 ? x - 46 : 0;
            const int dy = y < top + 10 ? top + 10 - y : y > 69 ? y - 69 : 0;
            const bool shown = y < top ? x >= 20 && x < 40 : x >= 3 && x < 57 && dx * dx + dy * dy <= 100;
            SDL_Rect px{x, y, 1, 1};
            SDL_FillRect(p, &px, SDL_MapRGBA(p->format, static_cast<Uint8>(200 - x), static_cast<Uint8>(100 + y),
                                             40, shown ? 255 : 0));
        }
    return std::make_shared<const bv::Texture>("panel", p);
}

// 270 x 480: a quarter pixel per canvas unit. A stretched panel (twice its picture's size:
// 480 x 640 units at (0, 100), its tab spanning canvas x -80 to 80 above y = 292) over a
// gradient background, and pictures drawn at their own size that move under and around it.
class PartialRedrawTest : public RenderOffscreenTest {
protected:
    void SetUp() override {
        RenderOffscreenTest::SetUp();
        Open(270, 480);
        Texture("Background", {0, 0}, 1080, 1920, {0, 0, 0, 255}).mainTexture = Gradient("background", 270, 480);
        under = &Texture("Under", {0, 0}, 96, 96, {0, 0, 0, 255});
        under->mainTexture = Gradient("under", 24, 24);
        panel = &Texture("Panel", {0, 100}, 480, 640, {0, 0, 0, 255});
        panel->mainTexture = Panel();
        drifter = &Texture("Drifter", {0, -700}, 160, 80, {0, 0, 0, 255});
        drifter->mainTexture = Gradient("drifter", 40, 20);
        // Twice drawn in full, so that stretched copies are the kept ones from here on.
        for (int i = 0; i < 2; ++i) {
            drawer->ForceRedraw();
            engine.StepFixed();
        }
    }

    int Presented(int frames) {
        const auto before = drawer->FramesPresented();
        for (int i = 0; i < frames; ++i) engine.StepFixed();
        return static_cast<int>(drawer->FramesPresented() - before);
    }

    UITexture* under = nullptr;
    UITexture* panel = nullptr;
    UITexture* drifter = nullptr;
};

TEST_F(RenderOffscreenTest, PicturesWhosePixelsGoOnUploadDrawTheSame) {
    // Pictures at their own size, stretched, faded and turned, and a panel that lets the
    // background through at its edges; drawn a few frames so that the stretched copies are
    // made. Then a picture moves where the panel hides it: no frame needs presenting.
    auto draw = [&](bool release, const std::string& file) {
        Open(270, 480);
        renderer->ReleasePixelsOnUpload(release);
        const std::vector<TexturePtr> pictures{Gradient("background", 270, 480), Gradient("stretched", 37, 29),
                                               Gradient("faded", 24, 24), Gradient("turned", 40, 20),
                                               Gradient("hidden", 10, 10), Panel()};
        Texture("Background", {0, 0}, 1080, 1920, {0, 0, 0, 255}).mainTexture = pictures[0];
        Texture("Stretched", {-100, 300}, 600, 600, {0, 0, 0, 255}).mainTexture = pictures[1];
        auto& faded = Texture("Faded", {250, -300}, 300, 300, {0, 0, 0, 255});
        faded.mainTexture = pictures[2];
        faded.SetAlpha(0.5f);
        auto& turned = Texture("Turned", {-250, -600}, 320, 160, {0, 0, 0, 255});
        turned.mainTexture = pictures[3];
        turned.Object().localRotation.z = 30;
        auto& hidden = Texture("Hidden", {200, 380}, 40, 40, {0, 0, 0, 255});
        hidden.mainTexture = pictures[4];
        Texture("Panel", {200, 400}, 240, 320, {0, 0, 0, 255}).mainTexture = pictures[5];
        for (int i = 0; i < 3; ++i) {
            drawer->ForceRedraw();
            engine.StepFixed();
        }
        const auto before = drawer->FramesPresented();
        for (int i = 0; i < 3; ++i) {
            hidden.Object().localPosition.x += 8;
            engine.StepFixed();
        }
        const int presentedWhileHidden = static_cast<int>(drawer->FramesPresented() - before);
        EXPECT_TRUE(renderer->SaveScreenshot(file));
        for (const TexturePtr& t : pictures) EXPECT_EQ(t->Surface() == nullptr, release) << t->Name();
        for (const char* name : {"Background", "Stretched", "Faded", "Turned", "Hidden", "Panel"})
            engine.Destroy(*engine.Find(name));
        engine.StepFixed();
        drawer.reset();
        renderer.reset();
        return presentedWhileHidden;
    };
    const std::string kept = (folder.Root() / "kept.png").string(), released = (folder.Root() / "released.png").string();
    EXPECT_EQ(draw(false, kept), 0);
    EXPECT_EQ(draw(true, released), 0);
    EXPECT_EQ(DifferingPixels(kept, released), 0);
}

// A turned picture shown at another size than its own is turned, from its second frame on,
// from a copy kept at that size, untinted, which an upright twin of the same size shares: the
// turned one tinted and faded, each must look as drawn straight from the upload in its first frame.
TEST_F(RenderOffscreenTest, ATurnedPictureLooksTheSameFromItsKeptCopy) {
    Open(270, 480);
    const TexturePtr picture = Gradient("turned", 37, 29);
    auto& turned = Texture("Turned", {-150, 300}, 400, 300, {0, 0, 0, 255});
    turned.mainTexture = picture;
    turned.Object().localRotation.z = 20;
    turned.color = {1.0f, 0.5f, 0.8f, 0.6f};
    Texture("Twin", {150, -300}, 400, 300, {0, 0, 0, 255}).mainTexture = picture;
    auto frame = [&](const std::string& name) {
        drawer->ForceRedraw();
        engine.StepFixed();
        const std::string file = (folder.Root() / name).string();
        EXPECT_TRUE(renderer->SaveScreenshot(file));
        return file;
    };
    const Picture direct(frame("direct.png")), kept(frame("kept.png"));
    ASSERT_TRUE(direct.Loaded());
    ASSERT_TRUE(kept.Loaded());
    int worst = 0, shown = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 270; ++x) {
            const Rgb p = direct.At(x, y), q = kept.At(x, y);
            if (p.r || p.g || p.b) ++shown;
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    EXPECT_GT(shown, 3 * 100 * 75 / 2);  // both pictures are there
    EXPECT_LE(worst, 8) << "of " << shown << " pixels shown";
}

// A picture spinning on (a confetto) is a new turned copy at every step of its angle. What
// the copies kept take follows the output's size: a few screens of it, not a fixed amount
// that a small window would fill with copies it has no use for.
TEST_F(RenderOffscreenTest, KeptTurnedCopiesTakeAFewScreensOfTheOutputAtMost) {
    for (const PixelSize size : {PixelSize{270, 480}, PixelSize{540, 960}}) {
        const std::string shown = std::to_string(size.w) + " x " + std::to_string(size.h);
        Open(size.w, size.h);
        auto& spinner = Texture("Spinner", {0, 0}, 600, 600, {0, 0, 0, 255});
        spinner.mainTexture = Gradient("spinner", 64, 64);
        const std::size_t screen = static_cast<std::size_t>(size.w) * size.h * 4;
        std::size_t most = 0;
        // Eighty angles, each seen every eighty frames: within the frames a copy is kept unseen.
        for (int frame = 0; frame < 240; ++frame) {
            spinner.Object().localRotation.z = static_cast<float>(frame % 80);
            engine.StepFixed();
            most = std::max(most, renderer->Held().turned);
        }
        EXPECT_LE(most, 8 * screen) << shown;
        EXPECT_GE(most, 2 * screen) << shown << ": the copies are kept up to what they may take";
        engine.Destroy(spinner.Object());
        engine.StepFixed();
    }
}

// A wobble that stops for good (a monster fallen) has its copies go within a second or two of
// frames, while one stopped for a moment (struck, half a second) finds its copies again.
TEST_F(RenderOffscreenTest, TheTurnedCopiesOfAPictureNoLongerTurnedGo) {
    Open(270, 480);
    auto& monster = Texture("Monster", {0, 0}, 600, 600, {0, 0, 0, 255});
    monster.mainTexture = Gradient("monster", 64, 64);
    auto wobble = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            monster.Object().localRotation.z = static_cast<float>(frame % 6) - 3;
            engine.StepFixed();
        }
    };
    auto still = [&](int frames) {
        monster.Object().localRotation.z = 0;
        for (int frame = 0; frame < frames; ++frame) {
            // Something else changes, so that every frame is presented.
            monster.color.a = frame % 2 ? 1.0f : 0.99f;
            engine.StepFixed();
        }
        monster.color.a = 1.0f;
    };
    wobble(24);
    const std::size_t kept = renderer->Held().turned;
    ASSERT_GT(kept, 0u);
    still(30);
    EXPECT_EQ(renderer->Held().turned, kept) << "half a second still keeps them";
    wobble(24);
    still(150);
    EXPECT_EQ(renderer->Held().turned, 0u);
}

// A screen that goes takes its pictures' uploads and every copy made of them along, stretched
// or turned: after a screen change the renderer holds only what the next screen shows.
TEST_F(RenderOffscreenTest, TheCopiesOfAScreenThatWentAreGivenBack) {
    Open(270, 480);
    auto& stretched = Texture("Stretched", {-200, 400}, 300, 200, {0, 0, 0, 255});
    stretched.mainTexture = Gradient("stretched", 37, 29);
    auto& turned = Texture("Turned", {200, -400}, 300, 200, {0, 0, 0, 255});
    turned.mainTexture = Gradient("turned", 37, 29);
    for (int frame = 0; frame < 12; ++frame) {
        turned.Object().localRotation.z = static_cast<float>(frame % 3) * 5;
        engine.StepFixed();
    }
    const SdlRenderer::HeldBytes shown = renderer->Held();
    ASSERT_GT(shown.uploads, 0u);
    ASSERT_GT(shown.stretched, 0u);
    ASSERT_GT(shown.turned, 0u);
    engine.Destroy(stretched.Object());
    engine.Destroy(turned.Object());
    auto& next = Texture("Next", {0, 0}, 100, 100, {9, 9, 9, 255});
    engine.StepFixed();
    engine.StepFixed();
    const SdlRenderer::HeldBytes after = renderer->Held();
    EXPECT_EQ(after.stretched + after.turned, 0u);
    EXPECT_EQ(after.uploads, static_cast<std::size_t>(next.mainTexture->PixelWidth()) * next.mainTexture->PixelHeight() * 4)
        << "the next screen's one picture";
}

// A run drawn only for its screenshots holds nothing of a screen that went after the last
// one, and draws the next whole.
TEST_F(RenderOffscreenTest, ADrawerThatLetsGoOfItsLastFrameHoldsNothingOfAScreenGone) {
    Open(270, 480);
    drawer->SetOnDemand(true);
    auto& panel = Texture("Panel", {0, 0}, 400, 300, {200, 30, 30, 255});
    panel.mainTexture = Gradient("panel", 37, 29);
    engine.StepFixed();
    ASSERT_GT(renderer->Held().uploads, 0u);
    drawer->ReleaseLastFrame();
    EXPECT_GT(renderer->Held().uploads, 0u) << "a picture still shown keeps its upload";
    engine.Destroy(panel.Object());
    for (int frame = 0; frame < 3; ++frame) {
        engine.StepFixed();
        drawer->ReleaseLastFrame();
    }
    EXPECT_EQ(renderer->Held().Total(), 0u);
    EXPECT_EQ(renderer->FramesPresented(), 1) << "nothing drawn meanwhile";
    Texture("Next", {0, 0}, 200, 200, {30, 200, 30, 255});
    EXPECT_TRUE(drawer->DrawFrame());
    const Picture shot(Shot());
    ASSERT_TRUE(shot.Loaded());
    EXPECT_TRUE(Near(shot.At(135, 240), {30, 200, 30}));
    EXPECT_TRUE(Near(shot.At(135 + 40, 240), {0, 0, 0})) << "the panel that went is not drawn";
}

// A glow round a pan: a ring of 40 x 30 pixels, 6 wide, its middle clear, in two colours.
TexturePtr Ring() {
    SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const int edge = std::min({x, y, 39 - x, 29 - y});
            SDL_Rect px{x, y, 1, 1};
            SDL_FillRect(p, &px, SDL_MapRGBA(p->format, 255, static_cast<Uint8>(200 - edge * 20), 40,
                                             edge < 6 ? static_cast<Uint8>(255 - edge * 30) : 0));
        }
    return std::make_shared<const bv::Texture>("ring", p);
}

// A stretched picture whose alpha changes every frame is tinted from its kept stretched copy,
// laid down round its clear middle; each frame must look as that frame drawn by a renderer of
// its own, which stretches and tints straight from the upload, to within a byte of rounding.
TEST_F(RenderOffscreenTest, AFadingStretchedPictureLooksAsDrawnAfresh) {
    Open(270, 480);
    Texture("Background", {0, 0}, 1080, 1920, {0, 0, 0, 255}).mainTexture = Gradient("background", 270, 480);
    auto& glow = Texture("Glow", {0, -200}, 1000, 700, {0, 0, 0, 255});
    glow.mainTexture = Ring();
    std::vector<DrawQuad> quads;
    const std::string mine = (folder.Root() / "mine.png").string(), fresh = (folder.Root() / "fresh.png").string();
    int worst = 0, middleChanged = 0;
    for (int i = 0; i < 8; ++i) {
        glow.SetAlpha(0.45f + 0.07f * static_cast<float>(i));
        engine.StepFixed();
        const CanvasLayout layout = CanvasLayout::Compute({270, 480});
        CollectDrawList(engine, layout, db.get(), quads);
        auto reference = CreateOffscreenRenderer(270, 480);
        reference->BeginFrame(layout);
        for (const DrawQuad& q : quads) reference->Draw(q);
        reference->EndFrame();
        ASSERT_TRUE(renderer->SaveScreenshot(mine));
        ASSERT_TRUE(reference->SaveScreenshot(fresh));
        const Picture a(mine), b(fresh);
        ASSERT_TRUE(a.Loaded() && b.Loaded());
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 270; ++x) {
                const Rgb p = a.At(x, y), q = b.At(x, y);
                worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        // The middle of the ring: the background's own pixel.
        const Rgb mid = a.At(135, 530 / 2), under = {(135 * 7) % 256, ((530 / 2) * 3) % 256, (135 * (530 / 2)) % 256};
        if (!Near(mid, under, 0)) ++middleChanged;
    }
    EXPECT_LE(worst, 2);
    EXPECT_EQ(middleChanged, 0);
}

// A fading picture laid down from its kept stretched copy is blended by the renderer itself:
// to the very pixels that SDL's blitter gives, fading the same copy over the same frame.
TEST_F(RenderOffscreenTest, AFadedKeptCopyLaysDownWhatSdlsBlitterWould) {
    Open(270, 480);
    Texture("Background", {0, 0}, 1080, 1920, {0, 0, 0, 255}).mainTexture = Gradient("background", 270, 480);
    engine.StepFixed();
    const std::string under = (folder.Root() / "under.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(under));
    auto& glow = Texture("Glow", {10, -200}, 1000, 702, {0, 0, 0, 255});
    glow.mainTexture = Ring();
    glow.SetAlpha(0.5f);
    engine.StepFixed();  // drawn straight from the upload; its stretched copy is kept from here on
    glow.SetAlpha(0.55f);
    engine.StepFixed();
    const Picture mine(Shot());

    SDL_Surface* loaded = IMG_Load(under.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const PixelRect placed = WholePixelRect(drawer->LastFrame()[1], CanvasLayout::Compute({270, 480}));
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, placed.w, placed.h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(SDL_SoftStretchLinear(glow.mainTexture->Surface(), nullptr, copy, nullptr), 0);
    SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(copy, ColorByte(0.55f));
    SDL_Rect at{placed.x, placed.y, placed.w, placed.h};
    ASSERT_EQ(SDL_BlitSurface(copy, nullptr, expected, &at), 0);
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 270; ++x) {
            const Uint8* p = static_cast<const Uint8*>(expected->pixels) + y * expected->pitch + x * 4;
            const Rgb m = mine.At(x, y);
            if (m.r != p[0] || m.g != p[1] || m.b != p[2]) ++differing;
        }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(copy);
    SDL_FreeSurface(expected);
}

// A translucent colour (a fader) is blended over the frame by the renderer itself: to the very
// pixels that SDL's own fill gives over the same frame.
TEST_F(RenderOffscreenTest, ATranslucentFillLaysDownWhatSdlsOwnWould) {
    Open(270, 480);
    Texture("Background", {0, 0}, 1080, 1920, {0, 0, 0, 255}).mainTexture = Gradient("background", 270, 480);
    engine.StepFixed();
    const std::string under = (folder.Root() / "under.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(under));
    // 400 canvas units square about the middle: pixels 85 to 184 across, 190 to 289 down;
    // an odd width too, so that a row ends on a pixel of its own.
    Texture("Fader", {0, 0}, 400, 400, {40, 120, 200, 255}).SetAlpha(0.6f);
    Texture("Strip", {-2, -500}, 404, 40, {250, 10, 90, 255}).SetAlpha(0.3f);
    drawer->ForceRedraw();
    engine.StepFixed();
    const Picture mine(Shot());

    SDL_Surface* loaded = IMG_Load(under.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
    ASSERT_NE(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    const PixelRect fader = WholePixelRect(drawer->LastFrame()[1], CanvasLayout::Compute({270, 480}));
    const PixelRect strip = WholePixelRect(drawer->LastFrame()[2], CanvasLayout::Compute({270, 480}));
    EXPECT_EQ(fader, (PixelRect{85, 190, 100, 100}));
    EXPECT_EQ(strip.w % 2, 1);
    const SDL_Rect fills[2] = {{fader.x, fader.y, fader.w, fader.h}, {strip.x, strip.y, strip.w, strip.h}};
    SDL_SetRenderDrawColor(sdl, 40, 120, 200, 153);
    SDL_RenderFillRect(sdl, &fills[0]);
    SDL_SetRenderDrawColor(sdl, 250, 10, 90, 77);
    SDL_RenderFillRect(sdl, &fills[1]);
    SDL_RenderFlush(sdl);
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 270; ++x) {
            const Uint8* p = static_cast<const Uint8*>(expected->pixels) + y * expected->pitch + x * 4;
            const Rgb m = mine.At(x, y);
            if (m.r != p[0] || m.g != p[1] || m.b != p[2]) ++differing;
        }
    EXPECT_EQ(differing, 0);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(expected);
}

TEST_F(PartialRedrawTest, ChangesThatShowNoNewPixelsPresentNothing) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool shows;
    };
    SceneObject& u = under->Object();
    const Case cases[] = {
        {"a drift of a tenth of a pixel", [&] { drifter->Object().localPosition.x += 0.4f; }, false},
        {"an alpha change within one byte", [&] { drifter->color.a = 0.999f; }, false},
        {"a move under the panel's opaque middle", [&] { u.localPosition = {40, 120, 0}; }, false},
        {"a move under the panel's opaque tab", [&] { u.localPosition = {0, 330, 0}; }, false},
        {"a move beside the tab, under nothing", [&] { u.localPosition = {-150, 340, 0}; }, true},
        {"a move under the panel's transparent corner", [&] { u.localPosition = {-200, -160, 0}; }, true},
        {"a move two pixels into the panel's clear margin", [&] { u.localPosition = {-176, 0, 0}; }, true},
        {"a move one pixel into the clear band beside the tab", [&] { u.localPosition = {-150, 252, 0}; }, true},
        {"a drift that crosses to the next pixel", [&] { drifter->Object().localPosition.x += 4.0f; }, true},
        {"the panel itself moving", [&] { panel->Object().localPosition.y += 8; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(Presented(2), c.shows ? 1 : 0);
    }
}

// What the renderer calls opaque in a picture (its opaque area, and the small regions it says it
// covers) shows the same pixels over a black and over a white background, at any placement.
TEST_F(RenderOffscreenTest, WhatIsCalledOpaqueHidesAnyBackground) {
    Open(270, 480);
    struct Case {
        const char* what;
        Vec2 at;
        int w, h;
    };
    const Case cases[] = {
        {"at its own size", {0, 0}, 240, 320},
        {"stretched twice", {0, 100}, 480, 640},
        {"stretched unevenly, off the pixel grid", {13.3f, -47.1f}, 329, 928},
    };
    auto& background = Texture("Background", {0, 0}, 1080, 1920, {0, 0, 0, 255});
    auto& panel = Texture("Panel", {0, 0}, 1, 1, {0, 0, 0, 255});
    panel.mainTexture = Panel();
    const CanvasLayout layout = CanvasLayout::Compute({270, 480});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel.Object().localPosition = {c.at.x, c.at.y, 0};
        panel.width = c.w;
        panel.height = c.h;
        std::vector<std::unique_ptr<Picture>> over;
        for (SDL_Color bg : {SDL_Color{0, 0, 0, 255}, SDL_Color{255, 255, 255, 255}}) {
            background.mainTexture = Solid(bg.r ? "white" : "black", 4, 4, bg);
            for (int pass = 0; pass < 2; ++pass) {  // the second with the kept stretched copy
                drawer->ForceRedraw();
                engine.StepFixed();
            }
            over.push_back(std::make_unique<Picture>(Shot()));
        }
        const DrawQuad& quad = drawer->LastFrame().back();
        ASSERT_EQ(quad.texture, panel.mainTexture);
        auto same = [&](int x, int y) {
            const Rgb a = over[0]->At(x, y), b = over[1]->At(x, y);
            return a.r == b.r && a.g == b.g && a.b == b.b;
        };
        const PixelRect area = renderer->OpaqueArea(quad, layout);
        int claimed = 0, wrong = 0, covered = 0, opaque = 0;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) {
                ++claimed;
                if (!same(x, y)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "of " << claimed << " pixels in the opaque area";
        // Every 2 x 2 square over the whole picture and around it.
        const PixelRect placed = WholePixelRect(quad, layout);
        wrong = 0;
        for (int y = placed.y - 2; y < placed.y + placed.h + 2; y += 2)
            for (int x = placed.x - 2; x < placed.x + placed.w + 2; x += 2) {
                const bool hidden = same(x, y) && same(x + 1, y) && same(x, y + 1) && same(x + 1, y + 1);
                if (hidden) ++opaque;
                if (renderer->Covers(quad, layout, {x, y, 2, 2})) {
                    ++covered;
                    if (!hidden) ++wrong;
                }
            }
        EXPECT_EQ(wrong, 0) << "of " << covered << " squares said to be covered";
        // The opaque area is one rectangle inside the body (which is two thirds of the picture);
        // the squares beside it know all of what is opaque but for a rim of a pixel or two.
        EXPECT_GT(claimed, static_cast<int>(placed.w * placed.h * 0.4));
        EXPECT_GT(covered, opaque * 8 / 10);
    }
}

// The pixels after every frame, whether it was redrawn in part, in full or not at all, are those
// of the same frame drawn in full by a renderer of its own.
TEST_F(PartialRedrawTest, EveryFrameLooksAsIfDrawnInFull) {
    auto reference = CreateOffscreenRenderer(270, 480);
    auto& label = engine.CreateObject("Count").AddComponent<Label>();
    label.text = "0";
    SceneObject& turning = Texture("Spinner", {300, -400}, 200, 40, {255, 255, 0, 255}).Object();
    auto& fader = Texture("Fader", {-300, -400}, 200, 200, {255, 255, 255, 255});
    std::vector<DrawQuad> quads;
    const std::string mine = (folder.Root() / "mine.png").string(), full = (folder.Root() / "full.png").string();
    int compared = 0;
    for (int i = 0; i < 48; ++i) {
        // To and fro across the panel, out past its edges, corners and tab, by a few pixels
        // a frame.
        const float t = static_cast<float>(i);
        under->Object().localPosition = {290.0f * std::sin(t * 0.37f), 110.0f + 330.0f * std::sin(t * 0.23f), 0};
        drifter->Object().localPosition.x += 0.6f;
        // Now and then something in the open changes too; in between, only hidden changes.
        if (i % 4 == 0) turning.localRotation.z += 7;
        if (i % 3 == 0) fader.SetAlpha(1.0f - static_cast<float>(i % 7) / 14.0f);
        if (i % 5 == 0) label.text = std::to_string(i * 13);
        engine.StepFixed();

        const CanvasLayout layout = CanvasLayout::Compute({270, 480});
        CollectDrawList(engine, layout, db.get(), quads);
        for (int pass = 0; pass < 2; ++pass) {  // the second with the kept stretched copies
            reference->BeginFrame(layout);
            for (const DrawQuad& q : quads) reference->Draw(q);
            reference->EndFrame();
        }
        ASSERT_TRUE(renderer->SaveScreenshot(mine));
        ASSERT_TRUE(reference->SaveScreenshot(full));
        EXPECT_EQ(DifferingPixels(mine, full), 0) << "frame " << i;
        ++compared;
    }
    EXPECT_EQ(compared, 48);
    // The point of it: most frames redrew a part, some nothing at all.
    EXPECT_GE(drawer->PartialFrames(), 24);
    EXPECT_GE(drawer->FramesSkipped(), 1);
}

// Under tumbling dice: what lies beneath the first quad that changes in a rectangle is laid
// down again from the last frame, not drawn anew; every frame still looks as drawn in full,
// also when something beneath changes after all, and when the first quad to change is another
// from frame to frame (a die that turns up a new face every other frame). Everything is shown
// at its own size, so that both renderers draw it the same way whatever they keep.
TEST_F(RenderOffscreenTest, WhatLiesBeneathTheDiceIsLaidDownAsItWasDrawn) {
    Open(270, 480);
    auto reference = CreateOffscreenRenderer(270, 480);
    Texture("Background", {0, 0}, 1080, 1920, {0, 0, 0, 255}).mainTexture = Gradient("background", 270, 480);
    UITexture& pan = Texture("Pan", {0, -600}, 900, 300, {0, 0, 0, 255});
    pan.mainTexture = Gradient("pan", 225, 75);
    UITexture& slow = Texture("SlowDie", {-200, -600}, 120, 120, {255, 255, 255, 255});
    UITexture& quick = Texture("QuickDie", {200, -600}, 120, 120, {255, 255, 255, 255});
    // Over both dice, changing every frame, as the pan's glow does.
    UITexture& bar = Texture("Bar", {0, -600}, 800, 40, {255, 255, 255, 255});
    slow.depth = quick.depth = 1;
    bar.depth = 2;
    const TexturePtr faces[2] = {Gradient("face1", 30, 30), Solid("face2", 30, 30, {200, 40, 40, 255})};
    std::vector<DrawQuad> quads;
    const std::string mine = (folder.Root() / "mine.png").string(), full = (folder.Root() / "full.png").string();
    for (int i = 0; i < 40; ++i) {
        quick.mainTexture = faces[i % 2];
        slow.mainTexture = faces[(i / 2) % 2];
        bar.color = {1.0f, static_cast<float>(i) / 40.0f, 0.2f, 0.5f};
        if (i == 20) pan.mainTexture = Solid("pan2", 225, 75, {30, 90, 160, 255});  // beneath the dice after all
        engine.StepFixed();

        const CanvasLayout layout = CanvasLayout::Compute({270, 480});
        CollectDrawList(engine, layout, db.get(), quads);
        reference->BeginFrame(layout);
        for (const DrawQuad& q : quads) reference->Draw(q);
        reference->EndFrame();
        ASSERT_TRUE(renderer->SaveScreenshot(mine));
        ASSERT_TRUE(reference->SaveScreenshot(full));
        EXPECT_EQ(DifferingPixels(mine, full), 0) << "frame " << i;
    }
    // Most frames laid the background and the pan down again: all but the first two, and two
    // more after the pan changed.
    EXPECT_GE(renderer->BackdropsLaid(), 34);
}

// A map zooming in is stretched from a kept copy of its own size, straight into the frame or,
// when it reaches past it, through pixels of its shown size: to the very pixels that its copy
// kept at that size gives once the zoom stops there. Sharp squares, so a pixel off shows.
TEST_F(RenderOffscreenTest, AZoomingPictureLooksAsItsKeptCopyOnceItStops) {
    Open(720, 1280);
    SDL_Surface* squares = SDL_CreateRGBSurfaceWithFormat(0, 90, 160, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 90; ++x)
            static_cast<Uint32*>(squares->pixels)[y * 90 + x] =
                SDL_MapRGBA(squares->format, (x / 3 + y / 3) % 2 ? 250 : 10, static_cast<Uint8>(x * 2), static_cast<Uint8>(y), 255);
    UITexture& map = Texture("Map", {0, 0}, 1080, 1920, {0, 0, 0, 255});
    map.mainTexture = std::make_shared<const bv::Texture>("squares", squares);
    ASSERT_TRUE(map.mainTexture->Opaque());
    // Inside the frame, then past its edges by more and more.
    for (float zoom : {0.8f, 1.37f, 2.2f, 3.0f}) {
        SCOPED_TRACE(zoom);
        map.width = static_cast<int>(1080 * zoom);
        map.height = static_cast<int>(1920 * zoom);
        engine.StepFixed();
        const Picture zooming(Shot());
        drawer->ForceRedraw();
        engine.StepFixed();  // the same size again: its stretched copy is kept and laid down
        const Picture stopped(Shot());
        int differing = 0;
        for (int y = 0; y < 1280; ++y)
            for (int x = 0; x < 720; ++x) {
                const Rgb a = zooming.At(x, y), b = stopped.At(x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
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
