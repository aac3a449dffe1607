#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace bv {

/// A loaded sound: its name (the file stem under sounds/) and its length. With the mixer
/// open it also holds the samples, once, already in the device's format.
class AudioClip {
public:
    /// Takes ownership of `chunk` (may be null: a clip for the silent backend).
    AudioClip(std::string name, std::int64_t lengthMicros, Mix_Chunk* chunk = nullptr);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    /// Length in seconds.
    float Length() const { return static_cast<float>(static_cast<double>(lengthMicros_) / 1e6); }
    std::int64_t LengthMicros() const { return lengthMicros_; }
    Mix_Chunk* Chunk() const { return chunk_; }

    /// Reads a WAV file's length and lets go of its samples (nothing will play them).
    /// Null when the file is not a WAV that SDL can read.
    static std::shared_ptr<AudioClip> ReadWav(std::string name, const std::filesystem::path& file);

private:
    std::string name_;
    std::int64_t lengthMicros_;
    Mix_Chunk* chunk_;
};

using ClipPtr = std::shared_ptr<AudioClip>;

}  // namespace bv
