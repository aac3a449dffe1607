/*
 * Chooses between a GPU and a software renderer in two steps: ReadGpuFacts probes the environment,
 * device nodes and X server, and DecideRenderer turns those facts into a choice without touching
 * the system. The probe needs SDL's video already started and, on X11, an open window, whose
 * display connection it queries. A device or extension probe that fails counts as nothing found.
 */
#include "engine/render/RendererChoice.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(__linux__)
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>

namespace bv {

// The order matters: the settings beat a named driver, and a named driver beats the probes. With a
// GPU device but no direct rendering, "x11" gives Software while "wayland" gives Gpu.
RendererDecision DecideRenderer(const GpuFacts& facts) {
    if (!facts.acceleratedAllowed) return {RendererChoice::Software, {}};
    if (facts.driverNamed) return {RendererChoice::Gpu, {}};
    const std::string& video = facts.videoDriver;
    if (video != "x11" && video != "wayland" && video != "KMSDRM") return {RendererChoice::Gpu, {}};
    // Reasons are string literals, so the string_view stays valid after the return.
    if (facts.softwareGlForced) return {RendererChoice::Software, "LIBGL_ALWAYS_SOFTWARE is set"};
    if (!facts.gpuDevice) return {RendererChoice::Software, "no GPU device in /dev/dri"};
    if (video == "x11" && !facts.xDirectRendering)
        return {RendererChoice::Software, "the X server offers no direct rendering"};
    return {RendererChoice::Gpu, {}};
}

namespace {

#if defined(__linux__)
bool Opens(const std::string& node) {
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Render nodes only: a card node alone is as often a plain display with no GPU behind it (the
// firmware's framebuffer in a virtual machine).
bool GpuDeviceOpens() {
    if (Opens("/dev/nvidiactl")) return true;
    DIR* dri = ::opendir("/dev/dri");
    if (!dri) return false;
    bool found = false;
    while (const dirent* e = ::readdir(dri)) {
        // A node that is listed but cannot be opened does not count, and the search goes on to the
        // next.
        if (std::strncmp(e->d_name, "renderD", 7) == 0 && Opens(std::string("/dev/dri/") + e->d_name)) {
            found = true;
            break;
        }
    }
    ::closedir(dri);
    return found;
}
#endif

bool XServerRendersDirect(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before it fills in the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return true;
    }
#else
    (void)window;
#endif
    return false;
}

}  // namespace

GpuFacts ReadGpuFacts(SDL_Window* window, bool acceleratedAllowed) {
    GpuFacts facts;
    facts.acceleratedAllowed = acceleratedAllowed;
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    facts.driverNamed = named && *named;
    const char* video = SDL_GetCurrentVideoDriver();
    facts.videoDriver = video ? video : "";
    // The values Mesa takes for yes.
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"))
        for (const char* yes : {"1", "true", "y", "yes"}) facts.softwareGlForced |= std::strcmp(forced, yes) == 0;
#if defined(__linux__)
    facts.gpuDevice = GpuDeviceOpens();
#endif
    // Without a device, DecideRenderer returns before it reads this fact, so the server is not
    // asked.
    if (facts.gpuDevice && facts.videoDriver == "x11") facts.xDirectRendering = XServerRendersDirect(window);
    return facts;
}

}  // namespace bv
