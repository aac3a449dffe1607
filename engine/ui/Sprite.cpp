#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"

namespace bv {

float Sprite::ClampFill(float f) {
    // NaN compares false with both bounds, so clamp would pass it through.
    if (std::isnan(f)) return 0.0f;
    return std::clamp(f, 0.0f, 1.0f);
}

bool Sprite::ShownLarger(const Texture& picture) const {
    return width > picture.Width() || height > picture.Height();
}

TexturePtr Sprite::Resolve(AssetDatabase* assets) {
    const float scale = assets ? assets->SpriteScale() : 1.0f;
    // A sprite stretched beyond its picture's own size (a small backdrop laid over a whole
    // screen) would show the fewer pixels of the output's scale stretched up: it takes its own.
    const bool ownPixels = picture_ && ShownLarger(*picture_);
    if (resolved_ && resolvedAtlas_ == atlas && resolvedName_ == spriteName && resolvedScale_ == scale &&
        ownPixels_ == ownPixels)
        return picture_;
    // Pictures at another scale (the window was resized) are let go, not kept for showing again.
    if (resolved_ && resolvedScale_ != scale) shown_ = {};
    resolved_ = true;
    resolvedScale_ = scale;
    resolvedAtlas_ = atlas;
    resolvedName_ = spriteName;
    picture_ = nullptr;
    ownPixels_ = false;
    if (!assets || atlas.empty() || spriteName.empty()) return nullptr;
    try {
        picture_ = assets->Sprite(atlas, spriteName, ownPixels);
        // Its size is known only now: one shown larger than it has its own pixels at once.
        if (picture_ && ShownLarger(*picture_) != ownPixels) picture_ = assets->Sprite(atlas, spriteName, !ownPixels);
        ownPixels_ = picture_ && ShownLarger(*picture_);
        if (picture_ && std::find(shown_.begin(), shown_.end(), picture_) == shown_.end()) {
            shown_[nextShown_] = picture_;
            nextShown_ = (nextShown_ + 1) % shown_.size();
        }
        if (!picture_) Log::Warning("sprite " + atlas + "/" + spriteName + " does not exist (object " + Object().Path() + ")");
    } catch (const std::exception& e) {
        // A bad name set by code: show nothing rather than lose the frame.
        Log::Warning(std::string("sprite on ") + Object().Path() + ": " + e.what());
    }
    return picture_;
}

TexturePtr Sprite::Picture() { return Resolve(GetEngine().services.assets); }

void Sprite::MakePixelPerfect() {
    if (TexturePtr p = Picture()) {
        width = p->Width();
        height = p->Height();
    }
}

void Sprite::Collect(DrawContext& ctx, const Transform2D& world) {
    TexturePtr p = Resolve(ctx.assets);
    const float fill = EffectiveFill();
    if (!p || fill <= 0.0f) return;
    RectF local = LocalRect();
    local.w *= fill;
    ctx.Add(world, local, p, {0, 0, static_cast<float>(p->PixelWidth()) * fill, static_cast<float>(p->PixelHeight())},
            color);
}

void Sprite::CheckLoaded(LoadContext& ctx) const {
    AssetDatabase& assets = ctx.Assets();
    if (atlas.empty()) {
        if (!spriteName.empty()) throw LoadError("sprite '" + spriteName + "' names no atlas");
    } else {
        if (!assets.HasAtlas(atlas)) throw LoadError("unknown atlas '" + atlas + "'");
        // An empty name is a sprite whose picture code picks later.
        if (!spriteName.empty() && !assets.HasSprite(atlas, spriteName))
            throw LoadError("unknown sprite '" + spriteName + "' in atlas '" + atlas + "'");
    }
    // Reached only once this sprite's own names have passed.
    if (const Button* button = Object().GetComponent<Button>()) Button::CheckSpriteNames(*button, *this, assets);
}

}  // namespace bv
