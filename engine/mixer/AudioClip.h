#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/mixer/MusicStream.h"

struct Mix_Chunk;

namespace bv {

/// How a clip is held while the game runs.
enum class ClipForm {
    /// Decoded once, whole, in the device's format: an effect, started at once on any channel.
    Samples,
    /// Read from its file as it plays, on the mixer's one music channel: the music, which
    /// decoded would take tens of megabytes.
    Stream,
};

/// A loaded sound: its name (the file stem under sounds/ or music/) and its length. With the
/// mixer open it also holds what plays: the samples, or the open stream.
class AudioClip {
public:
    /// A clip for the silent backend: only a length.
    AudioClip(std::string name, std::int64_t lengthMicros, ClipForm form = ClipForm::Samples);
    /// Takes ownership of `chunk`.
    AudioClip(std::string name, std::int64_t lengthMicros, Mix_Chunk* chunk);
    AudioClip(std::string name, std::int64_t lengthMicros, MusicStream stream);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    /// Length in seconds.
    float Length() const { return static_cast<float>(static_cast<double>(lengthMicros_) / 1e6); }
    std::int64_t LengthMicros() const { return lengthMicros_; }
    ClipForm Form() const { return form_; }
    Mix_Chunk* Chunk() const { return chunk_; }
    const MusicStream& Stream() const { return stream_; }

    /// Reads a sound file's length (WAV, or Ogg Vorbis: ".ogg") and keeps nothing else
    /// (nothing will play it). Null when the file is not one that the mixer could play.
    static std::shared_ptr<AudioClip> ReadLength(std::string name, const std::filesystem::path& file, ClipForm form);

private:
    std::string name_;
    std::int64_t lengthMicros_;
    ClipForm form_;
    Mix_Chunk* chunk_ = nullptr;
    MusicStream stream_;
};

using ClipPtr = std::shared_ptr<AudioClip>;

}  // namespace bv
