// The game through its binary on a user folder whose disk misbehaves, and on one that is
// already in use: the player's floor and stocks survive every case.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"
#include "tests/app/RunBinary.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

const KeyValueStore::Keys kProgress = {{"DoubleDice", 2}, {"Floor", 5}, {"TripleDice", 1}};

// A small tmpfs over a folder for the test's life: a disk that can be filled or made
// read-only for real. Needs the right to mount (root where the container allows it).
class TinyDisk {
public:
    explicit TinyDisk(const fs::path& at) : at_(at) {
        fs::create_directories(at_);
        mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=512k") == 0;
        why_ = mounted_ ? "" : std::strerror(errno);
    }
    ~TinyDisk() {
        if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    bool MakeReadOnly() { return mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    /// Fills what space is left; returns the bytes written.
    size_t Fill() {
        std::ofstream out(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        size_t written = 0;
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) written += block.size();
        return written;
    }
    void Empty() { fs::remove(at_ / "filler"); }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string why_;
};

struct SavedProgressRunTest : ::testing::Test {
    test::TempFolder folder{"progress"};
    fs::path user = folder.Root() / "user";
    fs::path data = user / "data";
    fs::path dump = folder.Root() / "dump.json";

    void SaveProgress() {
        Database db(data / "brimvault.db");
        KeyValueStore store(db);
        for (const auto& [key, value] : kProgress) store.SetInt(key, value);
    }
    RunResult Run(const std::string& more = {}) {
        fs::remove(dump);
        return RunBrimvault("--headless --screen 540x960 --seconds 3 --data-dir '" + user.string() + "' --dump-state '" +
                            dump.string() + "' " + more);
    }
    // The floor and stocks as the game played them, from its state dump.
    void ExpectProgressPlayed(const RunResult& run) {
        ASSERT_EQ(run.status, 0) << run.err;
        const auto state = nlohmann::json::parse(test::ReadWholeFile(dump), nullptr, false);
        ASSERT_TRUE(state.is_object()) << run.err;
        EXPECT_EQ(state["GameManager"]["CurFloor"], 5);
        EXPECT_EQ(state["GameManager"]["DoubleDice"], 2);
        EXPECT_EQ(state["GameManager"]["TripleDice"], 1);
    }
    std::vector<std::string> MovedAside() {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(e.path().filename());
        return found;
    }
};

TEST_F(SavedProgressRunTest, ADamagedEventLogCostsNoProgress) {
    SaveProgress();
    test::WriteWholeFile(data / "events.db", std::string(20000, '\x5a'));
    {
        // Where earlier versions kept the event log.
        Database db(data / "brimvault.db");
        db.Exec("CREATE TABLE events (id INTEGER PRIMARY KEY, call TEXT)");
    }
    ExpectProgressPlayed(Run());
    EXPECT_EQ(LoadSavedKeys(data / "brimvault.db"), kProgress);
    Database db(data / "brimvault.db");
    EXPECT_FALSE(db.Prepare("SELECT 1 FROM sqlite_schema WHERE name = 'events'").Step());
}

TEST_F(SavedProgressRunTest, AReadOnlyUserFolderIsPlayedFromAndLeftAlone) {
    TinyDisk disk(user);
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.Why() << ")";
    SaveProgress();
    ASSERT_TRUE(disk.MakeReadOnly());
    const RunResult run = Run();
    ExpectProgressPlayed(run);
    EXPECT_NE(run.err.find("read-only"), std::string::npos) << run.err;
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(LoadSavedKeys(data / "brimvault.db"), kProgress);
}

TEST_F(SavedProgressRunTest, AFullDiskCostsNoProgressAndSavingResumesWithRoom) {
    TinyDisk disk(user);
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.Why() << ")";
    SaveProgress();
    ASSERT_GT(disk.Fill(), 0u);
    ExpectProgressPlayed(Run());
    EXPECT_TRUE(MovedAside().empty());
    disk.Empty();
    ExpectProgressPlayed(Run());
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(LoadSavedKeys(data / "brimvault.db"), kProgress);
}

// Two copies on one user folder would save over each other's progress: the second is turned
// away at once, and the first plays on and keeps what it saved.
TEST_F(SavedProgressRunTest, ASecondCopyOnTheSameUserFolderIsTurnedAway) {
    SaveProgress();
    const std::string binary = std::string(BV_BINARY_DIR) + "/brimvault";
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execl(binary.c_str(), "brimvault", "--headless", "--screen", "540x960", "--seconds", "100000", "--data-dir",
              user.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Until the first copy holds the folder.
    bool held = false;
    for (int i = 0; i < 1000 && !held; ++i) {
        const int fd = open(data.c_str(), O_RDONLY | O_DIRECTORY);
        held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const RunResult second = held ? Run() : RunResult{};
    kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    ASSERT_TRUE(held) << "the first copy never took the folder";
    EXPECT_TRUE(WIFSIGNALED(status)) << "the first copy did not play on";
    EXPECT_EQ(second.status, 4) << second.err;
    EXPECT_EQ(second.err, "brimvault: another copy of brimvault is already using the user folder " + user.string() + "\n");
    EXPECT_FALSE(fs::exists(dump));
    EXPECT_EQ(LoadSavedKeys(data / "brimvault.db"), kProgress);
    // Once the first copy is gone, the folder is free again.
    ExpectProgressPlayed(Run());
}

}  // namespace
}  // namespace bv
