#pragma once
// A private copy of the game's asset folder for one fuzzing process, so that what a fuzzed
// file names (templates, atlases, sounds) resolves as it would in the game.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bv::fuzz {

class FuzzFolder {
public:
    explicit FuzzFolder(const std::string& tag) {
        // In memory where there is such a folder: the store syncs every commit to disk.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        root_ = base / ("bv-fuzz-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    void CopyAssets() const {
        std::filesystem::copy(BV_ASSET_DIR, root_ / "assets", std::filesystem::copy_options::recursive);
    }
    void Write(const std::filesystem::path& rel, const std::uint8_t* data, std::size_t size) const {
        std::filesystem::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                            static_cast<std::streamsize>(size));
    }

private:
    std::filesystem::path root_;
};

}  // namespace bv::fuzz
