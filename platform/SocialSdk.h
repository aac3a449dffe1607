#pragma once
#include <functional>
#include <string>

namespace bv {

/// The social SDK: app activation and one standard app event.
class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    /// onInitComplete runs when set-up has ended (well or not); onHideGame(isGameShown) whenever
    /// the SDK hides the game behind its own screens or shows it again.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame,
                      const std::string* authResponse = nullptr) = 0;
    /// The standard level-achieved event, with a value to sum and no parameters.
    virtual void LogLevelAchieved(float valueToSum) = 0;
};

}  // namespace bv
