// Where a run keeps its saved progress and its logs: one folder when given, else the XDG base
// directories of data and of state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/UserFolders.h"
#include "tests/app/RunBinary.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

TEST(UserFoldersTest, ProgressGoesUnderDataAndLogsUnderStateUnlessOneFolderIsGiven) {
    struct Case {
        const char* name;
        // Empty means that no folder was given, so the environment decides.
        std::optional<fs::path> dataDir;
        // Filled in the order home, data base, state base, with an empty string for a variable
        // that is not set.
        FolderEnvironment env;
        fs::path data, logs;
    };
    // The two bases are looked up separately: with only the state base set, the data still falls
    // back to the home folder. A relative base counts as unset, so "d" gives the same data path as
    // "". A given folder wins over all three variables.
    const Case cases[] = {
        {"defaults under the home folder", {}, {"/home/ann", "", ""},
         "/home/ann/.local/share/brimvault/data", "/home/ann/.local/state/brimvault/logs"},
        {"both base directories set", {}, {"/home/ann", "/srv/d", "/srv/s"},
         "/srv/d/brimvault/data", "/srv/s/brimvault/logs"},
        {"only state set", {}, {"/home/ann", "", "/srv/s"},
         "/home/ann/.local/share/brimvault/data", "/srv/s/brimvault/logs"},
        {"relative ones are ignored", {}, {"/home/ann", "d", "./s"},
         "/home/ann/.local/share/brimvault/data", "/home/ann/.local/state/brimvault/logs"},
        {"no home is needed when both are set", {}, {"", "/srv/d", "/srv/s"},
         "/srv/d/brimvault/data", "/srv/s/brimvault/logs"},
        {"a given folder holds everything", fs::path("/tmp/u"), {"/home/ann", "/srv/d", "/srv/s"},
         "/tmp/u/data", "/tmp/u/logs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The environment is passed in as plain values, so these cases leave the process's own
        // variables alone.
        const UserFolders f = FindUserFolders(c.dataDir, c.env);
        EXPECT_EQ(f.data, c.data);
        EXPECT_EQ(f.logs, c.logs);
        // Derived from the data path even where the logs lie elsewhere: for /srv/d/brimvault/data
        // it is /srv/d/brimvault.
        EXPECT_EQ(f.user, c.data.parent_path()) << "messages name the folder that holds the progress";
    }
}

// The state base is set here, so only the data folder cannot be found. The message therefore names
// HOME and XDG_DATA_HOME and leaves XDG_STATE_HOME out.
TEST(UserFoldersTest, WithoutAHomeFolderTheMissingVariablesAreNamed) {
    try {
        FindUserFolders({}, {"", "", "/srv/s"});
        ADD_FAILURE() << "found a folder";
    } catch (const UserFolderError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot find a user folder: neither HOME nor XDG_DATA_HOME is set");
    }
}

/// Sets an environment variable for the test's runs of the game, and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string before Set runs, since changing the variable can invalidate the
        // pointer from getenv. If the variable was unset, before_ stays empty and the destructor
        // unsets it again.
        if (const char* v = std::getenv(name)) before_ = v;
        Set(value);
    }
    ~ScopedEnv() { Set(before_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // An empty optional removes the variable, which is not the same as setting it to an empty
    // string.
    void Set(const std::optional<std::string>& v) { v ? setenv(name_, v->c_str(), 1) : unsetenv(name_); }
    // The pointer is kept, not a copy of the name, so the name must outlive this object. The
    // callers pass string literals.
    const char* name_;
    std::optional<std::string> before_;
};

// With the error code a missing folder gives an empty walk and the answer false, where the
// throwing form would end the test. An empty .log file does not count as a log.
bool HasLogFile(const fs::path& folder) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".log" && fs::file_size(e.path(), ec) > 0) return true;
    return false;
}

TEST(UserFoldersTest, ARunWithoutADataDirLogsUnderStateAndLeavesTheOldLogsAlone) {
    test::TempFolder dir("xdg");
    const fs::path home = dir.Root() / "home", state = dir.Root() / "state";
    // Logs of an earlier version, beside the saved progress.
    const fs::path oldLog = home / ".local/share/brimvault/logs/0b5e0a5c-2d2c-4b8e-9a43-1c3f0e1d2a77.log";
    test::WriteWholeFile(oldLog, "1/2/2027 9:00:00 AM\t[Log] an earlier run\n\t\n\n");
    // These must live until the run is over, because the game inherits them. Unsetting
    // XDG_DATA_HOME sends the progress under the home folder, while the logs go to a separate
    // tree, so the two rules can be told apart.
    ScopedEnv homeVar("HOME", home.string()), dataVar("XDG_DATA_HOME", std::nullopt),
        stateVar("XDG_STATE_HOME", state.string());
    const RunResult r = RunBrimvault("--headless --seconds 0.2");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(home / ".local/share/brimvault/data/brimvault.db")) << r.err;
    EXPECT_TRUE(HasLogFile(state / "brimvault/logs")) << r.err;
    EXPECT_EQ(test::ReadWholeFile(oldLog), "1/2/2027 9:00:00 AM\t[Log] an earlier run\n\t\n\n");
    // The one entry is the old log itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(oldLog.parent_path()), fs::directory_iterator()), 1)
        << "nothing new in the old place";
}

}  // namespace
}  // namespace bv
