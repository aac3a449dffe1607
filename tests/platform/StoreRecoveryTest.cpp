// The saved progress through its recovery paths, on the real file system: a damaged file
// repaired with a kill at every step, damage confined to the page it hit, a file written by
// a newer version, and a start in a read-only folder after a crash.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SavingStatus.h"
#include "platform/local/LeaderboardTable.h"
#include "support/TempFolder.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

constexpr int kSkipped = 77;

// Runs `body` in a child process and returns its exit status (-1 when it did not exit).
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int status = 99;
        try {
            status = body();
        } catch (...) {
        }
        _exit(status);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The saved keys of a run that ended without closing: the last ones are only in the WAL.
void CrashAfterSetting(const fs::path& file, const KeyValueStore::Keys& keys) {
    ASSERT_EQ(InChild([&] {
                  Database db(file);
                  KeyValueStore store(db);
                  for (const auto& [key, value] : keys) store.SetInt(key, value);
                  _exit(0);  // as a kill: nothing closed
                  return 1;
              }),
              0);
}

std::string ReportTime(int i) { return "row-" + std::to_string(100 + i) + "-" + std::string(1500, 'x'); }

struct StoreRecoveryTest : ::testing::Test {
    test::TempFolder folder{"recovery"};
    fs::path file = folder.Root() / "data" / "brimvault.db";
    KeyValueStore::Keys committed;

    void SetUp() override { Log::SetEchoToStderr(false); }
    void TearDown() override {
        Database::SetSalvageStepObserver({});
        Log::SetEchoToStderr(true);
    }

    // 21 reports over many pages and 20 keys, closed cleanly; then a crashed run whose
    // commits (Floor 31 among them) are only in the WAL.
    void MakeStoreWithWalCommits() {
        {
            Database db(file);
            KeyValueStore store(db);
            LeaderboardTable board(db);
            for (int i = 0; i < 20; ++i) store.SetInt("key-" + std::to_string(i), i);
            store.SetInt("Floor", 7);
            for (int i = 0; i < 21; ++i) board.Record("floors", i, ReportTime(i));
        }
        committed = {{"Floor", 31}, {"Conquests", 4}};
        for (int i = 0; i < 20; ++i) committed["key-" + std::to_string(i)] = i + (i % 3 == 0 ? 100 : 0);
        KeyValueStore::Keys changed = committed;
        CrashAfterSetting(file, changed);
        ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    }

    void BreakHeader() {
        std::string bytes = test::ReadWholeFile(file);
        std::memset(bytes.data(), '#', 16);
        test::WriteWholeFile(file, bytes);
    }

    std::set<int> ReportScores() {
        Database db(file);
        std::set<int> scores;
        Statement rows = db.Prepare("SELECT score FROM leaderboard_reports");
        while (rows.Step()) scores.insert(static_cast<int>(rows.ColumnInt(0)));
        return scores;
    }

    std::set<int> AllScores() const {
        std::set<int> all;
        for (int i = 0; i < 21; ++i) all.insert(i);
        return all;
    }
};

// The first 16 bytes are fixed in every store: damage there hides nothing that cannot be
// read past it, and the WAL's commits count as much as the main file's.
TEST_F(StoreRecoveryTest, ADamagedHeaderLosesNoKeyNoRowAndNoCommitOfTheWal) {
    MakeStoreWithWalCommits();
    BreakHeader();
    {
        Database db(file);
        KeyValueStore store(db);
        EXPECT_TRUE(db.MovedAsideTo().has_value());
        EXPECT_EQ(store.All(), committed);
    }
    EXPECT_EQ(LoadSavedKeys(file), committed);
    EXPECT_EQ(ReportScores(), AllScores());
}

