#include "platform/local/AdBanner.h"

#include <algorithm>

#include "engine/locale/Tr.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "platform/local/OverlayWidgets.h"

namespace bv {

using namespace overlay;

AdBanner& AdBanner::Create(SceneObject& parent, BannerSize size, BannerPosition position, int depth) {
    SceneObject& o = parent.CreateChild(ObjectName);
    AddSprite(o, "ad_banner", StripWidth, StripHeight, depth);
    auto& banner = o.AddComponent<AdBanner>();
    banner.size = size;
    banner.position = position;
    // The strip's own "AD" mark sits at its left end; the text keeps clear of it.
    // The banner stays up under the settings: its texts keep their English, to say again in a
    // language chosen there.
    LabelChild(o, "BannerTitle", "", {-150, 24}, 50, 560, kGold).SetEnglish("BRIMVAULT");
    LabelChild(o, "BannerTagline", "", {-150, -32}, 34, 560).SetEnglish("Climb the tower of dice!");
    SpriteChild(o, "BannerPlate", "row_plate", {400, 0}, 220, 76, 1);
    InkLabelChild(o, "BannerCallToAction", "", {412, 2}, 40, 180).SetEnglish("PLAY");
    banner.Place();
    return banner;
}

void AdBanner::Place() {
    const CanvasLayout layout = UIRoot::Layout();
    SceneObject& o = Object();
    const float scale = std::min(1.0f, layout.canvasWidth / static_cast<float>(StripWidth));
    // The adaptive strip spans the canvas at the standard height; the text keeps its shape.
    if (auto* strip = o.GetComponent<Sprite>())
        strip->width = size == BannerSize::Adaptive ? static_cast<int>(layout.canvasWidth / scale + 0.5f) : StripWidth;
    const float half = static_cast<float>(StripHeight) * scale / 2;
    const float edge = layout.canvasHeight / 2 - EdgeGap - half;
    o.localScale = {scale, scale, 1};
    o.localPosition = {0, position == BannerPosition::Bottom ? -edge : edge, 0};
}

void AdBanner::Update(float) { Place(); }

}  // namespace bv
