#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/assets/PictureCheck.h"
#include "engine/assets/PngCodec.h"
#include "engine/core/Log.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/RendererChoice.h"
#include "engine/render/WindowManager.h"

namespace bv {

namespace {

int Round(float v) { return static_cast<int>(std::lround(v)); }

constexpr std::uint8_t kUntinted[4] = {255, 255, 255, 255};

// The largest rectangle about the middle of `part` whose pixels all pass `inside`, grown from
// the middle a line at a time on each side while the new line passes: a rounded panel gives
// nearly all of itself. Empty when the middle pixel does not pass.
template <typename Inside>
PixelRect GrowFromMiddle(const SDL_Rect& part, Inside inside) {
    int x0 = part.x + part.w / 2, y0 = part.y + part.h / 2;
    if (!inside(x0, y0)) return {};
    auto row = [&](int y, int from, int to) {
        for (int x = from; x < to; ++x)
            if (!inside(x, y)) return false;
        return true;
    };
    auto column = [&](int x, int from, int to) {
        for (int y = from; y < to; ++y)
            if (!inside(x, y)) return false;
        return true;
    };
    int x1 = x0 + 1, y1 = y0 + 1;
    for (bool grew = true; grew;) {
        grew = false;
        if (x0 > part.x && column(x0 - 1, y0, y1)) --x0, grew = true;
        if (x1 < part.x + part.w && column(x1, y0, y1)) ++x1, grew = true;
        if (y0 > part.y && row(y0 - 1, x0, x1)) --y0, grew = true;
        if (y1 < part.y + part.h && row(y1, x0, x1)) ++y1, grew = true;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::runtime_error SdlFailure(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

// Cuts a scaled copy down to the part inside `clip`. SDL's software renderer stretches a copy
// that reaches past the target's edge into a temporary picture of its whole size first (a
// background twice the screen's size cost 18 ms a frame). The source is cut on whole texture
// pixels, one beyond what shows, so that filtering sees the same neighbours, and the
// destination follows it exactly.
bool ClipCopy(const PixelRect& clip, SDL_Rect& src, SDL_Rect& dst) {
    const PixelRect d{dst.x, dst.y, dst.w, dst.h};
    const PixelRect visible = d.Intersect(clip);
    if (visible.Empty()) return false;
    if (visible == d || src.w <= 0 || src.h <= 0) return true;
    const double sx = static_cast<double>(src.w) / dst.w, sy = static_cast<double>(src.h) / dst.h;
    auto cut = [](int srcStart, int srcLen, int dstStart, double perPixel, int from, int to, int& outSrc, int& outSrcLen,
                  int& outDst, int& outDstLen) {
        int s0 = static_cast<int>(std::floor(srcStart + (from - dstStart) * perPixel)) - 1;
        int s1 = static_cast<int>(std::ceil(srcStart + (to - dstStart) * perPixel)) + 1;
        s0 = std::max(s0, srcStart);
        s1 = std::min(s1, srcStart + srcLen);
        const int d0 = static_cast<int>(std::lround(dstStart + (s0 - srcStart) / perPixel));
        const int d1 = static_cast<int>(std::lround(dstStart + (s1 - srcStart) / perPixel));
        outSrc = s0;
        outSrcLen = s1 - s0;
        outDst = d0;
        outDstLen = d1 - d0;
    };
    SDL_Rect s2 = src, d2 = dst;
    cut(src.x, src.w, dst.x, sx, visible.x, visible.x + visible.w, s2.x, s2.w, d2.x, d2.w);
    cut(src.y, src.h, dst.y, sy, visible.y, visible.y + visible.h, s2.y, s2.h, d2.y, d2.h);
    if (s2.w <= 0 || s2.h <= 0 || d2.w <= 0 || d2.h <= 0) return false;
    src = s2;
    dst = d2;
    return true;
}

// A picture's pixels for reading: its decoded surface, or once those are gone, the software
// upload that holds them (a streaming texture of the software renderer is a plain surface,
// which locking hands out as it is, without a copy).
class PixelLock {
public:
    PixelLock(SDL_Surface* surface, SDL_Texture* upload) {
        if (surface) {
            if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
            surface_ = surface;
            data_ = static_cast<const Uint8*>(surface->pixels);
            pitch_ = surface->pitch;
            w_ = surface->w;
            h_ = surface->h;
            bytesPerPixel_ = surface->format->BytesPerPixel;
            amask_ = surface->format->Amask;
        } else if (upload) {
            void* pixels = nullptr;
            Uint32 format = 0;
            int bpp = 0;
            Uint32 r, g, b;
            if (SDL_QueryTexture(upload, &format, nullptr, &w_, &h_) != 0 ||
                !SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &amask_) ||
                SDL_LockTexture(upload, nullptr, &pixels, &pitch_) != 0)
                return;
            upload_ = upload;
            data_ = static_cast<const Uint8*>(pixels);
            bytesPerPixel_ = bpp / 8;
        }
    }
    ~PixelLock() {
        if (surface_ && SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        if (upload_) SDL_UnlockTexture(upload_);
    }
    PixelLock(const PixelLock&) = delete;
    PixelLock& operator=(const PixelLock&) = delete;

    explicit operator bool() const { return data_ != nullptr; }
    const Uint8* Data() const { return data_; }
    const Uint32* Row(int y) const { return reinterpret_cast<const Uint32*>(data_ + y * pitch_); }
    int Pitch() const { return pitch_; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    int BytesPerPixel() const { return bytesPerPixel_; }
    Uint32 AlphaMask() const { return amask_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* upload_ = nullptr;
    const Uint8* data_ = nullptr;
    int pitch_ = 0, w_ = 0, h_ = 0, bytesPerPixel_ = 0;
    Uint32 amask_ = 0;
};

// What the current GL context says it is ("llvmpipe (LLVM 15.0.6, 256 bits)", a GPU's name),
// or "" without one.
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    if (!SDL_GL_GetCurrentContext()) return "";
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool RasterisesOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name).substr(0, 6) != "opengl")
        return false;
    const std::string name = GlRendererName();
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::OpenWindow(const WindowSettings& settings) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlFailure("cannot start SDL video");
        r->ownsVideo_ = true;
    }
    // A casual game must not keep the desktop awake; SDL blocks the screensaver by default.
    SDL_EnableScreenSaver();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = std::max(settings.size.w, 1), h = std::max(settings.size.h, 1);
    auto openWindow = [&](Uint32 windowFlags) {
        r->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, windowFlags);
        if (!r->window_) throw SdlFailure("cannot open a window");
        SDL_SetWindowMinimumSize(r->window_, 135, 240);
    };
    openWindow(flags);
    r->windowed_ = {w, h};
    // Drawing in software, we write into the window's own pixels and send the server only the
    // part that changed. SDL would otherwise pass every frame whole through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const RendererDecision decision = DecideRenderer(ReadGpuFacts(r->window_, settings.allowAccelerated));
    if (!decision.reason.empty()) Log::Info("no GPU to draw with (" + std::string(decision.reason) + "); drawing in software");
    if (decision.choice == RendererChoice::Gpu) {
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // A GL that rasterises on the CPU redraws and sends the whole window for every change;
        // our own software path redraws and sends only what changed. A driver asked for by
        // name is kept.
        if (r->renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && RasterisesOnCpu(r->renderer_)) {
            Log::Info(std::string("the GPU driver draws in software (") + GlRendererName() +
                      "); drawing with our own software path");
            SDL_DestroyRenderer(r->renderer_);
            r->renderer_ = nullptr;
        }
    }
    if (!r->renderer_) {
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
        // Drawing in software goes through the window's framebuffer, which SDL makes at the
        // window's size in points: where a point is several pixels (a phone's browser without
        // WebGL) it would fill one corner. Such a window is made again at a pixel a point.
        int pw = 0, ph = 0, ow = 0, oh = 0;
        SDL_GetWindowSizeInPixels(r->window_, &pw, &ph);
        if (r->renderer_ && SDL_GetRendererOutputSize(r->renderer_, &ow, &oh) == 0 && (pw > ow || ph > oh)) {
            SDL_DestroyRenderer(r->renderer_);
            SDL_DestroyWindow(r->window_);
            openWindow(flags & ~static_cast<Uint32>(SDL_WINDOW_ALLOW_HIGHDPI));
            r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
        }
        // SDL on Wayland has no window pixels to draw into, only a GL texture standing in for
        // them, which the framebuffer hint above turns off: there the GL renderer it is, even
        // one that rasterises on the CPU.
        if (!r->renderer_ && settings.allowAccelerated) {
            Log::Info(std::string("no software renderer for this window (") + SDL_GetError() +
                      "); drawing with the GPU driver");
            r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        }
    }
    if (!r->renderer_) throw SdlFailure("cannot create a renderer");
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) {
        r->driverName_ = info.name ? info.name : "";
        r->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        // Without a GPU, SDL would only imitate vsync by sleeping in the present; the frame
        // loop already keeps the pace, and a present should cost what it costs.
        if (!r->accelerated_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) && SDL_RenderSetVSync(r->renderer_, 0) == 0)
            SDL_GetRendererInfo(r->renderer_, &info);
        r->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::OpenOffscreen(PixelSize size) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    const int w = std::max(size.w, 1), h = std::max(size.h, 1);
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!r->surface_) throw SdlFailure("cannot create the offscreen surface");
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) throw SdlFailure("cannot create the software renderer");
    r->driverName_ = "software";
    r->windowed_ = {w, h};
    return r;
}

