/*
 * Runs LogManager as a component in a real engine and checks what it leaves on disk. Adding the
 * component picks the file, creates it and clears out old ones; the first engine step runs Start,
 * which registers it as a receiver of the global Log, and from then on messages reach the file
 * until the engine is destroyed. The remaining tests make the folder or the file unusable and
 * check that the game carries on. Paths and the echo setting are global state, so the fixture sets
 * them for each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/scene/Engine.h"
#include "game/services/LogManager.h"
#include "support/TempFolder.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

struct LogManagerTest : ::testing::Test {
    // Must stay declared before root, which is initialised from it.
    test::TempFolder folder{"log"};
    fs::path root = folder.Root();
    void SetUp() override {
        fs::create_directories(root / "data");
        Application::SetDataPath(root / "data");
        // The log folder is only named, not created: making it is the logger's job, and one test
        // puts a plain file in its place.
        Application::SetLogPath(root / "logs");
        Log::SetEchoToStderr(false);
    }
    void TearDown() override {
        // The echo is switched back on because the setting outlives the fixture and would silence
        // later tests in the same process.
        Log::SetEchoToStderr(true);
    }
};

TEST_F(LogManagerTest, EachStartWritesItsOwnUuidNamedFileInTheLogFolder) {
    Engine engine;
    auto& first = engine.CreateObject("Log1").AddComponent<LogManager>();
    auto& second = engine.CreateObject("Log2").AddComponent<LogManager>();
    fs::path p1 = first.LogFilePath, p2 = second.LogFilePath;
    EXPECT_NE(p1, p2);
    EXPECT_EQ(p1.parent_path(), root / "logs");
    // The form of a random UUID in lower case: the third group starts with the version digit 4,
    // and the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(p1.filename().string(),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.log")));
    EXPECT_TRUE(fs::exists(p1));
    // No engine step has run yet, so the file exists and is empty before Start.
    EXPECT_EQ(fs::file_size(p1), 0u);
}

TEST_F(LogManagerTest, EachEntryStartsALineWithItsTimeAndLeavesNoLineEmpty) {
    Engine engine;
    auto& log = engine.CreateObject("Log").AddComponent<LogManager>();
    Log::Info("before start is not recorded");
    engine.StepFixed();  // Start registers the receiver
    Log::Info("Closed rewarded from: house -> Completed True");
    // The message holds an empty line and both strings end in a newline. The file must show
    // neither as an empty line: later lines of the message and the trace follow with a leading
    // tab, so only a new entry starts with a time.
    Log::Write(LogKind::Exception, "line one\n\nline two\n", "at Monster.Update\nat frame\n");
    log.LogError("direct");
    const std::string text = test::ReadWholeFile(log.LogFilePath);
    // Local time with its offset from UTC, to the millisecond.
    const std::string time = R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}[+-]\d{2}:\d{2})";
    std::regex expected(time + R"(\t\[Log\] Closed rewarded from: house -> Completed True\n)" +
                        time + R"(\t\[Exception\] line one\n\tline two\n\tat Monster.Update\n\tat frame\n)" +
                        time + R"(\t\[Error\] direct\n)");
    // regex_match needs the whole text to fit, so the message logged before Start would fail the
    // test if it had been recorded.
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(LogManagerTest, TheReceiverGoesWithItsEngine) {
    std::string path;
    {
        Engine engine;
        auto& log = engine.CreateObject("Log").AddComponent<LogManager>();
        engine.StepFixed();
        // Copied out because the component, and the path it holds, go with the engine at the end
        // of this block.
        path = log.LogFilePath;
        Log::Info("while the engine runs");
    }
    Log::Info("after the engine is gone");
    const std::string text = test::ReadWholeFile(path);
    EXPECT_NE(text.find("while the engine runs"), std::string::npos);
    EXPECT_EQ(text.find("after the engine is gone"), std::string::npos) << text;
}

TEST_F(LogManagerTest, UnwritableLogFolderLeavesThePathEmptyAndTheGameRunning) {
    // The temporary stream is closed at the end of this statement, leaving a plain file under the
    // folder's name, so the folder cannot be created.
    std::ofstream(root / "logs") << "a file where the folder should be";
    Engine engine;
    ::testing::internal::CaptureStderr();
    auto& log = engine.CreateObject("Log").AddComponent<LogManager>();
    engine.StepFixed();
    Log::Info("goes nowhere");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.LogFilePath.empty());
    EXPECT_NE(err.find("cannot create log folder"), std::string::npos) << err;
}

TEST_F(LogManagerTest, FailingWritesAreDroppedAndReportedOnceWithoutFeedingTheLog) {
    Engine engine;
    auto& log = engine.CreateObject("Log").AddComponent<LogManager>();
    engine.StepFixed();
    fs::remove(log.LogFilePath);
    // A directory under the file's own name cannot be opened for writing, so each later write
    // fails.
    fs::create_directory(log.LogFilePath);  // appending now fails
    int seen = 0;
    // Counts what passes through the log: the two messages make 2, and a write failure reported
    // through Log would raise it.
    int id = Log::AddReceiver([&](const std::string&, const std::string&, LogKind) { ++seen; });
    ::testing::internal::CaptureStderr();
    Log::Info("one");
    Log::Info("two");
    std::string err = ::testing::internal::GetCapturedStderr();
    // The receiver holds a reference to the local counter, so it must be removed before the test
    // returns.
    Log::RemoveReceiver(id);
    EXPECT_EQ(seen, 2) << "the failure must not come back as a log message";
    size_t first = err.find("cannot write log file");
    // Asserted because the next search starts at first + 1, which would wrap round to 0 if nothing
    // had been found.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(err.find("cannot write log file", first + 1), std::string::npos) << "reported once";
}

TEST_F(LogManagerTest, AStartKeepsTheNewestTwentyLogFilesAndNothingElseGoes) {
    // 25 files of earlier runs, the oldest first, and two files that are not this logger's.
    const fs::path logs = root / "logs";
    fs::create_directories(logs);
    const auto now = fs::file_time_type::clock::now();
    std::vector<fs::path> earlier;
    for (int i = 0; i < 25; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "%08x-0000-4000-8000-%012x.log", 0xabc00000u + i, i);
        earlier.push_back(logs / name);
        test::WriteWholeFile(earlier.back(), "old run\n");
        // Ages are set explicitly, from 100 hours for the first file down to 76 for the last,
        // since files written in quick succession might share a time.
        fs::last_write_time(earlier.back(), now - std::chrono::hours(100 - i));
    }
    // One name is no UUID and the other is in upper case, which the logger does not write. At 1000
    // hours they are the oldest files, so they would go first if they were counted.
    for (const char* other : {"notes.log", "ABC00000-0000-4000-8000-000000000000.log"}) {
        test::WriteWholeFile(logs / other, "keep me\n");
        fs::last_write_time(logs / other, now - std::chrono::hours(1000));
    }

    Engine engine;
    auto& log = engine.CreateObject("Log").AddComponent<LogManager>();
    int kept = 0;
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fs::exists(earlier[i]), i >= 6);  // the six oldest go: 19 earlier and this run's
        kept += fs::exists(earlier[i]) ? 1 : 0;
    }
    // Adds this run's own file to the earlier ones kept: 19 + 1 = 20.
    EXPECT_EQ(kept + 1, static_cast<int>(LogManager::kKeptLogFiles));
    EXPECT_TRUE(fs::exists(log.LogFilePath));
    EXPECT_TRUE(fs::exists(logs / "notes.log"));
    EXPECT_TRUE(fs::exists(logs / "ABC00000-0000-4000-8000-000000000000.log"));
}

}  // namespace
}  // namespace bv
