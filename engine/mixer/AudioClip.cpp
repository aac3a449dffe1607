/*
 * Builds clips that hold a length alone, decoded samples or an open stream, and frees the samples
 * with the clip. ReadLength measures a file without keeping its sound, choosing the reader by
 * extension: exactly ".ogg" goes to the Vorbis reader, anything else is loaded whole as WAV.
 */
#include "engine/mixer/AudioClip.h"

#include <SDL.h>

#include "engine/mixer/MixerLibrary.h"
#include "engine/mixer/VorbisLength.h"

namespace bv {

AudioClip::AudioClip(std::string name, std::int64_t lengthMicros, ClipForm form)
    : name_(std::move(name)), lengthMicros_(lengthMicros), form_(form) {}

AudioClip::AudioClip(std::string name, std::int64_t lengthMicros, Mix_Chunk* chunk)
    : name_(std::move(name)), lengthMicros_(lengthMicros), form_(ClipForm::Samples), chunk_(chunk) {}

AudioClip::AudioClip(std::string name, std::int64_t lengthMicros, MusicStream stream)
    : name_(std::move(name)), lengthMicros_(lengthMicros), form_(ClipForm::Stream), stream_(std::move(stream)) {}

AudioClip::~AudioClip() {
    // A chunk comes only from a loaded library.
    if (chunk_) MixerLibrary::Get()->FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::ReadLength(std::string name, const std::filesystem::path& file, ClipForm form) {
    if (file.extension() == ".ogg") {
        const std::optional<std::int64_t> micros = VorbisLengthMicros(file);
        if (!micros) {
            // Leaves a reason in SDL's error, where a failed SDL_LoadWAV leaves its own.
            SDL_SetError("not a whole Ogg Vorbis stream");
            return nullptr;
        }
        return std::make_shared<AudioClip>(std::move(name), *micros, form);
    }
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &format, &buffer, &bytes)) return nullptr;
    // Only the byte count is needed from here on.
    SDL_FreeWAV(buffer);
    const std::int64_t frameBytes = static_cast<std::int64_t>(SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
    if (frameBytes <= 0 || format.freq <= 0) return nullptr;
    const std::int64_t frames = static_cast<std::int64_t>(bytes) / frameBytes;
    // Multiplied before dividing to keep the fraction of a second: 66150 bytes of 16-bit mono at
    // 44100 Hz are 33075 frames, 750000 microseconds.
    return std::make_shared<AudioClip>(std::move(name), frames * 1000000 / format.freq, form);
}

}  // namespace bv
