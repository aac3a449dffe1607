// The game binary on an asset folder with one fault each: it stops before playing with exit
// status 3 and one line that names the file and what is wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "tests/app/RunBinary.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

// Copies the asset folder, spoils the copy, runs the game on it and checks the exit status and the
// error output. A table row pairs a damage function with the text the error line must contain, and
// the parameterised test takes one row per run. A second test cuts a picture short and quits at
// the first frame. The damage has to fall between the copy and the run, so the source assets stay
// untouched.
struct FaultCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    std::string name;
    /// Damages the copy of the asset folder.
    std::function<void(const fs::path& assets)> damage;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// struct's raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = test::ReadWholeFile(file);
    const auto at = text.find(from);
    // A failed ASSERT leaves only this helper; the test still runs the game, on an undamaged file.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    test::WriteWholeFile(file, text.replace(at, from.size(), to));
}

/// Replaces the number after the first `key` in the file (a row's value, whatever it is).
void SetFirstNumber(const fs::path& file, const std::string& key, const std::string& number) {
    std::string text = test::ReadWholeFile(file);
    const auto at = text.find(key);
    ASSERT_NE(at, std::string::npos) << key << " not in " << file;
    const auto from = at + key.size();
    // With the key `"HP": ` and the text `"HP": 120,` this stops at the comma, so just 120 is
    // replaced. At the end of the text it is npos, and replace clamps the length.
    const auto end = text.find_first_not_of("-0123456789", from);
    test::WriteWholeFile(file, text.replace(from, end - from, number));
}

class DataFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DataFaultTest, ExitsThreeNamingTheFile) {
    test::TempFolder dir("app");
    fs::copy(BV_ASSET_DIR, dir.Root() / "assets", fs::copy_options::recursive);
    GetParam().damage(dir.Root() / "assets");
    RunResult r = RunBrimvault("--headless --seconds 4 --assets assets --data-dir user", dir.Root());
    EXPECT_EQ(r.status, 3) << r.err;
    std::istringstream lines(r.err);
    int ours = 0;
    for (std::string line; std::getline(lines, line);) {
        // rfind from position 0 matches only at the start of the line, so other log output is
        // skipped.
        if (line.rfind("brimvault: ", 0) != 0) continue;
        ++ours;
        EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
    }
    // Catches silence too: with no matching line the check inside the loop never runs.
    EXPECT_EQ(ours, 1) << r.err;
}

const FaultCase kCases[] = {
    {"SceneNumberTooLargeToParse",
     [](const fs::path& a) { Replace(a / "scenes/Boot.json", "\"objects\"", "\"x\": 1e400, \"objects\""); },
     "scenes/Boot.json: the number 1e400 is too large"},
    {"TemplateEnumByNumber",
     [](const fs::path& a) { Replace(a / "templates/HomeLayer.json", "\"style\": \"pingPong\"", "\"style\": 2"); },
     "templates/HomeLayer.json"},
    {"VoicePoolOfTwoBillion",
     [](const fs::path& a) {
         // The search text must match the asset exactly, spacing and the 10 included, or Replace
         // fails the test.
         Replace(a / "scenes/Main.json", "\"MaxAudioSourceCount\": 10", "\"MaxAudioSourceCount\": 2000000000");
     },
     "scenes/Main.json: SoundManager: SoundManager.MaxAudioSourceCount: the number 2000000000 is outside 0 to 64"},
    {"LevelTableHpAtTheIntegerMinimum",
     [](const fs::path& a) { SetFirstNumber(a / "Brimvault.json", "\"HP\": ", "-2147483648"); },
     "Brimvault.json: row 1 (floor 1), key \"HP\": the number -2147483648 is outside 0 to 1000000000"},
    {"LevelTableLinkedFromOutsideTheFolder",
     [](const fs::path& a) {
         // The copy keeps the table's content valid, so the link's target outside the folder is
         // the only fault.
         fs::copy_file(a / "Brimvault.json", a.parent_path() / "table.json");
         fs::remove(a / "Brimvault.json");
         fs::create_symlink(a.parent_path() / "table.json", a / "Brimvault.json");
     },
     "refused resource path 'Brimvault.json': it leads outside the asset folder"},
    {"MissingFont", [](const fs::path& a) { fs::remove(a / "fonts/DejaVuSans-Bold.ttf"); },
     "fonts/DejaVuSans-Bold.ttf: no such file in the asset folder"},
    {"FontThatIsNoFont", [](const fs::path& a) { test::WriteWholeFile(a / "fonts/DejaVuSans-Bold.ttf", "not a font"); },
     "fonts/DejaVuSans-Bold.ttf: not a font that can be opened"},
    {"TruncatedPicture",
     [](const fs::path& a) {
         const fs::path pic = a / "atlases/ui/ad_badge.svg";
         const std::string text = test::ReadWholeFile(pic);
         test::WriteWholeFile(pic, text.substr(0, text.size() / 2));
     },
     "atlases/ui/ad_badge.svg: truncated"},
    {"TemplateThatIsAPipe",
     [](const fs::path& a) {
         // mkfifo fails on a path that exists, so the template goes first. Opening a pipe to read
         // blocks until a writer comes, so a plain open would hang here.
         fs::remove(a / "templates/ShopPopupLayer.json");
         ASSERT_EQ(::mkfifo((a / "templates/ShopPopupLayer.json").c_str(), 0600), 0);
     },
     "templates/ShopPopupLayer.json: a named pipe (FIFO), not a file"},
};

INSTANTIATE_TEST_SUITE_P(Assets, DataFaultTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& p) { return p.param.name; });

// The pictures are checked while the boot screen shows: a run over sooner still answers for
// them, and a boot picture that is bad stops the first frame itself.
TEST(DataFaultRunTest, ABadPictureEndsARunThatStopsAtItsFirstFrame) {
    for (const char* picture : {"atlases/ui/ad_badge.svg", "atlases/ui/boot_title_logo.png"}) {
        SCOPED_TRACE(picture);
        test::TempFolder dir("app");
        // A fresh copy for each picture, so the first one's damage cannot answer for the second.
        fs::copy(BV_ASSET_DIR, dir.Root() / "assets", fs::copy_options::recursive);
        const fs::path pic = dir.Root() / "assets" / picture;
        const std::string bytes = test::ReadWholeFile(pic);
        test::WriteWholeFile(pic, bytes.substr(0, bytes.size() / 2));
        RunResult r = RunBrimvault("--headless --quit-at-first-frame --assets assets --data-dir user", dir.Root());
        EXPECT_EQ(r.status, 3) << r.err;
        // Searches the whole error output and, unlike the table's test, does not count the lines.
        EXPECT_NE(r.err.find(std::string("brimvault: ") + picture + ": truncated"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace bv
