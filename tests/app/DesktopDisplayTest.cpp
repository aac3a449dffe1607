// What a windowed game makes of the desktop's displays: whether it can open a window at all,
// and whether a failure is also shown in a message box.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/DesktopDisplay.h"

namespace bv {
namespace {

TEST(DesktopDisplayTest, AWindowNeedsADisplayThatSdlReaches) {
    struct Case {
        const char* name;
        DisplayEnvironment env;
        const char* chosen;  // the driver SDL took, when it started at all
        std::optional<std::string> reason;
    };
    const std::string none = "no display to open the window on: ";
    const std::string headless = " (--headless runs without one)";
    const Case cases[] = {
        {"nothing named", {"", "", "", false}, nullptr, none + "neither DISPLAY nor WAYLAND_DISPLAY is set" + headless},
        {"X reached", {":0", "", "", false}, "x11", std::nullopt},
        {"Wayland reached", {"", "wayland-0", "", false}, "wayland", std::nullopt},
        {"X not there", {":9", "", "", false}, "offscreen", none + "cannot reach DISPLAY=:9" + headless},
        {"neither there", {":9", "wl-9", "", false}, "offscreen",
         none + "cannot reach DISPLAY=:9 nor WAYLAND_DISPLAY=wl-9" + headless},
        {"only memory left", {"", "wl-9", "", false}, "dummy", none + "cannot reach WAYLAND_DISPLAY=wl-9" + headless},
        // A driver asked for by name may need no display (a console's) or be wanted unseen.
        {"a console's driver named", {"", "", "kmsdrm", false}, "kmsdrm", std::nullopt},
        {"offscreen named", {"", "", "offscreen", false}, "offscreen", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.chosen) {
            EXPECT_EQ(MissingDisplay(c.env), std::nullopt) << "SDL would not have been started";
            EXPECT_EQ(UnreachableDisplay(c.chosen, c.env), c.reason);
        } else {
            EXPECT_EQ(MissingDisplay(c.env), c.reason);
        }
    }
}

TEST(DesktopDisplayTest, AFailureIsBoxedOnlyWhereADisplayShowsItAndNoTerminalDoes) {
    struct Case {
        const char* name;
        DisplayEnvironment env;
        bool box;
    };
    const Case cases[] = {
        {"from an X desktop's menu", {":0", "", "", false}, true},
        {"from a Wayland desktop's menu", {"", "wayland-0", "", false}, true},
        {"from a terminal", {":0", "wayland-0", "", true}, false},
        {"without a display", {"", "", "", false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShowsFailuresInABox(c.env), c.box);
    }
}

}  // namespace
}  // namespace bv
