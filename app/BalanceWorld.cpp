#include "app/BalanceWorld.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "game/combat/Monster.h"
#include "game/flow/GameManager.h"
#include "game/play/GameLayer.h"

namespace bv {

namespace {

/// Gold rolls in stock for the gold policy: more than any floor allows.
constexpr std::int32_t kGoldStock = 100000;
/// An attempt that runs longer than this has hung: half an hour of game time.
constexpr std::int64_t kAttemptLimitMicros = 30ll * 60 * 1000000;

/// Presses the object's button as a finger would; false when it has none or it took no press.
bool Press(const Ref<SceneObject>& object) {
    SceneObject* o = object.Get();
    Button* button = o ? o->GetComponent<Button>() : nullptr;
    if (!button || !button->IsLive()) return false;
    button->Click();
    return true;
}

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

WorldSetup Undrawn(const std::filesystem::path& assetDir, AdsService& ads) {
    WorldSetup setup;
    setup.assets = assetDir;
    // Every batch plays on a fresh engine, which would decode its floor's pictures again; and
    // nothing is drawn, so the next floor's pictures need not be ready ahead.
    setup.assetUse = WorldSetup::Assets::Undrawn;
    setup.services.ads = &ads;
    return setup;
}

}  // namespace

void BotAds::Finish() {
    RewardedCallback done = std::move(pending_);
    pending_ = nullptr;
    if (done) done(true, "balance");
}

BalanceWorld::BalanceWorld(const std::filesystem::path& assetDir, BalancePolicy policy)
    : policy_(policy), world_(Undrawn(assetDir, ads_)) {}

BalanceWorld::~BalanceWorld() = default;

std::uint32_t BalanceWorld::AttemptSeed(std::uint32_t seed, int floor, int attempt) {
    const std::uint64_t key = (static_cast<std::uint64_t>(seed) << 32) ^ (static_cast<std::uint64_t>(floor) << 20) ^
                              static_cast<std::uint64_t>(attempt);
    return static_cast<std::uint32_t>(SplitMix(key));
}

AttemptTally BalanceWorld::Play(int floor, int first, int count, std::uint32_t seed) {
    // A fresh engine for every batch: what one batch leaves behind (the clocks' phase, the
    // objects of its last screen) can never reach the next.
    Engine& engine = world_.NewEngine();
    world_.LoadScene("Main");
    if (const auto& fault = world_.Loader().FatalError()) throw LoadError(*fault);
    engine.StepFixed();
    engine.StepFixed();
    GameManager* gm = GameManager::Instance();
    if (!gm) throw LoadError("the main scene has no GameManager");

    AttemptTally tally;
    for (int attempt = first; attempt < first + count; ++attempt) {
        Random::Seed(AttemptSeed(seed, floor, attempt));
        const bool gold = policy_ == BalancePolicy::Gold;
        if (gold)
            gm->PlayerProgress().PlayFrom(floor, DiceType::GOLD, kGoldStock);
        else
            gm->PlayerProgress().PlayFrom(floor, DiceType::NORMAL, 0);
        const std::int64_t start = engine.GameMicros();
        gm->NextFloor();

        bool continued = false;
        for (bool over = false; !over;) {
            engine.StepFixed();
            if (engine.GameMicros() - start > kAttemptLimitMicros)
                throw std::runtime_error("floor " + std::to_string(floor) + ", attempt " + std::to_string(attempt) +
                                         ": no end after half an hour of game time");
            if (ads_.Showing()) {
                ads_.Finish();
                continue;
            }
            GameLayer* layer = GameLayer::Instance();
            if (!layer) continue;
            if (layer->PlayState == PlayStateType::ROLL) {
                Press(layer->DicePan);
                if (layer->PlayState == PlayStateType::FINALROLL) ++tally.rolls;
            } else if (layer->PlayState == PlayStateType::END) {
                SceneObject* m = layer->Monster.Get();
                auto* monster = m ? m->GetComponent<Monster>() : nullptr;
                if (monster && monster->Died()) {
                    ++tally.clears;
                    over = true;
                } else if (policy_ == BalancePolicy::Continue && !continued) {
                    // The popup takes the press once it is up; until then try again each frame.
                    Press(layer->ContinueAD);
                    continued = ads_.Showing();
                } else {
                    over = true;
                }
            }
        }
        tally.gameMicros += engine.GameMicros() - start;
        ++tally.attempts;
    }
    world_.EndEngine();
    return tally;
}

}  // namespace bv