SdlRenderer::~SdlRenderer() {
    for (Backdrop& b : backdrops_)
        if (b.pixels) SDL_FreeSurface(b.pixels);
    for (auto& [key, e] : turned_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    turned_.clear();
    for (auto& [key, e] : scaled_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    scaled_.clear();
    for (auto& [id, c] : cache_) {
        SDL_DestroyTexture(c.texture);
        if (c.view) SDL_FreeSurface(c.view);
    }
    cache_.clear();
    FreeStretchPixels();
    if (zoomPixels_) SDL_FreeSurface(zoomPixels_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 && surface_) {
        w = surface_->w;
        h = surface_->h;
    }
    return {w, h};
}

Vec2 SdlRenderer::WindowToOutput(Vec2 p) const {
    if (!window_) return p;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    PixelSize out = OutputSize();
    if (ww <= 0 || wh <= 0) return p;
    return {p.x * static_cast<float>(out.w) / static_cast<float>(ww), p.y * static_cast<float>(out.h) / static_cast<float>(wh)};
}

void SdlRenderer::BeginFrame(const CanvasLayout& layout) {
    layout_ = layout;
    region_.Clear();
    lastRectCount_ = 0;
    laidCount_ = 0;
    frame_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // bars and canvas background alike
    SDL_Rect clip{layout.viewport.x, layout.viewport.y, layout.viewport.w, layout.viewport.h};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::BeginPartialFrame(const CanvasLayout& layout, const PixelRegion& region,
                                    std::span<const UnchangedBeneath> beneath) {
    const PixelRegion inside = region.Intersect(layout.viewport);
    if (!RetainsFrame() || !(layout == layout_) || inside.Empty()) {
        BeginFrame(layout);
        return;
    }
    frame_.clear();
    region_ = inside;
    quadIndex_ = 0;
    laidCount_ = 0;
    SDL_Surface* target = Target();
    std::array<PixelRect, PixelRegion::kMaxRects> seen{};
    for (std::size_t i = 0; i < region_.Count(); ++i) {
        const PixelRect& r = region_[i];
        Beneath& b = beneath_[i] = {};
        for (const UnchangedBeneath& u : beneath)
            if (u.rect == r) b.quads = u.quads;
        seen[i] = r;
        // A rectangle that overlaps another is drawn twice where they meet; it is left as it was.
        bool alone = true;
        for (std::size_t j = 0; j < region_.Count(); ++j)
            if (j != i && !region_[j].Intersect(r).Empty()) alone = false;
        if (b.quads == 0 || !target || !alone) continue;
        // One that holds fewer of them does too: the rest are drawn over it (a die that turns
        // up another face every other frame leaves one more unchanged quad every other frame).
        for (Backdrop& kept : backdrops_) {
            if (kept.rect == r && kept.quads <= b.quads && kept.heldAt == presented_ - 1) {
                b.quads = kept.quads;
                CopyRows(kept.pixels, {0, 0, r.w, r.h}, target, r.x, r.y);
                kept.heldAt = presented_;
                b.laid = true;
                ++backdropsLaid_;
                break;
            }
        }
        for (std::size_t j = 0; !b.laid && j < lastRectCount_; ++j)
            if (lastRects_[j] == r) b.keep = true;
    }
    lastRects_ = seen;
    lastRectCount_ = region_.Count();
    // The rest start black, unless their first quad hides that (the map under a monster).
    for (std::size_t i = 0; i < region_.Count(); ++i) beneath_[i].black = !beneath_[i].laid;
}

void SdlRenderer::Blacken(std::size_t i, const DrawQuad* first) {
    if (!beneath_[i].black) return;
    beneath_[i].black = false;
    const PixelRect& r = region_[i];
    if (first && first->texture && (first->texture->Opaque() || first->texture->Uniform()) && Covers(*first, layout_, r))
        return;
    const SDL_Rect fill{r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(renderer_, &fill);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &fill);
}

SDL_Surface* SdlRenderer::Target() const {
    if (accelerated_) return nullptr;
    SDL_Surface* target = surface_ ? surface_ : SDL_GetWindowSurface(window_);
    if (!target || target->format->BytesPerPixel != 4 || SDL_MUSTLOCK(target)) return nullptr;
    return target;
}

void SdlRenderer::CopyRows(const SDL_Surface* from, const PixelRect& part, SDL_Surface* to, int x, int y) {
    // Both in one format of 4 bytes a pixel, and the part inside both.
    for (int row = 0; row < part.h; ++row)
        std::memcpy(static_cast<Uint8*>(to->pixels) + static_cast<std::ptrdiff_t>(y + row) * to->pitch + x * 4,
                    static_cast<const Uint8*>(from->pixels) + static_cast<std::ptrdiff_t>(part.y + row) * from->pitch + part.x * 4,
                    static_cast<std::size_t>(part.w) * 4);
}

void SdlRenderer::KeepBackdrop(std::size_t i) {
    beneath_[i].keep = false;
    SDL_Surface* target = Target();
    if (!target) return;
    // The slot of a backdrop not laid down in this frame, the one held longest ago.
    Backdrop* slot = nullptr;
    for (Backdrop& b : backdrops_)
        if (b.heldAt < presented_ && (!slot || b.heldAt < slot->heldAt)) slot = &b;
    if (!slot) return;
    const PixelRect& r = region_[i];
    if (slot->pixels && (slot->pixels->w != r.w || slot->pixels->h != r.h || slot->pixels->format->format != target->format->format)) {
        SDL_FreeSurface(slot->pixels);
        slot->pixels = nullptr;
    }
    if (!slot->pixels) slot->pixels = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, target->format->format);
    if (!slot->pixels) return;
    SDL_RenderFlush(renderer_);  // what SDL has queued is part of it
    CopyRows(target, r, slot->pixels, 0, 0);
    slot->rect = r;
    slot->quads = beneath_[i].quads;
    slot->heldAt = presented_;
}

void SdlRenderer::Draw(const DrawQuad& quad) {
    if (window_) frame_.push_back(quad);
    DrawNow(quad);
}

void SdlRenderer::DrawNow(const DrawQuad& q) {
    if (region_.Empty()) {
        DrawIn(q, {});
        return;
    }
    const std::size_t index = quadIndex_++;
    for (std::size_t i = 0; i < region_.Count(); ++i) {
        if (beneath_[i].keep && beneath_[i].quads == index) {
            Blacken(i, nullptr);
            KeepBackdrop(i);
        }
    }
    // Each rectangle of the region on its own, clipped to it.
    const PixelRect bounds = OutputBounds(q, layout_);
    for (std::size_t i = 0; i < region_.Count(); ++i) {
        const PixelRect& r = region_[i];
        if (beneath_[i].laid && index < beneath_[i].quads) {
            if (q.texture && laidCount_ < laidPictures_.size() &&
                (laidCount_ == 0 || laidPictures_[laidCount_ - 1] != q.texture->Id()))
                laidPictures_[laidCount_++] = q.texture->Id();
            continue;
        }
        if (bounds.Intersect(r).Empty()) continue;
        Blacken(i, &q);
        const SDL_Rect clip{r.x, r.y, r.w, r.h};
        SDL_RenderSetClipRect(renderer_, &clip);
        DrawIn(q, r);
    }
}

void SdlRenderer::Prepare(const TexturePtr& picture) {
    if (picture) Upload(picture);
}

void SdlRenderer::DrawIn(const DrawQuad& q, const PixelRect& clip) {
    if (!q.texture || q.color.a <= 0.0f || q.rect.w <= 0.0f || q.rect.h <= 0.0f) return;
    const Cached* cached = Upload(q.texture);
    if (!cached) return;
    SDL_Texture* t = cached->texture;
    const std::uint8_t mod[4] = {ColorByte(q.color.r), ColorByte(q.color.g), ColorByte(q.color.b), ColorByte(q.color.a)};
    // Blending costs the software renderer more than the copy itself; skip it when nothing
    // shows through. Full colour and alpha also keep SDL on its fast blitters.
    const bool blend = !q.texture->Opaque() || mod[3] != 255;
    SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, mod[0], mod[1], mod[2]);
    SDL_SetTextureAlphaMod(t, mod[3]);

    SDL_Rect src{Round(q.source.x), Round(q.source.y), Round(q.source.w), Round(q.source.h)};
    if (src.w <= 0 || src.h <= 0) return;

    const bool uniform = q.texture->Uniform();
    if (q.rotation == 0.0f && (uniform || DrawnOnWholePixels(q))) {
        const PixelRect whole = WholePixelRect(q, layout_);
        SDL_Rect dst{whole.x, whole.y, whole.w, whole.h};
        if (dst.w <= 0 || dst.h <= 0) return;
        if (uniform) {
            const std::uint8_t* texel = q.texture->Texel();
            // In bytes, as copies are tinted: colours that round alike fill alike.
            auto tint = [](std::uint8_t channel, std::uint8_t m) { return static_cast<Uint8>((channel * m + 127) / 255); };
            const Uint8 r = tint(texel[0], mod[0]), g = tint(texel[1], mod[1]), b = tint(texel[2], mod[2]),
                        a = tint(texel[3], mod[3]);
            if (blend && !accelerated_ && BlendFill(dst, r, g, b, a)) return;
            SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, r, g, b, a);
            SDL_RenderFillRect(renderer_, &dst);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        } else {
            const SDL_Rect part = src;  // before the cut
            // Cut against the viewport only: a cut that followed the redrawn region would
            // round differently from frame to frame and leave seams.
            if (!ClipCopy(layout_.viewport, src, dst)) return;
            const bool tinted = mod[0] != 255 || mod[1] != 255 || mod[2] != 255 || mod[3] != 255;
            const bool stretched = src.w != dst.w || src.h != dst.h;
            if (!accelerated_ && (tinted || stretched)) {
                const PixelRect placed{dst.x, dst.y, dst.w, dst.h};
                const bool cut = !clip.Empty() && !(placed.Intersect(clip) == placed);
                // A zoom shown at the size of its last frame has stopped there.
                if (zoom_ && zoom_->id == q.texture->Id() && zoom_->w == dst.w && zoom_->h == dst.h) EndZoom();
                const Scaled* pre = Prepared(q.texture, src, dst.w, dst.h, mod, cut);
                const std::uint8_t* left = kUntinted;  // what SDL tints as it lays the copy down
                if (!pre && tinted && stretched) {
                    // A tint that changes from frame to frame (a glow fading in and out):
                    // SDL tints the kept stretched copy rather than stretching anew.
                    pre = Prepared(q.texture, src, dst.w, dst.h, kUntinted, cut);
                    left = mod;
                }
                if (pre) {
                    DrawKept(*pre, dst, blend, left);
                    return;
                }
                if (stretched) {
                    if (!tinted && q.texture->Opaque() && StretchOpaque(q.texture, part, src, dst)) return;
                    if (SDL_Texture* once = StretchedOnce(q.texture, src, dst.w, dst.h)) {
                        // Tinted as SDL tints a stretch of its own: as it lays it down.
                        SDL_SetTextureBlendMode(once, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                        SDL_SetTextureColorMod(once, mod[0], mod[1], mod[2]);
                        SDL_SetTextureAlphaMod(once, mod[3]);
                        const SDL_Rect scratch{0, 0, dst.w, dst.h};
                        SDL_RenderCopy(renderer_, once, &scratch, &dst);
                        return;
                    }
                }
            }
            SDL_RenderCopy(renderer_, t, &src, &dst);
        }
        return;
    }
    const float ppu = layout_.pixelsPerUnit;
    const Vec2 o = layout_.CanvasToOutput(q.origin);
    const float left = o.x + q.rect.x * ppu;
    const float top = o.y - q.rect.Top() * ppu;
    SDL_FRect dst{left, top, q.rect.w * ppu, q.rect.h * ppu};
    SDL_FPoint centre{o.x - left, o.y - top};
    int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    // In software, SDL stretches the part to its shown size before turning it, every frame,
    // from the whole upload. It turns a kept copy of that size instead, untinted (a tween on
    // the colour must not make a new copy every frame: SDL tints as it lays the turned copy
    // down). SDL's software renderer cuts the shown size to whole pixels the same way.
    SDL_Texture* from = t;
    const SDL_Rect* part = &src;
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (!accelerated_ && w > 0 && h > 0 && (w != src.w || h != src.h)) {
        if (const Scaled* pre = Prepared(q.texture, src, w, h, kUntinted, false)) {
            from = pre->texture;
            part = nullptr;
        }
    }
    // SDL turns clockwise on a y-down screen; canvas angles are counter-clockwise.
    double angle = -static_cast<double>(q.rotation);
    if (!accelerated_) {
        // A turned picture has clear corners whatever it is: blended, whether laid down from
        // a kept copy or turned now, so that both give the same pixels.
        if (const Turned* turned = TurnedCopy(q.texture, from, part, src, dst, angle, centre, flip)) {
            SDL_SetTextureBlendMode(turned->texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(turned->texture, mod[0], mod[1], mod[2]);
            SDL_SetTextureAlphaMod(turned->texture, mod[3]);
            const SDL_Rect at{static_cast<int>(dst.x) + turned->placed.x, static_cast<int>(dst.y) + turned->placed.y,
                              turned->placed.w, turned->placed.h};
            SDL_RenderCopy(renderer_, turned->texture, nullptr, &at);
            return;
        }
        SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetTextureBlendMode(from, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    SDL_SetTextureColorMod(from, mod[0], mod[1], mod[2]);
    SDL_SetTextureAlphaMod(from, mod[3]);
    SDL_RenderCopyExF(renderer_, from, part, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

bool SdlRenderer::BlendFill(const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    SDL_Surface* target = surface_ ? surface_ : SDL_GetWindowSurface(window_);
    if (!target || target->format->BytesPerPixel != 4 || SDL_MUSTLOCK(target)) return false;
    SDL_Rect area{0, 0, target->w, target->h}, clip{};
    if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) {
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    if (!SDL_IntersectRect(&area, &rect, &area)) return true;
    SDL_RenderFlush(renderer_);  // what SDL has queued lies beneath
    // SDL's sums, each channel: (255 - a) * pixel / 255 + colour * a / 255, whole numbers.
    auto premultiplied = [a](Uint8 c) { return static_cast<Uint8>(c * a / 255); };
    const Uint32 colour = SDL_MapRGBA(target->format, premultiplied(r), premultiplied(g), premultiplied(b), a);
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch;
        BlendColourRow(reinterpret_cast<std::uint32_t*>(row) + area.x, area.w, colour, a);
    }
    return true;
}

std::size_t SdlRenderer::TurnedHash::operator()(const TurnedKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.id);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.step, k.flip}) h = h * 1000003u ^ std::hash<int>()(v);
    for (float v : {k.stepDegrees, k.cx, k.cy}) h = h * 1000003u ^ std::hash<float>()(v);
    return h;
}

const SdlRenderer::Turned* SdlRenderer::TurnedCopy(const TexturePtr& texture, SDL_Texture* from, const SDL_Rect* part,
                                                   const SDL_Rect& src, const SDL_FRect& dst, double& angle,
                                                   const SDL_FPoint& centre, int flip) {
    // SDL lays a turned picture down at the shown rectangle's corner cut to whole pixels, and
    // turns it at the shown size cut the same way, about the centre as given.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0) return nullptr;
    const double cx = centre.x, cy = centre.y, right = w - cx, bottom = h - cy;
    const double reach = std::max({std::hypot(cx, cy), std::hypot(right, cy), std::hypot(cx, bottom), std::hypot(right, bottom)});
    if (reach < 1.0) return nullptr;
    constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
    const float stepDegrees = static_cast<float>(kDegreesPerRadian * kTurnStepPixels / reach);
    const double steps = std::round(angle / stepDegrees);
    if (std::abs(steps) > 1e6) return nullptr;
    angle = steps * stepDegrees;
    const TurnedKey key{texture->Id(), src.x, src.y, src.w, src.h, w, h, static_cast<int>(steps), stepDegrees,
                        centre.x, centre.y, flip};
    auto [it, added] = turned_.try_emplace(key);
    Turned& e = it->second;
    e.lastSeen = presented_;
    turning_[key.id] = presented_;
    if (e.texture) return &e;
    if (added) {
        e.source = texture;
        return nullptr;
    }
    // The turned corners, widened by a pixel and a half: what SDL's turning can touch.
    const double a = angle / kDegreesPerRadian, c = std::cos(a), s = std::sin(a);
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (const auto& [px, py] : {std::pair{0.0, 0.0}, {double(w), 0.0}, {0.0, double(h)}, {double(w), double(h)}}) {
        const double dx = px - cx, dy = py - cy;
        const double x = cx + dx * c - dy * s, y = cy + dx * s + dy * c;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    const PixelRect placed{static_cast<int>(std::floor(x0)) - 2, static_cast<int>(std::floor(y0)) - 2,
                          static_cast<int>(std::ceil(x1)) - static_cast<int>(std::floor(x0)) + 4,
                          static_cast<int>(std::ceil(y1)) - static_cast<int>(std::floor(y0)) + 4};
    const std::size_t bytes = static_cast<std::size_t>(placed.w) * placed.h * 4;
    // Made in a frame that redraws a part only, one a frame: a frame drawn whole (a screen
    // fading in over a zooming map) has enough to do.
    if (turnedBytes_ + bytes > TurnedBudget() || region_.Empty() || turnedMadeAt_ == presented_) return nullptr;
    turnedMadeAt_ = presented_;
    SDL_Texture* copy = SDL_CreateTexture(renderer_, KeptFormat(false), SDL_TEXTUREACCESS_TARGET, placed.w, placed.h);
    if (!copy) return nullptr;
    // SDL turns into the copy as it would onto the screen, into clear pixels; without blending
    // it puts the turned pixels down as they are, their alpha too.
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    bool ok = SDL_SetRenderTarget(renderer_, copy) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(from, 255, 255, 255);
        SDL_SetTextureAlphaMod(from, 255);
        const SDL_FRect at{static_cast<float>(-placed.x), static_cast<float>(-placed.y), dst.w, dst.h};
        ok = SDL_RenderCopyExF(renderer_, from, part, &at, angle, &centre, static_cast<SDL_RendererFlip>(flip)) == 0;
        SDL_RenderFlush(renderer_);
        ok = SDL_SetRenderTarget(renderer_, nullptr) == 0 && ok;
    }
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (!ok) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    e.texture = copy;
    e.placed = placed;
    e.bytes = bytes;
    turnedBytes_ += bytes;
    return &e;
}

void SdlRenderer::EndFrame() {
    for (std::size_t i = 0; i < region_.Count(); ++i) {
        Blacken(i, nullptr);
        if (beneath_[i].keep && beneath_[i].quads == quadIndex_) KeepBackdrop(i);
    }
    if (window_ && !accelerated_ && !region_.Empty()) {
        // What SDL's present does in software, but for the redrawn region only.
        std::array<SDL_Rect, PixelRegion::kMaxRects> changed;
        std::size_t n = 0;
        for (const PixelRect& r : region_) changed[n++] = SDL_Rect{r.x, r.y, r.w, r.h};
        SDL_RenderFlush(renderer_);
        if (SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(n)) != 0) SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
    ++presented_;
    DropUnusedTextures();
}

const SdlRenderer::Cached* SdlRenderer::Upload(const TexturePtr& texture) {
    if (auto it = cache_.find(texture->Id()); it != cache_.end()) return &it->second;
    SDL_Surface* surface = texture->Surface();
    if (!surface) return nullptr;
    // Only in software, where the upload can be read back. A GPU's can be lost with its device.
    SDL_Texture* readable = releasePixels_ && !accelerated_ ? UploadReadable(surface) : nullptr;
    SDL_Texture* t = readable ? readable : SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) {
        Log::Warning("cannot upload texture " + texture->Name() + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    if (readable) texture->ReleasePixels();
    auto [it, added] = cache_.emplace(texture->Id(), Cached{t, texture, readable != nullptr});
    return &it->second;
}

SDL_Texture* SdlRenderer::UploadReadable(SDL_Surface* surface) {
    // In a format the software renderer does not keep as it is, it would hold a second buffer.
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(surface)) return nullptr;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return nullptr;
    const auto* formats = info.texture_formats;
    if (std::find(formats, formats + info.num_texture_formats, SDL_PIXELFORMAT_RGBA32) == formats + info.num_texture_formats)
        return nullptr;
    // A picture gone this frame (the last floor's map) leaves its upload to the next of its
    // size: a new one would be made and cleared while the decoded pixels are still held, and
    // that moment, a map held twice over, would be the run's peak of memory.
    SDL_Texture* t = nullptr;
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        int w = 0, h = 0;
        if (it->second.readable && it->second.source.expired() && SDL_QueryTexture(it->second.texture, nullptr, nullptr, &w, &h) == 0 &&
            w == surface->w && h == surface->h) {
            t = it->second.texture;
            if (it->second.view) SDL_FreeSurface(it->second.view);
            cache_.erase(it);
            break;
        }
    }
    if (!t) t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    return t;
}

SDL_Texture* SdlRenderer::ReadableUpload(const TexturePtr& texture) const {
    auto it = cache_.find(texture->Id());
    return it != cache_.end() && it->second.readable ? it->second.texture : nullptr;
}

std::size_t SdlRenderer::ScaledHash::operator()(const ScaledKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.id);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ std::hash<int>()(v);
    h = h * 1000003u ^ std::hash<std::uint32_t>()(k.mod);
    return h;
}

