#include "engine/ui/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/locale/Translator.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontChoice.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/TextWrap.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/UIRoot.h"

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

// The font for the texts of `language` that the label font cannot draw, or empty.
std::string FallbackFontFor(AssetDatabase* assets, Language language) {
    const std::string_view file = FallbackFontOf(language);
    if (!assets || file.empty()) return {};
    try {
        if (assets->Exists(file)) return assets->Resolve(file).string();
    } catch (const LoadError&) {
    }
    static bool told = false;
    if (!std::exchange(told, true))
        Log::Warning(std::string(file) + ": no such font in the asset folder; texts it would draw are drawn without it");
    return {};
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

// Texts drawn before, shared between labels: a new screen whose labels say what the last
// one's said (each floor's "NEXT", "GAME OVER", its buttons) finds them drawn, instead of
// rasterising a dozen outlined texts in its first frame. The pictures asked for last are
// held a while after their labels go; the rest only while a label shows them.
class SharedTexts {
public:
    static SharedTexts& Get() {
        static SharedTexts texts;
        return texts;
    }
    TexturePtr Find(const std::string& key) {
        auto it = known_.find(key);
        TexturePtr picture = it == known_.end() ? nullptr : it->second.lock();
        if (picture) Hold(picture);
        return picture;
    }
    void Add(const std::string& key, const TexturePtr& picture) {
        if (!picture) return;
        if (known_.size() >= kForgetAbove)
            std::erase_if(known_, [](const auto& entry) { return entry.second.expired(); });
        known_[key] = picture;
        Hold(picture);
    }

private:
    static constexpr std::size_t kHeld = 48;
    static constexpr std::size_t kForgetAbove = 256;
    void Hold(const TexturePtr& picture) {
        held_[next_] = picture;
        next_ = (next_ + 1) % kHeld;
    }
    std::unordered_map<std::string, std::weak_ptr<const Texture>> known_;
    std::array<TexturePtr, kHeld> held_{};
    std::size_t next_ = 0;
};

// A text's fill, or its outline (`outlinePixels` > 0) or shadow, in `rgb`: drawn before by
// any label, or now.
TexturePtr SharedText(TTF_Font* font, const std::string& fontFile, const std::string& text, int pixelSize,
                      int outlinePixels, TextAlignment alignment, const std::uint8_t rgb[3], bool effect) {
    // Everything the pixels depend on.
    std::string id = fontFile;
    for (int v : {pixelSize, outlinePixels, static_cast<int>(alignment), effect ? 1 : 0, int{rgb[0]}, int{rgb[1]}, int{rgb[2]}})
        id += "|" + std::to_string(v);
    id += "|" + text;
    SharedTexts& shared = SharedTexts::Get();
    if (TexturePtr known = shared.Find(id)) return known;
    if (outlinePixels > 0) TTF_SetFontOutline(font, outlinePixels);
    TexturePtr made = RenderText(font, text, alignment, rgb);
    if (outlinePixels > 0) TTF_SetFontOutline(font, 0);
    shared.Add(id, made);
    return made;
}

// The widest of the text's lines as they are, in pixels.
int WidestLine(TTF_Font* font, const std::string& text) {
    int widest = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        int w = 0, h = 0;
        if (end > at && TTF_SizeUTF8(font, text.substr(at, end - at).c_str(), &w, &h) == 0) widest = std::max(widest, w);
        at = end + 1;
    }
    return widest;
}

}  // namespace

void Label::SetEnglish(std::string english) {
    english_ = std::move(english);
    text = english_.empty() ? std::string() : Tr(english_);
    said_ = text;
}

void Label::SayAgain() {
    if (english_.empty() || text != said_) return;
    text = Tr(english_);
    said_ = text;
}

void SayAgainUnder(SceneObject& root) {
    for (auto& c : root.Components())
        if (auto* label = dynamic_cast<Label*>(c.get())) label->SayAgain();
    for (auto& child : root.Children()) SayAgainUnder(*child);
}

