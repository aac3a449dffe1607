/*
 * Pins the command line at two levels: ParseOptions is called directly for values, defaults and
 * refusals, and the built binary is run for its exit statuses and messages. A refused line is a
 * UsageError from the parser and status 2 from the binary. Paths that cannot be used are tried in
 * temporary folders, with a separate status for a state dump that fails at exit and for an
 * unusable user folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"
#include "tests/app/RunBinary.h"

namespace bv {
namespace {

// Both ways of giving a value, as the next word or after an equals sign, are mixed in one line
// with flags that take none, so a flag that took too many or too few words would upset those after
// it.
TEST(CommandLineTest, ReadsEveryFlagInBothForms) {
    Options o = ParseOptions({"--data-dir", "/tmp/u", "--assets=/tmp/a", "--headless", "--screen", "720x1280",
                              "--seconds", "2.5", "--script=s.txt", "--seed", "4294967295", "--ads", "none",
                              "--signin=fail", "--report", "fail", "--dump-state", "out.json", "--quit-at-first-frame",
                              "--lang", "pt_BR", "--reduced-motion", "--text-size", "large"});
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/u"));
    EXPECT_EQ(o.assetsDir, std::filesystem::path("/tmp/a"));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.screen, std::make_pair(720, 1280));
    EXPECT_DOUBLE_EQ(o.seconds.value(), 2.5);
    EXPECT_EQ(o.script, std::filesystem::path("s.txt"));
    // The largest value that fits in 32 unsigned bits; one more is among the refused values in the
    // next test.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.ads, AdsMode::None);
    EXPECT_EQ(o.signin, ServiceMode::Fail);
    EXPECT_EQ(o.report, ServiceMode::Fail);
    EXPECT_EQ(o.dumpState, std::filesystem::path("out.json"));
    EXPECT_TRUE(o.quitAtFirstFrame);
    EXPECT_EQ(o.language, "pt_BR");
    EXPECT_TRUE(o.reducedMotion);
    EXPECT_EQ(o.textSize, TextSize::Large);
    EXPECT_FALSE(o.help);

    // With no arguments the service modes have real defaults, while screen, seconds, language and
    // text size stay empty, so that "not given" can be told from a chosen value.
    Options defaults = ParseOptions(std::vector<std::string>{});
    EXPECT_FALSE(defaults.headless);
    EXPECT_FALSE(defaults.screen);
    EXPECT_FALSE(defaults.seconds);
    EXPECT_EQ(defaults.ads, AdsMode::Available);
    EXPECT_EQ(defaults.signin, ServiceMode::Ok);
    EXPECT_EQ(defaults.report, ServiceMode::Ok);
    EXPECT_FALSE(defaults.quitAtFirstFrame);
    EXPECT_FALSE(defaults.language);
    EXPECT_FALSE(defaults.reducedMotion);
    EXPECT_FALSE(defaults.textSize);
    EXPECT_EQ(ParseOptions({"--text-size=normal"}).textSize, TextSize::Normal);
    EXPECT_EQ(ParseOptions({"--lang=ja"}).language, "ja");
    EXPECT_EQ(ParseOptions({"--ads", "off"}).ads, AdsMode::Off);
    // Zero seconds is a value of its own, distinct from leaving the flag out.
    EXPECT_DOUBLE_EQ(ParseOptions({"--seconds", "0"}).seconds.value(), 0.0);
    EXPECT_TRUE(ParseOptions({"--help"}).help);
    EXPECT_TRUE(ParseOptions({"--version"}).version);
}

TEST(CommandLineTest, RefusesBadFlagsAndValues) {
    // Besides unknown flags and missing values, the list holds near misses: trailing characters,
    // wrong letter case, an empty value and numbers just out of range. "1e3" is refused although
    // it is a number, and so is a value given to a switch that takes none, such as --headless=yes.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},
        {"-x"},
        {"stray"},
        {"--screen"},
        {"--screen", "1080"},
        {"--screen", "1080x"},
        {"--screen", "0x100"},
        {"--screen", "-5x100"},
        {"--screen", "100x100000"},
        {"--screen", "12ax100"},
        {"--seconds", "soon"},
        {"--seconds", "-1"},
        {"--seconds", "1e3"},
        {"--seconds", "nan"},
        {"--seconds", "10000000000"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", "7x"},
        {"--ads", "sometimes"},
        {"--signin", "OK"},
        {"--report", ""},
        {"--data-dir"},
        {"--data-dir="},
        {"--headless=yes"},
        {"--reduced-motion=off"},
        {"--lang"},
        {"--lang="},
        {"--text-size"},
        {"--text-size", "huge"},
        {"--text-size", "Large"},
    };
    for (auto& args : bad) {
        std::string line;
        for (auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_THROW(ParseOptions(args), UsageError);
    }
}

// The limit must be written out as 1000000000; a stream's default format would print such a double
// as 1e+09.
TEST(CommandLineTest, SecondsOutOfRangeNameTheRangeInPlainDigits) {
    for (const char* seconds : {"10000000000", "-1"}) {
        SCOPED_TRACE(seconds);
        try {
            ParseOptions({"--seconds", seconds});
            // Reached only when nothing was thrown; without it an accepted value would pass the
            // test. EXPECT_THROW would check the type of the exception but not its text.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "--seconds: '" + std::string(seconds) + "' is not a number of seconds from 0 to 1000000000");
        }
    }
}

// A script path that does not exist counts as a bad command line too, not as a failure of the run.
TEST(CommandLineTest, TheBinaryExitsTwoWithUsageForABadCommandLine) {
    for (std::string args : {"--frobnicate", "--screen 12", "--seconds", "--ads maybe", "--script /nonexistent/s.txt"}) {
        SCOPED_TRACE(args);
        RunResult r = RunBrimvault(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: brimvault"), std::string::npos) << r.err;
        // Searching backwards from position 0 can match only at the very start, so this asks that
        // the output begins with the program's name.
        EXPECT_EQ(r.err.rfind("brimvault: ", 0), 0u) << r.err;
    }
}

// Each case runs in the temporary folder, so the relative paths in the arguments appear unchanged
// in the expected message.
TEST(CommandLineTest, AScriptOrDumpThatCannotBeUsedIsRefusedBeforeTheRunWithOneLine) {
    test::TempFolder dir("app");
    std::filesystem::create_directories(dir.Root() / "folder");
    dir.Write("huge.txt", "0 quit\n");
    // 200 << 20 is 209715200 bytes, far over the 4 MB limit. The file starts with a proper script
    // line, so its size is the reason for the refusal.
    std::filesystem::resize_file(dir.Root() / "huge.txt", 200u << 20);  // sparse: no room taken
    struct Case {
        std::string name;
        std::string args;
        std::string line;
    };
    const Case cases[] = {
        {"ScriptIsAFolder", "--script folder", "brimvault: --script: folder is a folder\n"},
        {"ScriptMissing", "--script none.txt", "brimvault: --script: none.txt cannot be read (No such file or directory)\n"},
        // Endless: read whole, it would take all the memory there is.
        {"ScriptIsADevice", "--script /dev/zero", "brimvault: --script: /dev/zero is a device, not a file\n"},
        {"ScriptTooLarge", "--script huge.txt", "brimvault: --script: huge.txt is larger than 4 MB\n"},
        {"DumpIsAFolder", "--dump-state folder", "brimvault: --dump-state: folder is a folder\n"},
        {"DumpInAMissingFolder", "--dump-state nowhere/d.json",
         "brimvault: --dump-state: cannot write nowhere/d.json (no such folder)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Headless and a tenth of a second keep the run short even if a case is wrongly accepted.
        RunResult r = RunBrimvault("--headless --seconds 0.1 --data-dir user " + c.args, dir.Root());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
        // A run would make its user folder here, so a missing folder shows that the refusal came
        // first.
        EXPECT_FALSE(std::filesystem::exists(dir.Root() / "user")) << "the game ran";
    }
}

// On Linux /dev/full can be opened but each write to it fails for lack of space. It therefore gets
// past the checks made before the run and fails only when the dump is written, which gives status
// 5 and not 2.
TEST(CommandLineTest, ADumpThatFailsToWriteAtExitIsStatusFive) {
    test::TempFolder dir("app");
    RunResult r = RunBrimvault("--headless --seconds 0.1 --data-dir user --dump-state /dev/full", dir.Root());
    EXPECT_EQ(r.status, 5) << r.err;
    EXPECT_NE(r.err.find("brimvault: --dump-state: cannot write /dev/full (No space left on device)\n"), std::string::npos)
        << r.err;
}

TEST(CommandLineTest, TheBinaryPrintsHelpAndVersion) {
    RunResult help = RunBrimvault("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--data-dir", "--assets", "--headless", "--screen", "--seconds", "--script", "--seed", "--ads",
                             "--signin", "--report", "--dump-state", "--lang", "--reduced-motion", "--text-size", "--help",
                             "--version"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    // The spaces around the digit are part of the text searched for, so a stray digit elsewhere in
    // the help cannot match.
    for (const char* status : {"  0  a normal quit", "  1  any other failure", "  2  a bad command line", "  3  the game's data",
                               "  4  the user folder cannot be used", "  5  the state dump could not be written",
                               "  6  progress made in this run could not be saved"})
        EXPECT_NE(help.out.find(status), std::string::npos) << status;
    RunResult version = RunBrimvault("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("brimvault ", 0), 0u) << version.out;
}

// A user folder the game cannot use at all ends the run at once, in one line, with its own code.
TEST(CommandLineTest, AnUnusableDataDirExitsFourInOneLine) {
    test::TempFolder folder("datadir");
    test::WriteWholeFile(folder / "a-file", "not a folder");
    struct Case {
        const char* name;
        std::string dataDir;
    };
    // The second path runs through an ordinary file, so no folder can be created there either.
    std::vector<Case> cases = {
        {"a file", folder / "a-file"},
        {"below a file", folder / "a-file/user"},
    };
    // Permissions bind everyone but root.
    if (geteuid() != 0) {
        // The inner folder is made first, as nothing can be created in `locked` once its
        // permissions are gone.
        std::filesystem::create_directories(folder / "locked/data");
        std::filesystem::permissions(folder / "locked", std::filesystem::perms::none);
        cases.push_back({"without permission", folder / "locked"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = RunBrimvault("--headless --seconds 1 --data-dir '" + c.dataDir + "'");
        EXPECT_EQ(r.status, 4);
        // Exactly one line, so the usage text that follows a bad command line must not appear
        // here.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.dataDir), std::string::npos) << r.err;
    }
    // Gives the permissions back so that the temporary folder can be cleared away. The checks
    // above are EXPECTs, which carry on after a failure, so a failed case does not skip this.
    if (geteuid() != 0) std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
    EXPECT_NE(RunBrimvault("--help").out.find("  4  the user folder cannot be used"), std::string::npos);
}

}  // namespace
}  // namespace bv
