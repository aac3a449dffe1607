/*
 * Runs the shop dialog, from a tap on an offer to the dice paid into the player's progress. Attach
 * must come before Start, which reads the counters for the offer labels through the flow. Both buy
 * handlers go through RequestRewarded and differ only in the completion function they hand it.
 * That function grants the dice to the progress, and the readouts found by Attach notice the
 * larger stock by themselves, so no result comes back to the popup.
 */
#include "game/home/ShopPopupLayer.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/home/StockReadout.h"
#include "game/services/ScreenFlow.h"
#include "game/services/SoundManager.h"
#include "game/state/Progress.h"
#include "platform/AdsService.h"
#include "platform/Platform.h"

namespace bv {

namespace {

void LogRewardedClosed(bool completed, const std::string& advertiser) {
    Log::Info("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
}

// Walks the whole subtree depth first, so a readout is found however deeply the template nests it.
void WatchStocks(SceneObject& o, const ScreenFlow& flow) {
    if (auto* readout = o.GetComponent<StockReadout>()) readout->Watch(flow);
    for (const auto& child : o.Children()) WatchStocks(*child, flow);
}

}  // namespace

void ShopPopupLayer::Attach(ScreenFlow& flow) {
    flow_ = &flow;
    WatchStocks(Object(), flow);
}

void ShopPopupLayer::Start() {
    for (const Ref<Label>& l : SilverWords)
        if (l) offerWords_[0].AddLabel(*l);
    for (const Ref<Label>& l : GoldWords)
        if (l) offerWords_[1].AddLabel(*l);
    // The resting height is kept because Update works out each position from it.
    if (CloseBtn) closeY_ = CloseBtn->localPosition.y;
    // Set once: the shop shows the counters, which no ad changes.
    if (!flow_) return;
    const Progress& progress = flow_->PlayerProgress();
    if (DoubleDiceX3Label) DoubleDiceX3Label->text = "+" + std::to_string(progress.RemainDoubleDiceAdWatch());
    if (TripleDiceX3Label) TripleDiceX3Label->text = "+" + std::to_string(progress.RemainTripleDiceAdWatch());
}

void ShopPopupLayer::Update(float) {
    float grown = 0;
    for (ColumnLayout& words : offerWords_) {
        words.Refit();
        grown = std::max(grown, words.Grown());
    }
    // Measured from the resting height, not the current one, so the shift cannot add up from
    // update to update. The taller column decides: growths of 0 and 30 put the button 30 below its
    // start.
    if (CloseBtn) CloseBtn->localPosition.y = closeY_ - grown;
}

void ShopPopupLayer::OnClickBuyDoubleDiceX3() { RequestRewarded(&ShopPopupLayer::DoubleDiceX3CompleteMethod); }

void ShopPopupLayer::OnClickBuyTripleDiceX3() { RequestRewarded(&ShopPopupLayer::TripleDiceX3CompleteMethod); }

void ShopPopupLayer::RequestRewarded(void (*onComplete)(Progress&, bool, const std::string&)) {
    SoundManager::PlayEffect(SoundEffect::Click);
    // The indicator routines belong to this popup; the flow hides the indicator even when
    // the popup goes before the hide step runs.
    if (flow_) StartRoutine(flow_->StartIndicator());
    // No ads service counts as no video ready.
    if (AdsService* ads = Platform::Get().ads; ads && ads->IsRewardedVideoAvailable()) {
        // Held weakly, and without the popup itself, so a late callback keeps neither alive; if
        // the progress is gone, the result is only logged.
        std::weak_ptr<Progress> later = flow_ ? flow_->PlayerProgressLater() : std::weak_ptr<Progress>{};
        ads->ShowRewardedVideo([onComplete, later](bool completed, std::string advertiser) {
            if (const std::shared_ptr<Progress> progress = later.lock())
                onComplete(*progress, completed, advertiser);
            else
                LogRewardedClosed(completed, advertiser);
        });
    }
    // Reached with or without a video, so an indicator started above also gets its hide step.
    if (flow_) StartRoutine(flow_->StopIndicator());
}

void ShopPopupLayer::OnClickClose() {
    SoundManager::PlayEffect(SoundEffect::Click);
    GetEngine().Destroy(Object());
}

void ShopPopupLayer::DoubleDiceX3CompleteMethod(Progress& progress, bool completed, const std::string& advertiser) {
    LogRewardedClosed(completed, advertiser);
    // An ad that was not completed is logged but pays nothing.
    if (completed) progress.Grant(DiceType::SILVER, DoubleDicePerAd);
}

void ShopPopupLayer::TripleDiceX3CompleteMethod(Progress& progress, bool completed, const std::string& advertiser) {
    LogRewardedClosed(completed, advertiser);
    if (completed) progress.Grant(DiceType::GOLD, TripleDicePerAd);
}

}  // namespace bv
