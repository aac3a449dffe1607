#pragma once
// The real play screen for the combat tests, from its template and the real asset folder,
// set up for one floor as the game manager would (monster of 100 hit points, its pictures,
// ten rolls), without the rest of the main scene: fake haptics that record what they are asked,
// the real sound manager (its voices tell which effects started and in what order) and the
// switches of a game manager that never starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/World.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "game/combat/BulletDice.h"
#include "game/combat/Dice.h"
#include "game/combat/DiceManager.h"
#include "game/combat/Monster.h"
#include "game/flow/GameManager.h"
#include "game/play/GameLayer.h"
#include "game/services/SoundManager.h"
#include "support/FakePlatform.h"

namespace bv::combattest {

namespace fs = std::filesystem;

inline fs::path DataDir() { return fs::path(BV_ASSET_DIR).parent_path() / "tests" / "game" / "data" / "combat"; }

/// Sits on the monster object beside Monster and hears every strike right after it.
class StruckSpy : public Behaviour<StruckSpy> {
public:
    static constexpr const char* TypeName = "StruckSpy";
    std::function<void(int)> onStruck;
    std::vector<double> times;
    void Struck(int value) {
        times.push_back(GetEngine().GameSeconds());
        if (onStruck) onStruck(value);
    }

protected:
    void Awake() override { Object().GetComponent<Monster>()->onStruck.Connect<&StruckSpy::Struck>(*this); }
};

class CombatWorld {
public:
    explicit CombatWorld(const fs::path& assetRoot = BV_ASSET_DIR)
        : world(Setup(assetRoot, platform)), assets(world.Assets()), loader(world.Loader()), engine(world.GetEngine()) {}

    fake::FakePlatform platform;  // only its haptics are installed
    World world;
    AssetDatabase& assets;
    TemplateLoader& loader;
    Engine& engine;

    SceneObject* screen = nullptr;
    GameLayer* layer = nullptr;
    Monster* monster = nullptr;
    DiceManager* dice = nullptr;
    SceneObject* pan = nullptr;
    SoundManager* sound = nullptr;

    /// The play screen with its first frame run (the controller's start puts one normal die on
    /// the pan), a sound manager and the switches of a game manager.
    void Build(bool vibrationOn = true) {
        GameManager& gm = AddSwitches(vibrationOn);
        AddSound();
        screen = &loader.Instantiate("GameLayer", engine.SceneRoot());
        layer = screen->GetComponent<GameLayer>();
        layer->Attach(gm);
        monster = screen->FindChild("Monster")->GetComponent<Monster>();
        dice = screen->FindChild("DiceManager")->GetComponent<DiceManager>();
        pan = screen->FindChild("DicePan");
        layer->RollCountMax = layer->RemainRollCount = 10;
        monster->HpMax = monster->HP = 100;
        monster->IdleTexture = assets.LoadTexture("Monsters/slime/idle");
        monster->StruckTexture = assets.LoadTexture("Monsters/slime/struck");
        screen->SetActive(true);
        engine.StepFixed();
    }

    /// A game manager that never starts: only its switches are read.
    GameManager& AddSwitches(bool vibrationOn) {
        auto& gm = engine.CreateObject("GameManager").AddComponent<GameManager>();
        gm.SetEnabled(false);
        if (!vibrationOn) gm.PlayerProgress().Flip(Switch::Vibration);
        return gm;
    }

    void AddSound() {
        auto& s = engine.CreateObject("SoundManager").AddComponent<SoundManager>();
        s.SFXClips.clear();
        for (const char* name : {"click", "dice_roll", "dice_result", "dice_fly", "bomb", "damage", "gameover", "nextfloor"})
            s.SFXClips.push_back(assets.Clip(name));
        sound = &s;
    }

    /// Effects that started in this frame, in the order they took their voices.
    std::vector<std::string> SoundsStartedNow() const {
        std::vector<std::string> out;
        for (auto& v : sound->SFX)
            if (AudioSource* s = v.Get(); s && s->IsPlaying() && s->Time() == 0.0f) out.push_back(s->clip->Name());
        return out;
    }

    Dice& OnlyDie() { return *dice->DiceList.at(0); }

    /// Flying dice under the pan: copies in flight (the dice lying on the pan do not fly).
    std::vector<BulletDice*> Flying() const {
        std::vector<BulletDice*> out;
        for (auto& c : pan->Children())
            if (auto* b = c->GetComponent<BulletDice>(); b && b->isMove && !c->PendingDestroy()) out.push_back(b);
        return out;
    }

    int CountChildren(const std::string& name) const {
        int n = 0;
        for (auto& c : pan->Children())
            if (c->name == name && !c->PendingDestroy()) ++n;
        return n;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }

private:
    static WorldSetup Setup(const fs::path& assetRoot, fake::FakePlatform& fakes) {
        WorldSetup setup;
        setup.assets = assetRoot;
        setup.services.haptics = &fakes.haptics;
        return setup;
    }
};

}  // namespace bv::combattest
