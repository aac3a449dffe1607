/*
 * Checks that ReadWholeFile returns the whole contents up to a byte limit and refuses other input
 * with a FileReadError that carries a fault and a problem text. Reads that could block or go on
 * without end run inside RunGuarded, whose result tells whether they finished. The hostile inputs
 * share one parameterised test: each is laid out at a path in a fresh temporary folder and read
 * with a limit of 1 MB. Pipes are refused by default and read where the caller passes
 * RegularFileOrPipe.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/FileRead.h"
#include "support/Guarded.h"
#include "support/TempFolder.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

/// Lays out one kind of hostile input at `file`.
using MakeInput = void (*)(const fs::path& file);

// One row of the table below. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores; problem is the text expected after the path.
struct HostileCase {
    const char* name;
    MakeInput make;
    ReadFault fault;
    const char* problem;
};

// Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain open
// would hang.
void MakeFifo(const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }
// Reading /dev/zero reaches no end. Going through a link shows that the kind of the target
// decides.
void LinkToDevZero(const fs::path& file) { fs::create_symlink("/dev/zero", file); }
void MakeFolder(const fs::path& file) { fs::create_directory(file); }
// Sparse: 200 MB that take no room on the disk.
void MakeHugeFile(const fs::path& file) {
    test::WriteWholeFile(file, "{}");
    fs::resize_file(file, 200u << 20);
}
void Nothing(const fs::path&) {}

class FileReadHostileTest : public testing::TestWithParam<HostileCase> {};

TEST_P(FileReadHostileTest, IsRefusedWithoutBlockingAndNamesTheFileAndTheFault) {
    const HostileCase& c = GetParam();
    test::TempFolder dir("fileread");
    const fs::path file = dir.Root() / "input";
    c.make(file);
    const test::GuardedResult r = test::RunGuarded([&]() -> std::string {
        try {
            const std::string bytes = ReadWholeFile(file, 1u << 20);
            return "read " + std::to_string(bytes.size()) + " bytes";
        } catch (const FileReadError& e) {
            return std::to_string(static_cast<int>(e.Fault())) + " " + e.what();
        }
    });
    // Checked first, since the text tells nothing about a read that did not finish.
    ASSERT_TRUE(r.finished) << "the read blocked";
    EXPECT_EQ(r.text, std::to_string(static_cast<int>(c.fault)) + " " + file.string() + " " + c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FileReadHostileTest,
    testing::Values(HostileCase{"FifoWithoutWriter", MakeFifo, ReadFault::Fifo, "is a named pipe (FIFO), not a file"},
                    HostileCase{"LinkToDevZero", LinkToDevZero, ReadFault::Device, "is a device, not a file"},
                    HostileCase{"Folder", MakeFolder, ReadFault::Folder, "is a folder"},
                    HostileCase{"SparseFileOverTheLimit", MakeHugeFile, ReadFault::TooLarge, "is larger than 1 MB"},
                    HostileCase{"Missing", Nothing, ReadFault::Missing, "cannot be read (No such file or directory)"}),
    [](const testing::TestParamInfo<HostileCase>& p) { return p.param.name; });

TEST(FileReadTest, AFileAtTheLimitIsReadWholeAndOneByteMoreIsRefused) {
    test::TempFolder dir("fileread");
    const std::string text(1000, 'x');
    dir.Write("exact", text);
    dir.Write("over", text + "y");
    EXPECT_EQ(ReadWholeFile(dir.Root() / "exact", 1000), text);
    try {
        ReadWholeFile(dir.Root() / "over", 1000);
        ADD_FAILURE() << "read past the limit";
    } catch (const FileReadError& e) {
        EXPECT_EQ(e.Fault(), ReadFault::TooLarge);
        // The limit is worded by its size: 1000 comes out in bytes, 4096 as 4 KB and 1 << 20 as 1
        // MB.
        EXPECT_EQ(e.Problem(), "is larger than 1000 bytes");
    }
}

// A pipe is taken where asked for, and read no further than the limit: the writer here never
// closes its end, so a reader that waited for the end would block.
TEST(FileReadTest, APipeThatGoesOnPastTheLimitIsRefusedWithoutWaitingForItsEnd) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string more(5000, 'z');
    // 5000 bytes fit in a pipe's usual buffer, so the write returns although nobody is reading
    // yet; a much larger amount could block the test here.
    ASSERT_EQ(::write(fds[1], more.data(), more.size()), static_cast<ssize_t>(more.size()));
    const fs::path file = "/proc/self/fd/" + std::to_string(fds[0]);
    const test::GuardedResult r = test::RunGuarded([&]() -> std::string {
        try {
            return "read " + std::to_string(ReadWholeFile(file, 4096, ReadFrom::RegularFileOrPipe).size());
        } catch (const FileReadError& e) {
            return e.Problem();
        }
    });
    ::close(fds[0]);
    ::close(fds[1]);
    ASSERT_TRUE(r.finished) << "the read blocked";
    EXPECT_EQ(r.text, "is larger than 4 KB");
}

TEST(FileReadTest, APipeWhoseWriterFinishesIsReadWhole) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The write end is closed before the read: a reader sees the end of a pipe once no write end
    // is open, and this read has no guard around it.
    ASSERT_EQ(::write(fds[1], "0 key space\n", 12), 12);
    ::close(fds[1]);
    EXPECT_EQ(ReadWholeFile("/proc/self/fd/" + std::to_string(fds[0]), 4096, ReadFrom::RegularFileOrPipe),
              "0 key space\n");
    ::close(fds[0]);
}

TEST(FileReadTest, OnlySpecialFilesAreNamedAsSuch) {
    test::TempFolder dir("fileread");
    dir.Write("plain", "x");
    fs::create_symlink(dir.Root() / "plain", dir.Root() / "link");
    ASSERT_EQ(::mkfifo((dir.Root() / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(SpecialFileProblem(dir.Root() / "plain"), "");
    EXPECT_EQ(SpecialFileProblem(dir.Root() / "link"), "");
    // A missing path is nothing special here; the read itself reports it as ReadFault::Missing.
    EXPECT_EQ(SpecialFileProblem(dir.Root() / "missing"), "");
    EXPECT_EQ(SpecialFileProblem(dir.Root() / "fifo"), (dir.Root() / "fifo").string() + " is a named pipe (FIFO), not a file");
    EXPECT_EQ(SpecialFileProblem("/dev/null"), "/dev/null is a device, not a file");
}

}  // namespace
}  // namespace bv
