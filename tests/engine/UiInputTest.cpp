/*
 * Drives the UI input path from SDL events or injected pointer positions through to clicks, button
 * looks, the back key and the window state. Send feeds raw events, which pass through the
 * renderer's window scale and the letterbox, while the Inject calls take canvas points directly.
 * Pointer and back key input is queued and takes effect in the next StepFixed, before the Updates
 * of that frame, so the tests step the engine between sending and checking. MakeButton ties each
 * button to a shared click log that holds object names in click order.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UiTree.h"
#include "support/KeyEvent.h"

namespace bv {
namespace {

using test::Key;

// SDL keeps motion and button data in different members of the event union, so the type decides
// which one is filled. The casts cut off fractions, which moves a point by up to one window unit;
// tests that compare positions have to allow for that.
SDL_Event Mouse(Uint32 type, float x, float y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = static_cast<Sint32>(x);
        e.motion.y = static_cast<Sint32>(y);
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, so unlike the mouse points
// they need no halving for the dense window.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

/// Records clicks through a declared handler, and what the back key looked like in Update.
class Clicks : public Behaviour<Clicks> {
public:
    static constexpr const char* TypeName = "Clicks";
    // Has to be set before a click can arrive, because OnClickIt writes through it without a
    // check. A watcher that is never clicked may leave it null.
    std::vector<std::string>* log = nullptr;
    // Gains one entry per Update, so its index counts frames since the last clear.
    std::vector<bool> backSeen;
    void OnClickIt() { log->push_back(Object().name); }
    // Registering the handler under a string is what lets MakeButton wire the delegate by name, as
    // a data file would, instead of by member pointer.
    static void Describe(TypeBuilder<Clicks>& b) { b.Handler("OnClickIt", &Clicks::OnClickIt); }

protected:
    void Update(float) override { backSeen.push_back(Input::BackKeyDown()); }
};

class Watch : public Behaviour<Watch> {
public:
    static constexpr const char* TypeName = "Watch";
    // Must be set before the first Update, since calling an empty std::function throws.
    std::function<void()> fn;

protected:
    void Update(float) override { fn(); }
};

/// A window whose drawable has twice its size in pixels, as on a high-density screen.
class DenseRenderer : public NullRenderer {
public:
    using NullRenderer::NullRenderer;
    // Events arrive in window units and the layout works in output pixels. Tests that build a
    // mouse event from a canvas point therefore multiply by 0.5 to undo this doubling.
    Vec2 WindowToOutput(Vec2 p) const override { return p * 2.0f; }
    void ToggleFullscreen() override { ++toggles; }
    int toggles = 0;
};

class UiInputTest : public ::testing::Test {
protected:
    // The members are complete by the time this body runs, so the address of the renderer can be
    // handed to the engine although it is declared after it.
    UiInputTest() {
        engine.services.renderer = &renderer;
        engine.CreateObject("UI Root").AddComponent<UIRoot>();
    }

    // A button is centred on its point and spans half its size each way: at (300, 0) with the
    // default 200 it covers x from 200 to 400. Among siblings of equal depth the one made later
    // lies on top, so the order of calls matters to the tests.
    Button& MakeButton(const std::string& name, Vec2 at, int size = 200, SceneObject* parent = nullptr) {
        auto& o = engine.CreateObject(name, parent);
        o.localPosition = {at.x, at.y, 0};
        auto& s = o.AddComponent<Sprite>();
        s.width = s.height = size;
        auto& b = o.AddComponent<Button>();
        auto& c = o.AddComponent<Clicks>();
        c.log = &clicks;
        EventDelegate d;
        d.target = &c;
        d.handler = "OnClickIt";
        b.onClick.push_back(d);
        return b;
    }

    // Goes through the same entry as real events. Nothing is stepped here, so several events can
    // be gathered into one frame.
    void Send(const SDL_Event& e) { input.HandleEvent(e); }

    /// A press and release at canvas points, one frame each.
    void Tap(Vec2 down, Vec2 up) {
        input.InjectPointerDown(down);
        engine.StepFixed();
        input.InjectPointerUp(up);
        engine.StepFixed();
    }

    Engine engine;
    DenseRenderer renderer{PixelSize{1080, 1920}};
    Input input{engine};
    std::vector<std::string> clicks;
};

TEST_F(UiInputTest, TopmostLiveButtonTakesThePointer) {
    Button& a = MakeButton("A", {0, 0});
    Button& b = MakeButton("B", {50, 0});
    // A covers x from -100 to 100 and B from -50 to 150, so 60 lies in both, while -90 further
    // down lies in A alone.
    const Vec2 both{60, 0};
    engine.StepFixed();
    EXPECT_EQ(HitTest(engine, both).button, &b);  // drawn later
    EXPECT_EQ(HitTest(engine, {-90, 0}).button, &a);
    EXPECT_EQ(HitTest(engine, {500, 0}).object, nullptr);

    a.Object().GetComponent<Sprite>()->depth = 1;
    EXPECT_EQ(HitTest(engine, both).button, &a);
    a.Object().GetComponent<Sprite>()->depth = 0;

    // Each way of taking B out of play is undone before the next is tried, so that every check
    // shows one cause: inactive object, disabled button component, disabled sprite.
    b.Object().SetActive(false);
    EXPECT_EQ(HitTest(engine, both).button, &a);
    b.Object().SetActive(true);
    b.SetEnabled(false);
    EXPECT_EQ(HitTest(engine, both).button, &a);
    b.SetEnabled(true);
    b.Object().GetComponent<Sprite>()->SetEnabled(false);
    EXPECT_EQ(HitTest(engine, both).button, &a);
    b.Object().GetComponent<Sprite>()->SetEnabled(true);

    // A popup panel that blocks the pointer hides both; an overlay of persistent objects
    // is above the scene.
    auto& panel = engine.CreateObject("Panel");
    auto& ps = panel.AddComponent<Sprite>();
    ps.width = ps.height = 1000;
    EXPECT_EQ(HitTest(engine, both).button, &b);  // a plain widget lets the pointer through
    ps.blocksPointer = true;
    PointerHit blocked = HitTest(engine, both);
    EXPECT_EQ(blocked.object, &panel);
    EXPECT_EQ(blocked.button, nullptr);
    // The overlay covers x from 50 to 70, just around the tested point. It wins over the blocking
    // panel because of its persistent parent.
    Button& overlay = MakeButton("Overlay", {60, 0}, 20, &engine.PersistentRoot());
    EXPECT_EQ(HitTest(engine, both).button, &overlay);
}

TEST_F(UiInputTest, HandlersRunOnReleaseOverThePressedButton) {
    Button& a = MakeButton("A", {-300, 0});
    MakeButton("B", {300, 0});
    std::vector<std::string> order;
    // Stores how many wired handlers had already logged when the callback ran, which turns the
    // order of the two into a value that can be compared.
    a.clickCallbacks.push_back([&] { order.push_back("callback saw " + std::to_string(clicks.size())); });
    engine.StepFixed();

    struct Case {
        const char* what;
        Vec2 down, up;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        {"press and release on A", {-300, 0}, {-250, 50}, {"A"}},
        {"press on A, release on B", {-300, 0}, {300, 0}, {}},
        {"press outside, release on A", {0, 0}, {-300, 0}, {}},
        {"press on A, release outside", {-300, 0}, {0, 0}, {}},
        {"press and release on B", {300, 0}, {300, 0}, {"B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        Tap(c.down, c.up);
        EXPECT_EQ(clicks, c.clicked);
    }
    // A was clicked in one of the five cases, so there is one entry, and its 1 means that the
    // wired handler came first.
    EXPECT_EQ(order, (std::vector<std::string>{"callback saw 1"}));  // after the wired handlers

    // Dragging off and back before the release still clicks.
    clicks.clear();
    // All four steps are queued before a single frame, so this also shows that they are worked off
    // in order and not merged into the last position. (0, 0) lies between the buttons, off both.
    input.InjectPointerDown({-300, 0});
    input.InjectPointerMove({0, 0});
    input.InjectPointerMove({-310, 10});
    input.InjectPointerUp({-310, 10});
    engine.StepFixed();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));

    // A disabled button on top takes the press and runs nothing.
    clicks.clear();
    Button& cover = MakeButton("Cover", {-300, 0}, 50);
    // This differs from SetEnabled(false), which takes the component out of the hit test and lets
    // the button below get the press. With isEnabled off the button still catches the pointer but
    // does not click.
    cover.isEnabled = false;
    engine.StepFixed();
    Tap({-300, 0}, {-300, 0});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiInputTest, ClickHappensInTheInputPhaseBeforeUpdates) {
    Button& a = MakeButton("A", {0, 0});
    int seenInUpdate = -1;
    auto& w = engine.CreateObject("W").AddComponent<Watch>();
    w.fn = [&] { seenInUpdate = static_cast<int>(clicks.size()); };
    engine.StepFixed();
    // Press and release arrive in the same frame. Watch reads the log in its Update, so a count of
    // 1 means the click ran earlier in that frame; a click handled after the Updates would still
    // show 0.
    input.InjectPointerDown({0, 0});
    input.InjectPointerUp({0, 0});
    engine.StepFixed();
    EXPECT_EQ(seenInUpdate, 1);
    EXPECT_EQ(a.CurrentState(), Button::State::Normal);
}

TEST_F(UiInputTest, WindowPixelsReachTheCanvasThroughTheLetterbox) {
    const PixelSize outputs[] = {{1080, 1920}, {540, 960}, {1920, 1080}, {600, 1800}, {1125, 2436}};
    // Covers x from 250 to 350 and y from -750 to -650. That fits the narrowest canvas of the
    // list: 600 x 1800 shows about 823 units across, or 411 to each side.
    MakeButton("Corner", {300, -700}, 100);
    engine.StepFixed();
    for (PixelSize out : outputs) {
        SCOPED_TRACE(std::to_string(out.w) + "x" + std::to_string(out.h));
        renderer.SetOutputSize(out);
        const CanvasLayout layout = CanvasLayout::Compute(out);
        // The renderer's window has half the drawable's pixels.
        auto windowPoint = [&](Vec2 canvas) { return layout.CanvasToOutput(canvas) * 0.5f; };

        clicks.clear();
        Vec2 hit = windowPoint({320, -690});
        Send(Mouse(SDL_MOUSEBUTTONDOWN, hit.x, hit.y));
        Send(Mouse(SDL_MOUSEBUTTONUP, hit.x, hit.y));
        engine.StepFixed();
        EXPECT_EQ(clicks.size(), 1u);
        // Cutting to whole window units loses less than 1 unit, which is 2 output pixels, and
        // dividing by pixelsPerUnit turns pixels into canvas units. At 540 x 960 that allows 2.5 /
        // 0.5 = 5 units.
        EXPECT_NEAR(input.PointerPosition().x, 320, 2.5f / layout.pixelsPerUnit);
        EXPECT_NEAR(input.PointerPosition().y, -690, 2.5f / layout.pixelsPerUnit);

        Vec2 miss = windowPoint({300, -770});  // 20 units below the button
        Send(Mouse(SDL_MOUSEBUTTONDOWN, miss.x, miss.y));
        Send(Mouse(SDL_MOUSEBUTTONUP, miss.x, miss.y));
        engine.StepFixed();
        // The log was not cleared since the hit, so a count still at 1 means that the miss added
        // nothing.
        EXPECT_EQ(clicks.size(), 1u);
    }
}

TEST_F(UiInputTest, FirstFingerIsThePointerAndTouchCopiesOfTheMouseAreIgnored) {
    renderer.SetOutputSize({1920, 1080});  // pillarboxed: the canvas is the middle 810 pixels
    MakeButton("Middle", {0, 0}, 100);
    MakeButton("Left", {-600, 0}, 100);
    engine.StepFixed();

    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, 8, 0.3f, 0.5f));  // a second finger is not the pointer
    // SDL marks the mouse events it makes from touches with this id. The first finger is still
    // down, so PointerHeld below has to stay true through the copied release as well as through
    // the lift of finger 8.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 960, 540, SDL_TOUCH_MOUSEID));
    Send(Mouse(SDL_MOUSEBUTTONUP, 960, 540, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERUP, 8, 0.3f, 0.5f));
    engine.StepFixed();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(input.PointerHeld());
    Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    engine.StepFixed();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Middle"}));
    EXPECT_EQ(input.UnderPointer(), nullptr);  // a lifted finger points at nothing

    // x = 0.3 of 1920 pixels is 576: 384 pixels left of the centre, -682.7 canvas units,
    // beside the Left button (-650..-550); 0.33 is 633.6 pixels, -580.3 units, on it.
    clicks.clear();
    // Once the first finger is lifted, the next one to go down becomes the pointer, whatever its
    // id.
    Send(Finger(SDL_FINGERDOWN, 9, 0.3f, 0.5f));
    Send(Finger(SDL_FINGERUP, 9, 0.3f, 0.5f));
    engine.StepFixed();
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(input.PointerPosition().x, -384 / 0.5625f, 0.1f);
    Send(Finger(SDL_FINGERDOWN, 10, 0.33f, 0.5f));
    Send(Finger(SDL_FINGERUP, 10, 0.33f, 0.5f));
    engine.StepFixed();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Left"}));
}

TEST_F(UiInputTest, BackKeyIsPressedForExactlyOneFrame) {
    auto& watcher = engine.CreateObject("Watcher").AddComponent<Clicks>();
    engine.StepFixed();  // started
    // Drops what the first frame recorded, so that the list compared at the end starts with the
    // Escape press.
    watcher.backSeen.clear();

    Send(Key(SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(input.BackPressed());  // not before the frame reads input
    engine.StepFixed();
    EXPECT_TRUE(input.BackPressed());  // for the rest of that frame, after Update too
    engine.StepFixed();
    EXPECT_FALSE(input.BackPressed());

    Send(Key(SDL_SCANCODE_AC_BACK));
    Send(Key(SDL_SCANCODE_ESCAPE));
    Send(Key(SDL_SCANCODE_ESCAPE, 0, 1));  // held down: key repeat is not a press
    engine.StepFixed();
    engine.StepFixed();
    Send(Key(SDL_SCANCODE_ESCAPE, 0, 1));
    engine.StepFixed();
    input.InjectBack();
    engine.StepFixed();
    Send(Key(SDL_SCANCODE_A));
    engine.StepFixed();
    // One entry per frame: Escape, nothing, three events that make one press, nothing, a lone
    // repeat, the injected back, and an unrelated key. Two presses in one frame do not carry over
    // into the next.
    EXPECT_EQ(watcher.backSeen, (std::vector<bool>{true, false, true, false, false, true, false}));
}

TEST_F(UiInputTest, PressButtonTapsTheWidgetCentreOverTwoFrames) {
    Button& b = MakeButton("Play", {100, 100});
    auto* sprite = b.Object().GetComponent<Sprite>();
    sprite->spriteName = "btn_play";
    sprite->pivot = {0, 0};  // centre of the widget at (200, 200)
    b.pressedSprite = "btn_play_down";
    engine.StepFixed();

    // The call only queues the tap: the press lands in the next frame and the release in the one
    // after, so the click is missing after the first step and there after the second.
    ASSERT_TRUE(input.PressButton(b.Object()));
    engine.StepFixed();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(input.PressedButton(), &b);
    EXPECT_EQ(sprite->spriteName, "btn_play_down");
    EXPECT_NEAR(input.PointerPosition().x, 200, 1e-3f);
    engine.StepFixed();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    EXPECT_EQ(sprite->spriteName, "btn_play");

    // Through the same path a player uses: a panel that blocks the pointer keeps the tap.
    clicks.clear();
    auto& panel = engine.CreateObject("Popup").AddComponent<Sprite>();
    panel.width = panel.height = 2000;
    panel.blocksPointer = true;
    // The result is true although no click follows. It says that the button could be aimed at, not
    // that the tap will reach it.
    ASSERT_TRUE(input.PressButton(b.Object()));
    engine.StepFixed();
    engine.StepFixed();
    EXPECT_TRUE(clicks.empty());

    b.Object().SetActive(false);
    EXPECT_FALSE(input.PressButton(b.Object()));
    auto& label = engine.CreateObject("JustASprite");
    label.AddComponent<Sprite>();
    EXPECT_FALSE(input.PressButton(label));
}

TEST_F(UiInputTest, ButtonShowsTheSpriteOfItsState) {
    Button& b = MakeButton("Sound", {0, 0});
    auto* sprite = b.Object().GetComponent<Sprite>();
    sprite->spriteName = "btn_sound_on";  // taken as the normal picture at start
    b.hoverSprite = "btn_sound_hover";
    b.disabledSprite = "btn_sound_grey";
    engine.StepFixed();
    EXPECT_EQ(b.normalSprite, "btn_sound_on");

    // Half the output position, because the renderer doubles window units. The second point, 400
    // units to the right, is well off the button, which ends at 100.
    const Vec2 centre = CanvasLayout::Compute({1080, 1920}).CanvasToOutput({0, 0}) * 0.5f;
    const Vec2 away = CanvasLayout::Compute({1080, 1920}).CanvasToOutput({400, 0}) * 0.5f;
    Send(Mouse(SDL_MOUSEMOTION, centre.x, centre.y));
    engine.StepFixed();
    EXPECT_EQ(b.CurrentState(), Button::State::Hover);
    EXPECT_EQ(sprite->spriteName, "btn_sound_hover");

    Send(Mouse(SDL_MOUSEBUTTONDOWN, centre.x, centre.y));
    engine.StepFixed();
    EXPECT_EQ(b.CurrentState(), Button::State::Pressed);
    EXPECT_EQ(sprite->spriteName, "btn_sound_on");  // no pressed picture: the normal one

    Send(Mouse(SDL_MOUSEMOTION, away.x, away.y));
    engine.StepFixed();
    // The mouse button is still down here, yet the button shows its normal state as soon as the
    // pointer leaves it. The release out there must not click.
    EXPECT_EQ(b.CurrentState(), Button::State::Normal);
    Send(Mouse(SDL_MOUSEBUTTONUP, away.x, away.y));
    engine.StepFixed();
    EXPECT_TRUE(clicks.empty());

    b.isEnabled = false;
    engine.StepFixed();
    EXPECT_EQ(sprite->spriteName, "btn_sound_grey");

    // The switch pattern: code sets one picture for every state.
    b.isEnabled = true;
    b.SetSprites("btn_sound_off");
    engine.StepFixed();
    EXPECT_EQ(sprite->spriteName, "btn_sound_off");
}

TEST_F(UiInputTest, DesktopKeysAndWindowState) {
    Send(Key(SDL_SCANCODE_F11));
    Send(Key(SDL_SCANCODE_RETURN, KMOD_LALT));
    Send(Key(SDL_SCANCODE_KP_ENTER, KMOD_RALT));
    Send(Key(SDL_SCANCODE_RETURN));  // Enter alone is a button key, not full screen
    // No frame was stepped: full screen is switched while the event is handled.
    EXPECT_EQ(renderer.toggles, 3);

    std::vector<bool> changes;
    input.onBackgroundChanged = [&](bool bg) { changes.push_back(bg); };
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));  // another window took the keys: paused too
    EXPECT_FALSE(input.Focused());
    EXPECT_TRUE(input.InBackground());
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(input.InBackground());
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(input.InBackground());
    Send(Window(SDL_WINDOWEVENT_HIDDEN));
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(input.InBackground());  // still hidden
    Send(Window(SDL_WINDOWEVENT_SHOWN));
    EXPECT_FALSE(input.InBackground());
    SDL_Event bg{};
    bg.type = SDL_APP_DIDENTERBACKGROUND;
    Send(bg);
    bg.type = SDL_APP_DIDENTERFOREGROUND;
    Send(bg);
    // The callback reports changes of the combined state, not single events. Hidden comes while
    // already minimised and restored while still hidden, so neither adds an entry; the pairs are
    // focus lost and gained, minimised and shown, and the app's own background and foreground.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false, true, false}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(engine.QuitRequested());
    Send(quit);
    EXPECT_TRUE(engine.QuitRequested());
}

// The surface is handed to the texture and not freed here. Its colour plays no part in the checks,
// which read the tint of the quads.
TexturePtr Solid(const char* name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    return std::make_shared<const Texture>(name, s);
}

/// The middle and size of a quad on the canvas (unturned quads).
struct Placed {
    Vec2 middle;
    Vec2 size;
    Color color;
};
// The rectangle is relative to the origin, so its centre has to be added to get a canvas position.
Placed Place(const DrawQuad& q) { return {q.origin + q.rect.Center(), {q.rect.w, q.rect.h}, q.color}; }

TEST_F(UiInputTest, EveryButtonAnswersHeldAndHoveredWithOneLookWhateverItsPictures) {
    // A switch: one picture in every state, a picture hung off its object's position (the
    // middle is at (200, 50)) and a label on it.
    auto& sw = engine.CreateObject("Switch");
    sw.localPosition = {100, 0, 0};
    auto& face = sw.AddComponent<UITexture>();
    face.mainTexture = Solid("switch");
    face.width = 200;
    face.height = 100;
    face.pivot = {0, 0};
    Button& b = sw.AddComponent<Button>();
    b.SetSprites("btn_sound_on");
    auto& label = engine.CreateObject("Label", &sw);
    label.localPosition = {40, 30, 0};
    auto& text = label.AddComponent<UITexture>();
    text.mainTexture = Solid("label");
    text.width = text.height = 20;
    engine.StepFixed();

    const CanvasLayout layout = CanvasLayout::Compute({1080, 1920});
    // Expects the face and its label, and a failed count does not stop the test. That is why the
    // loop below checks its index against both lists.
    auto frame = [&] {
        std::vector<DrawQuad> quads;
        CollectDrawList(engine, layout, nullptr, quads);
        EXPECT_EQ(quads.size(), 2u);
        return quads;
    };
    auto mouse = [&](Uint32 type, Vec2 canvas) {
        const Vec2 at = layout.CanvasToOutput(canvas) * 0.5f;  // the dense window's own units
        Send(Mouse(type, at.x, at.y));
        engine.StepFixed();
    };
    const std::vector<DrawQuad> idle = frame();
    EXPECT_FALSE(input.HandCursor());

    struct Case {
        const char* name;
        std::function<void()> act;
        float scale, shade;
        bool hand;
    };
    // The cases form one sequence and cannot be reordered: each starts from the pointer position
    // and the mouse button state that the one before left behind.
    const Case cases[] = {
        {"hovered", [&] { mouse(SDL_MOUSEMOTION, {200, 50}); }, Button::kHoverLook.scale, 1.0f, true},
        {"held", [&] { mouse(SDL_MOUSEBUTTONDOWN, {200, 50}); }, Button::kPressedLook.scale, Button::kPressedLook.shade, true},
        {"held, pointer slid off", [&] { mouse(SDL_MOUSEMOTION, {600, 50}); }, 1.0f, 1.0f, false},
        {"released away", [&] { mouse(SDL_MOUSEBUTTONUP, {600, 50}); }, 1.0f, 1.0f, false},
        {"disabled under the pointer", [&] { b.isEnabled = false; mouse(SDL_MOUSEMOTION, {200, 50}); }, 1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        const std::vector<DrawQuad> now = frame();
        for (std::size_t i = 0; i < now.size() && i < idle.size(); ++i) {
            const Placed before = Place(idle[i]), after = Place(now[i]);
            // The whole subtree grows or shrinks about the button's middle.
            const Vec2 expected = Vec2{200, 50} + (before.middle - Vec2{200, 50}) * c.scale;
            EXPECT_NEAR(after.middle.x, expected.x, 1e-3f);
            EXPECT_NEAR(after.middle.y, expected.y, 1e-3f);
            EXPECT_NEAR(after.size.x, before.size.x * c.scale, 1e-3f);
            EXPECT_NEAR(after.color.r, before.color.r * c.shade, 1e-4f);
            EXPECT_NEAR(after.color.a, before.color.a, 1e-4f);
        }
        EXPECT_EQ(input.HandCursor(), c.hand);
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiInputTest, ButtonKeysPressTheTopmostUncoveredButtonThroughThePointerPath) {
    Button& play = MakeButton("Play", {0, 0});
    Button& gold = MakeButton("Gold", {300, 0});
    Button& next = MakeButton("Next", {0, -300});  // made later: drawn on top of Play
    play.key = next.key = ButtonKey::Confirm;
    gold.key = ButtonKey::Choice3;
    engine.StepFixed();
    // Ten frames are enough for the whole press and release that a key sets off, so the returned
    // names are final and nothing runs on into the next call.
    auto press = [&](const SDL_Event& e) {
        clicks.clear();
        Send(e);
        for (int i = 0; i < 10; ++i) engine.StepFixed();
        return clicks;
    };
    using Names = std::vector<std::string>;

    // Held for a few frames through the pointer path, so that the pressed look shows.
    Send(Key(SDL_SCANCODE_SPACE));
    engine.StepFixed();
    engine.StepFixed();
    EXPECT_EQ(input.PressedButton(), &next);
    EXPECT_EQ(next.CurrentState(), Button::State::Pressed);
    for (int i = 0; i < 8; ++i) engine.StepFixed();
    EXPECT_EQ(clicks, Names{"Next"});

    next.isEnabled = false;
    // A popup that is not shown yet (scaled to nothing) keeps its button out of the way.
    Button& hidden = MakeButton("Continue", {0, 0});
    hidden.key = ButtonKey::Confirm;
    // It was made last and would come before Play for the same key, so Play answering below shows
    // that the zero scale rules it out.
    hidden.Object().localScale = {0, 0, 0};
    EXPECT_EQ(press(Key(SDL_SCANCODE_RETURN)), Names{"Play"});
    EXPECT_EQ(press(Key(SDL_SCANCODE_KP_3)), Names{"Gold"});
    EXPECT_EQ(press(Key(SDL_SCANCODE_3)), Names{"Gold"});
    EXPECT_EQ(press(Key(SDL_SCANCODE_1)), Names{});  // no button has it
    EXPECT_EQ(press(Key(SDL_SCANCODE_SPACE, 0, 1)), Names{});  // key repeat
    EXPECT_EQ(press(Key(SDL_SCANCODE_SPACE, KMOD_LCTRL)), Names{});

    // A popup panel over Play keeps the key from it, as it keeps a finger.
    auto& panel = engine.CreateObject("Popup").AddComponent<Sprite>();
    // Spans 125 units each way, which covers Play up to its edges at 100 but ends short of Gold,
    // which begins at 200.
    panel.width = panel.height = 250;
    panel.blocksPointer = true;
    EXPECT_EQ(press(Key(SDL_SCANCODE_SPACE)), Names{});
    EXPECT_EQ(press(Key(SDL_SCANCODE_3)), Names{"Gold"});
}

TEST_F(UiInputTest, APointerThatStaysPutLooksForItsButtonOnlyEveryFewFrames) {
    Button& b = MakeButton("B", {0, 0});
    engine.StepFixed();
    const Vec2 centre = CanvasLayout::Compute({1080, 1920}).CanvasToOutput({0, 0}) * 0.5f;
    Send(Mouse(SDL_MOUSEMOTION, centre.x, centre.y));
    engine.StepFixed();
    EXPECT_EQ(input.HoveredButton(), &b);
    const std::int64_t first = input.PointerLookups();
    for (int i = 0; i < 60; ++i) engine.StepFixed();
    // Together the two bounds ask for one lookup every 6 to 12 frames: fewer would leave the hover
    // stale, more would repeat the hit test for nothing.
    EXPECT_LE(input.PointerLookups() - first, 10);  // a second of a still mouse
    EXPECT_GE(input.PointerLookups() - first, 5);   // ... still looks now and then

    // What moves away under a still pointer is let go within those few frames.
    b.Object().localPosition = {500, 0, 0};
    int frames = 0;
    // The limit of 30 ends the loop if the hover is never dropped, and the check below then fails
    // instead of the test hanging.
    while (input.HoveredButton() && frames < 30) {
        engine.StepFixed();
        ++frames;
    }
    EXPECT_LE(frames, 6);
    b.Object().localPosition = {0, 0, 0};
    Send(Mouse(SDL_MOUSEMOTION, centre.x + 1, centre.y));  // a move looks at once
    engine.StepFixed();
    EXPECT_EQ(input.HoveredButton(), &b);
}

}  // namespace
}  // namespace bv
