// A game controller driving the focus and rumbling for the haptics, through SDL's virtual
// joystick: plugged in and pulled out while the game runs, as a player would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "platform/local/LocalHaptics.h"

namespace bv {
namespace {

/// One virtual pad with every standard button and axis; its rumbles are counted.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
            return 0;
        };
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) joystick_ = SDL_JoystickOpen(index);
        if (joystick_) id_ = SDL_JoystickInstanceID(joystick_);
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Plugged() const { return joystick_ != nullptr; }
    void Unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        // Device indices shift as pads come and go; the instance stays.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    }
    void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void Axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }

    struct Rumble {
        Uint16 low, high;
    };
    std::vector<Rumble> rumbles;

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

class GamepadTest : public ::testing::Test {
protected:
    GamepadTest() {
        engine.services.renderer = &renderer;
        engine.CreateObject("UI Root").AddComponent<UIRoot>();
        // A column of three, the main one at the top.
        Make("Top", 400).key = ButtonKey::Confirm;
        Make("Middle", 0);
        Make("Bottom", -400);
        input = std::make_unique<Input>(engine);
    }

    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    Button& Make(const std::string& name, float y) {
        auto& o = engine.CreateObject(name);
        o.localPosition = {0, y, 0};
        auto& s = o.AddComponent<Sprite>();
        s.width = 300;
        s.height = 200;
        auto& b = o.AddComponent<Button>();
        b.clickCallbacks.push_back([this, &o] { clicks.push_back(o.name); });
        return b;
    }

    /// Frames as the game runs them: SDL's events first, then a step; backs seen are counted.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input->PumpEvents();
            engine.StepFixed();
            if (input->BackPressed()) ++backs;
        }
    }
    std::string Focused() {
        Button* b = input->GetFocus().Current();
        return b ? b->Object().name : "";
    }
    int Pads() { return input->Pads().Count(); }

    Engine engine;
    NullRenderer renderer{PixelSize{1080, 1920}};
    std::unique_ptr<Input> input;
    std::vector<std::string> clicks;
    int backs = 0;
};

TEST_F(GamepadTest, ThePadMovesTheFocusPressesGoesBackAndStartsTheMainControl) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    Frames(2);
    ASSERT_EQ(Pads(), 1);

    // The first move shows the ring on the main control; the d-pad moves once per press.
    auto tap = [&](SDL_GameControllerButton b) {
        pad.Button(b, true);
        Frames(2);
        pad.Button(b, false);
        Frames(2);
    };
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "Top");
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "Middle");
    tap(SDL_CONTROLLER_BUTTON_A);
    Frames(10);
    EXPECT_EQ(clicks, std::vector<std::string>{"Middle"});
    // Start is the screen's main control whatever has the focus, as Space was.
    tap(SDL_CONTROLLER_BUTTON_START);
    Frames(10);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Middle", "Top"}));
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(Focused(), "Middle");
}

TEST_F(GamepadTest, TheStickMovesPastItsDeadZoneOnceThenRepeatsWhileHeld) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    Frames(2);
    input->InjectPad(PadButton::Up);  // shows the ring on Top
    Frames(1);
    ASSERT_EQ(Focused(), "Top");

    // Resting a little off centre moves nothing.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, Gamepads::kDeadZone - 2000);
    Frames(60);
    EXPECT_EQ(Focused(), "Top");

    // Held down: one move at once, not one per frame; the next after the pause.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    Frames(2);
    EXPECT_EQ(Focused(), "Middle");
    Frames(20);  // a third of a second: still within the pause
    EXPECT_EQ(Focused(), "Middle");
    Frames(10);
    EXPECT_EQ(Focused(), "Bottom");
    // Let go and pushed up: back up at once; sideways more than up counts as sideways.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frames(2);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    Frames(2);
    EXPECT_EQ(Focused(), "Middle");
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -20000);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    Frames(40);
    EXPECT_EQ(Focused(), "Middle");  // nothing lies to the right
}

TEST_F(GamepadTest, PadsPluggedInAndPulledOutWhileRunningDriveTheFocusAndRumbleForTheHaptics) {
    LocalHaptics haptics(nullptr);
    haptics.Initialize();
    Frames(2);
    EXPECT_EQ(Pads(), 0);
    haptics.Haptic(HapticKind::HeavyImpact);
    EXPECT_EQ(haptics.RequestCounts().rumbled, 0);

    {
        VirtualPad first;
        ASSERT_TRUE(first.Plugged()) << SDL_GetError();
        Frames(2);
        EXPECT_EQ(Pads(), 1);
        // The haptics rumble the controller the focus follows: one owner of the open pads.
        haptics.Haptic(HapticKind::HeavyImpact);
        haptics.Vibrate();
        EXPECT_EQ(haptics.RequestCounts().rumbled, 2);
        ASSERT_EQ(first.rumbles.size(), 2u);
        EXPECT_GT(first.rumbles[0].high, first.rumbles[0].low);

        VirtualPad second;
        Frames(2);
        EXPECT_EQ(Pads(), 2);
        second.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        Frames(2);
        EXPECT_EQ(Focused(), "Top");
        first.Unplug();
        Frames(2);
        EXPECT_EQ(Pads(), 1);
        second.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        Frames(2);
        second.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        Frames(2);
        EXPECT_EQ(Focused(), "Middle");
        haptics.Haptic(HapticKind::Selection);
        EXPECT_EQ(second.rumbles.size(), 1u);
    }
    Frames(2);
    EXPECT_EQ(Pads(), 0);
    haptics.Haptic(HapticKind::Selection);
    EXPECT_EQ(haptics.RequestCounts().rumbled, 3);

    // Plugged in again: found again.
    VirtualPad again;
    Frames(2);
    EXPECT_EQ(Pads(), 1);
    haptics.Vibrate();
    EXPECT_EQ(again.rumbles.size(), 1u);
    haptics.Release();
}

}  // namespace
}  // namespace bv
