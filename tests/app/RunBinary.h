#pragma once
// Runs the built brimvault executable and collects its exit status and output.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace bv {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

/// A fresh temporary folder, removed again with the object.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("bv-app-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& rel) const { return (path_ / rel).string(); }

private:
    std::filesystem::path path_;
};

inline std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// `args` is pasted into a shell command line; callers keep it free of shell syntax. Runs in
/// `workDir` when given.
inline RunResult RunBrimvault(const std::string& args, const std::filesystem::path& workDir = {}) {
    TempFolder io;
    const std::string binary = std::string(BV_BINARY_DIR) + "/brimvault";
    std::string command;
    if (!workDir.empty()) command += "cd '" + workDir.string() + "' && ";
    command += "'" + binary + "' " + args + " > '" + (io / "out") + "' 2> '" + (io / "err") + "'";
    const int raw = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadWhole(io / "out");
    r.err = ReadWhole(io / "err");
    return r;
}

}  // namespace bv
