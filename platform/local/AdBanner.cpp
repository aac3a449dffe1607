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
    // language chosen there. Words too wide for the room right of the mark grow towards the
    // plate.
    Label& title = LabelChild(o, "BannerTitle", "", {-150, 24}, 50, 560, kGold);
    title.SetEnglish("BRIMVAULT");
    GiveRoom(title.Object(), title, 700, TextAlignment::Left);
    Label& tagline = LabelChild(o, "BannerTagline", "", {-150, -32}, 34, 560);
    tagline.SetEnglish("Climb the tower of dice!");
    GiveRoom(tagline.Object(), tagline, 700, TextAlignment::Left);
    SpriteChild(o, "BannerPlate", "row_plate", {400, 0}, 220, 76, 1);
    Label& call = InkLabelChild(o, "BannerCallToAction", "", {412, 2}, 40, 180);
    call.SetEnglish("PLAY");
    GiveRoom(call.Object(), call, 210);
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
