#pragma once
#include "engine/render/CanvasLayout.h"
#include "engine/scene/Component.h"

namespace bv {

/// The root of the UI: fixes the canvas height (`manualHeight` canvas units); the width
/// follows the screen's aspect, kept within the portrait range of CanvasLayout. Canvas
/// coordinates are the scene's world coordinates: origin at the canvas centre, y up. The root
/// object itself is not moved or scaled.
///
/// "The screen" is the part of the output that shows the canvas (the viewport), in pixels.
class UIRoot : public Behaviour<UIRoot> {
public:
    static constexpr const char* TypeName = "UIRoot";

    int manualHeight = CanvasLayout::kDefaultHeight;

    /// The root of the current engine (the first one enabled), or null.
    static UIRoot* Main();
    /// The canvas on the current engine's renderer output (1080 x 1920 without a renderer),
    /// with the main root's height (1920 without a root).
    static CanvasLayout Layout();
    /// Screen size in pixels (the viewport).
    static int ScreenWidth() { return Layout().viewport.w; }
    static int ScreenHeight() { return Layout().viewport.h; }
    static float CanvasWidth() { return Layout().canvasWidth; }
    static float CanvasHeight() { return Layout().canvasHeight; }
    /// A point in window coordinates (as mouse events give them) to a canvas point.
    static Vec2 WindowToCanvas(Vec2 windowPoint);

    static void Describe(TypeBuilder<UIRoot>& b) { b.Field("manualHeight", &UIRoot::manualHeight, Range{100, 16384}); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bv
