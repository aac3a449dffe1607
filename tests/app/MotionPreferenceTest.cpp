// Whether the desktop asks for reduced motion: what GTK's and KDE's settings files say, and
// which of them is read where.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/MotionPreference.h"
#include "tests/app/RunBinary.h"

namespace bv {
namespace {

// Each row hands GtkAnimationsIn the whole text of a settings file, not a path. Broken or foreign
// lines must give nullopt rather than a default, since a made-up answer here would hide what
// another settings file says.
TEST(MotionPreferenceTest, GtkSettingsAreReadAsGtkReadsThem) {
    struct Case {
        const char* name;
        const char* ini;
        // Three states: true and false are what the file says, nullopt means it does not decide. A
        // bool alone could not tell "not set" from "on".
        std::optional<bool> animations;
    };
    const Case cases[] = {
        {"off", "[Settings]\ngtk-enable-animations=false\n", false},
        {"on", "[Settings]\ngtk-enable-animations=true\n", true},
        {"off as a digit", "[Settings]\ngtk-enable-animations=0\n", false},
        {"on as a digit", "[Settings]\ngtk-enable-animations=1\n", true},
        {"blanks around the sign, Windows line ends", "[Settings]\r\n  gtk-enable-animations = false \r\n", false},
        {"among other settings",
         "# mine\n[Settings]\ngtk-theme-name=Adwaita\ngtk-enable-animations=false\ngtk-font-name=Cantarell 11\n", false},
        {"the last of two wins", "[Settings]\ngtk-enable-animations=false\ngtk-enable-animations=true\n", true},
        {"not set", "[Settings]\ngtk-theme-name=Adwaita\n", std::nullopt},
        {"empty file", "", std::nullopt},
        {"commented out", "[Settings]\n#gtk-enable-animations=false\n;gtk-enable-animations=false\n", std::nullopt},
        {"in another group", "[Other]\ngtk-enable-animations=false\n[Settings]\n", std::nullopt},
        {"before any group", "gtk-enable-animations=false\n[Settings]\n", std::nullopt},
        {"a group that only starts with the name", "[Settings2]\ngtk-enable-animations=false\n", std::nullopt},
        {"a longer key", "[Settings]\ngtk-enable-animations-x=false\n", std::nullopt},
        {"neither yes nor no", "[Settings]\ngtk-enable-animations=maybe\n", std::nullopt},
        {"capitals GTK refuses", "[Settings]\ngtk-enable-animations=FALSE\n", std::nullopt},
        {"no value", "[Settings]\ngtk-enable-animations=\n", std::nullopt},
        {"no line end at the end", "[Settings]\ngtk-enable-animations=false", false},
    };
    // The rows share this one line, so the name is what tells a failed row from the others.
    for (const Case& c : cases) EXPECT_EQ(GtkAnimationsIn(c.ini), c.animations) << c.name;
}

// Only a factor of zero counts as off: 0.125 is very fast but still animates, so it gives true.
// The whole value must be a number. For "0x", a reader that stopped at the first odd character
// would see 0 and wrongly report off; the expected answer is nullopt, as for a negative factor.
TEST(MotionPreferenceTest, KdeTurnsAnimationsOffOnlyAtInstantSpeed) {
    struct Case {
        const char* name;
        const char* kdeglobals;
        std::optional<bool> animations;
    };
    const Case cases[] = {
        {"instant", "[KDE]\nAnimationDurationFactor=0\n", false},
        {"instant as a decimal", "[KDE]\nAnimationDurationFactor=0.0\n", false},
        {"slow", "[KDE]\nAnimationDurationFactor=2\n", true},
        {"fast", "[KDE]\nAnimationDurationFactor=0.125\n", true},
        {"with KDE's flag after the key", "[KDE]\nAnimationDurationFactor[$i]=0\n", false},
        {"among other groups", "[General]\nColorScheme=BreezeDark\n\n[KDE]\nSingleClick=false\nAnimationDurationFactor=0\n",
         false},
        {"not set", "[KDE]\nSingleClick=false\n", std::nullopt},
        {"in another group", "[General]\nAnimationDurationFactor=0\n", std::nullopt},
        {"not a number", "[KDE]\nAnimationDurationFactor=none\n", std::nullopt},
        {"a number and more", "[KDE]\nAnimationDurationFactor=0x\n", std::nullopt},
        {"below zero", "[KDE]\nAnimationDurationFactor=-1\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KdeAnimationsIn(c.kdeglobals), c.animations) << c.name;
}

// Gives each test its own empty folder and an environment pointing into it, so the settings of the
// machine running the tests play no part. `root` must stay declared before `env`, because members
// are initialised in that order and env's paths are built from root.
class DesktopMotionTest : public ::testing::Test {
protected:
    // Mind the flipped sense: animations off in the file means reduced motion is wanted, so `off`
    // goes with EXPECT_TRUE below and `on` with EXPECT_FALSE.
    const std::string off = "[Settings]\ngtk-enable-animations=false\n";
    const std::string on = "[Settings]\ngtk-enable-animations=true\n";
    test::TempFolder root{"motion"};
    /// A home with its ~/.config and a system folder standing for /etc/xdg.
    MotionEnvironment env{root / "home", "", root / "xdg"};
};

// Neither of the folders in env has been created at this point, so missing files must count as no
// preference and not as an error.
TEST_F(DesktopMotionTest, NoSettingsAtAllAskForNothing) { EXPECT_FALSE(DesktopPrefersReducedMotion(env)); }

TEST_F(DesktopMotionTest, TheUsersGtkSettingsAskForItInEitherGtk) {
    for (const char* gtk : {"gtk-3.0", "gtk-4.0"}) {
        SCOPED_TRACE(gtk);
        // A new folder for each round: in a shared one, the gtk-3.0 file of the first round would
        // make the gtk-4.0 round pass without its own file being read.
        test::TempFolder fresh("motion");
        const MotionEnvironment here{fresh / "home", "", fresh / "xdg"};
        fresh.Write(std::string("home/.config/") + gtk + "/settings.ini", off);
        EXPECT_TRUE(DesktopPrefersReducedMotion(here));
    }
}

TEST_F(DesktopMotionTest, XdgConfigHomeTakesThePlaceOfDotConfig) {
    env.configHome = root / "config";
    // Only the ~/.config file exists so far, so a true result here would mean the replaced folder
    // was still being searched.
    root.Write("home/.config/gtk-3.0/settings.ini", off);
    EXPECT_FALSE(DesktopPrefersReducedMotion(env)) << "~/.config is not read when XDG_CONFIG_HOME is set";
    root.Write("config/gtk-3.0/settings.ini", off);
    EXPECT_TRUE(DesktopPrefersReducedMotion(env));

    env.configHome = "relative/config";  // ignored, as the base directory rules say
    // The file written to ~/.config at the start still says off, and that is the answer expected
    // once the relative path is dropped.
    EXPECT_TRUE(DesktopPrefersReducedMotion(env)) << "back to ~/.config";
}

// Walks the order of precedence on one folder, each step building on the files left by the one
// before. A file takes part only if it answers: "on" from the user beats "off" from the system,
// while a user's file without the key is passed over.
TEST_F(DesktopMotionTest, TheSystemsSettingsCountUnlessTheUserSaysOtherwise) {
    root.Write("xdg/gtk-3.0/settings.ini", off);
    EXPECT_TRUE(DesktopPrefersReducedMotion(env));
    root.Write("home/.config/gtk-3.0/settings.ini", on);
    EXPECT_FALSE(DesktopPrefersReducedMotion(env)) << "the user's file wins";
    root.Write("home/.config/gtk-3.0/settings.ini", "[Settings]\ngtk-theme-name=Adwaita\n");
    EXPECT_TRUE(DesktopPrefersReducedMotion(env)) << "a user's file that does not say leaves it to the system's";

    // Of several system folders the first says it.
    env.configDirs = (root / "first") + ":" + (root / "xdg");
    // The user's file still says nothing and xdg still says off, so false can only come from the
    // search ending at the first folder that answers.
    root.Write("first/gtk-3.0/settings.ini", on);
    EXPECT_FALSE(DesktopPrefersReducedMotion(env));
}

TEST_F(DesktopMotionTest, KdesInstantAnimationsAskForIt) {
    root.Write("home/.config/kdeglobals", "[KDE]\nAnimationDurationFactor=0.5\n");
    EXPECT_FALSE(DesktopPrefersReducedMotion(env));
    // The same file is rewritten between two calls, so each call has to read it again; a
    // remembered answer would fail here.
    root.Write("home/.config/kdeglobals", "[KDE]\nAnimationDurationFactor=0\n");
    EXPECT_TRUE(DesktopPrefersReducedMotion(env));
}

TEST_F(DesktopMotionTest, AFolderWhereTheFileShouldBeIsNoSetting) {
    // A path that exists but cannot be read as a file must be skipped like a missing one. The
    // system file below says off, so the test fails if the search stops at the folder.
    std::filesystem::create_directories(root / "home/.config/gtk-3.0/settings.ini");
    root.Write("xdg/gtk-3.0/settings.ini", off);
    EXPECT_TRUE(DesktopPrefersReducedMotion(env));
}

// The run itself: the flag turns it on; a headless run, whose pictures and tests must come out
// the same on any machine, does not look at the desktop's settings.
TEST(ReducedMotionRunTest, TheFlagTurnsItOnAndAHeadlessRunLeavesTheDesktopAside) {
    test::TempFolder dir("motion");
    dir.Write("config/gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=false\n");
    const char* before = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the text getenv pointed to. Afterwards `before`
    // is only tested for null.
    const std::string kept = before ? before : "";
    // The game is started through a shell that inherits this process's environment, so both runs
    // must come before the variable is put back.
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    const RunResult asked = RunBrimvault("--headless --seconds 0.1 --data-dir user --reduced-motion", dir.Root());
    const RunResult desktop = RunBrimvault("--headless --seconds 0.1 --data-dir user", dir.Root());
    // Put back before the first expectation. A variable that was not set is removed again, since
    // an empty one is not the same as none.
    if (before) {
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_NE(asked.err.find("reduced motion"), std::string::npos) << asked.err;
    EXPECT_EQ(desktop.status, 0) << desktop.err;
    // This run had the same settings file within reach but no flag, so silence here shows that the
    // desktop was not asked.
    EXPECT_EQ(desktop.err.find("reduced motion"), std::string::npos) << desktop.err;
}

}  // namespace
}  // namespace bv
