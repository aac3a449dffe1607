#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace bv {

/// One entry of a gettext catalogue as written: its context, its English text (and plural),
/// and its translations, one per plural form. `line` is where its msgid stands.
struct PoEntry {
    std::string context;
    std::string id;
    std::string idPlural;
    std::vector<std::string> forms;
    bool fuzzy = false;
    int line = 0;
};

/// Reads a gettext .po file: comments, msgctxt, msgid, msgid_plural, msgstr and msgstr[N],
/// strings split over lines, and C escapes (\n \t \r \" \\ \a \b \f \v, octal and \x hex).
/// Obsolete entries ("#~") are passed over, fuzzy ones ("#, fuzzy") marked. Throws LoadError
/// "FILE:LINE: what is wrong" for anything else, for text that is not UTF-8 and for an
/// entry given twice.
std::vector<PoEntry> ReadPoFile(std::string_view text, const std::string& fileName);

}  // namespace bv
