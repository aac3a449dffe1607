// settings.json: what a damaged or strange file gives, that a write is whole or not at all,
// and a run of the game on a partly broken file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/SettingsFile.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "support/Guarded.h"
#include "support/TempFolder.h"
#include "tests/app/RunBinary.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

// One row of the table of files. The row's make function builds what stands at settings.json, and
// the other two strings are compared character by character with what the read returned and
// logged.
struct SettingsFileCase {
    const char* name;
    void (*make)(const fs::path& file);
    /// The settings read, as the file would hold them.
    const char* settings;
    /// The one log line after the file's name; empty: no line at all.
    const char* warning;
};

// Compared as text with ToJson().dump(), so the order of the keys and the lack of spaces count. A
// new setting has to be added here and in the two rows below that spell out their own result.
constexpr const char* kDefaults =
    R"({"effectsVolume":100,"fullscreen":false,"language":"system","musicVolume":100,"reducedMotion":"system","textSize":"normal"})";

// Opening a FIFO to read waits until somebody opens it to write, and here nobody does. A failed
// ASSERT returns from this helper alone, so the calling test still runs on to its read.
void Fifo(const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }
// The device never reaches an end of file, so reading until the end would not return. It stands
// behind a symbolic link, so the kind has to be judged by the target and not by the link.
void LinkToDevZero(const fs::path& file) { fs::create_symlink("/dev/zero", file); }
void Folder(const fs::path& file) { fs::create_directory(file); }
// The file begins with a good setting and is then stretched with zero bytes to 200 * 1048576 =
// 209715200 bytes. The expected volume is 100 and not 40, which shows that nothing of an oversized
// file is used.
void Huge(const fs::path& file) {
    test::WriteWholeFile(file, "{\"musicVolume\": 40}");
    fs::resize_file(file, 200u << 20);  // sparse
}
void Missing(const fs::path&) {}
// Cut off inside the object, so the parse fails for want of a closing brace.
void NotJson(const fs::path& file) { test::WriteWholeFile(file, "{\"musicVolume\": 4"); }
// This parses as JSON, unlike NotJson, but the top level is an array, so there are no keys to look
// settings up by.
void NotAnObject(const fs::path& file) { test::WriteWholeFile(file, "[40, 90]"); }
// Three values are bad (150, "xx", "yes") and two are good (40, "large" and, for reducedMotion,
// true as well). The good ones must survive their neighbours, and the unknown key "someday"
// appears neither in the result nor in the log line.
void PartlyBad(const fs::path& file) {
    test::WriteWholeFile(file, R"({"musicVolume": 150, "effectsVolume": 40, "language": "xx", "textSize": "large",
                                  "fullscreen": "yes", "reducedMotion": true, "someday": 1})");
}
// Apart from textSize each value differs from its default, so a reader that quietly fell back
// would be caught. musicVolume 0 is the lower end of the range and must not be taken for a missing
// value.
void AllGood(const fs::path& file) {
    test::WriteWholeFile(file, R"({"musicVolume": 0, "effectsVolume": 35, "language": "pt_BR", "textSize": "normal",
                                  "fullscreen": true, "reducedMotion": false})");
}

class SettingsFileTest : public testing::TestWithParam<SettingsFileCase> {};

