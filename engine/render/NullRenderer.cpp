/*
 * Collects quads during a frame and swaps them into the last frame at its end, reusing both
 * vectors' memory.
 */
#include "engine/render/NullRenderer.h"

namespace bv {

void NullRenderer::BeginFrame(const CanvasLayout& layout) {
    layout_ = layout;
    current_.clear();
}

void NullRenderer::EndFrame() {
    last_.swap(current_);
    current_.clear();
    ++presented_;
}

bool NullRenderer::SaveScreenshot(const std::string& path) {
    screenshots_.push_back(path);
    return true;
}

}  // namespace bv
