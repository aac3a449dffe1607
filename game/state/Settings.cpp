/*
 * Holds the player's preferences for the process and turns them into JSON and back. Each setter
 * goes through Change, which stores a new value and then either calls the save function or, while
 * saves are held, marks the object as unsaved; HoldSaves makes the one outstanding save on
 * release. FromJson builds a separate object from the defaults, collecting complaints as it goes,
 * and ToJson writes the same six keys.
 */
#include "game/state/Settings.h"

#include <algorithm>

#include "engine/core/Json.h"

namespace bv {

namespace {

// The file's keys.
constexpr const char* kMusic = "musicVolume";
constexpr const char* kEffects = "effectsVolume";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kLanguage = "language";
constexpr const char* kText = "textSize";
constexpr const char* kReducedMotion = "reducedMotion";
// The value of the choices that follow the system.
constexpr const char* kSystem = "system";

std::optional<Language> LanguageOfCode(const std::string& code) {
    for (Language l : kLanguages)
        if (CodeOf(l) == code) return l;
    return std::nullopt;
}

/// A value as the log shows it: short, whatever the file holds.
std::string Shown(const Json& v) {
    std::string text = v.dump();
    constexpr std::size_t kLongest = 40;
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

}  // namespace

Settings& Settings::Current() {
    static Settings settings;
    return settings;
}

// Both arguments deduce T, so they must have the same type; this is why SetReducedMotion wraps its
// bool in an optional. An equal value returns before anything is saved.
template <class T>
void Settings::Change(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    if (holding_) {
        unsaved_ = true;
    } else if (save_) {
        save_(*this);
    }
}

void Settings::HoldSaves(bool hold) {
    holding_ = hold;
    // Moving a volume from 50 to 60 and back to 50 under a hold still leaves unsaved_ set, so the
    // release saves once; a hold without a change saves nothing.
    if (hold || !unsaved_) return;
    unsaved_ = false;
    if (save_) save_(*this);
}

// The clamp comes before the comparison in Change: at 100, a request for 110 becomes 100 again and
// causes no save.
void Settings::SetMusicVolume(int volume) { Change(musicVolume_, std::clamp(volume, 0, kMaxVolume)); }
void Settings::SetEffectsVolume(int volume) { Change(effectsVolume_, std::clamp(volume, 0, kMaxVolume)); }
void Settings::SetFullscreen(bool fullscreen) { Change(fullscreen_, fullscreen); }
void Settings::ChooseLanguage(std::optional<bv::Language> language) { Change(language_, language); }
void Settings::SetText(TextSize size) { Change(text_, size); }
void Settings::SetReducedMotion(bool reduced) { Change(reducedMotion_, std::optional<bool>(reduced)); }

// The fields are set directly, so reading saves nothing. The result carries no save function;
// assigning it over Current() also replaces the one there, so SaveWith has to come afterwards.
Settings Settings::FromJson(const Json& j, std::string& problem) {
    Settings s;
    problem.clear();
    if (!j.is_object()) {
        problem = "expected an object of settings; every setting is at its default";
        return s;
    }
    std::string wrong;
    auto bad = [&](const char* key, const std::string& why) {
        wrong += (wrong.empty() ? "" : ", ") + std::string(key) + " " + why;
    };
    auto volume = [&](const char* key, int& out) {
        if (!j.contains(key)) return;
        const Json& v = j[key];
        if (!v.is_number_integer()) return bad(key, "is not a whole number");
        // Read in 64 bits and narrowed only after the range test: 4294967346 cast straight to a
        // 32-bit int would become 50 and pass.
        const auto n = v.get<std::int64_t>();
        if (n < 0 || n > kMaxVolume) return bad(key, std::to_string(n) + " is outside 0 to " + std::to_string(kMaxVolume));
        out = static_cast<int>(n);
    };
    volume(kMusic, s.musicVolume_);
    volume(kEffects, s.effectsVolume_);
    if (j.contains(kFullscreen)) {
        if (j[kFullscreen].is_boolean()) {
            s.fullscreen_ = j[kFullscreen].get<bool>();
        } else {
            bad(kFullscreen, "is not true or false");
        }
    }
    if (j.contains(kLanguage)) {
        const Json& v = j[kLanguage];
        // Asking a non-string for a std::string would throw, so the type is tested first.
        const std::string code = v.is_string() ? v.get<std::string>() : std::string();
        if (code == kSystem) {
            s.language_ = std::nullopt;
        } else if (const auto l = LanguageOfCode(code)) {
            s.language_ = l;
        } else {
            bad(kLanguage, Shown(v) + " is not \"system\" nor a language the game speaks");
        }
    }
    if (j.contains(kText)) {
        const Json& v = j[kText];
        if (v == "normal") {
            s.text_ = TextSize::Normal;
        } else if (v == "large") {
            s.text_ = TextSize::Large;
        } else {
            bad(kText, Shown(v) + " is not \"normal\" or \"large\"");
        }
    }
    if (j.contains(kReducedMotion)) {
        const Json& v = j[kReducedMotion];
        if (v.is_boolean()) {
            s.reducedMotion_ = v.get<bool>();
        } else if (v != kSystem) {
            bad(kReducedMotion, Shown(v) + " is not true, false or \"system\"");
        }
    }
    if (!wrong.empty()) problem = wrong + "; " + (wrong.find(", ") == std::string::npos ? "it is" : "those are") + " at the default";
    return s;
}

Json Settings::ToJson() const {
    // A choice left to the system is written as "system", not left out; FromJson reads that back
    // as no choice.
    return Json{{kMusic, musicVolume_},
                {kEffects, effectsVolume_},
                {kFullscreen, fullscreen_},
                {kLanguage, language_ ? std::string(CodeOf(*language_)) : std::string(kSystem)},
                {kText, text_ == TextSize::Large ? "large" : "normal"},
                {kReducedMotion, reducedMotion_ ? Json(*reducedMotion_) : Json(kSystem)}};
}

}  // namespace bv
