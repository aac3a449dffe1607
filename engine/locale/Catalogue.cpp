/*
 * Turns the text of a .po file into a table from English to translated strings and answers lookups
 * from it. FromPo has ReadPoFile split the text, finds the header entry, takes the plural rule
 * from it and stores the usable entries under keys that join context and msgid. Lookups build the
 * same key, and Text and Plural fall back to the caller's English. The views they return point
 * into the catalogue or into the caller's arguments, so both must outlive the result.
 */
#include "engine/locale/Catalogue.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/LoadError.h"
#include "engine/locale/PoFile.h"

namespace bv {

namespace {

// The value of a header field ("Plural-Forms: nplurals=2; ..."), or empty.
std::string_view HeaderField(std::string_view header, std::string_view name) {
    // The name must start a line, match in case and be followed directly by a colon. The result is
    // a view into `header`.
    std::size_t at = 0;
    while (at < header.size()) {
        const auto end = std::min(header.find('\n', at), header.size());
        std::string_view line = header.substr(at, end - at);
        at = end + 1;
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':') {
            line.remove_prefix(name.size() + 1);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            return line;
        }
    }
    return {};
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return out;
}

}  // namespace

std::string Catalogue::Key(std::string_view context, std::string_view english) {
    // The separator keeps context and text apart: "menu" with "Open" gives "menu\x04Open", and no
    // context gives "\x04Open".
    std::string key(context);
    key += '\x04';
    key += english;
    return key;
}

Catalogue Catalogue::FromPo(std::string_view text, const std::string& fileName) {
    std::vector<PoEntry> entries = ReadPoFile(text, fileName);
    Catalogue c;
    auto header = std::find_if(entries.begin(), entries.end(), [](const PoEntry& e) { return e.id.empty() && e.context.empty(); });
    if (header == entries.end()) throw LoadError(fileName + ": no header (the entry msgid \"\") with its Plural-Forms");
    const std::string where = fileName + ":" + std::to_string(header->line) + ": ";
    // ReadPoFile refuses an entry without a msgstr, so there is a first form to read.
    const std::string& fields = header->forms.front();
    if (const std::string_view type = HeaderField(fields, "Content-Type"); !type.empty()) {
        const std::string lower = Lower(type);
        const auto charset = lower.find("charset=");
        // The 8 skips "charset=" itself. A Content-Type that names no charset passes.
        if (charset != std::string::npos && lower.compare(charset + 8, 5, "utf-8") != 0)
            throw LoadError(where + "the catalogue must be UTF-8, not " + std::string(type));
    }
    const std::string_view forms = HeaderField(fields, "Plural-Forms");
    if (forms.empty()) throw LoadError(where + "the header has no Plural-Forms");
    try {
        // Set before the loop, which checks plural entries against Count().
        c.rule_ = PluralRule::Parse(forms);
    } catch (const std::invalid_argument& e) {
        throw LoadError(where + e.what());
    }
    for (PoEntry& e : entries) {
        if (&e == &*header) continue;
        if (e.id.empty()) throw LoadError(fileName + ":" + std::to_string(e.line) + ": an entry with an empty msgid");
        const bool plural = !e.idPlural.empty();
        if (plural && static_cast<int>(e.forms.size()) != c.rule_.Count())
            throw LoadError(fileName + ":" + std::to_string(e.line) + ": \"" + e.id + "\" has " + std::to_string(e.forms.size()) +
                            " plural forms, the header's Plural-Forms " + std::to_string(c.rule_.Count()));
        // One empty form is enough to drop the whole entry, so a lookup cannot return an empty
        // translation.
        const bool untranslated = std::any_of(e.forms.begin(), e.forms.end(), [](const std::string& f) { return f.empty(); });
        if (e.fuzzy || untranslated) continue;
        c.entries_.emplace(Key(e.context, e.id), std::move(e.forms));
    }
    return c;
}

const std::vector<std::string>* Catalogue::Forms(std::string_view english, std::string_view context) const {
    const auto it = entries_.find(Key(context, english));
    return it == entries_.end() ? nullptr : &it->second;
}

bool Catalogue::Has(std::string_view english, std::string_view context) const { return Forms(english, context) != nullptr; }

std::string_view Catalogue::Text(std::string_view english, std::string_view context) const {
    if (entries_.empty()) return english;
    const auto* forms = Forms(english, context);
    return forms ? std::string_view(forms->front()) : english;
}

std::string_view Catalogue::Plural(std::string_view one, std::string_view many, std::uint64_t n, std::string_view context) const {
    const auto* forms = entries_.empty() ? nullptr : Forms(one, context);
    if (!forms) return n == 1 ? one : many;
    const auto form = static_cast<std::size_t>(rule_.FormOf(n));
    // An entry without msgid_plural holds a single form. With n = 5 and the rule "n != 1" the
    // index 1 is past its end, and the last form is given.
    return form < forms->size() ? std::string_view((*forms)[form]) : std::string_view(forms->back());
}

}  // namespace bv
