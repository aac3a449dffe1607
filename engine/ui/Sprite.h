#pragma once
#include <array>
#include <string>

#include "engine/ui/Widget.h"

namespace bv {

/// A picture from a sprite atlas (folder atlases/<atlas>, picture <spriteName>), stretched
/// over the widget's rectangle. `fillAmount` shows only a part, from the left: 0.25 draws the
/// left quarter of the picture over the left quarter of the rectangle.
class Sprite : public Behaviour<Sprite, Widget> {
public:
    static constexpr const char* TypeName = "Sprite";

    std::string atlas;
    std::string spriteName;
    /// 0..1; values outside are drawn clamped (a negative fill draws nothing).
    float fillAmount = 1.0f;

    void SetFillAmount(float f) { fillAmount = ClampFill(f); }
    /// The fill as drawn.
    float EffectiveFill() const { return ClampFill(fillAmount); }
    static float ClampFill(float f);

    /// The picture now named by atlas and spriteName (looked up again when either changes);
    /// null when there is none or no asset folder.
    TexturePtr Picture();
    /// Width and height from the picture's pixel size.
    void MakePixelPerfect();

    void Collect(DrawContext& ctx, const Transform2D& world) override;
    /// Load-time check: the atlas folder and the picture must exist.
    void CheckLoaded(LoadContext& ctx) const;

    static void Describe(TypeBuilder<Sprite>& b) {
        DescribeWidget(b);
        b.Field("atlas", &Sprite::atlas).Field("spriteName", &Sprite::spriteName).Field("fillAmount", &Sprite::fillAmount, Range{0, 1});
    }

private:
    TexturePtr Resolve(AssetDatabase* assets);
    /// Drawn larger than the picture's own size in either direction.
    bool ShownLarger(const Texture& picture) const;

    std::string resolvedAtlas_;
    std::string resolvedName_;
    float resolvedScale_ = 1.0f;  // the assets' sprite scale it was resolved at
    bool ownPixels_ = false;      // shown larger than its picture: taken at its own size
    TexturePtr picture_;
    bool resolved_ = false;
    // Every picture this sprite has shown, kept while it lives: one that cycles through a few
    // (a tumbling die) would otherwise have them released and decoded again, frame after frame.
    // A fixed ring, the oldest making way: keeping one allocates nothing.
    std::array<TexturePtr, 16> shown_;
    std::size_t nextShown_ = 0;
};

}  // namespace bv
