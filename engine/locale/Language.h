#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bv {

/// The languages the game speaks. English is the source: its texts are the catalogues' keys.
enum class Language : std::uint8_t { English, Spanish, BrazilianPortuguese, German, French, Japanese, SimplifiedChinese, Korean };

inline constexpr std::array<Language, 8> kLanguages{Language::English, Language::Spanish, Language::BrazilianPortuguese,
                                                    Language::German,  Language::French,  Language::Japanese,
                                                    Language::SimplifiedChinese, Language::Korean};

/// "en", "es", "pt_BR", "de", "fr", "ja", "zh_CN", "ko": the catalogue's name and --lang's value.
std::string_view CodeOf(Language language);
/// The catalogue in the asset folder, "locale/<code>.po" (none for English, the source).
std::string CatalogueFileOf(Language language);
/// The font for the characters that the label font lacks, as a resource path, or empty for
/// the languages it draws whole. Each holds only the characters its catalogue uses, in that
/// language's own forms of the shared Han characters.
std::string_view FallbackFontOf(Language language);

/// The language for a locale name, POSIX ("pt_BR.UTF-8", "de_AT@euro") or a browser's tag
/// ("pt-BR", "zh-Hans-CN"); nullopt when the game does not speak it. Any region of a language
/// speaks it ("de_AT" and "de_CH" are German, "pt_PT" Brazilian Portuguese, the one
/// Portuguese there is); Chinese is the simplified script's (zh, zh_CN, zh_SG, zh-Hans), and
/// Chinese written in traditional characters (zh_TW, zh_HK, zh_MO, zh-Hant) is not spoken:
/// those players read English until a catalogue of their own comes. "C" and "POSIX" are English.
std::optional<Language> LanguageOfLocale(std::string_view name);

/// The locale whose messages the system asks for, as POSIX orders its variables: LC_ALL,
/// then LC_MESSAGES, then LANG, the first set and not empty; empty when none is.
std::string SystemLocaleName(const std::function<const char*(const char*)>& getenv);

}  // namespace bv
