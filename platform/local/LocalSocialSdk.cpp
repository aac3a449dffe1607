/*
 * Records social SDK calls and completes Init later through a deferred call, which settles
 * initialized_ before it runs the caller's callback. HideGame and ShowGame share SetShown, which
 * drives the callback kept by Init.
 */
#include "platform/local/LocalSocialSdk.h"

#include <sstream>

namespace bv {

LocalSocialSdk::LocalSocialSdk(EventLog* events) : record_("social", events) {}

void LocalSocialSdk::ActivateApp() {
    ++activations_;
    record_("ActivateApp");
}

void LocalSocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame,
                          const std::string* authResponse) {
    record_("Init", authResponse ? "authResponse " + ServiceRecorder::Quote(*authResponse) : "no authResponse");
    onHideGame_ = std::move(onHideGame);
    deferred_.Post(InitDelaySeconds, [this, done = std::move(onInitComplete)] {
        // initFails_ is read when the delay ends, so a SetInitFails made after Init still decides
        // this set-up.
        initialized_ = !initFails_;
        record_("InitComplete", initialized_ ? "initialised" : "failed");
        if (done) done();
    });
}

void LocalSocialSdk::LogLevelAchieved(float valueToSum) {
    std::ostringstream args;
    args << "level_achieved valueToSum " << valueToSum;
    record_("LogAppEvent", args.str());
}

void LocalSocialSdk::HideGame() { SetShown(false); }
void LocalSocialSdk::ShowGame() { SetShown(true); }

void LocalSocialSdk::SetShown(bool shown) {
    record_(shown ? "ShowGame" : "HideGame");
    if (!onHideGame_) return;
    // Set before the callback, so that a callback asking GameHidden gets the new state.
    hidden_ = !shown;
    onHideGame_(shown);
}

}  // namespace bv
