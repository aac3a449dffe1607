#pragma once
#include <functional>
#include <string>

#include "platform/SocialSdk.h"
#include "platform/local/DeferredCalls.h"
#include "platform/local/ServiceRecorder.h"

namespace bv {

class EventLog;

/// The social SDK on this machine: it records what it is asked, finishes its set-up a moment
/// after Init (reporting itself initialised when its callback runs), and can hide the game
/// behind its own screens and show it again, as the phone SDK does for its dialogs.
class LocalSocialSdk : public SocialSdk {
public:
    /// Real seconds between Init and its callback.
    static constexpr float InitDelaySeconds = 0.25f;

    explicit LocalSocialSdk(EventLog* events);

    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame,
              const std::string* authResponse = nullptr) override;
    void LogLevelAchieved(float valueToSum) override;

    /// The SDK puts its own screen over the game (the game is told it is hidden) and takes it
    /// away again. Nothing happens before Init has handed over the callback. Scripts reach
    /// these through the app.
    void HideGame();
    void ShowGame();
    bool GameHidden() const { return hidden_; }

    /// Makes the next set-ups end without success (the callback still runs).
    void SetInitFails(bool fails) { initFails_ = fails; }
    int ActivationCount() const { return activations_; }

private:
    void SetShown(bool shown);

    ServiceRecorder record_;
    DeferredCalls deferred_;
    std::function<void(bool)> onHideGame_;
    bool initialized_ = false;
    bool initFails_ = false;
    bool hidden_ = false;
    int activations_ = 0;
};

}  // namespace bv