const SdlRenderer::Scaled* SdlRenderer::Prepared(const TexturePtr& texture, const SDL_Rect& src, int w, int h,
                                                 const std::uint8_t mod[4], bool cut) {
    const std::uint32_t packed = static_cast<std::uint32_t>(mod[0]) << 24 | static_cast<std::uint32_t>(mod[1]) << 16 |
                                 static_cast<std::uint32_t>(mod[2]) << 8 | mod[3];
    Scaled& e = scaled_[ScaledKey{texture->Id(), src.x, src.y, src.w, src.h, w, h, packed}];
    const bool again = e.lastSeen >= presented_ - 1;
    e.lastSeen = presented_;
    if (e.texture) return &e;
    // A copy that changes every frame (a tween on its scale or alpha) is drawn directly; one
    // that the redrawn region cuts must be exact at once.
    if (!again && !cut) return nullptr;
    SDL_Surface* from = texture->Surface();
    SDL_Surface* converted = nullptr;
    std::optional<PixelLock> upload;
    if (!from) {
        // The decoded pixels are gone; the upload holds them, in RGBA32.
        upload.emplace(nullptr, ReadableUpload(texture));
        if (!*upload) return nullptr;
        converted = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint8*>(upload->Data()), upload->Width(),
                                                       upload->Height(), 32, upload->Pitch(), SDL_PIXELFORMAT_RGBA32);
        if (!converted) return nullptr;
        from = converted;
    } else if (from->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_RGBA32, 0);
        if (!converted) return nullptr;
        from = converted;
    }
    // Untinted, the copy is made in its kept format at once (a map's copy is as big as the
    // screen: converting it afterwards cost a frame at its start some milliseconds more); the
    // stretch works on the part converted first, which it filters channel by channel alike.
    const SDL_Rect all{0, 0, from->w, from->h};
    SDL_Rect inside{};
    const bool direct = packed == 0xffffffffu && SDL_IntersectRect(&src, &all, &inside) && SDL_RectEquals(&inside, &src);
    const Uint32 format = direct ? KeptFormat(texture->Opaque()) : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    SDL_Rect area = src;
    bool ok = false;
    if (to) {
        if (src.w == w && src.h == h) {
            SDL_BlendMode before = SDL_BLENDMODE_NONE;
            SDL_GetSurfaceBlendMode(from, &before);
            SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);  // a plain copy of the pixels
            ok = SDL_BlitSurface(from, &area, to, nullptr) == 0;
            SDL_SetSurfaceBlendMode(from, before);
        } else if (format != SDL_PIXELFORMAT_RGBA32) {
            SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
                static_cast<Uint8*>(from->pixels) + src.y * from->pitch + src.x * 4, src.w, src.h, 32, from->pitch,
                SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* part = view ? SDL_ConvertSurfaceFormat(view, format, 0) : nullptr;
            ok = part && SDL_SoftStretchLinear(part, nullptr, to, nullptr) == 0;
            if (part) SDL_FreeSurface(part);
            if (view) SDL_FreeSurface(view);
        } else {
            ok = SDL_SoftStretchLinear(from, &area, to, nullptr) == 0;
        }
    }
    if (ok && packed != 0xffffffffu) {
        // RGBA32 is R, G, B, A in memory on every machine.
        for (int y = 0; y < h; ++y) {
            Uint8* p = static_cast<Uint8*>(to->pixels) + y * to->pitch;
            for (int x = 0; x < w * 4; x += 4)
                for (int c = 0; c < 4; ++c) p[x + c] = static_cast<Uint8>((p[x + c] * mod[c] + 127) / 255);
        }
    }
    if (ok && !texture->Opaque()) {
        const SDL_Rect whole{0, 0, w, h};
        e.clear = GrowFromMiddle(whole, [&](int x, int y) {
            return static_cast<const Uint8*>(to->pixels)[y * to->pitch + x * 4 + 3] == 0;
        });
    }
    if (ok) e.texture = KeptTexture(to, texture->Opaque() && mod[3] == 255);
    // Filtered as a turned copy is turned; a copy laid down at its own size is not filtered.
    if (e.texture) SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    if (to) SDL_FreeSurface(to);
    if (converted) SDL_FreeSurface(converted);
    e.source = texture;
    return e.texture ? &e : nullptr;
}

