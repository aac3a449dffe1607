/*
 * Checks how the window's size is remembered between runs in window.json. A table of odd things at
 * that path is read in a guarded child, which sends back whether a size was found and the log
 * lines as one text for an exact comparison. Two more tests write: one reads a size back from a
 * regular file, the other meets a FIFO and must leave it in place. The receivers capture locals by
 * reference, so each is removed before its lambda returns.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/WindowMemory.h"
#include "engine/core/Log.h"
#include "support/Guarded.h"
#include "support/TempFolder.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

// One row of the table. The expected result is "no size" in each row, so only the warning varies.
struct WindowFileCase {
    const char* name;
    void (*make)(const fs::path& file);
    const char* warning;  ///< after the file's name; empty: no warning at all
};

void Fifo(const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }
void LinkToDevZero(const fs::path& file) { fs::create_symlink("/dev/zero", file); }
void Folder(const fs::path& file) { fs::create_directory(file); }
// Begins with a usable size, so a reader that parsed the start and ignored the file's length would
// answer "a size" and fail.
void Huge(const fs::path& file) {
    test::WriteWholeFile(file, "{\"width\": 600, \"height\": 900}");
    fs::resize_file(file, 200u << 20);  // sparse
}
// Leaves the path empty. A first start is nothing to warn about, so its row has no warning.
void Missing(const fs::path&) {}

class WindowFileTest : public testing::TestWithParam<WindowFileCase> {};

// Each read runs in a child with an alarm behind it: a FIFO or a device read the old way
// hangs the start.
TEST_P(WindowFileTest, AFileThatIsNoWindowSizeGivesTheDefaultWithOneLogLine) {
    const WindowFileCase& c = GetParam();
    test::TempFolder dir("window");
    const fs::path file = dir.Root() / "window.json";
    c.make(file);
    const test::GuardedResult r = test::RunGuarded([&] {
        std::vector<std::string> lines;
        Log::SetEchoToStderr(false);
        const int id = Log::AddReceiver([&](const std::string& m, const std::string&, LogKind) { lines.push_back(m); });
        const auto size = RememberedWindowSize(file);
        Log::RemoveReceiver(id);
        // Only whether there is a size crosses over from the child, because no row should yield
        // one.
        std::string text = size ? "a size" : "no size";
        for (const auto& line : lines) text += "\n" + line;
        return text;
    });
    ASSERT_TRUE(r.finished) << "reading window.json blocked";
    // The first character of the warning decides whether a line is expected at all. For Folder the
    // text is "no size", a line break, the path, " is a folder" and the closing phrase about the
    // default size.
    const std::string expected = *c.warning ? "no size\n" + file.string() + " " + c.warning +
                                                  "; the window opens at its default size"
                                            : std::string("no size");
    EXPECT_EQ(r.text, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WindowFileTest,
    testing::Values(WindowFileCase{"Fifo", Fifo, "is a named pipe (FIFO), not a file"},
                    WindowFileCase{"LinkToDevZero", LinkToDevZero, "is a device, not a file"},
                    WindowFileCase{"Folder", Folder, "is a folder"},
                    WindowFileCase{"TwoHundredMegabytes", Huge, "is larger than 64 KB"},
                    WindowFileCase{"Missing", Missing, ""}),
    [](const testing::TestParamInfo<WindowFileCase>& p) { return p.param.name; });

TEST(WindowFileTest, ASizeIsRememberedAndReadBack) {
    test::TempFolder dir("window");
    const fs::path file = dir.Root() / "window.json";
    RememberWindowSize(file, {600, 900});
    const auto size = RememberedWindowSize(file);
    // An ASSERT, since reading through an empty optional below would be undefined.
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->w, 600);
    EXPECT_EQ(size->h, 900);
}

// Writing into a FIFO waits for a reader: the exit would never come.
TEST(WindowFileTest, ANamedPipeIsNotWrittenAtExit) {
    test::TempFolder dir("window");
    const fs::path file = dir.Root() / "window.json";
    // Called directly and not through Fifo, so a failure stops this test before the guarded write.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const test::GuardedResult r = test::RunGuarded([&] {
        Log::SetEchoToStderr(false);
        std::string logged;
        const int id = Log::AddReceiver([&](const std::string& m, const std::string&, LogKind) { logged += m; });
        RememberWindowSize(file, {600, 900});
        Log::RemoveReceiver(id);
        return logged;
    });
    ASSERT_TRUE(r.finished) << "writing window.json blocked";
    EXPECT_EQ(r.text, "cannot remember the window size: " + file.string() + " is a named pipe (FIFO), not a file");
    // The path must still hold the FIFO, neither removed nor replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(file));
}

}  // namespace
}  // namespace bv
