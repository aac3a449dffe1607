#include "engine/mixer/MusicStream.h"

#include <SDL_mixer.h>

namespace bv {

MusicStream MusicStream::Open(const std::filesystem::path& file) { return MusicStream(Mix_LoadMUS(file.c_str())); }

MusicStream::~MusicStream() {
    if (music_) Mix_FreeMusic(music_);
}

MusicStream& MusicStream::operator=(MusicStream&& other) noexcept {
    if (this != &other) {
        if (music_) Mix_FreeMusic(music_);
        music_ = other.music_;
        other.music_ = nullptr;
    }
    return *this;
}

}  // namespace bv