Uint32 SdlRenderer::KeptFormat(bool opaque) const {
    // SDL lays a picture in the output's own format down row by row as it is, and blends one
    // in the output's order of channels without swapping them (a fifth faster).
    const Uint32 out = window_ ? SDL_GetWindowPixelFormat(window_) : surface_->format->format;
    if (opaque && SDL_BYTESPERPIXEL(out) == 4 && !SDL_ISPIXELFORMAT_ALPHA(out)) return out;
    if (out == SDL_PIXELFORMAT_RGB888 || out == SDL_PIXELFORMAT_ARGB8888) return SDL_PIXELFORMAT_ARGB8888;
    return SDL_PIXELFORMAT_RGBA32;
}

SDL_Texture* SdlRenderer::KeptTexture(SDL_Surface* pixels, bool opaque) {
    const Uint32 format = KeptFormat(opaque);
    SDL_Surface* converted = pixels->format->format == format ? nullptr : SDL_ConvertSurfaceFormat(pixels, format, 0);
    SDL_Surface* from = converted ? converted : pixels;
    SDL_Texture* t = SDL_CreateTexture(renderer_, from->format->format, SDL_TEXTUREACCESS_STREAMING, from->w, from->h);
    if (t && SDL_UpdateTexture(t, nullptr, from->pixels, from->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (converted) SDL_FreeSurface(converted);
    return t;
}

void SdlRenderer::DrawKept(const Scaled& copy, const SDL_Rect& dst, bool blend, const std::uint8_t tint[4]) {
    SDL_SetTextureBlendMode(copy.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // A turned draw of the copy may have left a tint on it.
    SDL_SetTextureColorMod(copy.texture, tint[0], tint[1], tint[2]);
    SDL_SetTextureAlphaMod(copy.texture, tint[3]);
    // A copy only faded is blended by the renderer itself where it can: SDL's blitter for a
    // faded picture costs three times its plain one.
    const bool fadedOnly = blend && tint[3] != 255 && tint[0] == 255 && tint[1] == 255 && tint[2] == 255;
    auto lay = [&](const SDL_Rect* from, const SDL_Rect& to) {
        const SDL_Rect whole{0, 0, dst.w, dst.h};
        if (!fadedOnly || !BlendFaded(copy.texture, from ? *from : whole, to, tint[3]))
            SDL_RenderCopy(renderer_, copy.texture, from, &to);
    };
    // A frame or a ring (a glow about the pan) is blended only where it has pixels: its clear
    // middle would leave what lies beneath as it is.
    const PixelRect& c = copy.clear;
    if (!blend || c.Area() * 4 < static_cast<long long>(dst.w) * dst.h) {
        lay(nullptr, dst);
        return;
    }
    const SDL_Rect parts[4] = {{0, 0, dst.w, c.y},
                               {0, c.y + c.h, dst.w, dst.h - c.y - c.h},
                               {0, c.y, c.x, c.h},
                               {c.x + c.w, c.y, dst.w - c.x - c.w, c.h}};
    for (const SDL_Rect& from : parts) {
        if (from.w <= 0 || from.h <= 0) continue;
        lay(&from, SDL_Rect{dst.x + from.x, dst.y + from.y, from.w, from.h});
    }
}

SDL_Texture* SdlRenderer::StretchedOnce(const TexturePtr& texture, const SDL_Rect& src, int w, int h) {
    SDL_Surface* from = texture->Surface();
    if (!from) {
        // The decoded pixels are gone; the upload holds them, in RGBA32.
        auto it = cache_.find(texture->Id());
        if (it == cache_.end() || !it->second.readable) return nullptr;
        Cached& c = it->second;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(c.texture, nullptr, &pixels, &pitch) != 0) return nullptr;
        SDL_UnlockTexture(c.texture);
        if (c.view && (c.view->pixels != pixels || c.view->pitch != pitch)) {
            SDL_FreeSurface(c.view);
            c.view = nullptr;
        }
        if (!c.view) {
            int tw = 0, th = 0;
            SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
            c.view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, tw, th, 32, pitch, SDL_PIXELFORMAT_RGBA32);
        }
        from = c.view;
    }
    if (!from || from->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(from)) return nullptr;
    // A large one (a map zooming in) is left to SDL: its scratch would stay as long as
    // smaller stretches keep coming.
    constexpr long long kMostPixels = 512 * 512;
    if (static_cast<long long>(w) * h > kMostPixels) return nullptr;
    stretchUsed_ = presented_;
    if (!stretchPixels_ || stretchPixels_->w < w || stretchPixels_->h < h) {
        // In steps of 64 pixels, so that a copy growing a pixel a frame makes them anew seldom.
        auto grown = [](int need, int had) { return std::max((need + 63) / 64 * 64, had); };
        const int sw = grown(w, stretchPixels_ ? stretchPixels_->w : 0);
        const int sh = grown(h, stretchPixels_ ? stretchPixels_->h : 0);
        FreeStretchPixels();
        stretchUpload_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, sw, sh);
        if (!stretchUpload_) return nullptr;
        SDL_SetTextureScaleMode(stretchUpload_, SDL_ScaleModeLinear);
    }
    // Stretched straight into the upload's own pixels, seen as a surface while locked.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(stretchUpload_, nullptr, &pixels, &pitch) != 0) return nullptr;
    if (stretchPixels_ && (stretchPixels_->pixels != pixels || stretchPixels_->pitch != pitch)) {
        SDL_FreeSurface(stretchPixels_);
        stretchPixels_ = nullptr;
    }
    if (!stretchPixels_) {
        int sw = 0, sh = 0;
        SDL_QueryTexture(stretchUpload_, nullptr, nullptr, &sw, &sh);
        stretchPixels_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, sw, sh, 32, pitch, SDL_PIXELFORMAT_RGBA32);
    }
    SDL_Rect area = src;
    SDL_Rect to{0, 0, w, h};
    const bool ok = stretchPixels_ && SDL_SoftStretchLinear(from, &area, stretchPixels_, &to) == 0;
    SDL_UnlockTexture(stretchUpload_);
    return ok ? stretchUpload_ : nullptr;
}