Label::Shaped Label::Shape(AssetDatabase* assets, int pixelSize, int wrapPixels) {
    // The font file only changes with the asset folder.
    if (font_.empty()) font_ = FontFor(assets);
    Shaped shaped;
    if (text.empty()) return shaped;
    const std::string fallback = FallbackFontFor(assets, writtenIn.value_or(Translator::Current()));
    shaped.file = ChooseFontFile(font_, fallback, pixelSize, text);
    shaped.font = FontCache::Get(shaped.file, pixelSize);
    if (!shaped.font) return shaped;
    shaped.naturalPixels = WidestLine(shaped.font, text);
    shaped.lines = WrapText(shaped.font, text, wrapPixels);
    return shaped;
}

void Label::Render(const Key& key, AssetDatabase* assets) {
    key_ = key;
    renderedText_ = text;
    renderedIn_ = writtenIn.value_or(Translator::Current());
    rendered_ = true;
    fill_ = nullptr;
    outline_ = nullptr;
    ++renders_;
    Shaped shaped = Shape(assets, key.pixelSize, key.wrapPixels);
    printedFont_ = shaped.font ? shaped.file : std::string();
    printedLines_ = std::move(shaped.lines);
    if (!shaped.font) return;
    fill_ = SharedText(shaped.font, printedFont_, printedLines_, key.pixelSize, 0, key.alignment, key.rgb, false);
    if (key.outlinePixels > 0 || effect == TextEffect::Shadow)
        outline_ = SharedText(shaped.font, printedFont_, printedLines_, key.pixelSize, key.outlinePixels, key.alignment,
                              key.effectRgb, true);
}

Label::TextMeasure Label::Measure() {
    const float ppu = UIRoot::Layout().pixelsPerUnit;
    Engine* engine = Engine::TryCurrent();
    AssetDatabase* assets = engine ? engine->services.assets : nullptr;
    const Shaped shaped = Shape(assets, PixelSizeAt(ppu), WrapPixelsAt(ppu));
    TextMeasure m;
    if (!shaped.font) return m;
    m.naturalWidth = static_cast<float>(shaped.naturalPixels) / ppu;
    int lines = 1;
    for (char c : shaped.lines) lines += c == '\n' ? 1 : 0;
    m.lines = lines;
    m.size = {static_cast<float>(WidestLine(shaped.font, shaped.lines)) / ppu,
              static_cast<float>(TTF_FontHeight(shaped.font) + (lines - 1) * TTF_FontLineSkip(shaped.font)) / ppu};
    return m;
}

int Label::PixelSizeAt(float ppu) const { return std::max(1, static_cast<int>(std::lround(ShownFontSize() * ppu))); }

int Label::WrapPixelsAt(float ppu) const { return static_cast<int>(std::floor(static_cast<float>(width) * ppu)); }

float Label::ShownFontSize() const { return static_cast<float>(fontSize) * Presentation::TextScale(); }

void Label::Collect(DrawContext& ctx, const Transform2D& world) {
    // At no size or alpha nothing shows (a popup waiting at scale 0): no text is drawn for it
    // until it does.
    if (world.scale.x == 0.0f || world.scale.y == 0.0f || color.a <= 0.0f) return;
    const float ppu = ctx.layout.pixelsPerUnit;
    Key key;
    key.pixelSize = PixelSizeAt(ppu);
    key.wrapPixels = WrapPixelsAt(ppu);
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
    // Never thinner than two pixels: smoothing eats most of a one-pixel ring, and cream text
    // on a light ground then shows through to the ground on small screens.
    if (effect == TextEffect::Outline)
        key.outlinePixels = std::max(kLeastOutlinePixels, static_cast<int>(std::lround(effectDistance * ppu)));
    if (!rendered_ || !(key == key_) || text != renderedText_ || writtenIn.value_or(Translator::Current()) != renderedIn_)
        Render(key, ctx.assets);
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
