/*
 * Checks what UI widgets put on the screen by stepping an engine and reading the quads the drawer
 * collected for its last frame. The fixture writes a small asset folder, opens a database on it
 * and draws to a renderer without a window, whose output size the tests change to act out
 * different screens. Canvas points have their origin in the middle with y upwards, and the canvas
 * is 1920 units high unless a test changes that. Later parts load fields from JSON, check names in
 * data, and cover text size, wrapping and the layouts that make room for longer text.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/StateDump.h"
#include "engine/core/Json.h"
#include "engine/render/FontCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextWrap.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColumnLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RoomForText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UiDrawer.h"
#include "tests/engine/AssetTestFolder.h"

namespace bv {
namespace {

// Filling with one known colour and naming the texture lets a test recognise it by its name or by
// its pixels. The surface passes to the texture and is not freed here.
TexturePtr Solid(const std::string& name, int w = 4, int h = 4, SDL_Color c = {255, 255, 255, 255}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return std::make_shared<const Texture>(name, s);
}

/// Whether an opaque pixel of this colour is in the picture.
bool HasPixel(const TexturePtr& t, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = t->Surface();
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8 pr, pg, pb, pa;
            // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes. The read takes
            // 4 bytes per pixel, so the surface must have a 32-bit format.
            const Uint32 p = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
            SDL_GetRGBA(p, s->format, &pr, &pg, &pb, &pa);
            // Half-transparent pixels do not count, so the smoothed edges of letters cannot pass
            // for a colour.
            if (pa == 255 && pr == r && pg == g && pb == b) return true;
        }
    return false;
}

void ExpectRect(const RectF& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

class UiWidgetTest : public ::testing::Test {
protected:
    // The order matters: the files are in place before the database opens the folder, and the
    // database is in the engine's services before the drawer is made. The sizes given here, such
    // as 40 x 10 for bar, are the ones the tests expect back.
    void SetUp() override {
        folder.WriteSvg("atlases/ui/bar.svg", 40, 10);
        folder.WriteSvg("atlases/ui/btn_on.svg", 8, 8);
        folder.WriteSvg("atlases/ui/btn_down.svg", 8, 8);
        folder.WriteSvg("Resources/Maps/map01.svg", 30, 60);
        folder.CopyFont();
        db = std::make_unique<AssetDatabase>(folder.Root());
        engine.services.assets = db.get();
        drawer = std::make_unique<UiDrawer>(engine, renderer);
        engine.CreateObject("UI Root").AddComponent<UIRoot>();
    }

    /// A texture widget whose quads can be told apart by the texture's name.
    UITexture& Tex(SceneObject& o, const std::string& name, int depth = 0) {
        auto& t = o.AddComponent<UITexture>();
        t.mainTexture = Solid(name);
        t.depth = depth;
        return t;
    }

    // Names come in drawing order, back to front, so comparing the list checks both which widgets
    // are drawn and what lies over what.
    std::vector<std::string> DrawnNames() {
        std::vector<std::string> names;
        for (auto& q : drawer->LastFrame()) names.push_back(q.texture->Name());
        return names;
    }

    // Members are destroyed in reverse order, so the drawer goes before the renderer and the
    // engine it was built on, and the folder outlasts the database that reads it.
    test::AssetTestFolder folder;
    Engine engine;
    NullRenderer renderer;
    std::unique_ptr<AssetDatabase> db;
    std::unique_ptr<UiDrawer> drawer;
};

TEST(CanvasLayoutTest, CanvasFollowsTheAspectWithinThePortraitRange) {
    struct Case {
        PixelSize output;
        PixelRect viewport;
        float canvasWidth;
    };
    // Width follows the aspect between 9:21 and 3:4, and beyond those limits bars appear. 1920 x
    // 1080 keeps 1080 * 3/4 = 810 pixels, with (1920 - 810) / 2 = 555 on each side; 1000 x 3000
    // keeps 1000 * 21/9 = 2333 rows and starts at 333. Half pixels are dropped.
    const Case cases[] = {
        {{1080, 1920}, {0, 0, 1080, 1920}, 1080.0f},
        {{540, 960}, {0, 0, 540, 960}, 1080.0f},
        {{1125, 2436}, {0, 0, 1125, 2436}, 1920.0f * 1125 / 2436},
        {{1440, 1920}, {0, 0, 1440, 1920}, 1440.0f},      // 3:4, the widest kept
        {{1920, 1080}, {555, 0, 810, 1080}, 1440.0f},     // landscape: pillarboxed at 3:4
        {{1000, 3000}, {0, 333, 1000, 2333}, 1920.0f * 1000 / 2333},  // taller than 9:21: letterboxed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.output.w) + "x" + std::to_string(c.output.h));
        CanvasLayout l = CanvasLayout::Compute(c.output);
        EXPECT_EQ(l.viewport, c.viewport);
        EXPECT_FLOAT_EQ(l.canvasHeight, 1920.0f);
        EXPECT_NEAR(l.canvasWidth, c.canvasWidth, 0.01f);
        EXPECT_FLOAT_EQ(l.pixelsPerUnit, static_cast<float>(c.viewport.h) / 1920.0f);
    }
}

TEST(CanvasLayoutTest, OutputPixelsMapToCanvasPointsThroughTheBars) {
    struct Case {
        PixelSize output;
        Vec2 pixel;
        Vec2 canvas;
    };
    // A point is its distance from the middle of the output divided by pixels per unit, with y
    // turned round. For 1920 x 1080 the scale is 1080 / 1920 = 0.5625, so pixel 555 gives (555 -
    // 960) / 0.5625 = -720.
    const Case cases[] = {
        {{1080, 1920}, {540, 960}, {0, 0}},
        {{1080, 1920}, {0, 0}, {-540, 960}},
        {{540, 960}, {540, 960}, {540, -960}},
        {{1920, 1080}, {555, 0}, {-720, 960}},        // left edge of the pillarboxed canvas
        {{1920, 1080}, {960, 540}, {0, 0}},
        {{1920, 1080}, {100, 540}, {-860 * 1920.0f / 1080, 0}},  // in the left bar: off the canvas
        {{1000, 3000}, {500, 333}, {0, 960}},  // top edge of the letterboxed canvas
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.output.w) + "x" + std::to_string(c.output.h));
        CanvasLayout l = CanvasLayout::Compute(c.output);
        Vec2 p = l.OutputToCanvas(c.pixel);
        EXPECT_NEAR(p.x, c.canvas.x, 0.01f);
        EXPECT_NEAR(p.y, c.canvas.y, 0.01f);
        // Mapping back has to work for points in the bars too, so the conversion may not clamp to
        // the canvas.
        Vec2 back = l.CanvasToOutput(p);
        EXPECT_NEAR(back.x, c.pixel.x, 0.01f);
        EXPECT_NEAR(back.y, c.pixel.y, 0.01f);
    }
    EXPECT_FALSE(CanvasLayout::Compute({1920, 1080}).InsideCanvas(CanvasLayout::Compute({1920, 1080}).OutputToCanvas({100, 540})));
}

TEST_F(UiWidgetTest, ScreenSizeIsTheViewportInPixels) {
    renderer.SetOutputSize({1125, 2436});
    EXPECT_EQ(UIRoot::ScreenWidth(), 1125);
    EXPECT_EQ(UIRoot::ScreenHeight(), 2436);
    renderer.SetOutputSize({1920, 1080});
    // The pillarboxed part counts, not the whole output of 1920 pixels.
    EXPECT_EQ(UIRoot::ScreenWidth(), 810);
    EXPECT_EQ(UIRoot::ScreenHeight(), 1080);
    // The width follows from the new height through the viewport's aspect: 960 * 810 / 1080 = 720.
    UIRoot::Main()->manualHeight = 960;
    EXPECT_FLOAT_EQ(UIRoot::CanvasHeight(), 960.0f);
    EXPECT_FLOAT_EQ(UIRoot::CanvasWidth(), 720.0f);
}

TEST_F(UiWidgetTest, FillIsClampedAndCutsThePictureFromTheLeft) {
    struct Case {
        float fill;
        float drawn;
    };
    // NaN needs a case of its own because every ordered comparison with it is false, so a plain
    // clamp would hand it through.
    const Case cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {std::nanf(""), 0}};
    auto& o = engine.CreateObject("Bar");
    auto& s = o.AddComponent<Sprite>();
    s.atlas = "ui";
    s.spriteName = "bar";
    s.width = 200;
    s.height = 50;
    s.pivot = {0, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        s.fillAmount = c.fill;
        EXPECT_FLOAT_EQ(s.EffectiveFill(), c.drawn);
        engine.StepFixed();
        // An empty fill gives no quad at all, rather than one of zero width.
        if (c.drawn == 0) {
            EXPECT_TRUE(drawer->LastFrame().empty());
            continue;
        }
        ASSERT_EQ(drawer->LastFrame().size(), 1u);
        const DrawQuad& q = drawer->LastFrame()[0];
        // The target and the source are cut by the same share, so the picture is cropped and not
        // squeezed: at 0.25 it draws 50 of 200 units from 10 of 40 source pixels.
        ExpectRect(q.rect, 0, -25, 200 * c.drawn, 50);
        ExpectRect(q.source, 0, 0, 40 * c.drawn, 10);
    }
    // The setter clamps what it stores, whereas a value assigned to the field stays as it is and
    // is clamped when read through EffectiveFill.
    s.SetFillAmount(-3);
    EXPECT_EQ(s.fillAmount, 0.0f);
}

TEST_F(UiWidgetTest, PivotPlacesTheRectangleAroundTheObject) {
    struct Case {
        Vec2 pivot;
        RectF rect;
    };
    // The lower left corner is minus the pivot times the size: pivot (1, 1) on 100 x 40 gives
    // (-100, -40). The origin stays at the object, so only the rectangle shifts.
    const Case cases[] = {{{0.5f, 0.5f}, {-50, -20, 100, 40}},
                          {{0, 0}, {0, 0, 100, 40}},
                          {{1, 1}, {-100, -40, 100, 40}},
                          {{0, 1}, {0, -40, 100, 40}}};
    auto& o = engine.CreateObject("T");
    o.localPosition = {30, 40, 0};
    auto& t = Tex(o, "t");
    t.width = 100;
    t.height = 40;
    for (const Case& c : cases) {
        t.pivot = c.pivot;
        engine.StepFixed();
        ASSERT_EQ(drawer->LastFrame().size(), 1u);
        const DrawQuad& q = drawer->LastFrame()[0];
        EXPECT_EQ(q.origin, (Vec2{30, 40}));
        ExpectRect(q.rect, c.rect.x, c.rect.y, c.rect.w, c.rect.h);
        // Probes one unit inside the lower left corner and then one unit past the left edge, which
        // ties the hit area to the rectangle that was drawn.
        EXPECT_TRUE(t.Contains(Transform2D::Of(o), {30 + c.rect.x + 1, 40 + c.rect.y + 1}));
        EXPECT_FALSE(t.Contains(Transform2D::Of(o), {30 + c.rect.x - 1, 40 + c.rect.y + 1}));
    }
}

TEST_F(UiWidgetTest, NestedTransformsCombinePositionScaleAndRotation) {
    auto& parent = engine.CreateObject("P");
    parent.localPosition = {100, 50, 7};
    parent.localScale = {2, 2, 1};
    parent.localRotation = {0, 0, 90};
    auto& child = parent.CreateChild("C");
    child.localPosition = {10, 0, 0};
    child.localScale = {-1, 0.5f, 1};
    child.localRotation = {0, 0, 30};
    auto& t = Tex(child, "c");
    t.width = 20;
    t.height = 10;

    engine.StepFixed();
    ASSERT_EQ(drawer->LastFrame().size(), 1u);
    const DrawQuad& q = drawer->LastFrame()[0];
    // (10, 0) scaled by 2 and turned a quarter: 20 units straight up from the parent.
    EXPECT_NEAR(q.origin.x, 100, 1e-3f);
    EXPECT_NEAR(q.origin.y, 70, 1e-3f);
    EXPECT_FLOAT_EQ(q.rotation, 120);
    // Scale 2 * -1 by 2 * 0.5: 40 x 10 units, mirrored left to right.
    ExpectRect(q.rect, -20, -5, 40, 10);
    // A negative scale is passed on as a flip flag with a positive size, so the rectangle's width
    // stays 40 and not -40.
    EXPECT_TRUE(q.flipX);
    EXPECT_FALSE(q.flipY);

    Transform2D w = Transform2D::Of(child);
    // Going there and back checks that the inverse copes with a turned, mirrored and unevenly
    // scaled transform.
    Vec2 corner = w.Apply({10, 5});
    Vec2 local = w.Inverse(corner);
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 5, 1e-3f);
}

TEST_F(UiWidgetTest, DrawOrderIsTreeOrderWithDepthAmongSiblings) {
    auto& panel = engine.CreateObject("Panel");
    Tex(panel, "panel");
    auto& a = panel.CreateChild("A");
    Tex(a, "a");
    Tex(a.CreateChild("A1"), "a1", -100);  // depth only orders among its own siblings
    Tex(panel.CreateChild("B"), "b", 5);
    Tex(panel.CreateChild("C"), "c");
    Tex(panel.CreateChild("D"), "d", -1);
    Tex(panel.CreateChild("E"), "e", 5);
    auto& overlay = engine.CreateObject("Overlay", &engine.PersistentRoot());
    Tex(overlay, "overlay", -50);  // persistent objects draw above the scene whatever their depth
    Tex(engine.CreateObject("Late"), "late", 20);
    Tex(engine.CreateObject("Backdrop"), "backdrop", -5);  // top-level objects sort the same way

    auto& hidden = panel.CreateChild("Hidden");
    Tex(hidden, "hidden");
    hidden.SetActive(false);
    auto& dying = panel.CreateChild("Dying");
    Tex(dying, "dying");
    Tex(panel.CreateChild("Off"), "off").SetEnabled(false);

    engine.StepFixed();  // Dying goes at the end of this frame
    engine.Destroy(dying);
    engine.StepFixed();
    // Panel's children sort by depth into D (-1), A and C (0), B and E (5), and equal depths keep
    // the order of creation. A1 comes straight after A in spite of its -100, because a child is
    // drawn with its parent's subtree.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"backdrop", "panel", "d", "a", "a1", "c", "b", "e", "late", "overlay"}));
}

TEST_F(UiWidgetTest, TransparentAndEmptyWidgetsDrawNothing) {
    auto& o = engine.CreateObject("Fader");
    auto& t = Tex(o, "fader");
    t.SetAlpha(0);
    auto& s = engine.CreateObject("NoName").AddComponent<Sprite>();
    s.atlas = "ui";
    engine.CreateObject("NoTexture").AddComponent<UITexture>();
    engine.StepFixed();
    // Three reasons to draw nothing are tested in one frame: alpha 0, a sprite without a name and
    // a texture widget without a texture.
    EXPECT_TRUE(drawer->LastFrame().empty());
    t.SetAlpha(0.5f);
    engine.StepFixed();
    ASSERT_EQ(drawer->LastFrame().size(), 1u);
    EXPECT_FLOAT_EQ(drawer->LastFrame()[0].color.a, 0.5f);
}

TEST_F(UiWidgetTest, SpriteFollowsItsNameAndMakesItselfPixelPerfect) {
    auto& s = engine.CreateObject("S").AddComponent<Sprite>();
    s.atlas = "ui";
    s.spriteName = "bar";
    s.MakePixelPerfect();
    EXPECT_EQ(s.width, 40);
    EXPECT_EQ(s.height, 10);
    engine.StepFixed();
    ASSERT_EQ(drawer->LastFrame().size(), 1u);
    EXPECT_EQ(drawer->LastFrame()[0].texture->Name(), "ui/bar");
    s.spriteName = "btn_on";
    engine.StepFixed();
    EXPECT_EQ(drawer->LastFrame()[0].texture->Name(), "ui/btn_on");
    s.spriteName = "missing";  // set by code: nothing to show, but the frame goes on
    engine.StepFixed();
    EXPECT_TRUE(drawer->LastFrame().empty());
}

// A window of 540 x 960 shows a canvas unit as half a pixel: its sprites hold a quarter of
// their own pixels, never more than their own in a larger one, and a window resized takes them
// anew at its scale, letting the old go.
TEST_F(UiWidgetTest, SpritesHoldThePixelsTheOutputShowsAndFollowItsSize) {
    auto& s = engine.CreateObject("S").AddComponent<Sprite>();
    s.atlas = "ui";
    s.spriteName = "bar";
    s.MakePixelPerfect();
    struct Case {
        PixelSize output;
        int pixelWidth, pixelHeight;
        bool samePicture;  // as the case before
    };
    // Pixels are the sprite's size times output height / 1920, up to its own size: 540 x 960 gives
    // 40 * 0.5 = 20 by 5, 1440 x 2560 stays at 40 by 10, and 270 x 480 gives 10 by 2.5, rounded up
    // to 3.
    const Case cases[] = {
        {{540, 960}, 20, 5, false},
        {{1080, 1920}, 40, 10, false},
        {{1440, 2560}, 40, 10, true},
        {{270, 480}, 10, 3, false},
    };
    // Held weakly, so that the test itself does not keep an old picture alive and expired() tells
    // whether the engine let go. It starts out empty, which is why the first case passes as not
    // the same picture.
    std::weak_ptr<const Texture> before;
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.output.w) + " x " + std::to_string(c.output.h);
        renderer.SetOutputSize(c.output);
        engine.StepFixed();
        ASSERT_EQ(drawer->LastFrame().size(), 1u) << size;
        const TexturePtr shown = drawer->LastFrame()[0].texture;
        EXPECT_EQ(shown->PixelWidth(), c.pixelWidth) << size;
        EXPECT_EQ(shown->PixelHeight(), c.pixelHeight) << size;
        EXPECT_EQ(shown->Width(), 40) << size << ": laid out at its own size whatever its pixels";
        EXPECT_EQ(s.width, 40) << size;
        if (c.samePicture) {
            EXPECT_EQ(shown, before.lock()) << size << ": nothing decoded again at the same scale";
        } else {
            EXPECT_TRUE(before.expired()) << size << ": the picture at the last scale is let go";
        }
        before = shown;
    }
    // One drawn wider than its own size keeps its own pixels, not fewer stretched up.
    auto& wide = engine.CreateObject("Wide").AddComponent<Sprite>();
    wide.atlas = "ui";
    wide.spriteName = "bar";
    wide.width = 80;
    wide.height = 10;
    renderer.SetOutputSize({540, 960});
    engine.StepFixed();
    // Both sprites show the same bar but need different pixels: 40 units at half a pixel each take
    // 20, while 80 units take 40.
    ASSERT_EQ(drawer->LastFrame().size(), 2u);
    EXPECT_EQ(drawer->LastFrame()[0].texture->PixelWidth(), 20);
    EXPECT_EQ(drawer->LastFrame()[1].texture->PixelWidth(), 40) << "from its first frame";
}

TEST_F(UiWidgetTest, ASpriteKeepsThePicturesItHasShownWhileItLivesAndNoLonger) {
    SceneObject& o = engine.CreateObject("Die");
    auto& s = o.AddComponent<Sprite>();
    s.atlas = "ui";
    s.spriteName = "btn_on";
    engine.StepFixed();
    // A weak pointer again: a shared one would keep the picture alive and the checks after Destroy
    // could not pass.
    std::weak_ptr<const Texture> first = drawer->LastFrame().at(0).texture;
    s.spriteName = "btn_down";
    engine.StepFixed();
    std::weak_ptr<const Texture> second = drawer->LastFrame().at(0).texture;
    ASSERT_FALSE(first.expired()) << "turning back to a picture shown before decodes nothing again";
    s.spriteName = "btn_on";
    engine.StepFixed();
    EXPECT_EQ(drawer->LastFrame().at(0).texture, first.lock());
    engine.Destroy(o);
    // The frame after Destroy is needed, since it removes the sprite and replaces the drawn quads,
    // which hold the texture as well.
    engine.StepFixed();
    EXPECT_TRUE(first.expired()) << "a picture no live sprite holds is let go";
    EXPECT_TRUE(second.expired());
}

TEST_F(UiWidgetTest, AnchorsPlaceTheirObjectAtSidesAndCorners) {
    struct Case {
        AnchorSide side;
        Vec2 expected;  // canvas 1080 x 1920, offset (10, -20)
    };
    // Edges lie at 540 and 960 units from the middle, and the offset is added in canvas units: the
    // top left is (-540 + 10, 960 - 20).
    const Case cases[] = {{AnchorSide::TopLeft, {-530, 940}},   {AnchorSide::Top, {10, 940}},
                          {AnchorSide::TopRight, {550, 940}},   {AnchorSide::Left, {-530, -20}},
                          {AnchorSide::Center, {10, -20}},      {AnchorSide::Right, {550, -20}},
                          {AnchorSide::BottomLeft, {-530, -980}}, {AnchorSide::Bottom, {10, -980}},
                          {AnchorSide::BottomRight, {550, -980}}};
    auto& parent = engine.CreateObject("Layer");
    // A moved and scaled parent shows that the anchor works in canvas space. To land on (-530,
    // 940) the child needs the local position ((-530 - 100) / 2, (940 - 100) / 2) = (-315, 420),
    // and the offset is not doubled.
    parent.localPosition = {100, 100, 0};
    parent.localScale = {2, 2, 1};
    auto& o = parent.CreateChild("Corner");
    o.localPosition.z = 5;
    auto& anchor = o.AddComponent<Anchor>();
    anchor.offset = {10, -20};
    for (const Case& c : cases) {
        anchor.side = c.side;
        engine.StepFixed();
        Vec2 world = Transform2D::Of(o).position;
        EXPECT_NEAR(world.x, c.expected.x, 1e-3f) << static_cast<int>(c.side);
        EXPECT_NEAR(world.y, c.expected.y, 1e-3f) << static_cast<int>(c.side);
        EXPECT_EQ(o.localPosition.z, 5);
    }
}

TEST_F(UiWidgetTest, AnchorFollowsTheScreenUntilItRunsOnlyOnce) {
    auto& o = engine.CreateObject("TopBar");
    auto& anchor = o.AddComponent<Anchor>();
    anchor.side = AnchorSide::Right;
    engine.StepFixed();
    EXPECT_FLOAT_EQ(o.localPosition.x, 540);
    renderer.SetOutputSize({1440, 1920});
    engine.StepFixed();
    EXPECT_FLOAT_EQ(o.localPosition.x, 720);  // a continuous anchor follows a wider screen

    // Switched to run once (as the notch decision does): one more placement, then off.
    anchor.runOnlyOnce = true;
    renderer.SetOutputSize({1080, 1920});
    engine.StepFixed();
    EXPECT_FLOAT_EQ(o.localPosition.x, 540);
    EXPECT_FALSE(anchor.Enabled());
    // Moves the object by hand and then changes the screen, so an anchor still at work would put
    // it back to 720.
    o.localPosition.x = 3;
    renderer.SetOutputSize({1440, 1920});
    engine.StepFixed();
    engine.StepFixed();
    EXPECT_FLOAT_EQ(o.localPosition.x, 3);

    // One that starts switched on places its object at its first Update only.
    auto& late = engine.CreateObject("Late");
    auto& once = late.AddComponent<Anchor>();
    once.side = AnchorSide::Left;
    once.runOnlyOnce = true;
    engine.StepFixed();
    EXPECT_FLOAT_EQ(late.localPosition.x, -720);
    EXPECT_FALSE(once.Enabled());
}

TEST_F(UiWidgetTest, LabelIsRasterisedOnlyWhenItsTextOrScaleChanges) {
    auto& o = engine.CreateObject("Counter");
    auto& label = o.AddComponent<Label>();
    label.text = "12";
    label.fontSize = 60;
    for (int i = 0; i < 5; ++i) engine.StepFixed();
    EXPECT_EQ(label.RenderCount(), 1);
    ASSERT_EQ(drawer->LastFrame().size(), 1u);
    // Kept for the high-density check below, where the size in canvas units has to come out nearly
    // the same from twice the pixels.
    const float heightAt1x = label.PrintedSize().y;
    EXPECT_GT(heightAt1x, 50.0f);
    EXPECT_LT(heightAt1x, 90.0f);

    // Changing alpha alone must not cost a new rendering, or a fading label would be rasterised
    // again on every frame. A change of red, green or blue does, since those are drawn into the
    // picture.
    label.color.a = 0.4f;  // alpha is applied when drawing: no new picture
    engine.StepFixed();
    EXPECT_EQ(label.RenderCount(), 1);
    EXPECT_EQ(drawer->LastFrame()[0].color, (Color{1, 1, 1, 0.4f}));

    label.color = {1, 0, 0, 1};  // the picture is drawn in its colour
    engine.StepFixed();
    EXPECT_EQ(label.RenderCount(), 2);
    EXPECT_TRUE(HasPixel(drawer->LastFrame()[0].texture, 255, 0, 0));
    EXPECT_FALSE(HasPixel(drawer->LastFrame()[0].texture, 255, 255, 255));

    label.text = "13";
    engine.StepFixed();
    EXPECT_EQ(label.RenderCount(), 3);

    // A high-density output: the text is drawn from twice the pixels, at the same canvas size.
    TexturePtr before = drawer->LastFrame()[0].texture;
    renderer.SetOutputSize({2160, 3840});
    engine.StepFixed();
    EXPECT_EQ(label.RenderCount(), 4);
    TexturePtr after = drawer->LastFrame()[0].texture;
    // The output's scale goes from 1 to 2 pixels per unit. Font metrics are whole pixels, so the
    // doubled height gets a little tolerance.
    EXPECT_NEAR(after->Height(), 2 * before->Height(), 2);
    EXPECT_NEAR(label.PrintedSize().y, heightAt1x, 1.0f);

    label.text = "";
    engine.StepFixed();
    EXPECT_TRUE(drawer->LastFrame().empty());
}

TEST_F(UiWidgetTest, ALabelSayingWhatAnotherSaidBeforeSharesItsPicture) {
    auto label = [&](const char* name, Color color) -> Label& {
        auto& l = engine.CreateObject(name).AddComponent<Label>();
        l.text = "NEXT";
        l.effect = TextEffect::Outline;
        l.color = color;
        return l;
    };
    // Collects ids rather than texture pointers, so the test does not keep the pictures alive and
    // sharing has to come from the engine.
    auto drawnIds = [&] {
        std::vector<std::uint64_t> ids;
        for (const DrawQuad& q : drawer->LastFrame()) ids.push_back(q.texture->Id());
        return ids;
    };
    Label& first = label("First", {1, 1, 1, 1});
    engine.StepFixed();
    const std::vector<std::uint64_t> before = drawnIds();  // the outline, then the fill
    ASSERT_EQ(before.size(), 2u);
    engine.Destroy(first.Object());
    engine.StepFixed();

    // The next screen's label: the same pictures, though the first label is gone.
    Label& again = label("Again", {1, 1, 1, 1});
    engine.StepFixed();
    EXPECT_EQ(drawnIds(), before);
    // The count still goes to 1: it follows the label taking its picture, even where that picture
    // was made earlier for another label.
    EXPECT_EQ(again.RenderCount(), 1);
    engine.Destroy(again.Object());

    // Another colour is another fill; the black outline is the same.
    label("Red", {1, 0, 0, 1});
    engine.StepFixed();
    const std::vector<std::uint64_t> red = drawnIds();
    ASSERT_EQ(red.size(), 2u);
    // Outline and fill are looked up separately, so a label in another colour makes a new fill and
    // reuses the outline.
    EXPECT_EQ(red[0], before[0]);
    EXPECT_NE(red[1], before[1]);
}

TEST_F(UiWidgetTest, ALabelAtNoSizeDrawsNoTextUntilItGrows) {
    auto& popup = engine.CreateObject("Popup");
    popup.localScale = {0, 0, 1};
    auto& label = engine.CreateObject("Title", &popup).AddComponent<Label>();
    label.text = "FLOOR CLEARED!";
    for (int i = 0; i < 3; ++i) engine.StepFixed();
    // With a scale of zero there is no pixel size to draw the text at, so rendering waits. A popup
    // that grows from nothing gets its text on the first frame with some size.
    EXPECT_EQ(label.RenderCount(), 0);
    popup.localScale = {0.1f, 0.1f, 1};
    engine.StepFixed();
    EXPECT_EQ(label.RenderCount(), 1);
    EXPECT_EQ(drawer->LastFrame().size(), 1u);
}

TEST_F(UiWidgetTest, LabelAlignsInsideItsRectangleAndDrawsItsEffectUnderneath) {
    auto& o = engine.CreateObject("Title");
    auto& label = o.AddComponent<Label>();
    label.text = "Brim";
    label.width = 600;
    label.height = 100;
    for (TextAlignment a : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
        label.alignment = a;
        engine.StepFixed();
        ASSERT_EQ(drawer->LastFrame().size(), 1u);
        const RectF r = drawer->LastFrame()[0].rect;
        const float w = label.PrintedSize().x;
        // With a width of 600 the rectangle runs from -300 to 300. Left starts at -300, right ends
        // at 300, and centre puts half the printed width on each side of 0.
        const float expected = a == TextAlignment::Left ? -300.0f : a == TextAlignment::Right ? 300.0f - w : -w / 2;
        EXPECT_NEAR(r.x, expected, 1e-3f) << static_cast<int>(a);
        EXPECT_NEAR(r.y + r.h / 2, 0, 1e-3f);  // centred vertically
    }

    label.effect = TextEffect::Shadow;
    label.effectColor = {0, 0, 0, 1};
    label.color.a = 0.5f;
    engine.StepFixed();
    ASSERT_EQ(drawer->LastFrame().size(), 2u);
    // The effect is first in the list because it lies underneath. These references point into the
    // last frame's list, so they are read before the next step and fetched anew for the outline.
    const DrawQuad& shadow = drawer->LastFrame()[0];
    const DrawQuad& text = drawer->LastFrame()[1];
    EXPECT_TRUE(HasPixel(shadow.texture, 0, 0, 0));
    EXPECT_FALSE(HasPixel(shadow.texture, 255, 255, 255));
    EXPECT_EQ(shadow.rect.w, text.rect.w);
    // Canvas y points up, so +3 and -3 put the shadow to the right and below.
    EXPECT_NEAR(shadow.rect.x - text.rect.x, 3, 1e-3f);
    EXPECT_NEAR(shadow.rect.y - text.rect.y, -3, 1e-3f);
    EXPECT_FLOAT_EQ(shadow.color.a, 0.5f);  // the shadow fades with the text

    label.effect = TextEffect::Outline;
    engine.StepFixed();
    ASSERT_EQ(drawer->LastFrame().size(), 2u);
    const DrawQuad& outline = drawer->LastFrame()[0];
    EXPECT_NE(outline.texture, drawer->LastFrame()[1].texture);
    // An outline reaches past the letters on each side, so it needs a wider picture of its own,
    // unlike the shadow, whose width matches the text.
    EXPECT_GT(outline.rect.w, drawer->LastFrame()[1].rect.w);
}

// ---- data-file side: fields, names and checks ----

class FolderContext : public LoadContext {
public:
    explicit FolderContext(AssetDatabase& db) : db_(db) {}
    SceneObject& ResolveObject(const std::string& path) override { throw LoadError("no object '" + path + "'"); }
    AssetDatabase& Assets() override { return db_; }

private:
    AssetDatabase& db_;
};

TEST_F(UiWidgetTest, TextureFieldsLoadByResourcePathAndDumpTheName) {
    FolderContext ctx(*db);
    const FieldInfo* field = TypeOf<UITexture>().FindField("mainTexture");
    ASSERT_NE(field, nullptr);
    auto& t = engine.CreateObject("BG").AddComponent<UITexture>();

    // The path is relative to the Resources folder and has no extension: this name stands for
    // Resources/Maps/map01.svg. Dumping gives the same name back, so a saved state can be loaded
    // again.
    field->load(t, Json("Maps/map01"), ctx);
    ASSERT_TRUE(t.mainTexture);
    EXPECT_EQ(t.mainTexture->Width(), 30);
    EXPECT_EQ(DumpField(*field, t), Json("Maps/map01"));
    t.MakePixelPerfect();
    EXPECT_EQ(t.height, 60);

    try {
        field->load(t, Json("Maps/map99"), ctx);
        FAIL() << "a missing texture must not load";
    } catch (const LoadError& e) {
        // The message has to name the missing path, because that is what leads the author of a
        // data file to the mistake.
        EXPECT_NE(std::string(e.what()).find("Maps/map99"), std::string::npos) << e.what();
    }
    EXPECT_THROW(field->load(t, Json(3), ctx), LoadError);
    // A path that climbs out of the resource folder is refused in the same way as a value of the
    // wrong type.
    EXPECT_THROW(field->load(t, Json("../secret"), ctx), LoadError);
    // Null is a valid value and clears the texture that the earlier load had set; the failed loads
    // in between raise errors instead.
    field->load(t, Json(nullptr), ctx);
    EXPECT_FALSE(t.mainTexture);
    EXPECT_EQ(DumpField(*field, t), Json(nullptr));
}

TEST_F(UiWidgetTest, EnumFieldsTakeNamesOnly) {
    FolderContext ctx(*db);
    auto& label = engine.CreateObject("L").AddComponent<Label>();
    const FieldInfo* align = TypeOf<Label>().FindField("alignment");
    align->load(label, Json("right"), ctx);
    EXPECT_EQ(label.alignment, TextAlignment::Right);
    EXPECT_EQ(DumpField(*align, label), Json("right"));
    try {
        align->load(label, Json(0), ctx);
        FAIL() << "a number was taken";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("expected one of \"left\", \"center\", \"right\", found the whole number 0"),
                  std::string::npos)
            << e.what();
    }
    // A refused value leaves the field as it was, so the alignment from the first load is still
    // there.
    EXPECT_EQ(label.alignment, TextAlignment::Right);
    try {
        align->load(label, Json("middle"), ctx);
        FAIL();
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("\"center\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(align->load(label, Json(3), ctx), LoadError);

    auto& anchor = engine.CreateObject("A").AddComponent<Anchor>();
    TypeOf<Anchor>().FindField("side")->load(anchor, Json("bottomRight"), ctx);
    EXPECT_EQ(anchor.side, AnchorSide::BottomRight);
}

TEST_F(UiWidgetTest, SpriteAndButtonNamesAreCheckedInEitherComponentOrder) {
    FolderContext ctx(*db);
    // Walks the components in the order they were added, as that order is what the buttonFirst
    // cases vary. A button has to find the sprite's atlas even when it is checked before the
    // sprite.
    auto check = [&](SceneObject& o) {
        for (auto& c : o.Components()) {
            if (auto* s = dynamic_cast<Sprite*>(c.get())) s->CheckLoaded(ctx);
            if (auto* b = dynamic_cast<Button*>(c.get())) b->CheckLoaded(ctx);
        }
    };
    struct Case {
        std::string atlas, sprite, pressed;
        bool buttonFirst;
        const char* fault;  // part of the message, or null when fine
    };
    // An empty sprite name is fine with an atlas, since code may choose the picture later, but a
    // name without an atlas cannot be looked up. Each wrong name has to appear in its message.
    const Case cases[] = {
        {"ui", "btn_on", "btn_down", false, nullptr},
        {"ui", "btn_on", "btn_down", true, nullptr},
        {"ui", "", "", false, nullptr},  // a picture chosen by code later
        {"nope", "btn_on", "", false, "unknown atlas 'nope'"},
        {"ui", "btn_gone", "", false, "unknown sprite 'btn_gone'"},
        {"ui", "btn_on", "btn_up", false, "unknown sprite 'btn_up'"},
        {"ui", "btn_on", "btn_up", true, "unknown sprite 'btn_up'"},
        {"", "btn_on", "", false, "names no atlas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atlas + "/" + c.sprite + " pressed " + c.pressed + (c.buttonFirst ? " button first" : ""));
        auto& o = engine.CreateObject("Btn");
        Button* b = c.buttonFirst ? &o.AddComponent<Button>() : nullptr;
        auto& s = o.AddComponent<Sprite>();
        if (!b) b = &o.AddComponent<Button>();
        s.atlas = c.atlas;
        s.spriteName = c.sprite;
        b->pressedSprite = c.pressed;
        if (!c.fault) {
            EXPECT_NO_THROW(check(o));
        } else {
            try {
                check(o);
                // Records the failure without leaving the test, so the object is still destroyed
                // and the remaining cases run.
                ADD_FAILURE() << "expected " << c.fault;
            } catch (const LoadError& e) {
                EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
            }
        }
        engine.Destroy(o);
    }
    auto& bare = engine.CreateObject("Bare").AddComponent<Button>();
    bare.normalSprite = "btn_on";
    // A button gets its atlas from the sprite beside it, so with a picture name and no sprite
    // there is nothing to check the name against.
    EXPECT_THROW(bare.CheckLoaded(ctx), LoadError);
}


// ---- the player's text size, and room for the text ------------------------------------------

/// The lines of a label's text as drawn.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find('\n', at);
        // Empty pieces are kept: an empty text gives one empty line, and a trailing newline gives
        // an empty last one. "Two\nlines" gives two entries.
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return lines;
        at = end + 1;
    }
}

// Measures with the font itself, so that limits in the tests can be written as the width of a
// given text instead of numbers tied to one font.
int PixelWidth(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, line.c_str(), &w, &h);
    return w;
}

class TextSizeTest : public UiWidgetTest {
protected:
    // The text size is static state shared by all labels, so it goes back to normal even when a
    // test fails half way.
    void TearDown() override { Presentation::SetText(TextSize::Normal); }
};

TEST_F(TextSizeTest, ALabelDrawsAQuarterBiggerAtTheLargeSizeAndAgainWhenTheSizeChangesWhileShown) {
    auto& label = engine.CreateObject("Floor").AddComponent<Label>();
    label.text = "Floor 12";
    label.fontSize = 40;
    label.width = 600;
    engine.StepFixed();
    const int normal = label.PrintedPixelSize();
    const float normalWidth = label.PrintedSize().x;
    Presentation::SetText(TextSize::Large);
    engine.StepFixed();
    EXPECT_EQ(label.RenderCount(), 2);
    EXPECT_NEAR(label.PrintedPixelSize(), normal * 1.25, 1);
    // 40 * 1.25 = 50. The size in pixels is a whole number, which is why the check before this one
    // allows a difference of 1.
    EXPECT_NEAR(label.ShownFontSize(), 50.0f, 1e-4f);
    EXPECT_GT(label.PrintedSize().x, normalWidth * 1.2f);
    Presentation::SetText(TextSize::Normal);
    engine.StepFixed();
    EXPECT_EQ(label.PrintedPixelSize(), normal);
}

TEST_F(TextSizeTest, ALineTooWideForItsLabelBreaksAtSpacesAndAWordTooWideStaysWhole) {
    auto& label = engine.CreateObject("Caption").AddComponent<Label>();
    label.fontSize = 40;
    label.width = 260;
    label.text = "Watch an ad for three more rolls";
    engine.StepFixed();
    const std::vector<std::string> lines = LinesOf(label.PrintedLines());
    ASSERT_GE(lines.size(), 2u) << label.PrintedLines();
    TTF_Font* font = FontCache::Get(label.PrintedFont(), label.PrintedPixelSize());
    std::string joined;
    for (const std::string& line : lines) {
        // Pixels can be compared with the label's width in units here because the default output
        // shows one pixel per unit.
        EXPECT_LE(PixelWidth(font, line), 260) << line;
        EXPECT_TRUE(line.front() != ' ' && line.back() != ' ') << "[" << line << "]";
        joined += (joined.empty() ? "" : " ") + line;
    }
    // Joining the lines with single spaces has to give the text back, so a break takes the place
    // of exactly one space and no word is lost or cut.
    EXPECT_EQ(joined, label.text);
    label.text = "Unbreakablewordthatiswide";
    engine.StepFixed();
    // A word has no space to break at, so it is left to run over the width; widening the label is
    // the work of RoomForText.
    EXPECT_EQ(label.PrintedLines(), label.text);
}

TEST(TextWrapTest, BreaksWithoutSpacesBetweenCjkCharactersButNeverBeforeAClosingMarkNorInAKatakanaWord) {
    TTF_Font* latin = FontCache::Get(std::string(BV_ASSET_DIR) + "/fonts/DejaVuSans-Bold.ttf", 40);
    TTF_Font* cjk = FontCache::Get(std::string(BV_ASSET_DIR) + "/fonts/NotoSansCJK-Bold-ja.otf", 40);
    ASSERT_TRUE(latin && cjk);
    struct Case {
        const char* name;
        TTF_Font* font;
        const char* text;
        int width;
        const char* lines;
    };
    // Widths are measured from a prefix of each text, so every case says how much fits on a line.
    // In the French one all but the "!" would fit, so the word before it moves down too; in the
    // full stop case the fifth character moves down with the mark.
    const Case cases[] = {
        {"fits as it is", latin, "Tap to stop!", 1000, "Tap to stop!"},
        {"keeps its own breaks", latin, "Tap\nto stop!", 1000, "Tap\nto stop!"},
        {"no width, no breaks", latin, "Tap to stop!", 0, "Tap to stop!"},
        {"a mark set off by a space stays with its word", latin, "Grimpe la tour des dés !", PixelWidth(latin, "Grimpe la tour des dés"),
         "Grimpe la tour des\ndés !"},
        {"between characters", cjk, "広告を見てさらに振れる", PixelWidth(cjk, "広告を見て"), "広告を見て\nさらに振れ\nる"},
        {"not before a full stop", cjk, "広告を見て。さらに", PixelWidth(cjk, "広告を見て"), "広告を見\nて。さらに"},
        {"not inside a katakana word", cjk, "14体のモンスター", PixelWidth(cjk, "14体のモンス"), "14体の\nモンスター"},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapText(c.font, c.text, c.width), c.lines) << c.name;
}

TEST_F(TextSizeTest, RoomForTextWidensALabelAndItsButtonForAWordTooWideAndGivesItBack) {
    auto& button = engine.CreateObject("Next");
    auto& plate = button.AddComponent<Sprite>();
    plate.atlas = "ui";
    plate.spriteName = "bar";
    plate.width = 300;
    auto& label = engine.CreateObject("NextLabel", &button).AddComponent<Label>();
    label.text = "SIGUIENTE";
    label.fontSize = 40;
    label.width = 200;
    auto& room = button.AddComponent<RoomForText>();
    room.Text = label;
    room.maxWidth = 1000;
    engine.StepFixed();
    const int natural = label.width;
    EXPECT_GT(natural, 200);
    // The plate grows by as many units as the label, not in proportion: a label going from 200 to
    // 240 would take the plate from 300 to 340.
    EXPECT_EQ(plate.width, 300 + natural - 200);
    EXPECT_EQ(label.PrintedLines(), "SIGUIENTE") << "the word breaks instead of getting room";
    Presentation::SetText(TextSize::Large);
    engine.StepFixed();
    EXPECT_NEAR(label.width, natural * 1.25, 6);
    label.text = "NEXT";  // narrow enough for the template's width again
    Presentation::SetText(TextSize::Normal);
    engine.StepFixed();
    // Returning to exactly 200 and 300 needs the original widths to be remembered; shrinking from
    // the current ones would drift with each change.
    EXPECT_EQ(label.width, 200);
    EXPECT_EQ(plate.width, 300);
    EXPECT_EQ(button.localPosition.x, 0.0f);

    room.keep = TextAlignment::Left;
    label.text = "SIGUIENTE";
    engine.StepFixed();
    // Widening about the centre pushes both edges out by half the growth, so moving the button
    // right by that half holds its left edge still. With 40 units of growth it moves 20.
    EXPECT_FLOAT_EQ(button.localPosition.x, static_cast<float>(natural - 200) / 2) << "its left edge moved";
    room.maxWidth = 250;
    label.text = "SIGUIENTE!";
    engine.StepFixed();
    EXPECT_EQ(label.width, 250) << "no wider than it may be";
}

TEST_F(TextSizeTest, AColumnPushesWhatIsUnderALabelThatTakesMoreLinesDownAndGrowsItsFrame) {
    auto& panel = engine.CreateObject("Panel").AddComponent<Sprite>();
    panel.height = 800;
    auto& caption = engine.CreateObject("Caption", &panel.Object()).AddComponent<Label>();
    caption.fontSize = 40;
    caption.width = 600;
    caption.height = 60;
    caption.text = "One line";
    caption.Object().localPosition.y = 200;
    SceneObject& plate = engine.CreateObject("Plate", &panel.Object());
    plate.localPosition.y = 100;
    ColumnLayout column;
    column.AddLabel(caption);
    column.AddFixed(plate);
    column.SetFrame(panel);
    // The first fit takes the present arrangement as the base. One line fits into the caption's 60
    // units, so nothing may move.
    column.Fit();
    EXPECT_EQ(column.Grown(), 0.0f);
    EXPECT_EQ(plate.localPosition.y, 100.0f);

    caption.text = "Two\nlines";
    // Refit works at once, without an engine step, so the code that changes the text has to call
    // it before the new layout can be read.
    column.Refit();
    const float grown = column.Grown();
    EXPECT_GT(grown, 30.0f);
    EXPECT_EQ(caption.height, 60 + static_cast<int>(grown));
    // With 40 units of growth the caption would be 100 high and centred at 180, so its top is
    // still at 230. The plate below moves down by the full 40.
    EXPECT_FLOAT_EQ(caption.Object().localPosition.y, 200 - grown / 2) << "its top stays";
    EXPECT_FLOAT_EQ(plate.localPosition.y, 100 - grown);
    EXPECT_EQ(panel.height, 800 + static_cast<int>(grown));
    // The frame is centred on its object as well: growing to 840 and moving down by 20 leaves its
    // top at 400 and lowers its bottom edge.
    EXPECT_FLOAT_EQ(panel.Object().localPosition.y, -grown / 2);

    caption.text = "One line";
    column.Refit();
    // Compared exactly, so positions have to be worked out from the base each time; adding and
    // subtracting growth on the current values could leave a remainder.
    EXPECT_EQ(plate.localPosition.y, 100.0f);
    EXPECT_EQ(panel.height, 800);
}

}  // namespace
}  // namespace bv
