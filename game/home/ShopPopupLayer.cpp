#include "game/home/ShopPopupLayer.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedProgress.h"
#include "game/services/SoundManager.h"
#include "platform/AdsService.h"
#include "platform/Platform.h"

namespace bv {

namespace {

void LogRewardedClosed(bool completed, const std::string& advertiser) {
    Log::Info("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
}

void Grant(int GameManager::*stock, int amount, SavedKey key) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Saved stocks have no upper limit, so one near the top of the range stops there.
    const int room = std::numeric_limits<int>::max() - gm->*stock;
    gm->*stock += std::min(amount, room);
    SavedProgress::Save(*gm, key);
}

}  // namespace

void ShopPopupLayer::Start() {
    // Set once: the shop shows the counters, which no ad changes.
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (DoubleDiceX3Label) DoubleDiceX3Label->text = "+" + std::to_string(gm->RemainDoubleDiceAdWatch);
    if (TripleDiceX3Label) TripleDiceX3Label->text = "+" + std::to_string(gm->RemainTripleDiceAdWatch);
}

void ShopPopupLayer::OnClickBuyDoubleDiceX3() { RequestRewarded(&ShopPopupLayer::DoubleDiceX3CompleteMethod); }

void ShopPopupLayer::OnClickBuyTripleDiceX3() { RequestRewarded(&ShopPopupLayer::TripleDiceX3CompleteMethod); }

void ShopPopupLayer::RequestRewarded(void (*onComplete)(bool, const std::string&)) {
    SoundManager::PlayEffect("click");
    GameManager* gm = GameManager::Instance();
    // The indicator routines belong to this popup; the game manager hides the indicator
    // even when the popup goes before the hide step runs.
    if (gm) StartRoutine(gm->StartIndicator());
    // No ads service counts as no video ready.
    if (AdsService* ads = Platform::Get().ads; ads && ads->IsRewardedVideoAvailable())
        ads->ShowRewardedVideo([onComplete](bool completed, std::string advertiser) { onComplete(completed, advertiser); });
    if (gm) StartRoutine(gm->StopIndicator());
}

void ShopPopupLayer::OnClickClose() {
    SoundManager::PlayEffect("click");
    GetEngine().Destroy(Object());
}

void ShopPopupLayer::DoubleDiceX3CompleteMethod(bool completed, const std::string& advertiser) {
    LogRewardedClosed(completed, advertiser);
    if (completed) Grant(&GameManager::DoubleDice, DoubleDicePerAd, SavedKey::DoubleDice);
}

void ShopPopupLayer::TripleDiceX3CompleteMethod(bool completed, const std::string& advertiser) {
    LogRewardedClosed(completed, advertiser);
    if (completed) Grant(&GameManager::TripleDice, TripleDicePerAd, SavedKey::TripleDice);
}

}  // namespace bv
