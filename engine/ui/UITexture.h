#pragma once
#include "engine/ui/TextureField.h"
#include "engine/ui/Widget.h"

namespace bv {

/// A whole texture (loaded by resource path) stretched over the widget's rectangle. Without a
/// texture it draws nothing.
class UITexture : public Behaviour<UITexture, Widget> {
public:
    static constexpr const char* TypeName = "UITexture";

    TexturePtr mainTexture;

    /// Width and height from the texture's pixel size (nothing without a texture).
    void MakePixelPerfect();
    void Collect(DrawContext& ctx, const Transform2D& world) override;

    static void Describe(TypeBuilder<UITexture>& b) {
        DescribeWidget(b);
        b.Field("mainTexture", &UITexture::mainTexture);
    }
};

}  // namespace bv
