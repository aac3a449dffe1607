#pragma once
#include "engine/assets/TemplateLoader.h"
#include "engine/scene/Component.h"

namespace bv {

/// Runs the boot scene: starts the social, install-attribution and ads SDKs in the first
/// frame and loads the main scene a second later. Its two social-SDK callbacks stay in force
/// after the boot scene is gone, so they use nothing of it.
class InitManager : public Behaviour<InitManager> {
public:
    static constexpr const char* TypeName = "InitManager";

    static constexpr const char* MainSceneName = "Main";
    static constexpr float MainSceneDelaySeconds = 1.0f;

    /// The main scene's first screen, whose pictures decode while the boot screen shows.
    TemplateRef FirstScreen;

    static void Describe(TypeBuilder<InitManager>& b) { b.Field("FirstScreen", &InitManager::FirstScreen); }

    /// Loads "Main" in place of the boot scene.
    void ChangeMainScene();
    /// The social SDK's set-up has ended.
    static void InitCallback();
    /// The social SDK hides the game behind its own screens, or shows it again.
    static void OnHideGame(bool isGameShown);

protected:
    void Start() override;

private:
    /// Has the saved floor's pictures and the first screen's decoded while the boot screen
    /// shows, so that the home screen, the first to show a map, finds them ready.
    Routine PrepareSavedFloor();
};

}  // namespace bv
