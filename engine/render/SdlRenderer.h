#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_FPoint;
union SDL_Event;

namespace bv {

struct WindowSettings {
    std::string title = "Brimvault";
    PixelSize size{540, 960};  // window size in screen coordinates
    bool fullscreen = false;
    /// Try a GPU renderer with vsync first; without one (or with this off) draw in software.
    bool allowAccelerated = true;
};

/// SDL2 drawing, into a resizable window or into an offscreen surface (headless runs and
/// screenshots, no display needed). The canvas is letterboxed into whatever size the output
/// has; a window is high-density aware and draws at its drawable size.
class SdlRenderer : public Renderer {
public:
    /// Opens a window (starting SDL's video subsystem if nobody has). Throws on failure.
    static std::unique_ptr<SdlRenderer> OpenWindow(const WindowSettings& settings);
    /// A software renderer drawing into an RGBA surface of this size. Throws on failure.
    static std::unique_ptr<SdlRenderer> OpenOffscreen(PixelSize size);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    PixelSize OutputSize() const override;
    Vec2 WindowToOutput(Vec2 windowPoint) const override;
    void BeginFrame(const CanvasLayout& layout) override;
    /// Software targets keep their pixels; a GPU's back buffer does not.
    bool RetainsFrame() const override { return !accelerated_; }
    void BeginPartialFrame(const CanvasLayout& layout, const PixelRegion& region,
                           std::span<const UnchangedBeneath> beneath) override;
    PixelRect OpaqueArea(const DrawQuad& quad, const CanvasLayout& layout) override;
    bool Covers(const DrawQuad& quad, const CanvasLayout& layout, PixelRect region) override;
    void Draw(const DrawQuad& quad) override;
    void Prepare(const TexturePtr& picture) override;
    void ReleaseBetweenFrames() override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& path) override;

    bool IsOffscreen() const { return window_ == nullptr; }
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Native() const { return renderer_; }
    /// What SDL gave us: driver name ("opengl", "software", ...), GPU or not, vsync or not.
    const std::string& DriverName() const { return driverName_; }
    bool Accelerated() const { return accelerated_; }
    bool Vsync() const { return vsync_; }

    /// Full screen on the window's display. With a window manager, as the system does it;
    /// without one (nobody would act on the request) the window itself is made borderless
    /// and laid over the whole display, and put back as it was afterwards.
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override;
    bool HasWindow() const override { return window_ != nullptr; }
    /// The window's size when not full screen, in screen coordinates: what to remember
    /// between runs. Offscreen: the surface size.
    PixelSize WindowedSize() const;
    void SetWindowedSize(PixelSize size);
    /// The picture the desktop shows for the window (taskbar, switcher); false and a log line
    /// when the file cannot be read. Offscreen: nothing.
    bool SetWindowIcon(const std::string& pictureFile);

    /// Drawing in software, lets a picture's decoded pixels go once it is uploaded: the upload
    /// is the one copy kept, read back for stretched copies and for what a picture hides.
    /// Only for the one renderer that draws the pictures for the rest of the run: another
    /// could not upload them again.
    void ReleasePixelsOnUpload(bool release) { releasePixels_ = release; }

