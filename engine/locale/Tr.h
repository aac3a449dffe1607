#pragma once
// The calls that put a text in the language spoken (Translator.h says which that is). Light
// enough for every header that declares a translated field.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace bv {

/// The text in the language spoken, for its English (a missing entry shows the English).
std::string Tr(std::string_view english);
/// The plural form for `n` in the language spoken ("{0}" in it becomes `n`).
std::string TrN(std::string_view one, std::string_view many, std::int64_t n);
/// `pattern` with "{0}", "{1}" ... replaced by the arguments, in whatever order the
/// translation puts them; a placeholder without an argument stays as it is.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace bv
