/*
 * Feeds a table of made-up machines to DecideRenderer and compares the renderer it picks with the
 * expected one. A row is either the X11 desktop with a GPU or a copy of it with a few facts
 * changed, so it shows just what sways the decision. The decision also carries a reason, which
 * must be filled in when the machine's facts lead to software and empty otherwise.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RendererChoice.h"

namespace bv {
namespace {

GpuFacts X11WithGpu() {
    GpuFacts f;
    f.videoDriver = "x11";
    f.gpuDevice = true;
    f.xDirectRendering = true;
    return f;
}

TEST(RendererChoiceTest, SoftwareOnlyWhereLinuxShowsNoGpu) {
    struct Case {
        const char* what;
        GpuFacts facts;
        RendererChoice expected;
        // Software alone does not imply a reason: when the settings rule out acceleration, it
        // stays empty.
        bool reasonGiven;
    };
    // Works on a fresh copy, so a change made for one row cannot leak into the next.
    auto with = [](auto change) {
        GpuFacts f = X11WithGpu();
        change(f);
        return f;
    };
    const Case cases[] = {
        {"a desktop with a GPU", X11WithGpu(), RendererChoice::Gpu, false},
        {"no device node", with([](GpuFacts& f) { f.gpuDevice = false; }), RendererChoice::Software, true},
        {"Xvfb on a machine with a GPU", with([](GpuFacts& f) { f.xDirectRendering = false; }), RendererChoice::Software,
         true},
        {"Mesa told to draw on the CPU", with([](GpuFacts& f) { f.softwareGlForced = true; }), RendererChoice::Software,
         true},
        {"wayland with a GPU (no X server to ask)",
         with([](GpuFacts& f) {
             f.videoDriver = "wayland";
             // Must not count here, though the same value under x11 means software in the Xvfb
             // row.
             f.xDirectRendering = false;
         }),
         RendererChoice::Gpu, false},
        {"wayland without a device node",
         with([](GpuFacts& f) {
             f.videoDriver = "wayland";
             f.gpuDevice = false;
         }),
         RendererChoice::Software, true},
        {"the console without a device node",
         with([](GpuFacts& f) {
             f.videoDriver = "KMSDRM";
             f.gpuDevice = false;
         }),
         RendererChoice::Software, true},
        {"a driver named, on a machine without a GPU",
         with([](GpuFacts& f) {
             // Outranks the probes: without a device node or direct rendering, the GPU is still
             // expected.
             f.driverNamed = true;
             f.gpuDevice = false;
             f.xDirectRendering = false;
         }),
         RendererChoice::Gpu, false},
        {"the browser, which has no device nodes to look at",
         with([](GpuFacts& f) {
             f.videoDriver = "emscripten";
             f.gpuDevice = false;
         }),
         RendererChoice::Gpu, false},
        {"settings that want software", with([](GpuFacts& f) { f.acceleratedAllowed = false; }),
         RendererChoice::Software, false},
        {"settings that want software, even with a driver named",
         with([](GpuFacts& f) {
             // Outranks the named driver in turn, so the settings win over both.
             f.acceleratedAllowed = false;
             f.driverNamed = true;
         }),
         RendererChoice::Software, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RendererDecision d = DecideRenderer(c.facts);
        EXPECT_EQ(d.choice, c.expected);
        EXPECT_EQ(!d.reason.empty(), c.reasonGiven) << d.reason;
    }
}

}  // namespace
}  // namespace bv