// A kill after any step of the repair, and another start: every committed key and row is
// there, in a sound file, and the damaged file is kept once the new one is in place.
TEST_F(StoreRecoveryTest, AKillAtEveryStepOfARepairLeavesEveryCommitForTheNextStart) {
    struct Stop {
        const char* name;
        SalvageStep step;
    };
    const Stop stops[] = {{"built", SalvageStep::Built},          {"committed", SalvageStep::Committed},
                          {"ready", SalvageStep::Ready},          {"kept_aside", SalvageStep::KeptAside},
                          {"side_files_gone", SalvageStep::SideFilesGone}, {"replaced", SalvageStep::Replaced}};
    MakeStoreWithWalCommits();
    BreakHeader();
    const fs::path pristine = folder.Root() / "pristine";
    fs::copy(file.parent_path(), pristine, fs::copy_options::recursive);
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        fs::remove_all(file.parent_path());
        fs::copy(pristine, file.parent_path(), fs::copy_options::recursive);
        const int status = InChild([&] {
            Database::SetSalvageStepObserver([&](SalvageStep step) {
                if (step == stop.step) _exit(42);
            });
            Database db(file);
            KeyValueStore store(db);
            LeaderboardTable board(db);
            return 0;
        });
        ASSERT_EQ(status, 42) << "the repair never reached the step";
        {
            Database db(file);
            KeyValueStore store(db);
            EXPECT_EQ(store.All(), committed);
            EXPECT_TRUE(db.IsPersistent());
            Statement check = db.Prepare("PRAGMA quick_check");
            ASSERT_TRUE(check.Step());
            EXPECT_EQ(check.ColumnText(0), "ok");
        }
        EXPECT_EQ(ReportScores(), AllScores());
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".salvage"), std::string::npos) << name << " left behind";
            kept = kept || name.find(".corrupt-") != std::string::npos;
        }
        EXPECT_TRUE(kept);
    }
}

// One broken page of the leaderboard costs the reports on it, not the table.
TEST_F(StoreRecoveryTest, ABrokenLeaderboardPageLosesOnlyTheRowsOnIt) {
    {
        Database db(file);
        KeyValueStore store(db);
        LeaderboardTable board(db);
        store.SetInt("Floor", 12);
        for (int i = 0; i < 21; ++i) board.Record("floors", i, ReportTime(i));
    }
    std::string bytes = test::ReadWholeFile(file);
    const size_t pageSize = 4096;
    ASSERT_EQ(bytes.size() % pageSize, 0u);
    // The table page (a leaf, type 13) holding report 105, and every report on it.
    std::set<int> onPage;
    size_t broken = 0;
    for (size_t page = 1; page < bytes.size() / pageSize; ++page) {
        const std::string body = bytes.substr(page * pageSize, pageSize);
        if (body[0] != 13 || body.find(ReportTime(5).substr(0, 8)) == std::string::npos) continue;
        broken = page;
        for (int i = 0; i < 21; ++i)
            if (body.find(ReportTime(i).substr(0, 8)) != std::string::npos) onPage.insert(i);
    }
    ASSERT_NE(broken, 0u);
    ASSERT_LT(onPage.size(), 5u);
    std::memset(bytes.data() + broken * pageSize, 0xEE, 12);
    test::WriteWholeFile(file, bytes);
    {
        Database db(file);
        KeyValueStore store(db);
        EXPECT_TRUE(db.MovedAsideTo().has_value());
        EXPECT_EQ(store.GetInt("Floor"), 12);
    }
    std::set<int> expected = AllScores();
    for (int i : onPage) expected.erase(i);
    EXPECT_EQ(ReportScores(), expected);
}

// What a newer version added is its own: a column, a table, a key, used and kept as they are.
TEST_F(StoreRecoveryTest, AStoreOfANewerVersionIsUsedAndKeptAsItIs) {
    {
        Database db(file);
        db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, changed_at INTEGER DEFAULT 0)");
        db.Exec("INSERT INTO prefs VALUES('Floor', 95, 11), ('Pets', 3, 12)");
        db.Exec("CREATE TABLE pets(name TEXT, level INTEGER)");
        db.Exec("INSERT INTO pets VALUES('cat', 2)");
    }
    {
        Database db(file);
        KeyValueStore store(db);
        EXPECT_FALSE(db.MovedAsideTo().has_value());
        EXPECT_EQ(store.GetInt("Floor"), 95);
        EXPECT_EQ(store.GetInt("Pets"), 3);
        store.SetInt("Conquests", 2);
        EXPECT_EQ(store.UnsavedCount(), 0u);
    }
    Database db(file);
    Statement pets = db.Prepare("SELECT name || level FROM pets");
    ASSERT_TRUE(pets.Step());
    EXPECT_EQ(pets.ColumnText(0), "cat2");
    Statement stamps = db.Prepare("SELECT group_concat(key || value || ifnull(changed_at, '-'), ' ') FROM prefs");
    ASSERT_TRUE(stamps.Step());
    EXPECT_EQ(stamps.ColumnText(0), "Floor9511 Pets312 Conquests20");
}

