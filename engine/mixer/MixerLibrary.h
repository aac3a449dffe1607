#pragma once
#include <SDL_mixer.h>

#include <string>

namespace bv {

// Every SDL2_mixer function the engine calls, by its name less the Mix_ prefix.
#define BV_MIXER_FUNCTIONS(X)                                                                        \
    X(OpenAudioDevice) X(QuerySpec) X(AllocateChannels) X(SetPostMix) X(CloseAudio) X(LoadWAV)      \
    X(FreeChunk) X(LoadMUS) X(FreeMusic) X(PlayChannel) X(PlayMusic) X(HaltChannel) X(HaltMusic)    \
    X(Volume) X(VolumeMusic) X(Pause) X(PauseMusic) X(Resume) X(ResumeMusic) X(Playing)             \
    X(PlayingMusic)

/// SDL2_mixer, reached through a table of its functions. On the desktop the library is loaded
/// when the game first wants sound, not when the program starts: with what its decoders pull
/// in beyond SDL's own (FluidSynth with GLib, JACK, libinstpatch and Berkeley DB, ModPlug,
/// opusfile, vorbisfile ...) it is seventeen libraries, and loading and relocating them was
/// the largest share of a start before main. The browser build links it whole, and the table
/// holds its functions from the start.
struct MixerLibrary {
#define BV_MIXER_FIELD(name) decltype(&Mix_##name) name = nullptr;
    BV_MIXER_FUNCTIONS(BV_MIXER_FIELD)
#undef BV_MIXER_FIELD

    /// Begins loading on a thread of its own, unless loading has begun (without threads of
    /// our own: nothing, Get loads in place). Any thread.
    static void LoadAhead();
    /// Whether Get would answer without waiting. Any thread.
    static bool Ready();
    /// The library, loaded here when nobody began to: null when it cannot be loaded, with the
    /// reason in Fault(). Any thread; every call after the first gives the same answer.
    static const MixerLibrary* Get();
    static const std::string& Fault();
};

}  // namespace bv
