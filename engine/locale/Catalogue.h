#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/locale/PluralRule.h"

namespace bv {

/// The texts of one language, keyed by their English: what a .po file translates, with the
/// plural rule of its header. An empty catalogue is English (every text is its own msgid).
/// Entries marked fuzzy or left untranslated are not taken: their English shows.
class Catalogue {
public:
    Catalogue() = default;
    /// Throws LoadError "FILE:LINE: what is wrong" for a file that cannot be read as a
    /// catalogue: its form, a header without a usable Plural-Forms or in a charset other than
    /// UTF-8, a plural entry with another number of forms than the header's.
    static Catalogue FromPo(std::string_view text, const std::string& fileName);

    /// The translation of `english`, or `english` itself when there is none.
    std::string_view Text(std::string_view english, std::string_view context = {}) const;
    /// The form for `n` of an entry with a plural; `one` for 1 and `many` otherwise when the
    /// catalogue has none.
    std::string_view Plural(std::string_view one, std::string_view many, std::uint64_t n,
                            std::string_view context = {}) const;
    /// True when the catalogue translates `english`.
    bool Has(std::string_view english, std::string_view context = {}) const;
    /// Its translated forms (one, or one per plural form), or null.
    const std::vector<std::string>* Forms(std::string_view english, std::string_view context = {}) const;
    const PluralRule& Rule() const { return rule_; }
    std::size_t Size() const { return entries_.size(); }

private:
    static std::string Key(std::string_view context, std::string_view english);
    std::unordered_map<std::string, std::vector<std::string>> entries_;
    PluralRule rule_;
};

}  // namespace bv
