#pragma once
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace bv {

/// A renderer that draws nothing and remembers what it was asked to draw, for tests.
class NullRenderer : public Renderer {
public:
    explicit NullRenderer(PixelSize output = {1080, 1920}) : output_(output) {}

    PixelSize OutputSize() const override { return output_; }
    void SetOutputSize(PixelSize output) { output_ = output; }

    void BeginFrame(const CanvasLayout& layout) override;
    void Draw(const DrawQuad& quad) override { current_.push_back(quad); }
    void EndFrame() override;
    /// Records the request; there are no pixels to write.
    bool SaveScreenshot(const std::string& path) override;

    /// The quads of the last presented frame, in draw order.
    const std::vector<DrawQuad>& LastFrame() const { return last_; }
    const CanvasLayout& LastLayout() const { return layout_; }
    int FramesPresented() const { return presented_; }
    const std::vector<std::string>& ScreenshotRequests() const { return screenshots_; }

private:
    PixelSize output_;
    CanvasLayout layout_;
    std::vector<DrawQuad> current_;
    std::vector<DrawQuad> last_;
    std::vector<std::string> screenshots_;
    int presented_ = 0;
};

}  // namespace bv