// Each read runs in a child with an alarm behind it: a FIFO or a device read carelessly hangs
// the start.
TEST_P(SettingsFileTest, WhatIsWrongTakesItsDefaultWithOneLogLineNamingTheFile) {
    const SettingsFileCase& c = GetParam();
    test::TempFolder dir("settings");
    const fs::path file = dir.Root() / "settings.json";
    c.make(file);
    // What the lambda changes stays in the child's memory, the vector of lines included.
    // Everything the checks need must therefore travel back in the returned text.
    const test::GuardedResult r = test::RunGuarded([&] {
        std::vector<std::string> lines;
        // Not switched on again, because the setting belongs to the child and ends with it.
        Log::SetEchoToStderr(false);
        const int id = Log::AddReceiver([&](const std::string& m, const std::string&, LogKind) { lines.push_back(m); });
        const Settings settings = ReadSettings(file);
        Log::RemoveReceiver(id);
        // The settings come first, then each log line after a line break. A second, unexpected
        // line would lengthen the text and fail the comparison below.
        std::string text = settings.ToJson().dump();
        for (const auto& line : lines) text += "\n" + line;
        return text;
    });
    ASSERT_TRUE(r.finished) << "reading settings.json blocked";
    // An empty warning adds neither a line break nor the path, so Missing expects the settings
    // alone. For Folder the text is the defaults, a line break, the path, then " is a folder;
    // every setting is at its default".
    const std::string expected = std::string(c.settings) + (*c.warning ? "\n" + file.string() + c.warning : "");
    EXPECT_EQ(r.text, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileTest,
    testing::Values(
        SettingsFileCase{"Missing", Missing, kDefaults, ""},
        SettingsFileCase{"Fifo", Fifo, kDefaults, " is a named pipe (FIFO), not a file; every setting is at its default"},
        SettingsFileCase{"LinkToDevZero", LinkToDevZero, kDefaults, " is a device, not a file; every setting is at its default"},
        SettingsFileCase{"Folder", Folder, kDefaults, " is a folder; every setting is at its default"},
        SettingsFileCase{"TwoHundredMegabytes", Huge, kDefaults, " is larger than 64 KB; every setting is at its default"},
        SettingsFileCase{"NotAnObject", NotAnObject, kDefaults,
                         ": expected an object of settings; every setting is at its default"},
        SettingsFileCase{"PartlyBad", PartlyBad,
                         R"({"effectsVolume":40,"fullscreen":false,"language":"system","musicVolume":100,"reducedMotion":true,"textSize":"large"})",
                         ": musicVolume 150 is outside 0 to 100, fullscreen is not true or false, language \"xx\" is not "
                         "\"system\" nor a language the game speaks; those are at the default"},
        SettingsFileCase{"AllGood", AllGood,
                         R"({"effectsVolume":35,"fullscreen":true,"language":"pt_BR","musicVolume":0,"reducedMotion":false,"textSize":"normal"})",
                         ""}),
    [](const testing::TestParamInfo<SettingsFileCase>& p) { return p.param.name; });

// A regular file cannot block the read, so this one runs in the test's own process. Only the start
// and the closing phrase of the message are checked, leaving the words between them free.
TEST(SettingsFileTest, ABrokenJsonFileIsNamedWithWhereItBreaks) {
    test::TempFolder dir("settings");
    const fs::path file = dir.Root() / "settings.json";
    NotJson(file);
    std::vector<std::string> lines;
    Log::SetEchoToStderr(false);
    const int id = Log::AddReceiver([&](const std::string& m, const std::string&, LogKind) { lines.push_back(m); });
    EXPECT_EQ(ReadSettings(file), Settings{});
    // The receiver holds a reference to the local vector, so it has to go before the vector does.
    // The echo is turned back on for the tests that follow in this process.
    Log::RemoveReceiver(id);
    Log::SetEchoToStderr(true);
    // An ASSERT, because the next lines index the first element.
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the very start, so this means "begins with the path
    // and a colon".
    EXPECT_EQ(lines[0].rfind(file.string() + ":", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("every setting is at its default"), std::string::npos) << lines[0];
}

TEST(SettingsFileTest, WrittenSettingsReadBackWholeAndLeaveNoSideFile) {
    test::TempFolder dir("settings");
    const fs::path file = dir.Root() / "settings.json";
    // An older file already stands there, so the write has to replace it. Its 10 differs from the
    // 30 written later, which would expose a write that did nothing.
    test::WriteWholeFile(file, "{\"musicVolume\": 10}");
    Settings settings;
    settings.SetMusicVolume(30);
    settings.ChooseLanguage(Language::Korean);
    settings.SetReducedMotion(false);
    settings.SetText(TextSize::Large);
    WriteSettings(file, settings);
    EXPECT_EQ(ReadSettings(file), settings);
    // The folder must list exactly this one path. A temporary file left beside it would show up as
    // a second entry.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir.Root()), {}), std::vector<fs::path>{file});
}

TEST(SettingsFileTest, WhatStandsThereAndIsNoFileIsLeftAloneWithOneLogLine) {
    test::TempFolder dir("settings");
    const fs::path file = dir.Root() / "settings.json";
    Fifo(file);
    // Opening a FIFO to write waits for a reader, so the write needs the same guard as the reads.
    const test::GuardedResult r = test::RunGuarded([&] {
        Log::SetEchoToStderr(false);
        std::string logged;
        // Messages are joined without a separator, so a second one would break the exact
        // comparison.
        const int id = Log::AddReceiver([&](const std::string& m, const std::string&, LogKind) { logged += m; });
        WriteSettings(file, Settings{});
        Log::RemoveReceiver(id);
        return logged;
    });
    ASSERT_TRUE(r.finished) << "writing settings.json blocked";
    EXPECT_EQ(r.text, "cannot keep the settings: " + file.string() + " is a named pipe (FIFO), not a file");
    // Still a FIFO: a write that renamed a new file over the path would leave a regular file here.
    EXPECT_TRUE(fs::is_fifo(file));
}

// The whole game on a partly broken file: it plays, says once what it set aside, keeps what
// was good, and writes nothing until the player changes a setting.
TEST(SettingsFileTest, TheGameStartsFromAPartlyBrokenFileAndLeavesItAsItWas) {
    test::TempFolder dir("settings-run");
    fs::create_directories(dir.Root() / "user" / "data");
    // The place follows from "--data-dir user", which is taken relative to the run's folder, as
    // dump.json is below.
    const fs::path file = dir.Root() / "user" / "data" / "settings.json";
    // One value of the wrong type between two good ones, and both good ones differ from the
    // defaults, so keeping them can be seen.
    const std::string broken = R"({"musicVolume": "loud", "effectsVolume": 40, "language": "de"})";
    test::WriteWholeFile(file, broken);
    const RunResult run = RunBrimvault("--headless --seconds 2.5 --data-dir user --dump-state dump.json", dir.Root());
    ASSERT_EQ(run.status, 0) << run.err;
    // The search starts at "user/data", so whatever the log puts before the path does not matter.
    // With a single bad setting the message says "it is" where the table above has "those are".
    EXPECT_NE(run.err.find("user/data/settings.json: musicVolume is not a whole number; it is at the default"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("speaking de"), std::string::npos) << run.err;
    const Json dump = Json::parse(test::ReadWholeFile(dir.Root() / "dump.json"));
    EXPECT_EQ(dump["settings"]["musicVolume"], 100);
    EXPECT_EQ(dump["settings"]["effectsVolume"], 40);
    EXPECT_EQ(dump["SoundManager"]["BGMVolume"], 0.3f) << "the music at the game's own volume";
    // Compared byte for byte: rewriting the file with the corrected settings would lose the
    // player's own text.
    EXPECT_EQ(test::ReadWholeFile(file), broken);
}

}  // namespace
}  // namespace bv
