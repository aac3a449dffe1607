#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"
#include "support/Guarded.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string QueryText(Database& db, const char* sql) {
    Statement query = db.Prepare(sql);
    return query.Step() ? query.ColumnText(0) : std::string();
}

int64_t QueryInt(Database& db, const char* sql) {
    Statement query = db.Prepare(sql);
    return query.Step() ? query.ColumnInt(0) : -1;
}

struct LogLine {
    LogKind kind;
    std::string message;
};

// Each test gets its own user folder and a record of what the store logged.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/bv-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ / "data" / "brimvault.db";
        receiver_ = Log::AddReceiver([this](const std::string& message, const std::string&, LogKind kind) {
            logged_.push_back({kind, message});
        });
        Log::SetEchoToStderr(false);
    }

    void TearDown() override {
        Log::RemoveReceiver(receiver_);
        Log::SetEchoToStderr(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    int Count(LogKind kind) const {
        int n = 0;
        for (const auto& line : logged_) n += line.kind == kind;
        return n;
    }

    std::vector<fs::path> MovedAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(path_.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("brimvault.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // A real database with enough rows to span many pages, closed cleanly (WAL folded in).
    std::string MakeRealDatabaseBytes() {
        {
            Database db(path_);
            KeyValueStore store(db);
            Transaction transaction(db);
            Statement insert = db.Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2)");
            for (int i = 0; i < 600; ++i) {
                insert.Reset();
                insert.BindText(1, "padding-key-" + std::to_string(i) + std::string(150, 'x')).BindInt(2, i);
                insert.Step();
            }
            transaction.Commit();
        }
        std::string bytes = ReadFile(path_);
        fs::remove(path_);
        return bytes;
    }

    fs::path dir_;
    fs::path path_;
    int receiver_ = 0;
    std::vector<LogLine> logged_;
};

TEST_F(StoreTest, ValuesSurviveReopen) {
    {
        Database db(path_);
        KeyValueStore store(db);
        EXPECT_FALSE(store.HasKey("Floor"));
        EXPECT_EQ(store.GetInt("Floor", 1), 1);
        store.SetInt("Floor", 3);
        store.SetInt("Floor", 17);
        store.SetInt("SoundOn", 0);
        store.SetInt("Min", INT_MIN);
        store.SetInt("Max", INT_MAX);
        store.SetInt("Gone", 5);
        store.DeleteKey("Gone");
        store.DeleteKey("NeverThere");
        // The settings a kill-safe write depends on.
        EXPECT_EQ(QueryText(db, "PRAGMA journal_mode"), "wal");
        EXPECT_EQ(QueryInt(db, "PRAGMA synchronous"), 2);  // FULL
    }
    Database db(path_);
    KeyValueStore store(db);
    EXPECT_EQ(store.GetInt("Floor"), 17);
    EXPECT_TRUE(store.HasKey("SoundOn"));
    EXPECT_EQ(store.GetInt("SoundOn", 1), 0);
    EXPECT_EQ(store.GetInt("Min"), INT_MIN);
    EXPECT_EQ(store.GetInt("Max"), INT_MAX);
    EXPECT_FALSE(store.HasKey("Gone"));
    EXPECT_EQ(store.GetInt("Gone", -7), -7);
    EXPECT_TRUE(db.IsPersistent());
    EXPECT_FALSE(db.MovedAsideTo().has_value());
    EXPECT_EQ(Count(LogKind::Warning) + Count(LogKind::Error), 0);
}

TEST_F(StoreTest, AnIndexThatLostARowOfItsTableIsRepairedBeforeAnyWriteGoesThroughIt) {
    // Found by fuzzing: the key index misses the row of "Sound", which the quick check does
    // not see; a write through that index then changed the wrong row and lost "Floor".
    fs::create_directories(path_.parent_path());
    fs::copy_file(fs::path(BV_ASSET_DIR) / "../fuzz/corpus/store/index-missing-a-row.db", path_);
    {
        Database db(path_);
        KeyValueStore store(db);
        store.SetInt("Floor", 7);
    }
    const KeyValueStore::Keys keys = LoadSavedKeys(path_);
    ASSERT_TRUE(keys.contains("Floor"));
    EXPECT_EQ(keys.at("Floor"), 7);
    EXPECT_EQ(keys.at("Sound"), 4) << "the row the index had lost keeps its value";
    EXPECT_EQ(keys.at("DoubleDice"), 2);
}

TEST_F(StoreTest, KeysThatLookLikeSqlRoundTrip) {
    const std::string keys[] = {
        "it's",
        "\"quoted\"",
        "'; DROP TABLE prefs; --",
        "Robert'); DELETE FROM prefs WHERE ('1'='1",
        "?1",
        "",
        "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87 \xF0\x9F\x8E\xB2",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
    };
    {
        Database db(path_);
        KeyValueStore store(db);
        int value = 100;
        for (const auto& key : keys) store.SetInt(key, value++);
    }
    Database db(path_);
    KeyValueStore store(db);
    int value = 100;
    for (const auto& key : keys) EXPECT_EQ(store.GetInt(key, -1), value++) << key;
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM prefs"), static_cast<int64_t>(std::size(keys)));
    EXPECT_EQ(store.GetInt("nul", -1), -1);  // the part before a NUL is a different key
}

// A value written by some other tool must not crash the game or be misread.
TEST_F(StoreTest, NonIntegerValueReadsAsDefault) {
    {
        Database db(path_);
        KeyValueStore store(db);
        db.Prepare("INSERT INTO prefs(key, value) VALUES('Floor', 'ten')").Step();
        db.Prepare("INSERT INTO prefs(key, value) VALUES('Big', 1099511627776)").Step();
    }
    Database db(path_);
    KeyValueStore store(db);
    EXPECT_EQ(store.GetInt("Floor", 1), 1);
    EXPECT_EQ(store.GetInt("Big", 2), 2);
    EXPECT_EQ(Count(LogKind::Warning), 2);
    EXPECT_FALSE(db.MovedAsideTo().has_value());
}

// A write the file refuses is said once, kept, and saved with the next write that goes through.
TEST_F(StoreTest, RefusedWritesAreLoggedOnceAndSavedOnceTheFileTakesThem) {
    {
        Database db(path_);
        KeyValueStore store(db);
        store.SetInt("Floor", 4);
        store.SetInt("TripleDice", 2);
        db.Exec("PRAGMA query_only = 1");
        EXPECT_NO_THROW(store.SetInt("Floor", 5));
        EXPECT_NO_THROW(store.DeleteKey("TripleDice"));
        EXPECT_EQ(Count(LogKind::Error), 1);
        ASSERT_FALSE(logged_.empty());
        EXPECT_NE(logged_.back().message.find("Floor"), std::string::npos) << logged_.back().message;
        // The game plays on from what it changed.
        EXPECT_EQ(store.GetInt("Floor"), 5);
        EXPECT_FALSE(store.HasKey("TripleDice"));
        EXPECT_EQ(store.UnsavedCount(), 2u);
        db.Exec("PRAGMA query_only = 0");
        store.SetInt("SoundOn", 0);
        EXPECT_EQ(store.UnsavedCount(), 0u);
    }
    Database db(path_);
    KeyValueStore store(db);
    EXPECT_EQ(store.GetInt("Floor"), 5);
    EXPECT_FALSE(store.HasKey("TripleDice"));
    EXPECT_EQ(store.GetInt("SoundOn", 1), 0);
    EXPECT_EQ(Count(LogKind::Error), 1);
}

TEST_F(StoreTest, StatementHelperForOtherTables) {
    Database db(path_);
    db.Exec("CREATE TABLE events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, weight REAL, note TEXT)");
    {
        Statement insert = db.Prepare("INSERT INTO events(name, weight, note) VALUES(?1, ?2, ?3)");
        insert.BindText(1, "floor's \"end\"").BindDouble(2, 0.25).BindNull(3);
        EXPECT_FALSE(insert.Step());
        insert.Reset();
        insert.BindText(1, "second").BindDouble(2, -1.5).BindText(3, "x");
        insert.Step();
    }
    // An exception inside a transaction leaves nothing behind.
    try {
        Transaction transaction(db);
        db.Prepare("INSERT INTO events(name) VALUES('half-done')").Step();
        db.Prepare("INSERT INTO events(name) VALUES(NULL)").Step();  // NOT NULL fails
        transaction.Commit();
        ADD_FAILURE() << "constraint violation did not throw";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("NOT NULL"), std::string::npos) << e.what();
    }

    Statement rows = db.Prepare("SELECT name, weight, note FROM events ORDER BY id");
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.ColumnText(0), "floor's \"end\"");
    EXPECT_DOUBLE_EQ(rows.ColumnDouble(1), 0.25);
    EXPECT_TRUE(rows.ColumnIsNull(2));
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.ColumnText(0), "second");
    EXPECT_EQ(rows.ColumnText(2), "x");
    EXPECT_FALSE(rows.Step());

    EXPECT_THROW(db.Prepare("SELEC 1"), DatabaseError);
    EXPECT_THROW(db.Prepare("SELECT 1; DELETE FROM events"), DatabaseError);
    EXPECT_NO_THROW(db.Prepare("SELECT 1;  \n"));
}

