// How a run of the real game ends when something outside it goes wrong: a hang-up, text that
// is not UTF-8 in its state, a user folder whose data folder is a link, progress that cannot
// be saved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/app/RunBinary.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

// The error-code form of the iterator turns a missing folder into an empty loop instead of an
// exception. The polling below relies on that, as it asks before the game has made its logs
// folder.
bool HasLogFile(const fs::path& folder) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".log" && fs::file_size(e.path(), ec) > 0) return true;
    return false;
}

// Forks by itself instead of using RunBrimvault, which returns only after the game has ended: a
// signal needs the process id while the game runs. The 100000 seconds keep the run from ending on
// its own first.
TEST(RunEndTest, AHangUpEndsTheRunAsCleanlyAsAQuit) {
    test::TempFolder dir("app");
    const fs::path user = dir.Root() / "user";
    const fs::path dump = dir.Root() / "state.json";
    const std::string binary = std::string(BV_BINARY_DIR) + "/brimvault";
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execl(binary.c_str(), "brimvault", "--headless", "--screen", "540x960", "--seconds", "100000", "--data-dir",
              user.c_str(), "--dump-state", dump.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves at once, so the child does not run the test
        // program's exit handlers or flush its copied buffers.
        _exit(127);
    }
    // Until the game has started far enough to log: its signal handling is set up by then.
    bool started = false;
    // Waits at least 1500 × 20 ms, or 30 seconds, before giving up.
    for (int i = 0; i < 1500 && !started; ++i) {
        started = HasLogFile(user / "logs");
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A game that never logged is killed outright, so that waitpid below cannot hang. The
    // assertions come after the child is reaped, so a failure leaves no process behind.
    kill(game, started ? SIGHUP : SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(started) << "the game never logged";
    // SIGHUP kills a process that does not handle it, so a normal exit shows that the game caught
    // the signal.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // With exceptions turned off, a missing or cut-off dump comes back as a discarded value and
    // fails the expectation below.
    const auto state = nlohmann::json::parse(test::ReadWholeFile(dump), nullptr, false);
    EXPECT_FALSE(state.is_discarded()) << "the dump is written on the way out";
}

TEST(RunEndTest, TextThatIsNotUtf8InTheStateStillGivesAValidDump) {
    test::TempFolder dir("app");
    // The shell sees \377 and its printf makes the single byte 0xFF, which cannot occur in UTF-8.
    // It enters the state as part of the user folder's name.
    RunResult r = RunBrimvault("--headless --seconds 0.2 --data-dir \"$(printf 'bad\\377')\" --dump-state state.json", dir.Root());
    ASSERT_TRUE(fs::is_directory(dir.Root() / "bad\xff")) << "the shell did not pass the name on: " << r.err;
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string text = test::ReadWholeFile(dir.Root() / "state.json");
    const auto state = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << text.substr(0, 200);
    // EF BF BD is U+FFFD in UTF-8, standing where the 0xFF byte was.
    EXPECT_NE(text.find("bad\xEF\xBF\xBD"), std::string::npos) << "the byte shows as a replacement character";
}

TEST(RunEndTest, ADataFolderThatIsALinkKeepsTheLogsInTheUserFolder) {
    test::TempFolder dir("app");
    const fs::path user = dir.Root() / "user";
    const fs::path elsewhere = dir.Root() / "elsewhere";
    fs::create_directories(user);
    fs::create_directories(elsewhere / "saves");
    // Logs belong beside `data` as the user named it. Taking the parent of the resolved link would
    // put them in elsewhere/logs, which is checked below.
    fs::create_directory_symlink(elsewhere / "saves", user / "data");
    RunResult r = RunBrimvault("--headless --seconds 0.2 --data-dir user", dir.Root());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(HasLogFile(user / "logs")) << r.err;
    EXPECT_FALSE(fs::exists(elsewhere / "logs")) << "no logs beside the link's target";
    EXPECT_EQ(r.err.find("cannot"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(elsewhere / "saves/brimvault.db")) << "progress is saved through the link";
}

TEST(RunEndTest, ProgressThatCannotBeSavedIsToldOnScreenOnceAndInTheExitStatus) {
    test::TempFolder dir("app");
    // A user folder whose database path is longer than the database takes (about 500 bytes).
    fs::path user = dir.Root();
    // Three names of 190 characters with their separators add 573 to the path, past the limit of
    // about 500, while each name stays under the 255 that common file systems allow.
    for (char c : {'a', 'b', 'c'}) user /= std::string(190, c);
    test::WriteWholeFile(dir.Root() / "play.txt", "3 tap PlayBtn\n5.5 tap DicePan\n");
    RunResult r = RunBrimvault("--headless --seconds 7 --script play.txt --dump-state state.json --data-dir '" +
                                   user.string() + "'",
                               dir.Root());
    EXPECT_EQ(r.status, 6) << r.err;
    EXPECT_NE(r.err.find("brimvault: progress could not be saved: "), std::string::npos) << r.err;
    // Told once, with the cause in the log.
    const std::string told = "Progress can't be saved on this device: ";
    const auto first = r.err.find(told);
    ASSERT_NE(first, std::string::npos) << r.err;
    // Searching again from one past the first hit finds a second notice if there is one.
    EXPECT_EQ(r.err.find(told, first + 1), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("brimvault.db", first), std::string::npos) << r.err;

    const auto state = nlohmann::json::parse(test::ReadWholeFile(dir.Root() / "state.json"), nullptr, false);
    ASSERT_TRUE(state.is_object());
    bool shown = false;
    // Name and active flag must hold for the same overlay; a notice that exists but is hidden does
    // not count.
    for (const auto& o : state["overlays"]) shown = shown || (o["name"] == "SavingNotice" && o["active"] == true);
    EXPECT_TRUE(shown) << state["overlays"].dump();
}

// The counterpart to the test above: the same taps on a folder that can be saved to. A game that
// showed the notice on every run would pass that test and fail here.
TEST(RunEndTest, ARunWhoseProgressIsKeptEndsWithoutANotice) {
    test::TempFolder dir("app");
    test::WriteWholeFile(dir.Root() / "play.txt", "3 tap PlayBtn\n5.5 tap DicePan\n");
    RunResult r = RunBrimvault("--headless --seconds 7 --script play.txt --data-dir user", dir.Root());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("can't be saved"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace bv
