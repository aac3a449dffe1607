#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/locale/Catalogue.h"
#include "engine/locale/Language.h"
#include "engine/locale/Tr.h"

namespace bv {

/// The language the game speaks, for the whole process: chosen at start (--lang, the player's
/// choice or the system's locale) before any screen is made, and changed by the settings.
/// Texts are translated as they are made (a label's text as its template loads, a figure's
/// words as the code writes them). A label loaded from a data file keeps its English and says
/// it again after a change (see SayAgainUnder); what code writes, it writes again when
/// Revision moves.
class Translator {
public:
    /// Reads a data file of the asset folder by resource path; throws LoadError.
    using ReadText = std::function<std::string(const std::string& resourcePath)>;
    /// Speaks `language` from its catalogue in the asset folder. A catalogue that is missing
    /// or cannot be read logs one line naming the file (and the line that is wrong) and
    /// leaves the game in English. Returns the language now spoken.
    static Language Speak(Language language, const ReadText& read);
    /// Speaks `language` from a catalogue at hand (tests, tools).
    static void Speak(Language language, Catalogue catalogue);
    static Language Current();
    static const Catalogue& Texts();
    /// Goes up on every change of language, so that a text made for the old one can see it
    /// must be made again.
    static std::uint32_t Revision();
};

}  // namespace bv