struct Breakage {
    const char* name;
    // Turns the bytes of a real database into the broken file.
    std::string (*Break)(const std::string& real);
    // Enough of the file is left for some keys to be read.
    bool keepsSome;
};

const Breakage kBreakages[] = {
    {"garbage", [](const std::string&) {
         std::mt19937 bytes(17);
         std::string out(8192, '\0');
         for (auto& c : out) c = static_cast<char>(bytes());
         return out;
     }, false},
    {"text", [](const std::string&) { return std::string("Floor=12\nSoundOn=1\n"); }, false},
    {"truncated_half", [](const std::string& real) { return real.substr(0, real.size() / 2); }, true},
    {"truncated_odd", [](const std::string& real) { return real.substr(0, real.size() * 2 / 3 + 123); }, true},
    {"header_only", [](const std::string& real) { return real.substr(0, 100); }, false},
    {"damaged_page", [](const std::string& real) {
         std::string out = real;
         for (size_t i = out.size() / 2; i < out.size() / 2 + 2000; ++i) out[i] = static_cast<char>(i * 37);
         return out;
     }, true},
};

TEST_F(StoreTest, BrokenFileIsMovedAsideAfterItsReadableKeysAreCarriedOver) {
    const std::regex asideName(R"(brimvault\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
    const std::string real = MakeRealDatabaseBytes();
    ASSERT_GT(real.size(), 40000u);
    int runs = 0;
    for (const auto& breakage : kBreakages) {
        SCOPED_TRACE(breakage.name);
        fs::remove_all(path_.parent_path());
        fs::create_directories(path_.parent_path());
        logged_.clear();
        const std::string broken = breakage.Break(real);
        WriteFile(path_, broken);
        const std::string staleWal = "stale wal bytes";
        WriteFile(path_.string() + "-wal", staleWal);
        size_t carried = 0;
        {
            Database db(path_);
            KeyValueStore store(db);
            ASSERT_TRUE(db.MovedAsideTo().has_value());
            const fs::path aside = *db.MovedAsideTo();
            EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
            EXPECT_EQ(aside.parent_path(), path_.parent_path());
            EXPECT_EQ(ReadFile(aside), broken);
            EXPECT_EQ(ReadFile(aside.string() + "-wal"), staleWal);
            ASSERT_EQ(Count(LogKind::Warning), 1);
            EXPECT_NE(logged_[0].message.find(path_.string()), std::string::npos) << logged_[0].message;
            EXPECT_NE(logged_[0].message.find(aside.string()), std::string::npos) << logged_[0].message;
            EXPECT_TRUE(db.IsPersistent());
            // What was carried over is exactly what the file held, never garbage.
            for (const auto& [key, value] : store.All()) {
                ASSERT_EQ(key, "padding-key-" + std::to_string(value) + std::string(150, 'x'));
            }
            carried = store.All().size();
            if (breakage.keepsSome) {
                EXPECT_GT(carried, 0u);
            }
            store.SetInt("Floor", 12);
        }
        Database db(path_);
        KeyValueStore store(db);
        EXPECT_FALSE(db.MovedAsideTo().has_value());
        EXPECT_EQ(store.GetInt("Floor"), 12);
        EXPECT_EQ(store.All().size(), carried + 1);
        EXPECT_EQ(MovedAsideFiles().size(), 1u);
        EXPECT_EQ(Count(LogKind::Error), 0);
        std::printf("%s: %zu of 600 keys carried over\n", breakage.name, carried);
        ++runs;
    }
    EXPECT_EQ(runs, static_cast<int>(std::size(kBreakages)));
}

// A prefs table that every save would fail on is corruption too: its readable keys go
// into a fresh file and saving works again.
TEST_F(StoreTest, PrefsTableOfTheWrongShapeIsRebuiltKeepingItsKeys) {
    struct Shape {
        const char* name;
        const char* sql;
        std::vector<std::pair<std::string, int>> kept;
    };
    const Shape shapes[] = {
        {"value_loosely_typed", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value NUMERIC); INSERT INTO prefs VALUES('Floor', 9), ('Odd', 'x')",
         {{"Floor", 9}}},
        {"no_primary_key", "CREATE TABLE prefs(key TEXT, value INTEGER NOT NULL); INSERT INTO prefs VALUES('Floor', 8)",
         {{"Floor", 8}}},
        {"extra_column", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT NOT NULL); "
                         "INSERT INTO prefs VALUES('Floor', 7, 'n')",
         {{"Floor", 7}}},
        {"no_value_column", "CREATE TABLE prefs(key TEXT PRIMARY KEY); INSERT INTO prefs VALUES('Floor')", {}},
        {"a_view", "CREATE VIEW prefs AS SELECT 'Floor' AS key, 6 AS value", {{"Floor", 6}}},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        fs::remove_all(path_.parent_path());
        logged_.clear();
        {
            Database db(path_);
            db.Exec(shape.sql);
        }
        {
            Database db(path_);
            KeyValueStore store(db);
            EXPECT_TRUE(db.MovedAsideTo().has_value());
            ASSERT_EQ(Count(LogKind::Warning), 1);
            EXPECT_NE(logged_[0].message.find("prefs"), std::string::npos) << logged_[0].message;
            EXPECT_EQ(store.All(), (KeyValueStore::Keys(shape.kept.begin(), shape.kept.end())));
            store.SetInt("DoubleDice", 3);
            EXPECT_EQ(store.UnsavedCount(), 0u);
        }
        const KeyValueStore::Keys reread = LoadSavedKeys(path_);
        EXPECT_EQ(reread.at("DoubleDice"), 3);
        EXPECT_EQ(reread.size(), shape.kept.size() + 1);
        EXPECT_EQ(Count(LogKind::Error), 0);
    }
}

