/*
 * Picks the language from the command line, the saved choice or the system locale, in that order,
 * with English as the last resort.
 */
#include "engine/locale/LanguageChoice.h"

#include "engine/core/Log.h"

namespace bv {

Language ChooseLanguage(const std::optional<std::string>& asked, std::optional<Language> chosen,
                        const std::function<const char*(const char*)>& getenv) {
    if (!asked && chosen) return *chosen;
    const std::string name = asked ? *asked : SystemLocaleName(getenv);
    // An empty --lang value ends here too; it does not fall back to `chosen`.
    if (name.empty()) return Language::English;
    if (const auto language = LanguageOfLocale(name)) return *language;
    Log::Info((asked ? "--lang " : "locale ") + name + ": not a language the game speaks; it speaks English");
    return Language::English;
}

}  // namespace bv
