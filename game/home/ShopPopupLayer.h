#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ColumnLayout.h"
#include "engine/ui/Label.h"

namespace bv {

class Progress;
class ScreenFlow;

/// The shop dialog: two offers paid by watching a rewarded ad, and a close button. It keeps no
/// state of its own; the stocks belong to the player's progress.
class ShopPopupLayer : public Behaviour<ShopPopupLayer> {
public:
    static constexpr const char* TypeName = "ShopPopupLayer";
    static void Describe(TypeBuilder<ShopPopupLayer>& b) {
        b.Field("DoubleDiceX3Label", &ShopPopupLayer::DoubleDiceX3Label)
            .Field("TripleDiceX3Label", &ShopPopupLayer::TripleDiceX3Label)
            .Field("SilverWords", &ShopPopupLayer::SilverWords)
            .Field("GoldWords", &ShopPopupLayer::GoldWords)
            .Field("CloseBtn", &ShopPopupLayer::CloseBtn)
            .Handler("OnClickBuyDoubleDiceX3", &ShopPopupLayer::OnClickBuyDoubleDiceX3)
            .Handler("OnClickBuyTripleDiceX3", &ShopPopupLayer::OnClickBuyTripleDiceX3)
            .Handler("OnClickClose", &ShopPopupLayer::OnClickClose);
    }

    /// Rolls added to each stock per completed ad.
    static constexpr int DoubleDicePerAd = 3;
    static constexpr int TripleDicePerAd = 2;

    Ref<Label> DoubleDiceX3Label;
    Ref<Label> TripleDiceX3Label;
    /// The words under each offer, top to bottom (its kind, its stock): a line that takes two
    /// pushes the ones under it down, and the close button under both.
    std::vector<Ref<Label>> SilverWords;
    std::vector<Ref<Label>> GoldWords;
    Ref<SceneObject> CloseBtn;

    /// The busy indicator and the progress the offers pay into; handed by whoever opens the
    /// shop, before it starts. Without one the offers pay nothing.
    void Attach(ScreenFlow& flow);

    void OnClickBuyDoubleDiceX3();
    void OnClickBuyTripleDiceX3();
    void OnClickClose();

    // The ads service calls these after the ad has closed, when the popup may already be gone,
    // so they reach only the progress, which outlives every popup.
    static void DoubleDiceX3CompleteMethod(Progress& progress, bool completed, const std::string& advertiser);
    static void TripleDiceX3CompleteMethod(Progress& progress, bool completed, const std::string& advertiser);

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    void RequestRewarded(void (*onComplete)(Progress&, bool, const std::string&));

    ScreenFlow* flow_ = nullptr;
    std::array<ColumnLayout, 2> offerWords_;
    float closeY_ = 0;
};

}  // namespace bv
