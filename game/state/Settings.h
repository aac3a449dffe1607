#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/JsonFwd.h"
#include "engine/locale/Language.h"
#include "engine/ui/Presentation.h"

namespace bv {

/// How the player likes the game: the two volumes, full screen, the language, the text size
/// and reduced motion. Kept apart from the saved progress, in a small file of its own that the
/// front end reads at start and writes on every change (see SaveWith); one for the process,
/// like the language spoken. Every change is a verb that saves only when the value changes.
/// The vibration switch is not here: it has always been a saved key, and stays one.
class Settings {
public:
    /// Volumes are percentages of the mix the game was made with.
    static constexpr int kMaxVolume = 100;
    static constexpr int kVolumeStep = 10;

    /// The process's settings; defaults until the front end loads them.
    static Settings& Current();
    /// Full screen is a window's: the browser's page is the phone's whole screen already.
    static constexpr bool FullscreenApplies() {
#ifdef __EMSCRIPTEN__
        return false;
#else
        return true;
#endif
    }

    int MusicVolume() const { return musicVolume_; }
    int EffectsVolume() const { return effectsVolume_; }
    /// A volume as the mixer takes it: 0 to 1.
    static float Gain(int volume) { return static_cast<float>(volume) / kMaxVolume; }
    bool Fullscreen() const { return fullscreen_; }
    /// The language the player chose; none: the system's.
    std::optional<bv::Language> LanguageChoice() const { return language_; }
    TextSize Text() const { return text_; }
    /// The player's choice; none: whatever the system asks for.
    std::optional<bool> ReducedMotion() const { return reducedMotion_; }

    /// Clamped to 0..kMaxVolume.
    void SetMusicVolume(int volume);
    void SetEffectsVolume(int volume);
    void SetFullscreen(bool fullscreen);
    void ChooseLanguage(std::optional<bv::Language> language);
    void SetText(TextSize size);
    void SetReducedMotion(bool reduced);

    /// Called with the settings after every change (the front end writes the file); none:
    /// changes are kept for this run only.
    void SaveWith(std::function<void(const Settings&)> save) { save_ = std::move(save); }
    /// While held, changes apply but wait to be saved; the release saves once if anything
    /// changed (a volume dragged through a hundred values is written once, at the end).
    void HoldSaves(bool hold);

    /// The settings a file holds. What is missing takes its default in silence; what is there
    /// but wrong (not an object, a value of the wrong kind or out of range, a language the game
    /// does not speak) takes its default too, and `problem` says what was wrong, for one line
    /// in the log naming the file. Keys the game does not know are left alone.
    static Settings FromJson(const Json& j, std::string& problem);
    Json ToJson() const;

    friend bool operator==(const Settings& a, const Settings& b) {
        return a.musicVolume_ == b.musicVolume_ && a.effectsVolume_ == b.effectsVolume_ && a.fullscreen_ == b.fullscreen_ &&
               a.language_ == b.language_ && a.text_ == b.text_ && a.reducedMotion_ == b.reducedMotion_;
    }

private:
    template <class T>
    void Change(T& field, T value);

    int musicVolume_ = kMaxVolume;
    int effectsVolume_ = kMaxVolume;
    bool fullscreen_ = false;
    std::optional<bv::Language> language_;
    TextSize text_ = TextSize::Normal;
    std::optional<bool> reducedMotion_;
    std::function<void(const Settings&)> save_;
    bool holding_ = false;
    bool unsaved_ = false;
};

}  // namespace bv