// Two breakages within the same second must not overwrite the first moved-aside file.
TEST_F(StoreTest, EveryBrokenFileIsKept) {
    fs::create_directories(path_.parent_path());
    for (int i = 0; i < 3; ++i) {
        WriteFile(path_, "broken #" + std::to_string(i) + std::string(600, '!'));
        Database db(path_);
        KeyValueStore store(db);
        EXPECT_TRUE(db.MovedAsideTo().has_value());
    }
    auto files = MovedAsideFiles();
    ASSERT_EQ(files.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& file : files) contents.push_back(ReadFile(file).substr(0, 9));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"broken #0", "broken #1", "broken #2"}));
}

// A folder that cannot hold the file: the game plays on from memory and saves its
// changes once the folder can be made.
TEST_F(StoreTest, UnusableFolderKeepsChangesUntilTheFileCanBeMade) {
    fs::create_directories(dir_);
    WriteFile(dir_ / "data", "a file where the folder should be");
    {
        Database db(path_);
        EXPECT_EQ(db.State(), DatabaseState::Memory);
        EXPECT_EQ(Count(LogKind::Warning), 1);
        KeyValueStore store(db);
        store.SetInt("Floor", 2);
        store.SetInt("DoubleDice", 1);
        EXPECT_EQ(store.GetInt("Floor"), 2);
        EXPECT_EQ(store.UnsavedCount(), 2u);
        EXPECT_EQ(Count(LogKind::Error), 1);
        EXPECT_EQ(ReadFile(dir_ / "data"), "a file where the folder should be");

        fs::remove(dir_ / "data");
        fs::create_directories(path_.parent_path());
        store.SetInt("Floor", 3);
        EXPECT_EQ(store.UnsavedCount(), 0u);
        EXPECT_TRUE(db.IsPersistent());
    }
    const KeyValueStore::Keys saved = LoadSavedKeys(path_);
    EXPECT_EQ(saved, (KeyValueStore::Keys{{"DoubleDice", 1}, {"Floor", 3}}));
}