bool SdlRenderer::StretchOpaque(const TexturePtr& texture, const SDL_Rect& part, const SDL_Rect& src, const SDL_Rect& dst) {
    // Small ones go as they went: this is for stretches as big as the screen.
    constexpr long long kFewestPixels = 512 * 512;
    SDL_Surface* target = Target();
    if (static_cast<long long>(dst.w) * dst.h <= kFewestPixels || !target) return false;
    const Scaled* whole = Prepared(texture, part, part.w, part.h, kUntinted, true);
    Uint32 format = 0;
    if (!whole || SDL_QueryTexture(whole->texture, &format, nullptr, nullptr, nullptr) != 0 ||
        format != target->format->format)
        return false;
    SDL_Rect area{0, 0, target->w, target->h}, clip{};
    if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) {
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&area, &dst, &shown)) return true;
    // Straight into the output when it holds the whole stretch; else, as SDL does, into
    // pixels of the stretch's size (kept for the next frame of the zoom) and the part shown
    // copied from there: SDL's stretch from the same part to the same size, so the same pixels.
    const bool inside = SDL_RectEquals(&shown, &dst);
    if (!inside && (!zoomPixels_ || zoomPixels_->w < dst.w || zoomPixels_->h < dst.h ||
                    zoomPixels_->format->format != format)) {
        if (zoomPixels_) SDL_FreeSurface(zoomPixels_);
        zoomPixels_ = SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, format);
        if (!zoomPixels_) return false;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(whole->texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pixels, part.w, part.h, 32, pitch, format);
    SDL_Rect within{src.x - part.x, src.y - part.y, src.w, src.h};
    bool ok = from != nullptr;
    SDL_RenderFlush(renderer_);  // what SDL has queued lies beneath
    if (ok && inside) {
        SDL_Rect to = dst;
        ok = SDL_SoftStretchLinear(from, &within, target, &to) == 0;
    } else if (ok) {
        SDL_Rect to{0, 0, dst.w, dst.h};
        ok = SDL_SoftStretchLinear(from, &within, zoomPixels_, &to) == 0;
        if (ok) CopyRows(zoomPixels_, {shown.x - dst.x, shown.y - dst.y, shown.w, shown.h}, target, shown.x, shown.y);
    }
    if (from) SDL_FreeSurface(from);
    SDL_UnlockTexture(whole->texture);
    if (ok) zoom_ = Zoom{texture->Id(), dst.w, dst.h, ScaledKey{texture->Id(), part.x, part.y, part.w, part.h, part.w, part.h, 0xffffffffu}, presented_};
    return ok;
}

