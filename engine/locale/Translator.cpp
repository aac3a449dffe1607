/*
 * Keeps the spoken language, its catalogue and a revision count in one process-wide state, which
 * Tr and TrN read at each call. The public Speak reads and parses a catalogue, then hands it to
 * the other Speak, which alone writes that state. Nothing here locks it, so a change of language
 * must not overlap with lookups on another thread.
 */
#include "engine/locale/Translator.h"

#include <utility>

#include "engine/core/LoadError.h"
#include "engine/core/Log.h"

namespace bv {

namespace {

struct Spoken {
    Language language = Language::English;
    Catalogue texts;
    std::uint32_t revision = 0;
};

Spoken& State() {
    static Spoken spoken;
    return spoken;
}

}  // namespace

Language Translator::Speak(Language language, const ReadText& read) {
    if (language == Language::English) {
        Speak(language, Catalogue());
        return language;
    }
    const std::string file = CatalogueFileOf(language);
    try {
        // Reading and parsing finish before the state is touched, so a LoadError leaves the old
        // language whole until the handler sets English.
        Speak(language, Catalogue::FromPo(read(file), file));
        return language;
    } catch (const LoadError& e) {
        Log::Warning(std::string(e.what()) + "; the game speaks English");
        Speak(Language::English, Catalogue());
        return Language::English;
    }
}

void Translator::Speak(Language language, Catalogue catalogue) {
    State().language = language;
    State().texts = std::move(catalogue);
    ++State().revision;
}

Language Translator::Current() { return State().language; }

const Catalogue& Translator::Texts() { return State().texts; }

std::uint32_t Translator::Revision() { return State().revision; }

std::string Tr(std::string_view english) { return std::string(Translator::Texts().Text(english)); }

std::string TrN(std::string_view one, std::string_view many, std::int64_t n) {
    const std::string count = std::to_string(n);
    // The form goes by magnitude while the text keeps the sign: -1 gives -(-1 + 1) + 1 = 1, shown
    // as "-1".
    const auto magnitude = static_cast<std::uint64_t>(n < 0 ? -(n + 1) + 1 : n);
    return FormatText(Translator::Texts().Plural(one, many, magnitude), {count});
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only a single digit counts, so "{10}" is copied as it stands. Inserted arguments are not
        // scanned again.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '0' && pattern[i + 1] <= '9' && pattern[i + 2] == '}') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '0');
            if (index < args.size()) {
                out += *(args.begin() + index);
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace bv