// Something that is not a file where the database should be is never moved or written.
TEST_F(StoreTest, ADirectoryInThePlaceOfTheFileIsLeftAlone) {
    fs::create_directories(path_ / "inside");
    Database db(path_);
    KeyValueStore store(db);
    EXPECT_EQ(db.State(), DatabaseState::Memory);
    store.SetInt("Floor", 2);
    EXPECT_EQ(store.GetInt("Floor"), 2);
    EXPECT_FALSE(db.MovedAsideTo().has_value());
    EXPECT_TRUE(fs::is_directory(path_ / "inside"));
    EXPECT_TRUE(MovedAsideFiles().empty());
}

// SQLite opening a FIFO waits for a writer that never comes, before the first frame. Each
// runs in a child with an alarm behind it, so a store that blocks fails instead of hanging.
TEST_F(StoreTest, ANamedPipeInThePlaceOfTheFileOrItsJournalIsRefusedWithoutBlocking) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(std::string("brimvault.db") + suffix);
        fs::create_directories(path_.parent_path());
        const fs::path fifo = path_.string() + suffix;
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const test::GuardedResult r = test::RunGuarded([&] {
            Database db(path_);
            KeyValueStore store(db);
            store.SetInt("Floor", 2);
            return std::to_string(static_cast<int>(db.State())) + " " + std::to_string(store.GetInt("Floor")) + " " +
                   db.Problem();
        });
        ASSERT_TRUE(r.finished) << "opening the store blocked";
        EXPECT_EQ(r.text.rfind(std::to_string(static_cast<int>(DatabaseState::Memory)) + " 2 ", 0), 0u) << r.text;
        EXPECT_NE(r.text.find(fifo.string() + " is a named pipe (FIFO), not a file"), std::string::npos) << r.text;
        struct stat info {};
        ASSERT_EQ(stat(fifo.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced";
        fs::remove_all(path_.parent_path());
    }
}

