// The real game played from the keyboard alone: the home screen, the shop and back, a roll,
// and the floor-cleared popup on to the next floor, the focus following every screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "tests/game/PlayTestScene.h"

namespace bv {
namespace {

class KeyboardPlayTest : public ::testing::Test {
protected:
    void Key(SDL_Scancode sc, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        scene.input.HandleEvent(e);
        scene.Frames(1);
    }
    std::string Focused() {
        Button* b = scene.input.GetFocus().Current();
        return b ? b->Object().name : "";
    }
    /// Whether the focused control lies under `o`.
    bool FocusWithin(const SceneObject* o) {
        Button* b = scene.input.GetFocus().Current();
        for (const SceneObject* at = b ? &b->Object() : nullptr; at; at = at->Parent())
            if (at == o) return true;
        return false;
    }

    playtest::PlayTestScene scene;
};

TEST_F(KeyboardPlayTest, HomeToARollAndThroughTheFloorClearedPopupWithKeysOnly) {
    scene.Seconds(3);  // the home screen, faded in
    Key(SDL_SCANCODE_TAB);
    EXPECT_EQ(Focused(), "PlayBtn") << "the ring first shows on the screen's main control";
    Key(SDL_SCANCODE_TAB);
    ASSERT_EQ(Focused(), "ShopBtn");

    // The shop takes the focus, and gives it back when Escape closes it.
    Key(SDL_SCANCODE_RETURN);
    scene.Seconds(1);
    SceneObject* shop = scene.engine.Find("ShopPopupLayer(Clone)");
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(FocusWithin(shop)) << Focused();
    Key(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(FocusWithin(shop)) << Focused();
    Key(SDL_SCANCODE_ESCAPE);
    scene.Frames(2);
    EXPECT_EQ(scene.engine.Find("ShopPopupLayer(Clone)"), nullptr);
    EXPECT_EQ(Focused(), "ShopBtn");

    // Up to Play and in: the focus lands on the dice pan of the play screen.
    Key(SDL_SCANCODE_UP);
    ASSERT_EQ(Focused(), "PlayBtn");
    Key(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Layer() && scene.Layer()->PlayState == PlayStateType::ROLL; }, 5));
    GameLayer& layer = *scene.Layer();
    scene.Seconds(0.1);  // the screen is looked over again a few frames after the fade let go
    EXPECT_EQ(Focused(), "DicePan");
    // Up reaches the dice kinds over the pan, and down comes back.
    Key(SDL_SCANCODE_UP);
    const std::string kind = Focused();
    EXPECT_TRUE(kind == "DefaultDice" || kind == "SilverDice" || kind == "GoldDice") << kind;
    Key(SDL_SCANCODE_DOWN);
    ASSERT_EQ(Focused(), "DicePan");

    // One roll fells this monster; Enter stops the dice.
    scene.MonsterOf(layer).HP = 10;
    Key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(scene.RunUntil([&] { return layer.PlayState == PlayStateType::FINALROLL; }, 1));
    ASSERT_TRUE(scene.RunUntil([&] { return layer.PopupNextFloor->localScale.x >= 1.0f; }, 10));
    scene.Seconds(1);
    EXPECT_EQ(Focused(), "NextFloorBtn") << "the popup's main control takes the focus";
    Key(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(FocusWithin(layer.PopupNextFloor.Get())) << Focused();
    Key(SDL_SCANCODE_TAB, KMOD_LSHIFT);
    Key(SDL_SCANCODE_UP);
    ASSERT_EQ(Focused(), "NextFloorBtn");
    Key(SDL_SCANCODE_KP_ENTER);

    // The next floor, rolling, with the focus on its pan.
    const Ref<GameLayer> cleared(layer);
    ASSERT_TRUE(scene.RunUntil([&] { return !cleared && scene.Layer(); }, 5));
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Layer()->PlayState == PlayStateType::ROLL; }, 5));
    scene.Seconds(0.1);
    EXPECT_EQ(scene.gm->PlayerProgress().CurFloor(), 2);
    EXPECT_EQ(Focused(), "DicePan");
}

}  // namespace
}  // namespace bv