// ---- A read-only folder at start ----

// Runs `session` in a child whose view of the data folder is a read-only bind mount, which
// stops root too; `session` gets a function that makes it writable again. Skips where
// mounts cannot be made.
int WithReadOnlyFolder(const fs::path& folder, const std::function<int(const std::function<bool()>&)>& session) {
    return InChild([&] {
        const char* dir = folder.c_str();
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(dir, dir, nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, dir, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            return kSkipped;
        }
        return session([dir] { return mount(nullptr, dir, nullptr, MS_REMOUNT | MS_BIND, nullptr) == 0; });
    });
}

// A crash's WAL without its shared-memory file, in a folder that is read-only at the next
// start: that start reads the older main file; once the folder is writable the WAL's
// commits win over the changes made on top of the older values, and the rest is saved.
TEST_F(StoreRecoveryTest, AStartReadWithoutItsWalNeverWritesTheOlderValuesBack) {
    {
        Database db(file);
        KeyValueStore store(db);
        store.SetInt("Floor", 4);
        store.SetInt("DoubleDice", 1);
    }
    CrashAfterSetting(file, {{"Floor", 35}});
    fs::remove(file.string() + "-shm");
    const int status = WithReadOnlyFolder(file.parent_path(), [&](const std::function<bool()>& makeWritable) {
        Database db(file);
        KeyValueStore store(db);
        if (!db.ReadWithoutWal() || store.GetInt("Floor") != 4) return 10;
        store.SetInt("Floor", 6);  // two floors on from the older start
        store.SetInt("Conquests", 2);
        if (store.Saving() != SavingState::HeldBack) return 11;
        if (!makeWritable()) return kSkipped;
        if (!store.Flush()) return 12;
        if (!CheckSaving(db, store).lost) return 14;
        return store.Saving() == SavingState::Superseded ? 0 : 13;
    });
    if (status == kSkipped) GTEST_SKIP() << "a read-only bind mount cannot be made here (needs mount rights)";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(LoadSavedKeys(file), (KeyValueStore::Keys{{"Conquests", 2}, {"DoubleDice", 1}, {"Floor", 35}}));
}

// A crash's WAL and shared-memory file in a folder mounted read-only, remounted writable
// during the run: the changes held back meanwhile reach the file.
TEST_F(StoreRecoveryTest, ChangesHeldBackByAReadOnlyMountReachTheFileOnceItIsWritable) {
    {
        Database db(file);
        KeyValueStore store(db);
        store.SetInt("Floor", 4);
    }
    CrashAfterSetting(file, {{"Floor", 35}});
    ASSERT_TRUE(fs::exists(file.string() + "-shm"));
    const int status = WithReadOnlyFolder(file.parent_path(), [&](const std::function<bool()>& makeWritable) {
        Database db(file);
        KeyValueStore store(db);
        if (db.State() != DatabaseState::ReadOnly || store.GetInt("Floor") != 35) return 10;
        store.SetInt("Floor", 36);
        store.SetInt("Conquests", 1);
        if (store.UnsavedCount() != 2) return 11;
        if (!makeWritable()) return kSkipped;
        if (!store.Flush()) return 12;
        return store.Saving() == SavingState::Saved ? 0 : 13;
    });
    if (status == kSkipped) GTEST_SKIP() << "a read-only bind mount cannot be made here (needs mount rights)";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(LoadSavedKeys(file), (KeyValueStore::Keys{{"Conquests", 1}, {"Floor", 36}}));
}

}  // namespace
}  // namespace bv
