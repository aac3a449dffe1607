// The worst frames of a fight: three gold dice all showing 6, so eighteen flying dice leave the
// pan, one volley of six per die, the three volleys side by side, 0.3 s apart.
//
// - BM_Volley/drawn:0 and /drawn:1: every frame of real volleys, from the stop of the roll to
//   the last burst gone, launches and hits included, without and with drawing at 1080 x 1920 on
//   the offscreen software renderer. Each frame is timed on its own: the mean (the time
//   column), the median, the 99th percentile and the worst frame, and how many frames had a
//   launch, a hit or a burst's end (the frames that cost most).
// - BM_Tumbling/...: the screen without flights (dice tumbling), for comparison.
// - BM_QuietFramesEighteenFlying/...: the same screen with all eighteen flying dice launched in
//   one frame, timing only the frames while all eighteen fly (no launch, no hit): what many
//   dice in the air cost, not the worst frame.
// - BM_VolleyFrames: one whole volley, frame by frame: heap allocations (every one, SDL's and
//   the C library's too) and wall time per frame, frames with a launch, an arrival or a
//   burst's end counted apart from the others, and the slowest frame (allocations counted on
//   the game thread alone, as the app tests count them).
//
// The screen is the real play screen (its template, set up for a floor as the game manager
// does) over a map background, with the sound manager and the game manager's switches; the
// rest of the main scene is left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/World.h"
#include "bench/FrameTimes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "game/combat/BulletDice.h"
#include "game/combat/DiceManager.h"
#include "game/combat/Monster.h"
#include "game/flow/GameManager.h"
#include "game/play/GameLayer.h"
#include "game/services/SoundManager.h"
#include "game/services/Util.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace bv;

class Fight {
public:
    explicit Fight(bool drawn) : world(Setup(drawn)), assets(world.Assets()), engine(&world.GetEngine()) {
        engine->CreateObject("UI Root").AddComponent<UIRoot>();
        auto& bg = engine->CreateObject("BG").AddComponent<UITexture>();
        bg.mainTexture = assets.LoadTexture("Maps/map01");
        bg.width = 1080;
        bg.height = 1920;

        // Never started: the play screen is handed it for its switches and the canvas width.
        auto& gm = engine->CreateObject("GameManager").AddComponent<GameManager>();
        gm.SetEnabled(false);
        gm.CanvasWidth = 1080;
        gm.CanvasHeight = 1920;
        auto& sound = engine->CreateObject("SoundManager").AddComponent<SoundManager>();
        sound.SFXClips.clear();
        for (const char* name : {"click", "dice_roll", "dice_result", "dice_fly", "bomb", "damage", "gameover", "nextfloor"})
            sound.SFXClips.push_back(assets.Clip(name));

        SceneObject& screen = world.Loader().Instantiate("GameLayer", engine->SceneRoot());
        layer = screen.GetComponent<GameLayer>();
        layer->Attach(gm);
        monster = screen.FindChild("Monster")->GetComponent<Monster>();
        dice = screen.FindChild("DiceManager")->GetComponent<DiceManager>();
        pan = screen.FindChild("DicePan");
        monster->HpMax = monster->HP = 1 << 30;  // it must outlive every volley
        monster->IdleTexture = assets.LoadTexture("Monsters/slime/idle");
        monster->StruckTexture = assets.LoadTexture("Monsters/slime/struck");
        layer->RollCountMax = layer->RemainRollCount = 1 << 30;
        screen.SetActive(true);
        engine->StepFixed();
        Util::SetRandSeed(20261222);
        // One volley first: every picture is loaded and uploaded, every pool has its size.
        StopRoll();
        while (!Over()) engine->StepFixed();
    }

    /// The play screen alone, drawn at 1080 x 1920 on the offscreen software renderer or not.
    static WorldSetup Setup(bool drawn) {
        WorldSetup setup;
        setup.assets = BV_ASSET_DIR;
        if (drawn) {
            setup.output = WorldSetup::Output::Offscreen;
            setup.draw = WorldSetup::Draw::EveryStep;
        }
        return setup;
    }

    /// Three gold dice showing 6, stopped: the volleys start. The last volley's roll end is
    /// let through first, so that it does not fall among the next volley's frames.
    void StopRoll() {
        while (monster->isLastStruck || monster->struckTime > 0) engine->StepFixed();
        dice->DestroyDiceAll();
        dice->CreateDice(DiceType::GOLD, 3);
        engine->StepFixed();
        layer->OnRoll();
        engine->StepFixed();
        for (auto& d : dice->DiceList) d->DiceValue = 6;
        layer->OnFinalRoll();
    }

    /// All eighteen flying dice launched in this frame, at once.
    void LaunchEighteen() {
        StopRoll();
        engine->GetScheduler().CancelRoutines(*dice);  // no volleys: these eighteen instead
        for (int i = 0; i < 18; ++i) {
            Dice& die = *dice->DiceList[static_cast<size_t>(i % 3)];
            SceneObject& copy = TemplateRef{"Dice2"}.Instantiate(*pan);
            copy.localScale = {0.6f, 0.6f, 0.6f};
            copy.GetComponent<Dice>()->SetEnabled(false);
            copy.GetComponent<BulletDice>()->Attack(dice->GetBulletPathPoints(die.Object().localPosition, i % 2 == 0), 6, dice->Target.Get());
        }
    }

    int Flying() const {
        int n = 0;
        for (auto& c : pan->Children())
            if (auto* b = c->GetComponent<BulletDice>(); b && b->isMove && !c->PendingDestroy()) ++n;
        return n;
    }
    int Bursts() const {
        int n = 0;
        for (auto& c : pan->Children())
            if (c->name == "ExplosionFX(Clone)" && !c->PendingDestroy()) ++n;
        return n;
    }
    bool Over() const {
        return Flying() == 0 && Bursts() == 0 && engine->GetScheduler().RoutineCount() == 0;
    }

