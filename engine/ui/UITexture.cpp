/*
 * Draws one whole texture over the widget's rectangle, and can size the widget to it.
 */
#include "engine/ui/UITexture.h"

namespace bv {

void UITexture::MakePixelPerfect() {
    if (!mainTexture) return;
    width = mainTexture->Width();
    height = mainTexture->Height();
}

void UITexture::Collect(DrawContext& ctx, const Transform2D& world) {
    if (!mainTexture) return;
    // The source rectangle uses PixelWidth and PixelHeight, not the widget's size.
    ctx.Add(world, LocalRect(), mainTexture,
            {0, 0, static_cast<float>(mainTexture->PixelWidth()), static_cast<float>(mainTexture->PixelHeight())}, color);
}

}  // namespace bv