void SdlRenderer::EndZoom() {
    if (!zoom_) return;
    if (auto it = scaled_.find(zoom_->copy); it != scaled_.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        scaled_.erase(it);
    }
    if (zoomPixels_) SDL_FreeSurface(zoomPixels_);
    zoomPixels_ = nullptr;
    zoom_.reset();
}

void SdlRenderer::FreeStretchPixels() {
    if (stretchUpload_) SDL_DestroyTexture(stretchUpload_);
    if (stretchPixels_) SDL_FreeSurface(stretchPixels_);
    stretchUpload_ = nullptr;
    stretchPixels_ = nullptr;
}

bool SdlRenderer::BlendFaded(SDL_Texture* copy, const SDL_Rect& from, const SDL_Rect& to, std::uint8_t fade) {
    SDL_Surface* target = surface_ ? surface_ : SDL_GetWindowSurface(window_);
    Uint32 format = 0;
    int w = 0, h = 0;
    if (!target || target->format->BytesPerPixel != 4 || SDL_MUSTLOCK(target) ||
        SDL_QueryTexture(copy, &format, nullptr, &w, &h) != 0)
        return false;
    // The copy's colours where the output has them, its alpha in the top byte, the output's
    // top byte alpha or nothing.
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    const SDL_PixelFormat* out = target->format;
    if (!SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) || bpp != 32 || a != 0xFF000000u ||
        r != out->Rmask || g != out->Gmask || b != out->Bmask || (out->Amask != 0 && out->Amask != a))
        return false;
    SDL_Rect area{0, 0, target->w, target->h}, clip{};
    if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) {
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    if (!SDL_IntersectRect(&area, &to, &area)) return true;
    if (from.x + (area.x - to.x) < 0 || from.y + (area.y - to.y) < 0 || from.x + (area.x - to.x) + area.w > w ||
        from.y + (area.y - to.y) + area.h > h)
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy, nullptr, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(renderer_);  // what SDL has queued lies beneath
    const bool outAlpha = out->Amask != 0;
    for (int y = 0; y < area.h; ++y) {
        const auto* src = static_cast<const Uint8*>(pixels) + static_cast<std::ptrdiff_t>(from.y + area.y - to.y + y) * pitch +
                          (from.x + area.x - to.x) * 4;
        auto* row = static_cast<Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(area.y + y) * target->pitch + area.x * 4;
        BlendFadedRow(reinterpret_cast<std::uint32_t*>(row), reinterpret_cast<const std::uint32_t*>(src), area.w, fade,
                      outAlpha);
    }
    SDL_UnlockTexture(copy);
    return true;
}

