/*
 * Checks how AceSpriteChanger turns a name into the sprite shown on a game object: the prefix goes
 * in front, the result is written to Sprite::spriteName, and oldSpriteName lets a repeated name be
 * skipped. The fixture builds one object with a sprite and a changer, and the tests call the
 * changer directly without stepping the engine. An absent name hides the object, and the next name
 * shows it again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Sprite.h"
#include "game/services/AceSpriteChanger.h"

namespace bv {
namespace {

class AceSpriteChangerTest : public ::testing::Test {
protected:
    // Declared before the engine, which gets a pointer to it in SetUp, so it is destroyed after
    // the engine. The references below are bound in declaration order and need the object to exist
    // first.
    AssetDatabase assets{BV_ASSET_DIR};
    Engine engine;
    SceneObject& o = engine.CreateObject("Die");
    Sprite& sprite = o.AddComponent<Sprite>();
    AceSpriteChanger& changer = o.AddComponent<AceSpriteChanger>();

    void SetUp() override {
        engine.services.assets = &assets;
        sprite.atlas = "dice";
        changer.Prefix = "g_";
    }
};

TEST_F(AceSpriteChangerTest, RepeatedNameChangesTheSpriteOnce) {
    changer.SetSprite("dice1");
    EXPECT_EQ(sprite.spriteName, "g_dice1");
    EXPECT_EQ(changer.oldSpriteName, "g_dice1");

    // A marker the changer did not write: it survives only if the second call leaves the sprite
    // alone.
    sprite.spriteName = "set elsewhere";
    changer.SetSprite("dice1");
    EXPECT_EQ(sprite.spriteName, "set elsewhere") << "the same name again is skipped";
    changer.SetSprite("Dice1");
    EXPECT_EQ(sprite.spriteName, "g_Dice1") << "names compare case-sensitively";
}

TEST_F(AceSpriteChangerTest, NoNameHidesTheObjectAndANameShowsItAgain) {
    changer.SetSprite("frontdice4");
    changer.SetSprite(std::nullopt);
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_EQ(changer.oldSpriteName, "g_frontdice4") << "hiding keeps the last name";

    sprite.spriteName = "untouched";
    changer.SetSprite("frontdice4");
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_EQ(sprite.spriteName, "untouched") << "showing the same picture again changes nothing";
    changer.SetSprite("frontdice5");
    EXPECT_EQ(sprite.spriteName, "g_frontdice5");
}

struct NameCase {
    const char* label;
    std::string prefix, name, full;
};

// AceSpriteChangerTest already derives from testing::Test, so TestWithParam would bring in a
// second Test base; WithParamInterface adds just the parameter.
class AceSpriteChangerNameTest : public AceSpriteChangerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(AceSpriteChangerNameTest, FullNameIsPrefixThenName) {
    changer.Prefix = GetParam().prefix;
    o.SetActive(false);
    changer.SetSprite(GetParam().name);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_EQ(sprite.spriteName, GetParam().full);
}

// An empty name is still a name: the NoName row shows the bare prefix "s_" and the object turns
// active, where std::nullopt would hide it.
INSTANTIATE_TEST_SUITE_P(Names, AceSpriteChangerNameTest,
                         ::testing::Values(NameCase{"NoPrefix", "", "dice3", "dice3"},
                                           NameCase{"NoName", "s_", "", "s_"},
                                           NameCase{"Both", "n_", "frontdice6", "n_frontdice6"}),
                         [](const ::testing::TestParamInfo<NameCase>& p) { return std::string(p.param.label); });

TEST(AceSpriteChangerLookupTest, SpriteAddedLaterIsFoundOnTheNextChange) {
    Engine engine;
    SceneObject& o = engine.CreateObject("Die");
    auto& changer = o.AddComponent<AceSpriteChanger>();
    changer.oldSpriteName = "stale";
    changer.SetSprite("stale");  // nothing to show it on yet
    auto& sprite = o.AddComponent<Sprite>();
    changer.SetSprite("stale");
    EXPECT_EQ(sprite.spriteName, "stale") << "a fresh lookup forgets the old name";
}

TEST_F(AceSpriteChangerTest, DefaultSpriteFallsBackWhenTheAtlasLacksTheName) {
    changer.Prefix = "n_";
    changer.SetDefaultSprite("frontdice3", "frontdice1");
    EXPECT_EQ(sprite.spriteName, "n_frontdice3");
    EXPECT_EQ(changer.oldSpriteName, "") << "set directly, past the repeat check";

    // The atlas has no n_frontdice9, so the fallback is used, and this path does record the old
    // name.
    changer.SetDefaultSprite("frontdice9", "frontdice1");
    EXPECT_EQ(sprite.spriteName, "n_frontdice1");
    EXPECT_EQ(changer.oldSpriteName, "n_frontdice1");

    changer.SetDefaultSprite(std::nullopt, "frontdice1");
    EXPECT_FALSE(o.ActiveSelf());
}

}  // namespace
}  // namespace bv
