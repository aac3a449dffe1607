#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace bv {

namespace {

std::string LimitText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kMegabyte = 1u << 20, kKilobyte = 1u << 10;
    if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
    if (bytes >= kKilobyte && bytes % kKilobyte == 0) return std::to_string(bytes / kKilobyte) + " KB";
    return std::to_string(bytes) + " bytes";
}

/// The error for a file of this type, or none for a regular file (and a pipe where taken).
bool RefusedType(const std::filesystem::path& file, mode_t mode, ReadFrom accept, FileReadError& error) {
    if (S_ISREG(mode)) return false;
    if (S_ISFIFO(mode) && accept == ReadFrom::RegularFileOrPipe) return false;
    if (S_ISDIR(mode)) error = FileReadError(file, ReadFault::Folder, "is a folder");
    else if (S_ISFIFO(mode)) error = FileReadError(file, ReadFault::Fifo, "is a named pipe (FIFO), not a file");
    else if (S_ISSOCK(mode)) error = FileReadError(file, ReadFault::Socket, "is a socket, not a file");
    else error = FileReadError(file, ReadFault::Device, "is a device, not a file");
    return true;
}

FileReadError Unreadable(const std::filesystem::path& file, int error) {
    return FileReadError(file, error == ENOENT ? ReadFault::Missing : ReadFault::Unreadable,
                         std::string("cannot be read (") + std::strerror(error) + ")");
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes, ReadFrom accept) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. O_NOCTTY: a
    // terminal named here must not become the game's.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) throw Unreadable(file, errno);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) throw Unreadable(file, errno);
    FileReadError refused(file, ReadFault::Unreadable, "");
    if (RefusedType(file, info.st_mode, accept, refused)) throw refused;
    const auto tooLarge = [&] { return FileReadError(file, ReadFault::TooLarge, "is larger than " + LimitText(maxBytes)); };
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw tooLarge();
    // A pipe is read as a pipe: waiting for its writer is what the caller asked for.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) throw Unreadable(file, errno);

    std::string bytes;
    char chunk[64 * 1024];
    while (true) {
        // Never more than one byte past the limit: enough to know, and the rest is never read.
        const std::uintmax_t room = maxBytes + 1 - bytes.size();
        const ssize_t got = ::read(fd.Get(), chunk, static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof chunk, room)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw Unreadable(file, errno);
        if (got == 0) break;
        if (bytes.size() + static_cast<std::uintmax_t>(got) > maxBytes) throw tooLarge();
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::string SpecialFileProblem(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return {};
    FileReadError refused(file, ReadFault::Unreadable, "");
    return RefusedType(file, info.st_mode, ReadFrom::RegularFile, refused) ? refused.what() : std::string();
}

}  // namespace bv