PixelRect SdlRenderer::OpaqueArea(const DrawQuad& q, const CanvasLayout& layout) {
    if (!q.texture || !DrawnOnWholePixels(q) || ColorByte(q.color.a) != 255) return {};
    const PixelRect whole = WholePixelRect(q, layout).Intersect(layout.viewport);
    if (whole.Empty()) return {};
    if (q.texture->Uniform()) return q.texture->Texel()[3] == 255 ? whole : PixelRect{};
    if (q.texture->Opaque()) return whole;
    const SDL_Rect src{Round(q.source.x), Round(q.source.y), Round(q.source.w), Round(q.source.h)};
    if (src.w <= 0 || src.h <= 0) return {};
    const PixelRect core = OpaqueCore(q.texture, src);
    if (core.w <= 2 || core.h <= 2) return {};
    // A texture pixel in from the core's edges, and a screen pixel more: filtering mixes in
    // the pixels beyond them.
    const PixelRect placed = WholePixelRect(q, layout);
    const double sx = static_cast<double>(placed.w) / src.w, sy = static_cast<double>(placed.h) / src.h;
    const int x0 = placed.x + static_cast<int>(std::ceil((core.x + 1 - src.x) * sx)) + 1;
    const int y0 = placed.y + static_cast<int>(std::ceil((core.y + 1 - src.y) * sy)) + 1;
    const int x1 = placed.x + static_cast<int>(std::floor((core.x + core.w - 1 - src.x) * sx)) - 1;
    const int y1 = placed.y + static_cast<int>(std::floor((core.y + core.h - 1 - src.y) * sy)) - 1;
    if (x1 <= x0 || y1 <= y0) return {};
    return PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(whole);
}

