#pragma once
#include <string>
#include <string_view>

struct SDL_Window;

namespace bv {

/// What decides whether a window tries a GPU renderer at all, gathered without loading GL:
/// making a GL context only to learn that it draws on the CPU costs a start some 80 ms, and
/// Mesa's libraries and threads stay for the rest of the run.
struct GpuFacts {
    /// The window's settings allow a GPU renderer.
    bool acceleratedAllowed = true;
    /// SDL_RENDER_DRIVER names a driver: SDL makes that one, whatever it is.
    bool driverNamed = false;
    /// SDL's video driver: "x11", "wayland", "KMSDRM", "emscripten", ...
    std::string videoDriver;
    /// A GPU's device node opens for reading and writing (a DRM render or card node, or
    /// NVIDIA's own control node).
    bool gpuDevice = false;
    /// LIBGL_ALWAYS_SOFTWARE asks Mesa to draw on the CPU.
    bool softwareGlForced = false;
    /// On X11: the server lets a client draw on the GPU itself (DRI3, DRI2 or NVIDIA's GLX).
    /// A virtual server (Xvfb) offers none, and its GL draws on the CPU whatever the machine has.
    bool xDirectRendering = false;
};

enum class RendererChoice {
    /// SDL's first accelerated renderer (or the one named); one that turns out to draw on the
    /// CPU is still dropped for the software renderer.
    Gpu,
    /// SDL's software renderer, straight away.
    Software,
};

struct RendererDecision {
    RendererChoice choice = RendererChoice::Gpu;
    /// Why there is no GPU, for the log; empty for a GPU, or when the settings asked for software.
    std::string_view reason;
};

/// The choice for these facts. Only where we know how a GPU shows (Linux's video drivers)
/// is software chosen for want of one; elsewhere SDL is asked as always.
RendererDecision DecideRenderer(const GpuFacts& facts);

/// The facts of this machine and this window (device nodes, the environment, and on X11 a
/// look at the server's extensions: a few system calls, no GL).
GpuFacts ReadGpuFacts(SDL_Window* window, bool acceleratedAllowed);

}  // namespace bv