// ---- Kill test ----
//
// A child process increments kKeys keys round-robin, one transaction per write, until the
// parent SIGKILLs it at a random moment. Each key is only ever set to its previous value + 1,
// so after any kill the values must form a staircase: non-increasing along the key order,
// spread at most 1, each at least what the last check saw. A lost, torn or garbage write
// breaks the staircase; a damaged file fails the integrity check or gets moved aside.

constexpr int kKeys = 5;

std::string CrashKey(int i) { return "crash-key-" + std::to_string(i) + "'\""; }

[[noreturn]] void RunWriterChild(const fs::path& path, int readyFd, bool smallCheckpoints) {
    alarm(30);  // never outlive a parent that died
    // Any warning or error here would mean the parent's check let damage through.
    Log::SetEchoToStderr(false);
    Log::AddReceiver([](const std::string&, const std::string&, LogKind kind) {
        if (kind == LogKind::Warning) _exit(3);
        if (kind == LogKind::Error) _exit(4);
    });
    Database db(path);
    // Fold the WAL back into the file every few pages, so that kills also land in checkpoints.
    if (smallCheckpoints) db.Exec("PRAGMA wal_autocheckpoint = 4");
    KeyValueStore store(db);
    int values[kKeys];
    for (int i = 0; i < kKeys; ++i) values[i] = store.GetInt(CrashKey(i), 0);
    // Carry on the round where the last child was stopped: the first key behind key 0.
    int next = 0;
    for (int i = 1; i < kKeys; ++i) {
        if (values[i] < values[0]) {
            next = i;
            break;
        }
    }
    const char ready = 'r';
    if (write(readyFd, &ready, 1) != 1) _exit(5);
    // After each committed write, the total of all values tells the parent what is now on
    // the disk for sure. The pipe is non-blocking so a full pipe never holds the writer up; a
    // report is a few bytes, so it goes whole or not at all.
    fcntl(readyFd, F_SETFL, O_NONBLOCK);
    int32_t total = 0;
    for (int v : values) total += v;
    for (;;) {
        store.SetInt(CrashKey(next), ++values[next]);
        next = (next + 1) % kKeys;
        ++total;
        if (store.UnsavedCount() != 0) _exit(6);
        [[maybe_unused]] auto n = write(readyFd, &total, sizeof total);
    }
}

