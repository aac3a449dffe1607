// The saved keys and the event log over a file system that fails: every call of a short
// session in turn, and the disk calls a session costs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"
#include "platform/EventLog.h"
#include "support/FaultVfs.h"
#include "support/TempFolder.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
using test::FaultCall;
using test::FaultKind;

// VibrationOn is never changed by the session: it shows whether the file was read at all.
const KeyValueStore::Keys kBefore = {{"CurDiceType", 1}, {"DoubleDice", 3}, {"Floor", 7},
                                     {"SoundOn", 1},     {"TripleDice", 1}, {"VibrationOn", 0}};

// One step of a run as the game makes it: a saved key changed, or a service call recorded.
struct Step {
    const char* key;  // nullptr: a service call
    int value;
};

// A short run: boot calls, a silver roll, a floor cleared, a switch flipped, with the
// haptics and ads calls in between.
const std::vector<Step> kSession = {
    {nullptr, 0}, {nullptr, 0}, {"CurDiceType", 1}, {nullptr, 0}, {"DoubleDice", 2}, {nullptr, 0}, {nullptr, 0},
    {"Floor", 8},  {nullptr, 0}, {"DoubleDice", 1}, {"TripleDice", 3}, {nullptr, 0}, {"SoundOn", 0}, {"Floor", 9},
};

struct SessionResult {
    KeyValueStore::Keys inMemory;
    // Nothing of the file could be read (every open failing).
    bool unread = false;
    // The keys at each save attempt, from the last one reported done onwards: the file
    // must hold one of them.
    std::vector<KeyValueStore::Keys> possibleOnDisk;
};

SessionResult PlaySession(const fs::path& data) {
    SessionResult result;
    Database db(data / "brimvault.db");
    KeyValueStore store(db);
    EventLog events(data / "events.db");
    result.unread = !store.HasKey("VibrationOn");
    result.possibleOnDisk = {kBefore};
    for (const Step& step : kSession) {
        if (!step.key) {
            events.Record("haptics", "Haptic", "Selection");
            continue;
        }
        store.SetInt(step.key, step.value);
        if (store.UnsavedCount() == 0) result.possibleOnDisk.clear();
        result.possibleOnDisk.push_back(store.All());
    }
    // As at the end of a run: one last try.
    if (store.Flush()) result.possibleOnDisk = {store.All()};
    result.inMemory = store.All();
    return result;
}

std::vector<std::string> AsideFiles(const fs::path& data) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path().filename());
    }
    return found;
}

struct StoreFaultTest : ::testing::Test {
    test::TempFolder folder{"faults"};
    fs::path base = folder / "base";
    int receiver = 0;
    std::vector<std::string> errors;

    void SetUp() override {
        Log::SetEchoToStderr(false);
        receiver = Log::AddReceiver([this](const std::string& m, const std::string&, LogKind kind) {
            if (kind == LogKind::Error) errors.push_back(m);
        });
        Database db(base / "brimvault.db");
        KeyValueStore store(db);
        for (const auto& [key, value] : kBefore) store.SetInt(key, value);
    }
    void TearDown() override {
        Log::RemoveReceiver(receiver);
        Log::SetEchoToStderr(true);
    }
    fs::path FreshCopy(const std::string& name) {
        const fs::path data = folder / name;
        fs::remove_all(data);
        fs::copy(base, data, fs::copy_options::recursive);
        return data;
    }
};

