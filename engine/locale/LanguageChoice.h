#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/locale/Language.h"

namespace bv {

/// The language the player expects: --lang's when given, else the one the player chose in
/// the settings, else the system's locale (see SystemLocaleName). A language the game does
/// not speak is English, said in one log line; no locale at all, or "C", is English without
/// a word.
Language ChooseLanguage(const std::optional<std::string>& asked, std::optional<Language> chosen,
                        const std::function<const char*(const char*)>& getenv);

}  // namespace bv