    /// Textures currently uploaded (the cache drops those whose picture is gone).
    std::size_t CachedTextureCount() const { return cache_.size(); }
    /// Bytes of pixels the renderer holds of its own, by what holds them.
    struct HeldBytes {
        std::size_t uploads = 0;    // pictures as uploaded
        std::size_t stretched = 0;  // kept stretched or tinted copies
        std::size_t turned = 0;     // kept turned copies
        std::size_t scratch = 0;    // the one-off stretches' pixels
        std::size_t Total() const { return uploads + stretched + turned + scratch; }
    };
    HeldBytes Held() const;
    /// The most pixels, in bytes, that kept turned copies may take: a few screens of the output.
    std::size_t TurnedBudget() const;
    /// Frames presented since creation.
    std::int64_t FramesPresented() const { return presented_; }
    /// Rectangles of partial frames whose unchanged quads were laid down from the last frame.
    std::int64_t BackdropsLaid() const { return backdropsLaid_; }

private:
    SdlRenderer() = default;
    struct Cached {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const Texture> source;
        bool readable = false;  // a software streaming texture: its pixels can be read back
        // The readable upload's pixels seen as a surface, made when a one-off stretch first
        // needs them, and freed with the entry.
        SDL_Surface* view = nullptr;
    };
    const Cached* Upload(const TexturePtr& texture);
    SDL_Texture* UploadReadable(SDL_Surface* surface);
    /// The upload that holds a picture's pixels once they are released; null otherwise.
    SDL_Texture* ReadableUpload(const TexturePtr& texture) const;
    /// A copy stretched to w x h that changes from frame to frame (a tween on its scale),
    /// stretched now into kept scratch pixels, at (0, 0) of the texture returned: SDL's own
    /// stretch of a blended copy makes and frees a picture of the shown size in every draw.
    /// Null when the picture's pixels are not at hand in RGBA32.
    SDL_Texture* StretchedOnce(const TexturePtr& texture, const SDL_Rect& src, int w, int h);
    void DrawNow(const DrawQuad& quad);
    /// Draws a quad within `clip`, a rectangle of the redrawn region (empty: the whole frame).
    void DrawIn(const DrawQuad& quad, const PixelRect& clip);
    void DropUnusedTextures();
    /// Lets go of the uploads and copies of pictures that are gone, and with `unseenToo` of
    /// copies not drawn for a while.
    void DropCopies(bool unseenToo);
    /// The largest opaque rectangle about the middle of `src`, in texture pixels; empty when
    /// its middle lets something through.
    PixelRect OpaqueCore(const TexturePtr& texture, const SDL_Rect& src);


    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Renderer* renderer_ = nullptr;
    bool ownsVideo_ = false;
    bool accelerated_ = false;
    bool vsync_ = false;
    bool releasePixels_ = false;
    std::string driverName_;
    PixelSize windowed_;
    int windowedX_ = 0, windowedY_ = 0;
    bool coveringDisplay_ = false;  // full screen done by hand, without a window manager
    CanvasLayout layout_;
    PixelRegion region_;  // what this frame redraws; empty for the whole output
    // A window's back buffer is gone after a present; keep the frame to draw it again for a
    // screenshot.
    std::vector<DrawQuad> frame_;
    std::unordered_map<std::uint64_t, Cached> cache_;

