#pragma once
// Whether the desktop asks applications for less motion, read at start from the files the
// desktops keep it in: no process is started and nothing waits, since the first frame must not.
// Kept in a header so that tests can check the reading without starting the game.
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

/// Where the desktop's settings are found: HOME and the XDG configuration directories, empty
/// when unset.
struct MotionEnvironment {
    std::string home;
    std::string configHome;  // XDG_CONFIG_HOME
    std::string configDirs;  // XDG_CONFIG_DIRS

    static MotionEnvironment Current() {
        auto get = [](const char* name) -> std::string {
            const char* v = std::getenv(name);
            return v ? v : "";
        };
        return {get("HOME"), get("XDG_CONFIG_HOME"), get("XDG_CONFIG_DIRS")};
    }
};

namespace motion_detail {

inline std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

/// The value of `key` in `[group]` of an INI-style settings file (GTK's key files, KDE's
/// configuration), the last one when it is given twice, as both toolkits read them. KDE's
/// flags after a key ("Key[$i]=") are allowed; comments start with '#' or ';'.
inline std::optional<std::string> IniValue(std::string_view text, std::string_view group, std::string_view key) {
    std::optional<std::string> found;
    bool inGroup = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            inGroup = line.size() == group.size() + 2 && line.back() == ']' && line.substr(1, group.size()) == group;
            continue;
        }
        const auto eq = line.find('=');
        if (!inGroup || eq == std::string_view::npos) continue;
        std::string_view name = Trim(line.substr(0, eq));
        if (const auto flags = name.find("[$"); flags != std::string_view::npos && name.back() == ']')
            name = Trim(name.substr(0, flags));
        if (name == key) found = std::string(Trim(line.substr(eq + 1)));
    }
    return found;
}

inline std::optional<std::string> ReadSmallFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // A settings file is a few hundred bytes; anything far larger is not one to read at start.
    constexpr std::streamsize kMost = 1 << 16;
    std::string text(static_cast<std::size_t>(kMost), '\0');
    in.read(text.data(), kMost);
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

/// XDG_CONFIG_HOME when absolute, else ~/.config; empty without a home.
inline std::filesystem::path ConfigHome(const MotionEnvironment& env) {
    if (std::filesystem::path(env.configHome).is_absolute()) return env.configHome;
    if (env.home.empty()) return {};
    return std::filesystem::path(env.home) / ".config";
}

/// XDG_CONFIG_DIRS in its order, the first the most important; /etc/xdg when unset.
inline std::vector<std::filesystem::path> ConfigDirs(const MotionEnvironment& env) {
    std::vector<std::filesystem::path> dirs;
    std::string_view rest = env.configDirs;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::filesystem::path dir(std::string(rest.substr(0, colon)));
        if (dir.is_absolute()) dirs.push_back(dir);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    if (dirs.empty()) dirs.emplace_back("/etc/xdg");
    return dirs;
}

/// What a setting says wherever it is set: the user's file first, then the system's in order.
template <class Read>
std::optional<bool> FirstSaid(const MotionEnvironment& env, const std::filesystem::path& file, const Read& read) {
    std::vector<std::filesystem::path> dirs;
    if (const auto home = ConfigHome(env); !home.empty()) dirs.push_back(home);
    for (auto& dir : ConfigDirs(env)) dirs.push_back(dir);
    for (const auto& dir : dirs)
        if (const auto text = ReadSmallFile(dir / file))
            if (const auto said = read(*text)) return said;
    return std::nullopt;
}

}  // namespace motion_detail

/// What a GTK settings.ini says of animations: gtk-enable-animations in [Settings], true or
/// false (or 1 or 0), as GTK reads a yes or no; nothing when it is not set or not a yes or no.
inline std::optional<bool> GtkAnimationsIn(std::string_view settingsIni) {
    const auto value = motion_detail::IniValue(settingsIni, "Settings", "gtk-enable-animations");
    if (!value) return std::nullopt;
    if (*value == "true" || *value == "1") return true;
    if (*value == "false" || *value == "0") return false;
    return std::nullopt;
}

/// What KDE's kdeglobals says of animations: AnimationDurationFactor in [KDE] scales every
/// animation's length, and 0 (the "instant" end of its speed slider) turns them off.
inline std::optional<bool> KdeAnimationsIn(std::string_view kdeglobals) {
    const auto value = motion_detail::IniValue(kdeglobals, "KDE", "AnimationDurationFactor");
    if (!value) return std::nullopt;
    double factor = 0;
    const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), factor);
    if (ec != std::errc() || end != value->data() + value->size() || factor < 0) return std::nullopt;
    return factor > 0;
}

/// The desktop asks for reduced motion: GTK 3's or GTK 4's settings.ini turns animations off
/// (the user's file over the system's, as GTK reads them), or KDE's animation speed is instant.
/// GNOME keeps its own switch in dconf, a binary database, and hands it to GTK over XSETTINGS
/// on the display; neither reads cheaply before the window, so there the game's own switch
/// (--reduced-motion) says it.
inline bool DesktopPrefersReducedMotion(const MotionEnvironment& env) {
    using motion_detail::FirstSaid;
    for (const char* gtk : {"gtk-3.0/settings.ini", "gtk-4.0/settings.ini"})
        if (FirstSaid(env, gtk, GtkAnimationsIn) == false) return true;
    return FirstSaid(env, "kdeglobals", KdeAnimationsIn) == false;
}

}  // namespace bv