TEST_F(StoreTest, KillAtAnyMomentLeavesEveryKeyOldOrNew) {
    constexpr int kTargetKills = 400;
    const auto budget = std::chrono::seconds(45);
    const unsigned seed = std::random_device{}();
    std::mt19937 timing(seed);
    SCOPED_TRACE("timing seed " + std::to_string(seed));

    fs::create_directories(path_.parent_path());
    std::vector<int> last(kKeys, 0);
    int kills = 0, killsWhileWriting = 0, killsBeforeReady = 0, commitsChecked = 0;
    const auto start = std::chrono::steady_clock::now();

    while (kills < kTargetKills && std::chrono::steady_clock::now() - start < budget) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const bool smallCheckpoints = kills % 2 == 1;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RunWriterChild(path_, pipeFds[1], smallCheckpoints);
        }
        close(pipeFds[1]);

        // One kill in five lands anywhere, opening included; the rest amid the writes.
        std::string reports;
        bool sawReady = false;
        if (timing() % 5 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(timing() % 3000));
        } else {
            // Wait for the ready byte and a few committed writes, so that the kill lands amid
            // writes even on a loaded machine, then a random moment more.
            const unsigned bytesWanted = 1 + static_cast<unsigned>(sizeof(int32_t) * (timing() % 4));
            for (unsigned got = 0; got < bytesWanted;) {
                pollfd ready{pipeFds[0], POLLIN, 0};
                ASSERT_EQ(poll(&ready, 1, 10000), 1) << "writer never got ready";
                char buf[8];
                const auto n = read(pipeFds[0], buf, std::min<size_t>(sizeof buf, bytesWanted - got));
                ASSERT_GT(n, 0);
                sawReady = true;
                reports.append(buf, static_cast<size_t>(n));
                got += static_cast<unsigned>(n);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(timing() % 4000));
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The writer is gone, so these reads cannot block: the rest of its reports, or end of
        // file if it was killed while still opening.
        char buf[4096];
        for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) reports.append(buf, static_cast<size_t>(n));
        close(pipeFds[0]);
        const bool wasReady = sawReady || !reports.empty();
        // The newest total the writer saw committed before it died.
        int32_t committed = 0;
        if (reports.size() >= 1 + sizeof committed) {
            const size_t whole = (reports.size() - 1) / sizeof committed * sizeof committed;
            std::memcpy(&committed, reports.data() + 1 + whole - sizeof committed, sizeof committed);
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ++kills;
        killsBeforeReady += !wasReady;

        Database db(path_);
        ASSERT_FALSE(db.MovedAsideTo().has_value()) << "after kill " << kills;
        ASSERT_EQ(QueryText(db, "PRAGMA integrity_check"), "ok") << "after kill " << kills;
        KeyValueStore store(db);  // the first writer may have died before making the table
        ASSERT_LE(QueryInt(db, "SELECT count(*) FROM prefs"), kKeys);
        std::vector<int> now(kKeys);
        for (int i = 0; i < kKeys; ++i) {
            const bool has = store.HasKey(CrashKey(i));
            now[i] = store.GetInt(CrashKey(i), 0);
            ASSERT_EQ(has, now[i] > 0) << "key " << i << " after kill " << kills;
            ASSERT_GE(now[i], last[i]) << "key " << i << " went back after kill " << kills;
            if (i > 0) {
                ASSERT_LE(now[i], now[i - 1]) << "key " << i << " after kill " << kills;
                ASSERT_LE(now[0] - now[i], 1) << "key " << i << " after kill " << kills;
            }
        }
        int64_t total = 0;
        for (int v : now) total += v;
        ASSERT_GE(total, committed) << "a write reported committed is missing after kill " << kills;
        commitsChecked += committed > 0;
        killsWhileWriting += now != last;
        last = now;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int64_t writes = 0;
    for (int v : last) writes += v;
    std::printf("kill test: %d kills (%d after progress, %d before the writer was ready, %d checked against a "
                "reported commit), %lld writes, %.1f s\n",
                kills, killsWhileWriting, killsBeforeReady, commitsChecked, static_cast<long long>(writes), seconds);
    RecordProperty("kills", kills);
    RecordProperty("writes", static_cast<int>(writes));
    EXPECT_GE(kills, 150) << "too slow a machine to kill often enough in " << budget.count() << " s";
    // Most kills wait for committed writes first, so this holds on a loaded machine too.
    EXPECT_GE(killsWhileWriting, kills / 2);
    EXPECT_GE(commitsChecked, kills / 2);
    EXPECT_EQ(Count(LogKind::Warning) + Count(LogKind::Error), 0);
}

}  // namespace
}  // namespace bv
