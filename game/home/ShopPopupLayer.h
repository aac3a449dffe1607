#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"

namespace bv {

/// The shop dialog: two offers paid by watching a rewarded ad, and a close button. It keeps no
/// state of its own; the stocks belong to the game manager.
class ShopPopupLayer : public Behaviour<ShopPopupLayer> {
public:
    static constexpr const char* TypeName = "ShopPopupLayer";
    static void Describe(TypeBuilder<ShopPopupLayer>& b) {
        b.Field("DoubleDiceX3Label", &ShopPopupLayer::DoubleDiceX3Label)
            .Field("TripleDiceX3Label", &ShopPopupLayer::TripleDiceX3Label)
            .Handler("OnClickBuyDoubleDiceX3", &ShopPopupLayer::OnClickBuyDoubleDiceX3)
            .Handler("OnClickBuyTripleDiceX3", &ShopPopupLayer::OnClickBuyTripleDiceX3)
            .Handler("OnClickClose", &ShopPopupLayer::OnClickClose);
    }

    /// Rolls added to each stock per completed ad.
    static constexpr int DoubleDicePerAd = 3;
    static constexpr int TripleDicePerAd = 2;

    Ref<Label> DoubleDiceX3Label;
    Ref<Label> TripleDiceX3Label;

    void OnClickBuyDoubleDiceX3();
    void OnClickBuyTripleDiceX3();
    void OnClickClose();

    // The ads service calls these after the ad has closed, when the popup may already be gone,
    // so they are static: they reach only the game manager and the store.
    static void DoubleDiceX3CompleteMethod(bool completed, const std::string& advertiser);
    static void TripleDiceX3CompleteMethod(bool completed, const std::string& advertiser);

protected:
    void Start() override;

private:
    void RequestRewarded(void (*onComplete)(bool, const std::string&));
};

}  // namespace bv
