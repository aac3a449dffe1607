#pragma once
// Reading a whole file named by path without letting the file decide how long that takes:
// a named pipe, a device or an endless stream is refused before anything blocks or grows.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace bv {

/// What kept a file from being read.
enum class ReadFault { Missing, Folder, Fifo, Device, Socket, TooLarge, Unreadable };

/// A file that could not be read; what() names the file and the fault.
class FileReadError : public std::runtime_error {
public:
    FileReadError(const std::filesystem::path& file, ReadFault fault, std::string problem)
        : std::runtime_error(file.string() + " " + problem), fault_(fault), problem_(std::move(problem)) {}

    ReadFault Fault() const { return fault_; }
    /// The fault without the file's name ("is a folder", "is larger than 1 MB", ...).
    const std::string& Problem() const { return problem_; }

private:
    ReadFault fault_;
    std::string problem_;
};

/// Which kinds of file a reader takes. A pipe is for input a shell hands over (process
/// substitution); it is still read no further than the limit.
enum class ReadFrom { RegularFile, RegularFileOrPipe };

/// The file's bytes, at most `maxBytes` of them. The file is opened without blocking and
/// looked at through the opened descriptor, so a FIFO without a writer or a device never
/// holds the caller; a file that goes on past the limit (growing, or endless) is refused
/// after reading one byte more than the limit. Throws FileReadError.
std::string ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                          ReadFrom accept = ReadFrom::RegularFile);

/// Empty when `file` is missing or a regular file (through links); else what() of the
/// error reading it would give, for code that hands the path to a library which opens it
/// in its own way (and would block on a FIFO).
std::string SpecialFileProblem(const std::filesystem::path& file);

}  // namespace bv
