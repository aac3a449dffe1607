#pragma once
#include <filesystem>

struct _Mix_Music;

namespace bv {

/// An open music file that the mixer decodes as it plays it: a few hundred kilobytes of
/// buffers, where the samples of a minute and a half held whole would take tens of megabytes.
/// Owns the mixer's handle; empty when moved from or made without one.
class MusicStream {
public:
    MusicStream() = default;
    /// Opens `file` with the mixer (which must be open); empty when it cannot.
    static MusicStream Open(const std::filesystem::path& file);
    ~MusicStream();
    MusicStream(MusicStream&& other) noexcept : music_(other.music_) { other.music_ = nullptr; }
    MusicStream& operator=(MusicStream&& other) noexcept;
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    explicit operator bool() const { return music_ != nullptr; }
    _Mix_Music* Handle() const { return music_; }

private:
    explicit MusicStream(_Mix_Music* music) : music_(music) {}
    _Mix_Music* music_ = nullptr;
};

}  // namespace bv
