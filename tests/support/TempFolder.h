#pragma once
// A fresh folder under the system's temporary directory, removed again with the object, and
// the whole-file reads and writes the tests do in it.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace bv::test {

/// The whole file as bytes; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Replaces the file with `text`, making its folders first.
inline void WriteWholeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class TempFolder {
public:
    /// `tag` shows in the folder's name, to tell whose leftovers they are.
    explicit TempFolder(const std::string& tag = "test") {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("bv-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    /// A path inside, as text for command lines.
    std::string operator/(const std::string& rel) const { return (root_ / rel).string(); }
    void Write(const std::string& rel, const std::string& text) const { WriteWholeFile(root_ / rel, text); }

private:
    std::filesystem::path root_;
};

}  // namespace bv::test
