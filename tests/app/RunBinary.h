#pragma once
// Runs the built brimvault executable and collects its exit status and output.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace bv {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

/// `args` is pasted into a shell command line; callers keep it free of shell syntax. Runs in
/// `workDir` when given.
inline RunResult RunBrimvault(const std::string& args, const std::filesystem::path& workDir = {}) {
    test::TempFolder io("app");
    const std::string binary = std::string(BV_BINARY_DIR) + "/brimvault";
    std::string command;
    if (!workDir.empty()) command += "cd '" + workDir.string() + "' && ";
    command += "'" + binary + "' " + args + " > '" + (io / "out") + "' 2> '" + (io / "err") + "'";
    const int raw = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = test::ReadWholeFile(io / "out");
    r.err = test::ReadWholeFile(io / "err");
    return r;
}

}  // namespace bv
