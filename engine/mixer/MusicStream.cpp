/*
 * Opens and frees music through the mixer's function table. A non-null handle can only have come
 * from that table, so Get is not null where one is freed.
 */
#include "engine/mixer/MusicStream.h"

#include "engine/mixer/MixerLibrary.h"

namespace bv {

MusicStream MusicStream::Open(const std::filesystem::path& file) {
    const MixerLibrary* mixer = MixerLibrary::Get();
    return MusicStream(mixer ? mixer->LoadMUS(file.c_str()) : nullptr);
}

MusicStream::~MusicStream() {
    if (music_) MixerLibrary::Get()->FreeMusic(music_);
}

MusicStream& MusicStream::operator=(MusicStream&& other) noexcept {
    if (this != &other) {
        if (music_) MixerLibrary::Get()->FreeMusic(music_);
        music_ = other.music_;
        other.music_ = nullptr;
    }
    return *this;
}

}  // namespace bv