    World world;
    AssetDatabase& assets;
    Engine* engine;
    GameLayer* layer = nullptr;
    Monster* monster = nullptr;
    DiceManager* dice = nullptr;
    SceneObject* pan = nullptr;
};

void BM_Volley(benchmark::State& state) {
    Fight fight(state.range(0) != 0);
    bench::FrameTimes times;
    fight.StopRoll();
    long long frames = 0, flyingSum = 0, eventFrames = 0;
    int peak = 0;
    for (auto _ : state) {
        const int flyingBefore = fight.Flying(), burstsBefore = fight.Bursts();
        times.Time(state, [&] { fight.engine->StepFixed(); });
        const int flying = fight.Flying();
        ++frames;
        flyingSum += flying;
        peak = std::max(peak, flying);
        if (flying != flyingBefore || fight.Bursts() != burstsBefore) ++eventFrames;
        if (fight.Over()) fight.StopRoll();  // untimed: the next volley's start
    }
    times.Report(state);
    state.counters["event_frames"] = static_cast<double>(eventFrames) / static_cast<double>(frames);
    state.counters["flying_avg"] = static_cast<double>(flyingSum) / static_cast<double>(frames);
    state.counters["flying_peak"] = peak;
}
BENCHMARK(BM_Volley)->ArgName("drawn")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same screen between volleys: three gold dice tumbling, the monster wobbling, nothing in
// the air. What the volley costs on top of the screen itself.
void BM_Tumbling(benchmark::State& state) {
    Fight fight(state.range(0) != 0);
    fight.StopRoll();
    while (!fight.Over()) fight.engine->StepFixed();
    // The roll end starts the next roll: the dice tumble again.
    while (fight.monster->isLastStruck || fight.monster->struckTime > 0) fight.engine->StepFixed();
    if (fight.layer->PlayState != PlayStateType::ROLL) state.SkipWithError("the next roll did not start");
    for (auto _ : state) fight.engine->StepFixed();
    state.counters["flying"] = fight.Flying();
}
BENCHMARK(BM_Tumbling)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_QuietFramesEighteenFlying(benchmark::State& state) {
    Fight fight(state.range(0) != 0);
    fight.LaunchEighteen();
    fight.engine->StepFixed();  // the launch frame itself is not one of these
    long long frames = 0;
    for (auto _ : state) {
        fight.engine->StepFixed();
        ++frames;
        if (fight.Flying() < 18) {
            // The first arrival: wait the rest out, untimed, and launch again.
            state.PauseTiming();
            while (!fight.Over()) fight.engine->StepFixed();
            fight.LaunchEighteen();
            fight.engine->StepFixed();
            state.ResumeTiming();
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_QuietFramesEighteenFlying)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_VolleyFrames(benchmark::State& state) {
    Fight fight(state.range(0) != 0);
    // Marks the end of the frame's logic: what follows is the end-of-frame removals and drawing.
    long long atLogicEnd = 0;
    fight.engine->AddHook(FramePhase::Tweens, [&] { atLogicEnd = bv::test::AllocationsOnThisThread(); });
    for (auto _ : state) {
        long long quietFrames = 0, quietAllocs = 0, quietMax = 0, quietLogicAllocs = 0;
        long long eventFrames = 0, eventAllocs = 0;
        double quietMicros = 0, eventMicros = 0, slowestMicros = 0;
        int flyingPeak = 0;
        fight.StopRoll();
        while (!fight.Over()) {
            const int flyingBefore = fight.Flying(), burstsBefore = fight.Bursts();
            const long long before = bv::test::AllocationsOnThisThread();
            const auto t0 = std::chrono::steady_clock::now();
            fight.engine->StepFixed();
            const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            slowestMicros = std::max(slowestMicros, micros);
            const long long allocs = bv::test::AllocationsOnThisThread() - before;
            const int flying = fight.Flying(), bursts = fight.Bursts();
            flyingPeak = std::max(flyingPeak, flying);
            // Launches add flying dice, arrivals add bursts; a burst's end removes one.
            const bool event = flying != flyingBefore || bursts != burstsBefore;
            if (event) {
                ++eventFrames;
                eventAllocs += allocs;
                eventMicros += micros;
            } else {
                ++quietFrames;
                quietAllocs += allocs;
                quietMicros += micros;
                quietLogicAllocs += atLogicEnd - before;
                quietMax = std::max(quietMax, allocs);
            }
        }
        state.counters["quiet_frames"] = static_cast<double>(quietFrames);
        state.counters["quiet_allocs_total"] = static_cast<double>(quietAllocs);
        state.counters["quiet_allocs_max"] = static_cast<double>(quietMax);
        state.counters["quiet_logic_allocs_total"] = static_cast<double>(quietLogicAllocs);
        state.counters["event_frames"] = static_cast<double>(eventFrames);
        state.counters["event_allocs_avg"] = static_cast<double>(eventAllocs) / static_cast<double>(std::max(1LL, eventFrames));
        state.counters["flying_peak"] = flyingPeak;
        state.counters["quiet_us_avg"] = quietMicros / static_cast<double>(std::max(1LL, quietFrames));
        state.counters["event_us_avg"] = eventMicros / static_cast<double>(std::max(1LL, eventFrames));
        state.counters["slowest_us"] = slowestMicros;
    }
}
BENCHMARK(BM_VolleyFrames)->ArgName("drawn")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