bool SdlRenderer::Covers(const DrawQuad& q, const CanvasLayout& layout, PixelRect region) {
    if (region.Empty()) return true;
    if (!q.texture || !DrawnOnWholePixels(q) || ColorByte(q.color.a) != 255) return false;
    const PixelRect placed = WholePixelRect(q, layout);
    if (!(placed.Intersect(region) == region)) return false;
    if (q.texture->Uniform()) return q.texture->Texel()[3] == 255;
    if (q.texture->Opaque()) return true;
    const SDL_Rect src{Round(q.source.x), Round(q.source.y), Round(q.source.w), Round(q.source.h)};
    if (src.w <= 0 || src.h <= 0) return false;
    // The texture pixels that the region's pixels are filtered from, and one more each side.
    const double px = static_cast<double>(src.w) / placed.w, py = static_cast<double>(src.h) / placed.h;
    const int x0 = std::max({src.x, 0, static_cast<int>(std::floor(src.x + (region.x - placed.x) * px)) - 1});
    const int y0 = std::max({src.y, 0, static_cast<int>(std::floor(src.y + (region.y - placed.y) * py)) - 1});
    const int x1 = std::min({src.x + src.w, q.texture->PixelWidth(), static_cast<int>(std::ceil(src.x + (region.x + region.w - placed.x) * px)) + 1});
    const int y1 = std::min({src.y + src.h, q.texture->PixelHeight(), static_cast<int>(std::ceil(src.y + (region.y + region.h - placed.y) * py)) + 1});
    // Looked at pixel by pixel only for small regions: a strip beside a picture's opaque core.
    if (x1 <= x0 || y1 <= y0 || static_cast<long long>(x1 - x0) * (y1 - y0) > kMaxCoverTest) return false;
    const PixelLock pixels(q.texture->Surface(), ReadableUpload(q.texture));
    if (!pixels || pixels.BytesPerPixel() != 4 || pixels.AlphaMask() == 0) return false;
    const Uint32 mask = pixels.AlphaMask();
    for (int y = y0; y < y1; ++y) {
        const Uint32* row = pixels.Row(y);
        for (int x = x0; x < x1; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

PixelRect SdlRenderer::OpaqueCore(const TexturePtr& texture, const SDL_Rect& src) {
    const PixelRect wanted{src.x, src.y, src.w, src.h};
    for (const Core& c : cores_)
        if (c.id == texture->Id() && c.part == wanted && !c.source.expired()) return c.rect;
    PixelRect core;
    const PixelLock pixels(texture->Surface(), ReadableUpload(texture));
    const SDL_Rect inside{0, 0, pixels.Width(), pixels.Height()};
    SDL_Rect part;
    if (pixels && pixels.BytesPerPixel() == 4 && SDL_IntersectRect(&src, &inside, &part)) {
        const Uint32 mask = pixels.AlphaMask();
        core = GrowFromMiddle(part, [&](int x, int y) { return mask != 0 ? (pixels.Row(y)[x] & mask) == mask : true; });
    }
    cores_[nextCore_] = Core{texture->Id(), wanted, core, texture};
    nextCore_ = (nextCore_ + 1) % cores_.size();
    return core;
}

std::size_t SdlRenderer::TurnedBudget() const {
    const PixelSize out = OutputSize();
    return kTurnedScreens * static_cast<std::size_t>(std::max(out.w, 0)) * static_cast<std::size_t>(std::max(out.h, 0)) * 4;
}

SdlRenderer::HeldBytes SdlRenderer::Held() const {
    auto bytesOf = [](SDL_Texture* t) -> std::size_t {
        Uint32 format = 0;
        int w = 0, h = 0;
        if (!t || SDL_QueryTexture(t, &format, nullptr, &w, &h) != 0) return 0;
        return static_cast<std::size_t>(w) * h * SDL_BYTESPERPIXEL(format);
    };
    HeldBytes held;
    for (const auto& [id, e] : cache_) held.uploads += bytesOf(e.texture);
    for (const auto& [key, e] : scaled_) held.stretched += bytesOf(e.texture);
    for (const auto& [key, e] : turned_) held.turned += bytesOf(e.texture);
    held.scratch = bytesOf(stretchUpload_);
    return held;
}

void SdlRenderer::ReleaseBetweenFrames() {
    if (stretchPixels_ || stretchUpload_) FreeStretchPixels();
    if (zoom_) EndZoom();
    DropCopies(false);
}

void SdlRenderer::DropUnusedTextures() {
    auto laid = [this](std::uint64_t id) {
        return std::find(laidPictures_.begin(), laidPictures_.begin() + static_cast<std::ptrdiff_t>(laidCount_), id) !=
               laidPictures_.begin() + static_cast<std::ptrdiff_t>(laidCount_);
    };
    if (laidCount_ > 0) {
        for (auto& [key, e] : scaled_)
            if (e.texture && laid(key.id)) e.lastSeen = presented_ - 1;
        for (auto& [key, e] : turned_)
            if (e.texture && laid(key.id)) e.lastSeen = presented_ - 1;
    }
    for (Backdrop& b : backdrops_)
        if (b.pixels && presented_ - b.heldAt > kBackdropKeptFrames) {
            SDL_FreeSurface(b.pixels);
            b.pixels = nullptr;
        }
    // The scratch pixels of one-off stretches go two seconds after the last (a burst's); a
    // zoom's go with the first frame that does without them.
    if (stretchPixels_ && presented_ - stretchUsed_ > 120) FreeStretchPixels();
    if (zoom_ && presented_ - zoom_->drawnAt > 1) EndZoom();
    DropCopies(true);
}

void SdlRenderer::DropCopies(bool unseenToo) {
    auto stopped = [&](std::uint64_t id) {
        auto seen = turning_.find(id);
        return seen == turning_.end() || presented_ - seen->second > kStoppedTurningFrames;
    };
    for (auto it = turned_.begin(); it != turned_.end();) {
        const bool unseen = presented_ - it->second.lastSeen > kTurnedKeptFrames || stopped(it->first.id);
        if (it->second.source.expired() || (unseenToo && unseen)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            turnedBytes_ -= it->second.bytes;
            it = turned_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = turning_.begin(); it != turning_.end();) {
        if (unseenToo && presented_ - it->second > kStoppedTurningFrames) {
            it = turning_.erase(it);
        } else {
            ++it;
        }
    }
    // Stretched pictures not drawn for two seconds go too. (One not made yet has no picture.)
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        const bool gone = it->second.texture && it->second.source.expired();
        if (gone || (unseenToo && presented_ - it->second.lastSeen > 120)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            if (it->second.view) SDL_FreeSurface(it->second.view);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    SDL_Surface* shot = nullptr;
    if (surface_) {
        SDL_RenderFlush(renderer_);
        shot = surface_;
    } else {
        // Draw the last frame again into the back buffer and read it before anything presents.
        std::vector<DrawQuad> quads;
        quads.swap(frame_);
        BeginFrame(layout_);
        for (auto& q : quads) DrawNow(q);
        frame_.swap(quads);
        PixelSize out = OutputSize();
        shot = SDL_CreateRGBSurfaceWithFormat(0, out.w, out.h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
            Log::Warning("screenshot " + path + ": cannot read the window (" + SDL_GetError() + ")");
            if (shot) SDL_FreeSurface(shot);
            return false;
        }
    }
    const bool ok = SavePng(shot, path);
    if (!ok) Log::Warning("screenshot " + path + ": " + SDL_GetError());
    if (shot != surface_) SDL_FreeSurface(shot);
    return ok;
}

void SdlRenderer::SetFullscreen(bool fullscreen) {
    if (!window_ || fullscreen == IsFullscreen()) return;
    if (fullscreen) {
        windowed_ = WindowedSize();
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    }
    if (fullscreen ? !HasWindowManager(window_) : coveringDisplay_) {
        SDL_Rect display{};
        if (fullscreen && SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) {
            Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
            return;
        }
        SDL_SetWindowBordered(window_, fullscreen ? SDL_FALSE : SDL_TRUE);
        if (fullscreen) {
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        } else {
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        }
        coveringDisplay_ = fullscreen;
        Invalidate();
        return;
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
        return;
    }
    if (!fullscreen) SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    Invalidate();
}

bool SdlRenderer::IsFullscreen() const {
    return window_ && (coveringDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
}

bool SdlRenderer::SetWindowIcon(const std::string& pictureFile) {
    if (!window_) return false;
    // Through the game's own picture decoder, which reads only regular files (a FIFO would
    // hold the start for ever) and checks what it reads.
    const DecodedPicture icon = DecodePictureFile(pictureFile);
    if (!icon.surface) {
        Log::Warning("window icon " + pictureFile + ": " + icon.fault);
        return false;
    }
    SDL_SetWindowIcon(window_, icon.surface.get());
    return true;
}

PixelSize SdlRenderer::WindowedSize() const {
    if (!window_ || IsFullscreen()) return windowed_;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void SdlRenderer::SetWindowedSize(PixelSize size) {
    if (size.w <= 0 || size.h <= 0) return;
    windowed_ = size;
    if (window_ && !IsFullscreen()) SDL_SetWindowSize(window_, size.w, size.h);
    Invalidate();
}

std::unique_ptr<SdlRenderer> CreateWindowRenderer(const std::string& title, int width, int height, bool fullscreen) {
    WindowSettings s;
    s.title = title;
    s.size = {width, height};
    s.fullscreen = fullscreen;
    return SdlRenderer::OpenWindow(s);
}

std::unique_ptr<SdlRenderer> CreateOffscreenRenderer(int width, int height) {
    return SdlRenderer::OpenOffscreen({width, height});
}

}  // namespace bv
