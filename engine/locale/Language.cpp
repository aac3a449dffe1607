/*
 * Maps the game's languages to their codes, catalogue paths and fonts through one table, and
 * locale names back to languages. LanguageOfLocale cuts a name into lower-case parts and matches
 * the language, looking at script and region for Chinese alone. SystemLocaleName takes such a name
 * from the environment through the function it is given.
 */
#include "engine/locale/Language.h"

namespace bv {

namespace {

struct Known {
    Language language;
    std::string_view code;
    std::string_view font;
};

// Of() indexes this by the enumerator's value, so the rows must stand in the order of Language.
constexpr std::array<Known, 8> kKnown{{
    {Language::English, "en", ""},
    {Language::Spanish, "es", ""},
    {Language::BrazilianPortuguese, "pt_BR", ""},
    {Language::German, "de", ""},
    {Language::French, "fr", ""},
    {Language::Japanese, "ja", "fonts/NotoSansCJK-Bold-ja.otf"},
    {Language::SimplifiedChinese, "zh_CN", "fonts/NotoSansCJK-Bold-zh_CN.otf"},
    {Language::Korean, "ko", "fonts/NotoSansCJK-Bold-ko.otf"},
}};

const Known& Of(Language language) { return kKnown[static_cast<std::size_t>(language)]; }

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return out;
}

}  // namespace

std::string_view CodeOf(Language language) { return Of(language).code; }

// Joins text and looks for no file: English gives "locale/en.po" too.
std::string CatalogueFileOf(Language language) { return "locale/" + std::string(CodeOf(language)) + ".po"; }

std::string_view FallbackFontOf(Language language) { return Of(language).font; }

std::optional<Language> LanguageOfLocale(std::string_view name) {
    // The encoding and modifier say nothing of the language: "de_DE.UTF-8@euro".
    name = name.substr(0, name.find_first_of(".@"));
    // The encoding is already gone, so "C.UTF-8" matches as well.
    if (name == "C" || name == "POSIX") return Language::English;
    std::string parts[3];
    std::size_t count = 0;
    // Stops after three parts: "zh-Hant-TW" becomes "zh", "hant" and "tw", and anything further is
    // ignored.
    for (std::size_t at = 0; at <= name.size() && count < 3;) {
        const auto end = std::min(name.find_first_of("_-", at), name.size());
        parts[count++] = Lower(name.substr(at, end - at));
        at = end + 1;
    }
    const std::string& language = parts[0];
    // A script (four letters) may stand between the language and the region: "zh-Hant-TW".
    const bool scripted = parts[1].size() == 4;
    const std::string& script = scripted ? parts[1] : std::string();
    const std::string& region = scripted ? parts[2] : parts[1];
    if (language == "en") return Language::English;
    if (language == "es") return Language::Spanish;
    if (language == "pt") return Language::BrazilianPortuguese;
    if (language == "de") return Language::German;
    if (language == "fr") return Language::French;
    if (language == "ja") return Language::Japanese;
    if (language == "ko") return Language::Korean;
    if (language == "zh") {
        // A written script decides over the region: "zh-Hans-HK" is simplified, while "zh_HK",
        // with no script, is traditional and falls through to nullopt.
        const bool traditional = script == "hant" || (script.empty() && (region == "tw" || region == "hk" || region == "mo"));
        if (!traditional) return Language::SimplifiedChinese;
    }
    return std::nullopt;
}

std::string SystemLocaleName(const std::function<const char*(const char*)>& getenv) {
    // An empty variable counts as unset, so an empty LC_ALL leaves the choice to the next one.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = getenv(variable); v && *v) return v;
    return {};
}

}  // namespace bv
