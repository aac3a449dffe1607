#pragma once
// What the desktop session gives a windowed game: a display to open its window on, and a way
// to tell the player why it could not start. Kept in a header so that tests can check the
// decisions without starting the game.
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace bv {

/// The environment's say about the displays, empty where unset.
struct DisplayEnvironment {
    std::string x11;      // DISPLAY
    std::string wayland;  // WAYLAND_DISPLAY
    std::string driver;   // SDL_VIDEODRIVER: a video driver asked for by name
    /// Standard error goes to a terminal, where someone reads it.
    bool stderrIsTerminal = false;

    static DisplayEnvironment Current() {
        auto get = [](const char* name) -> std::string {
            const char* v = std::getenv(name);
            return v ? v : "";
        };
        return {get("DISPLAY"), get("WAYLAND_DISPLAY"), get("SDL_VIDEODRIVER"), isatty(STDERR_FILENO) == 1};
    }
};

namespace display_detail {
inline std::string NoDisplay(const std::string& why) {
    return "no display to open the window on: " + why + " (--headless runs without one)";
}
}  // namespace display_detail

/// Why no window can be opened, before SDL starts: the environment names no display at all
/// (nor a video driver, which might need none: a console's). Nothing when it names one.
inline std::optional<std::string> MissingDisplay(const DisplayEnvironment& env) {
    if (!env.driver.empty() || !env.x11.empty() || !env.wayland.empty()) return std::nullopt;
    return display_detail::NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
}

/// Why the video driver SDL has chosen, `chosen`, shows no window, or nothing when it shows one.
/// SDL falls back to drivers that draw into memory only (offscreen, dummy) when it reaches
/// none of the displays named; a game in such a "window" would run unseen until killed. One
/// asked for by name is the asker's business.
inline std::optional<std::string> UnreachableDisplay(std::string_view chosen, const DisplayEnvironment& env) {
    if (!env.driver.empty() || (chosen != "offscreen" && chosen != "dummy")) return std::nullopt;
    std::string named;
    if (!env.x11.empty()) named = "DISPLAY=" + env.x11;
    if (!env.wayland.empty()) named += (named.empty() ? "" : " nor ") + ("WAYLAND_DISPLAY=" + env.wayland);
    return display_detail::NoDisplay("cannot reach " + named);
}

/// Whether a failure that ends a windowed run is also shown in a message box: when there is
/// a display to show it on and standard error is no terminal, as for a game started from the
/// desktop's menu, whose standard error goes to a journal or nowhere. A run from a terminal
/// has the line there, and no box waits for someone to close it.
inline bool ShowsFailuresInABox(const DisplayEnvironment& env) {
    return !env.stderrIsTerminal && (!env.x11.empty() || !env.wayland.empty());
}

}  // namespace bv