TEST_F(StoreFaultTest, AFaultAtAnyCallOfASessionLosesNothingAndMovesNothingAside) {
    test::FaultVfs vfs;
    PlaySession(FreshCopy("count"));
    const int total[] = {vfs.Calls(FaultCall::Open), vfs.Calls(FaultCall::Write), vfs.Calls(FaultCall::Sync)};
    ASSERT_GT(total[1], 5);
    ASSERT_GT(total[2], 5);

    int runs = 0, fired = 0, heldBack = 0, unread = 0;
    for (const FaultCall call : {FaultCall::Open, FaultCall::Write, FaultCall::Sync}) {
        for (const FaultKind kind : {FaultKind::DiskFull, FaultKind::IoError, FaultKind::ReadOnly}) {
            for (int n = 1; n <= total[static_cast<int>(call)]; ++n) {
                // Once (a passing hiccup), and for good (the disk stays full for the rest of the run).
                for (const bool forGood : {false, true}) {
                    const std::string name = std::string(test::Name(call)) + "_" + test::Name(kind) + "_" + std::to_string(n) +
                                             (forGood ? "_on" : "_once");
                    SCOPED_TRACE(name);
                    const fs::path data = FreshCopy("run");
                    vfs.Arm(call, kind, n, forGood ? 1 << 30 : 1);
                    const SessionResult result = PlaySession(data);
                    fired += vfs.Fired() > 0;
                    vfs.Disarm();
                    ++runs;

                    // The game went on from what it could read and what it changed since.
                    KeyValueStore::Keys played = result.unread ? KeyValueStore::Keys{} : kBefore;
                    for (const Step& step : kSession) {
                        if (step.key) played[step.key] = step.value;
                    }
                    ASSERT_EQ(result.inMemory, played);
                    unread += result.unread;
                    // Only a file that every open failed on goes unread, and it is left as it was.
                    if (result.unread) {
                        ASSERT_TRUE(forGood && call == FaultCall::Open);
                        ASSERT_EQ(LoadSavedKeys(data / "brimvault.db"), kBefore);
                        continue;
                    }
                    // Nothing moved aside, nothing half-written, nothing committed lost.
                    ASSERT_EQ(AsideFiles(data), std::vector<std::string>{});
                    const KeyValueStore::Keys onDisk = LoadSavedKeys(data / "brimvault.db");
                    ASSERT_NE(std::find(result.possibleOnDisk.begin(), result.possibleOnDisk.end(), onDisk),
                              result.possibleOnDisk.end());
                    // A fault that passes is made good before the run ends.
                    if (!forGood) {
                        ASSERT_EQ(onDisk, played);
                    }
                    heldBack += onDisk != played;
                }
            }
        }
    }
    std::printf("%d faulty sessions (%d calls: %d opens, %d writes, %d syncs); %d faults hit, %d runs ended with changes "
                "held back, %d could not read the file at all\n",
                runs, total[0] + total[1] + total[2], total[0], total[1], total[2], fired, heldBack, unread);
    EXPECT_EQ(fired, runs);
    EXPECT_GT(heldBack, 0) << "no fault kept a change from the disk: the sweep tested nothing";
}

// Every saved-key change costs one sync; the event log costs none, however busy.
TEST_F(StoreFaultTest, SyncsFollowSavedKeyChangesNotEvents) {
    test::FaultVfs vfs;
    const fs::path data = FreshCopy("syncs");
    Database db(data / "brimvault.db");
    KeyValueStore store(db);
    EventLog events(data / "events.db");
    vfs.ResetCounts();
    int changes = 0;
    for (int i = 0; i < 600; ++i) {
        events.Record(i % 2 ? "haptics" : "ads", "Call", std::to_string(i));
        if (i % 100 == 0) {
            store.SetInt("Floor", 10 + i);
            ++changes;
        }
    }
    store.SetInt("Floor", 510);  // no change
    events.Flush();
    // The first commit into a fresh WAL also syncs its header.
    EXPECT_GE(vfs.Syncs("brimvault.db"), changes);
    EXPECT_LE(vfs.Syncs("brimvault.db"), changes + 1);
    EXPECT_EQ(vfs.Syncs("events.db"), 0);
    EXPECT_GE(vfs.Calls(FaultCall::Write), changes);
    EXPECT_EQ(events.Recent(1000).size(), 600u);
}

// The event log's damage or loss never reaches the saved keys.
TEST_F(StoreFaultTest, ADamagedEventFileIsReplacedAndTheKeysAreUntouched) {
    const fs::path data = FreshCopy("events");
    {
        EventLog events(data / "events.db");
        for (int i = 0; i < 300; ++i) events.Record("ads", "Show", std::string(100, 'a'));
    }
    std::string bytes = test::ReadWholeFile(data / "events.db");
    ASSERT_GT(bytes.size(), 20000u);
    for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(i * 31);
    test::WriteWholeFile(data / "events.db", bytes);
    const std::string keysBefore = test::ReadWholeFile(data / "brimvault.db");
    {
        EventLog events(data / "events.db");
        events.Record("ads", "Show");
        EXPECT_EQ(events.Recent(10).size(), 1u);
    }
    EXPECT_EQ(LoadSavedKeys(data / "brimvault.db"), kBefore);
    EXPECT_EQ(test::ReadWholeFile(data / "brimvault.db"), keysBefore);
}

// Where the event file cannot be made, the run's events are kept in memory, and go to the
// file once it can be made.
TEST_F(StoreFaultTest, AnEventLogWithoutAFileKeepsTheRunsEvents) {
    test::WriteWholeFile(folder / "blocked", "a file where the folder should be");
    const fs::path file = folder.Root() / "blocked" / "events.db";
    EventLog events(file);
    for (int i = 0; i < 150; ++i) events.Record("haptics", "Haptic", std::to_string(i));
    EXPECT_EQ(events.Recent(1000).size(), 150u);
    fs::remove(folder / "blocked");
    fs::create_directories(folder / "blocked");
    events.Record("ads", "Show");
    events.Flush();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(events.Find("ads", "Show").size(), 1u);
    EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace bv
