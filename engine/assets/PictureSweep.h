#pragma once
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace bv {

/// Every picture of an asset folder checked on threads of its own (AssetDatabase::SweepPictures
/// lists them), so that the game shows its first frame without waiting for files it does not
/// show yet. Without threads of its own (the browser), the files are checked by whoever asks
/// for the outcome first.
class PictureSweep {
public:
    /// One file to check, or a fault of the listing itself (no file), in listing order.
    struct Entry {
        std::string name;
        std::filesystem::path file;
        std::string fault;
    };

    /// Starts checking on `threads` threads (none: checked when the outcome is asked for).
    PictureSweep(std::vector<Entry> entries, unsigned threads);
    /// Waits for the threads: the files they read go on being checked until then.
    ~PictureSweep();
    PictureSweep(const PictureSweep&) = delete;
    PictureSweep& operator=(const PictureSweep&) = delete;

    /// Whether every file has been checked (without threads: never until Finish).
    bool Done() const { return left_.load() == 0; }
    /// Waits for every file to be checked and throws LoadError naming the first bad one (in
    /// listing order, as a check in one go would). Main thread only.
    void Finish();

private:
    void CheckAll();

    std::vector<Entry> entries_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> left_;
    std::vector<std::thread> threads_;
};

}  // namespace bv
