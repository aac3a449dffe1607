#include "engine/ui/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/FontCache.h"

namespace bv {

namespace {

std::string FontFor(AssetDatabase* assets) {
    if (!assets) return FontCache::SystemFontPath();
    // The front end refuses to start without the folder's font; a font gone since draws nothing.
    try {
        return assets->FontPath().string();
    } catch (const LoadError&) {
        return {};
    }
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// In its colour, not white to be tinted: a tinted copy is the software renderer's slow path.
TexturePtr RenderText(TTF_Font* font, const std::string& text, TextAlignment alignment, const std::uint8_t rgb[3]) {
    const SDL_Color white{rgb[0], rgb[1], rgb[2], 255};
    SDL_Surface* s = nullptr;
    if (text.find('\n') == std::string::npos) {
        s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    } else {
        TTF_SetFontWrappedAlign(font, alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                          : TTF_WRAPPED_ALIGN_CENTER);
        s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);  // 0: break at newlines only
    }
    if (!s) {
        Log::Warning("cannot draw text \"" + text + "\": " + TTF_GetError());
        return nullptr;
    }
    // Same pixel layout as every other picture: the software renderer blends like formats fastest.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    return std::make_shared<const Texture>("text:" + text, rgba);
}

}  // namespace

void Label::Render(const Key& key, AssetDatabase* assets) {
    key_ = key;
    renderedText_ = text;
    // The font file only changes with the asset folder.
    if (font_.empty()) font_ = FontFor(assets);
    rendered_ = true;
    fill_ = nullptr;
    outline_ = nullptr;
    ++renders_;
    if (text.empty()) return;
    TTF_Font* font = FontCache::Get(font_, key.pixelSize);
    if (!font) return;
    fill_ = RenderText(font, text, key.alignment, key.rgb);
    if (key.outlinePixels > 0) {
        TTF_SetFontOutline(font, key.outlinePixels);
        outline_ = RenderText(font, text, key.alignment, key.effectRgb);
        TTF_SetFontOutline(font, 0);
    } else if (effect == TextEffect::Shadow) {
        outline_ = RenderText(font, text, key.alignment, key.effectRgb);
    }
}

void Label::Collect(DrawContext& ctx, const Transform2D& world) {
    const float ppu = ctx.layout.pixelsPerUnit;
    Key key;
    key.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * ppu)));
    key.alignment = alignment;
    key.effect = effect;
    key.rgb[0] = Byte(color.r);
    key.rgb[1] = Byte(color.g);
    key.rgb[2] = Byte(color.b);
    if (effect != TextEffect::None) {
        key.effectRgb[0] = Byte(effectColor.r);
        key.effectRgb[1] = Byte(effectColor.g);
        key.effectRgb[2] = Byte(effectColor.b);
    }
    if (effect == TextEffect::Outline)
        key.outlinePixels = std::max(1, static_cast<int>(std::lround(effectDistance * ppu)));
    if (!rendered_ || !(key == key_) || text != renderedText_) Render(key, ctx.assets);
    if (!fill_) {
        printed_ = {};
        return;
    }

    const float tw = static_cast<float>(fill_->Width()) / ppu, th = static_cast<float>(fill_->Height()) / ppu;
    printed_ = {tw, th};
    const RectF box = LocalRect();
    const float x = alignment == TextAlignment::Left    ? box.x
                    : alignment == TextAlignment::Right ? box.Right() - tw
                                                        : box.x + (box.w - tw) * 0.5f;
    const RectF textRect{x, box.y + (box.h - th) * 0.5f, tw, th};
    const RectF fillSource{0, 0, static_cast<float>(fill_->Width()), static_cast<float>(fill_->Height())};

    const Color shade{1, 1, 1, effectColor.a * color.a};
    if (effect == TextEffect::Shadow && outline_) {
        RectF r = textRect;
        r.x += effectDistance;
        r.y -= effectDistance;
        ctx.Add(world, r, outline_, fillSource, shade);
    } else if (effect == TextEffect::Outline && outline_) {
        const float grow = static_cast<float>(key_.outlinePixels) / ppu;
        RectF r{textRect.x - grow, textRect.y - grow, static_cast<float>(outline_->Width()) / ppu,
                static_cast<float>(outline_->Height()) / ppu};
        ctx.Add(world, r, outline_, {0, 0, static_cast<float>(outline_->Width()), static_cast<float>(outline_->Height())},
                shade);
    }
    ctx.Add(world, textRect, fill_, fillSource, Color{1, 1, 1, color.a});
}

}  // namespace bv
