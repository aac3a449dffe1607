#pragma once
// A main scene cut down to what the home screen and the shop touch: UI root, screen and sound
// managers, the game manager with its background, layer panel and busy indicator, and fake
// outside services that record what they were asked. The screens themselves come from the
// real templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "game/flow/GameManager.h"
#include "game/home/HomeLayer.h"
#include "game/home/ShopPopupLayer.h"
#include "game/services/ScreenManager.h"
#include "game/services/SoundManager.h"
#include "support/GameScene.h"

namespace bv::testing_home {

/// Saved keys written before the scene starts, and the screen it runs on.
struct SceneOptions {
    PixelSize screen{1080, 1920};
    bool bannerAvailable = true;
    std::vector<std::pair<std::string, int>> saved{};
    /// Reuse a store file (a restart); empty for a fresh one.
    std::filesystem::path storeFile{};
};

class HomeTestScene : public test::GameScene {
public:
    explicit HomeTestScene(SceneOptions options = {})
        : GameScene({options.screen, options.saved, options.storeFile, "home", /*withSocial=*/false}) {
        ads.bannerAvailable = options.bannerAvailable;
        ads.interstitialAvailable = false;

        SceneObject& ui = engine.CreateObject("UI Root");
        auto& uiRoot = ui.AddComponent<UIRoot>();
        engine.CreateObject("ScreenManager", &ui).AddComponent<ScreenManager>();
        auto& soundManager = engine.CreateObject("SoundManager", &ui).AddComponent<SoundManager>();
        soundManager.SFXClips = {assets.Clip("click"), assets.Clip("dice_roll")};
        SceneObject& bg = engine.CreateObject("BG", &ui);
        bg.AddComponent<UITexture>();
        bg.localPosition = {12, -340, 0};  // where a play screen may have left it
        SceneObject& panel = engine.CreateObject("LayerPanel", &ui);
        SceneObject& indicator = engine.CreateObject("Indicator", &ui);
        indicator.SetActive(false);
        gm = &engine.CreateObject("GameManager", &ui).AddComponent<GameManager>();
        gm->BG = bg;
        gm->HomeLayerTemplate = TemplateRef{"HomeLayer"};
        gm->ShopPopupLayerTemplate = TemplateRef{"ShopPopupLayer"};
        gm->LayerPanel = panel;
        gm->Indicator = indicator;
        gm->uiRoot = uiRoot;
        sound = &soundManager;
        Frames(2);
    }

    /// A store file name of its own in the temporary folder.
    static std::filesystem::path NewStoreFile() { return test::NewStoreFile("home"); }

    using GameScene::Press;
    /// Presses a button under a screen, named as FindUnder takes it.
    void Press(const std::string& path) {
        SceneObject* o = FindUnder(path);
        ASSERT_NE(o, nullptr) << path;
        Press(*o);
    }

    SceneObject* HomeRoot() { return engine.Find("HomeLayer(Clone)"); }
    SceneObject* ShopRoot() { return engine.Find("ShopPopupLayer(Clone)"); }
    HomeLayer& Home() { return *HomeRoot()->GetComponent<HomeLayer>(); }
    /// "Home/PlayBtn" or "Shop/Panel/ShopCloseBtn".
    SceneObject* FindUnder(const std::string& path) {
        auto slash = path.find('/');
        SceneObject* root = path.substr(0, slash) == "Home" ? HomeRoot() : ShopRoot();
        return root ? root->FindChild(path.substr(slash + 1)) : nullptr;
    }
    SceneObject& Indicator() { return *gm->Indicator; }
};

}  // namespace bv::testing_home
