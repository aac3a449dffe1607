#pragma once
#include <cstddef>
#include <span>
#include <string>

#include "engine/math/Vec.h"
#include "engine/render/CanvasLayout.h"
#include "engine/render/DrawQuad.h"
#include "engine/render/PixelRegion.h"
#include "engine/render/Rect.h"

namespace bv {

/// For one rectangle of a partial frame's region: how many of the frame's first quads draw
/// there as they did in the last frame, all that lies beneath the first one that changed.
struct UnchangedBeneath {
    PixelRect rect;
    std::size_t quads = 0;
};

/// Draws frames of canvas quads. A frame is BeginFrame, any number of Draw, EndFrame (which
/// presents it). Textures are uploaded on first use and cached by Texture::Id().
class Renderer {
public:
    virtual ~Renderer() = default;

    /// The drawing surface in pixels (a window's drawable size, so high-density screens count
    /// their real pixels).
    virtual PixelSize OutputSize() const = 0;
    /// Window coordinates (as mouse events give them) to output pixels.
    virtual Vec2 WindowToOutput(Vec2 windowPoint) const { return windowPoint; }

    virtual void BeginFrame(const CanvasLayout& layout) = 0;
    /// True when the target keeps its pixels from one frame to the next (a software surface),
    /// so that a frame may redraw only the region that changed.
    virtual bool RetainsFrame() const { return false; }
    /// Starts a frame that redraws only `region` (output pixels) and keeps the rest of the
    /// last frame. Every quad of the frame is still passed to Draw, in order. `beneath` says,
    /// for rectangles of the region, how much of the frame is drawn there as last time: a
    /// renderer may keep those pixels and lay them down again rather than draw those quads.
    virtual void BeginPartialFrame(const CanvasLayout& layout, const PixelRegion& region,
                                   std::span<const UnchangedBeneath> beneath) {
        (void)region;
        (void)beneath;
        BeginFrame(layout);
    }
    /// A rectangle of output pixels that `quad`, drawn in `layout`, paints opaquely whatever
    /// lies beneath it (empty when none is known): what changes under it cannot show.
    virtual PixelRect OpaqueArea(const DrawQuad& quad, const CanvasLayout& layout) {
        (void)quad;
        (void)layout;
        return {};
    }
    /// True when `quad` paints every pixel of `region` opaquely; for the parts of a picture
    /// beside its opaque area. A renderer that cannot tell says false.
    virtual bool Covers(const DrawQuad& quad, const CanvasLayout& layout, PixelRect region) {
        (void)quad;
        (void)layout;
        (void)region;
        return false;
    }
    virtual void Draw(const DrawQuad& quad) = 0;
    /// Uploads a picture before it is first drawn: one hidden in this frame that is likely to
    /// show in the next.
    virtual void Prepare(const TexturePtr& picture) { (void)picture; }
    /// Between frames of a run that draws only now and then: lets go of what is held for
    /// pictures that are gone (otherwise done at the end of each frame) and of scratch pixels.
    virtual void ReleaseBetweenFrames() {}
    virtual void EndFrame() = 0;

    /// Writes the last drawn frame to a PNG file; false (and a log line) when it cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;

    /// Switches between a window and full screen; renderers without a window ignore it.
    virtual void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    virtual void SetFullscreen(bool fullscreen) { (void)fullscreen; }
    /// Whether a window covers the screen (never, without a window).
    virtual bool IsFullscreen() const { return false; }
    /// Whether this renderer has a window that can go full screen.
    virtual bool HasWindow() const { return false; }

    /// Something the draw list does not show has changed (the window was uncovered), so the
    /// next frame must be drawn even if its quads are the same.
    void Invalidate() { invalid_ = true; }
    bool TakeInvalidation() {
        bool was = invalid_;
        invalid_ = false;
        return was;
    }

private:
    bool invalid_ = true;
};

}  // namespace bv
