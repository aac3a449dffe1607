// brimvault: the game. See --help for the command line.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/App.h"
#include "app/BalanceRun.h"
#include "app/FrameLoop.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/core/FileRead.h"
#include "engine/core/LoadError.h"

#ifndef BV_VERSION
#define BV_VERSION "0"
#endif

namespace {

namespace fs = std::filesystem;

int Usage(const std::string& problem) {
    bv::ReportFailure(bv::kExitUsage, problem);
    std::fprintf(stderr, "\n%s", bv::UsageText());
    return bv::kExitUsage;
}

/// The script's text. A pipe is fine (a shell's process substitution hands one over), but
/// like any script it ends within the limit: an endless stream is refused, not read whole.
std::string ReadScript(const fs::path& file) {
    // Far beyond any hand-written or recorded script.
    constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;
    try {
        return bv::ReadWholeFile(file, kMaxScriptBytes, bv::ReadFrom::RegularFileOrPipe);
    } catch (const bv::FileReadError& e) {
        throw bv::UsageError(std::string("--script: ") + e.what());
    }
}

/// Refuses a dump that could not be written before the game runs, not after.
void CheckDumpTarget(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) throw bv::UsageError("--dump-state: " + file.string() + " is a folder");
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const bool writable = fs::exists(file, ec) ? ::access(file.c_str(), W_OK) == 0
                                               : fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
    if (!writable)
        throw bv::UsageError("--dump-state: cannot write " + file.string() + " (" +
                             (fs::is_directory(folder, ec) ? std::strerror(EACCES) : "no such folder") + ")");
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures come and go with the floors. A fixed threshold keeps every such buffer in its
    // own mapping, given back to the system when the picture goes; glibc's moving threshold
    // would soon serve them from the heap, which never shrinks. Sprites in a small window and
    // turned copies are tens of kilobytes: kept in the heap among what lives on, they left it
    // a third free and growing over a climb.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    // The picture workers share one heap besides the game thread's: each of their own held a
    // megabyte or more of freed space between floors.
    mallopt(M_ARENA_MAX, 2);
#endif
    bv::Options options;
    std::vector<bv::ScriptCommand> script;
    try {
        options = bv::ParseOptions(argc, argv);
        if (options.help) {
            std::fputs(bv::UsageText(), stdout);
            return 0;
        }
        if (options.version) {
            std::printf("brimvault %s\n", BV_VERSION);
            return 0;
        }
        if (options.script) script = bv::ParseScript(ReadScript(*options.script), options.script->string());
        if (options.dumpState) CheckDumpTarget(*options.dumpState);
    } catch (const bv::UsageError& e) {
        return Usage(e.what());
    } catch (const bv::ScriptError& e) {
        return Usage("script " + std::string(e.what()));
    }

    int status = bv::kExitFailed;
    try {
        if (options.balance) return bv::RunBalance(options);
        return bv::RunGame(options, std::move(script));
    } catch (const bv::UserFolderError& e) {
        status = bv::kExitUserFolder;
        bv::ReportFailure(status, e.what());
    } catch (const bv::LoadError& e) {
        status = bv::kExitBadData;
        bv::ReportFailure(status, e.what());
    } catch (const std::exception& e) {
        bv::ReportFailure(status, e.what());
    }
    return status;
}
