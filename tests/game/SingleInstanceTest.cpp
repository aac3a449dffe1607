#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "game/flow/GameManager.h"
#include "game/play/GameLayer.h"
#include "game/services/LogManager.h"
#include "game/services/ScreenManager.h"
#include "game/services/SoundManager.h"

namespace bv {
namespace {

// Every accessor answers null between engines and in a scene without its component, so
// callers from timers, callbacks and tools need no engine of their own to ask.
void ExpectNoInstances() {
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameLayer::Instance(), nullptr);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(ScreenManager::Instance(), nullptr);
    EXPECT_EQ(LogManager::Instance(), nullptr);
    EXPECT_NO_THROW(SoundManager::PlayEffect(SoundEffect::Click));
    EXPECT_NO_THROW(SoundManager::StopEffect(SoundEffect::Click));
}

TEST(SingleInstanceTest, AccessorsAnswerNullWithoutAnEngineOrAComponent) {
    ASSERT_EQ(Engine::TryCurrent(), nullptr);
    ExpectNoInstances();
    Engine engine;
    engine.CreateObject("Empty");
    ExpectNoInstances();
}

TEST(SingleInstanceTest, AccessorsFindTheLiveComponentAndForgetItWhenItGoes) {
    Engine engine;
    SceneObject& o = engine.CreateObject("Services");
    auto& sound = o.AddComponent<SoundManager>();
    auto& screen = o.AddComponent<ScreenManager>();
    EXPECT_EQ(SoundManager::Instance(), &sound);
    EXPECT_EQ(ScreenManager::Instance(), &screen);
    engine.Destroy(o);
    engine.Flush();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(ScreenManager::Instance(), nullptr);
}

}  // namespace
}  // namespace bv
