#pragma once
// Where a run keeps its files on the desktop. Kept in a header so that tests can check the
// lookup without starting the game.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/App.h"

namespace bv {

/// What the folders are found from: HOME and the XDG base directories, empty when unset.
struct FolderEnvironment {
    std::string home;
    std::string dataHome;   // XDG_DATA_HOME
    std::string stateHome;  // XDG_STATE_HOME

    /// This process's; without HOME, the home the password database gives the user.
    static FolderEnvironment Current() {
        auto get = [](const char* name) -> std::string {
            const char* v = std::getenv(name);
            return v ? v : "";
        };
        FolderEnvironment env{get("HOME"), get("XDG_DATA_HOME"), get("XDG_STATE_HOME")};
        if (env.home.empty())
            if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) env.home = pw->pw_dir;
        return env;
    }
};

/// A run's folders: the user folder that messages name, the saved progress's and the logs'.
struct UserFolders {
    std::filesystem::path user;
    std::filesystem::path data;
    std::filesystem::path logs;
};

/// With --data-dir DIR everything stays in DIR: DIR/data and DIR/logs. Otherwise the saved
/// progress is data, kept in $XDG_DATA_HOME/brimvault/data, and the logs are state, kept in
/// $XDG_STATE_HOME/brimvault/logs; a variable unset, empty or not absolute is ignored, as the
/// XDG base directory rules say, for its default under the home folder (~/.local/share,
/// ~/.local/state). Throws UserFolderError when there is no home folder to fall back on.
inline UserFolders FindUserFolders(const std::optional<std::filesystem::path>& dataDir, const FolderEnvironment& env) {
    namespace fs = std::filesystem;
    if (dataDir) return {*dataDir, *dataDir / "data", *dataDir / "logs"};
    auto base = [&env](const std::string& given, const char* variable, const char* underHome) -> fs::path {
        if (fs::path(given).is_absolute()) return given;
        if (env.home.empty())
            throw UserFolderError(std::string("cannot find a user folder: neither HOME nor ") + variable + " is set");
        return fs::path(env.home) / underHome;
    };
    const fs::path user = base(env.dataHome, "XDG_DATA_HOME", ".local/share") / "brimvault";
    return {user, user / "data", base(env.stateHome, "XDG_STATE_HOME", ".local/state") / "brimvault" / "logs"};
}

}  // namespace bv