    // Software stretching and tinting are slow, and a stretch cut by a clip lands on slightly
    // other pixels than uncut. A stretched or tinted copy that stays the same from frame to
    // frame is made once into its own picture, which is then copied pixel for pixel (or, for
    // a turned picture, turned from that copy).
    struct ScaledKey {
        std::uint64_t id;
        int sx, sy, sw, sh, w, h;
        std::uint32_t mod;
        friend bool operator==(const ScaledKey&, const ScaledKey&) = default;
    };
    struct ScaledHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const Texture> source;
        std::int64_t lastSeen = -2;
        PixelRect clear;  // its clear middle, in its own pixels
    };
    /// The kept stretched or tinted copy of a picture's part at a shown size, made now if
    /// it was drawn alike in the last frame (or must be exact at once: `cut`); null otherwise.
    const Scaled* Prepared(const TexturePtr& texture, const SDL_Rect& src, int w, int h, const std::uint8_t mod[4],
                           bool cut);
    /// The pixel format of kept copies: the output's own for opaque ones, else one with alpha
    /// in the output's order of channels.
    std::uint32_t KeptFormat(bool opaque) const;
    /// A texture of `pixels` in KeptFormat, null on failure. Streaming: SDL would keep a static
    /// one without alpha run-length coded.
    SDL_Texture* KeptTexture(SDL_Surface* pixels, bool opaque);
    /// Blends a colour over `rect` of the output (within the clip) as SDL's software fill does,
    /// to the same pixels, in a third of its time: a fader across a screen of 1080 x 1920 cost
    /// 3 ms a frame. False, having drawn nothing, when the output is not 32 bits a pixel.
    bool BlendFill(const SDL_Rect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    /// Lays a kept copy down at `dst`, its own size, tinted, leaving out a clear middle when
    /// blended.
    void DrawKept(const Scaled& copy, const SDL_Rect& dst, bool blend, const std::uint8_t tint[4]);
    /// Blends the part `from` of a kept copy with alpha, faded by `fade`, over `to` of the
    /// output (within the clip) as SDL's blitter does, to the same pixels, in a third of its
    /// time. False, having drawn nothing, when the copy's format does not suit the output's.
    bool BlendFaded(SDL_Texture* copy, const SDL_Rect& from, const SDL_Rect& to, std::uint8_t fade);
    // A copy tweened in scale is a new key every frame and goes two seconds later: its map
    // nodes come from a pool that keeps what is given back, so a steady frame allocates nothing.
    std::pmr::unsynchronized_pool_resource scaledPool_;
    std::pmr::unordered_map<ScaledKey, Scaled, ScaledHash> scaled_{&scaledPool_};
    // StretchedOnce's upload, grown to the largest stretch asked for, its pixels seen as a
    // surface, and the frame that last used them.
    SDL_Surface* stretchPixels_ = nullptr;
    SDL_Texture* stretchUpload_ = nullptr;
    std::int64_t stretchUsed_ = 0;
    void FreeStretchPixels();
    /// Draws `src` of an opaque picture stretched to `dst` when it is as big as the screen and
    /// changes size from frame to frame (a map zooming in): stretched by SDL from a copy of
    /// the picture's `part` in the output's format, kept while it zooms, without the copy of
    /// the screen's size that SDL makes, fills and converts in every such draw (8 ms at
    /// 1080 x 1920). False, having drawn nothing, when that cannot be done.
    bool StretchOpaque(const TexturePtr& texture, const SDL_Rect& part, const SDL_Rect& src, const SDL_Rect& dst);
    /// Lets a zoom's kept copy and pixels go: it has stopped, and the copy of the size it
    /// stopped at (as big as a map) is to be made without them beside it.
    void EndZoom();
    // The zoom under way: its picture, the size it was last shown at, its copy's key and the
    // frame that last drew it; and the pixels of a stretch that reaches past the output.
    struct Zoom {
        std::uint64_t id = 0;
        int w = 0, h = 0;
        ScaledKey copy{};
        std::int64_t drawnAt = -1;
    };
    std::optional<Zoom> zoom_;
    SDL_Surface* zoomPixels_ = nullptr;

    // Software turning makes and fills a picture of the turned size every frame: 2 ms a frame
    // for a monster of 400 x 380 pixels that wobbles. A turned copy is kept instead, by
    // picture, part, shown size, angle, centre and mirroring, once its key has come round a
    // second time (a wobble comes back to every angle within two seconds; a confetto spins on).
    // The angle goes in steps that move the picture's farthest pixel by at most a pixel, so
    // that a slow wobble reuses its copies without showing steps.
    struct TurnedKey {
        std::uint64_t id;
        int sx, sy, sw, sh, w, h;
        int step;            // the angle, in steps of `stepDegrees`
        float stepDegrees;   // fixed by the size and centre, kept so that keys compare exactly
        float cx, cy;        // the centre, from the shown rectangle's top-left corner
        int flip;
        friend bool operator==(const TurnedKey&, const TurnedKey&) = default;
    };
    struct TurnedHash {
        std::size_t operator()(const TurnedKey& k) const;
    };
    struct Turned {
        SDL_Texture* texture = nullptr;  // null until the key comes round again
        std::weak_ptr<const Texture> source;
        std::int64_t lastSeen = 0;
        PixelRect placed;  // from the shown rectangle's top-left corner, in whole pixels
        std::size_t bytes = 0;
    };
    /// Puts `angle` (degrees, clockwise) on its step, and gives the kept turned copy for this
    /// draw, made now if its key was seen before; null when there is none to be had yet (first
    /// sight, a frame drawn whole, one made already this frame, the budget full), and the
    /// picture is turned as it is.
    const Turned* TurnedCopy(const TexturePtr& texture, SDL_Texture* from, const SDL_Rect* part, const SDL_Rect& src,
                             const SDL_FRect& dst, double& angle, const SDL_FPoint& centre, int flip);
    std::pmr::unsynchronized_pool_resource turnedPool_;
    std::pmr::unordered_map<TurnedKey, Turned, TurnedHash> turned_{&turnedPool_};
    // The frame each picture was last drawn turned, by texture id.
    std::pmr::unordered_map<std::uint64_t, std::int64_t> turning_{&turnedPool_};
    std::size_t turnedBytes_ = 0;
    std::int64_t turnedMadeAt_ = -1;  // the frame that made the last turned copy
    // How far a step of the angle moves the farthest pixel: a wobble of 3 degrees each way at
    // 1080 x 1920 keeps 45 copies of 670 KB; twice the step would halve that, in coarser steps.
    static constexpr double kTurnStepPixels = 1.0;
    // A wobble's copies together, and room to spare: six screens of pixels (48 MB at 1080 x
    // 1920). A turned picture's size follows the output's, and so does what its copies take.
    static constexpr std::size_t kTurnedScreens = 6;
    // Frames a kept turned copy stays unseen: more than a slow wobble takes to come back.
    static constexpr std::int64_t kTurnedKeptFrames = 240;
    // Frames a picture's copies stay once it is not drawn turned at all: a monster struck stops
    // its wobble for half a second; one fallen has its copies go before the floor-cleared popup
    // and the next floor's pictures come, not four seconds later.
    static constexpr std::int64_t kStoppedTurningFrames = 60;

    // Opaque middles of the parts of pictures that were asked to hide what lies beneath (a
    // popup's panel over a screen that keeps moving), by texture and part. A fixed number,
    // the oldest making way: a bar whose fill changes asks for a new part every frame.
    struct Core {
        std::uint64_t id = 0;
        PixelRect part;  // of the texture
        PixelRect rect;  // its opaque middle, in texture pixels
        std::weak_ptr<const Texture> source;
    };
    std::array<Core, 64> cores_{};

    // What a rectangle of a partial frame shows beneath the first quad that changes there (the
    // map and the pan under tumbling dice), kept from one frame to the next and laid down
    // again rather than drawn anew: a copy of rows instead of a copy, a fill and blends.
    struct Backdrop {
        PixelRect rect;
        std::size_t quads = 0;      // the frame's first quads it holds
        std::int64_t heldAt = -1;   // the last frame it held them for
        SDL_Surface* pixels = nullptr;  // in the output's format
    };
    struct Beneath {  // for each rectangle of the redrawn region
        std::size_t quads = 0;         // drawn as in the last frame, before the first that changed
        bool laid = false;             // a backdrop holds them: they are not drawn
        bool keep = false;             // once they are drawn, they are kept
        bool black = false;            // to be cleared to black before it is first drawn in
    };
    /// Clears the region's rectangle `i` to black if it is still to be, unless `first`, the
    /// first quad drawn there, paints every pixel of it opaquely.
    void Blacken(std::size_t i, const DrawQuad* first);
    /// The output's pixels to read and write ourselves; null when SDL holds them otherwise.
    SDL_Surface* Target() const;
    /// Copies `part` of `from` to (x, y) of `to`, row by row: surfaces of the same format.
    static void CopyRows(const SDL_Surface* from, const PixelRect& part, SDL_Surface* to, int x, int y);
    /// Keeps the pixels of the region's rectangle `i` as a backdrop, as they are now.
    void KeepBackdrop(std::size_t i);
    std::array<Backdrop, PixelRegion::kMaxRects> backdrops_;
    std::array<Beneath, PixelRegion::kMaxRects> beneath_{};
    // The rectangles of the last partial frame: a backdrop is kept for a rectangle seen a
    // second time (a monster's, turning, changes from frame to frame).
    std::array<PixelRect, PixelRegion::kMaxRects> lastRects_{};
    std::size_t lastRectCount_ = 0;
    std::size_t quadIndex_ = 0;  // of the quad being drawn in this frame
    std::int64_t backdropsLaid_ = 0;
    // Pictures of quads that a backdrop stood in for in this frame: their kept copies count as
    // seen, for they are drawn again the moment a backdrop cannot stand in. A screen's worth;
    // beyond that, a copy may go and be made again when next drawn.
    std::array<std::uint64_t, 32> laidPictures_{};
    std::size_t laidCount_ = 0;
    // Frames an unused backdrop keeps its pixels.
    static constexpr std::int64_t kBackdropKeptFrames = 120;
    std::size_t nextCore_ = 0;
    static constexpr long long kMaxCoverTest = 1 << 16;  // texture pixels
    std::int64_t presented_ = 0;
};

/// The factories the front end uses.
std::unique_ptr<SdlRenderer> CreateWindowRenderer(const std::string& title, int width, int height,
                                                  bool fullscreen = false);
std::unique_ptr<SdlRenderer> CreateOffscreenRenderer(int width, int height);

}  // namespace bv
