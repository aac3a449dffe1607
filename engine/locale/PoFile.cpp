/*
 * Reads the text of a .po file into a list of entries, one line at a time. NextLine cuts off a
 * line, and Line adds its string to the entry under construction; part_ records which field was
 * read last and so which keyword or continuation may follow. Finish closes an entry once the next
 * one begins or the text ends. A breach of the format throws LoadError with file and line, so a
 * caller gets the complete list or none.
 */
#include "engine/locale/PoFile.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "engine/core/LoadError.h"
#include "engine/locale/Utf8.h"

namespace bv {

namespace {

class Reader {
public:
    Reader(std::string_view text, const std::string& fileName) : text_(text), file_(fileName) {}

    std::vector<PoEntry> All() {
        if (const std::size_t bad = InvalidUtf8At(text_); bad != std::string_view::npos) {
            const auto line = 1 + std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(bad), '\n');
            Fail(static_cast<int>(line), "not UTF-8 text (byte " + std::to_string(bad + 1) + ")");
        }
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
        while (NextLine()) Line();
        // No keyword follows the last entry to close it, so it is closed here.
        Finish();
        return std::move(entries_);
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw LoadError(file_ + ":" + std::to_string(line) + ": " + what);
    }
    [[noreturn]] void Fail(const std::string& what) const { Fail(lineNo_, what); }

    bool NextLine() {
        // at_ equals size() for the empty line after a final newline and size() + 1 once the text
        // is used up, so that line is still delivered and the loop then ends.
        if (at_ > text_.size()) return false;
        const auto end = text_.find('\n', at_);
        line_ = text_.substr(at_, end == std::string_view::npos ? std::string_view::npos : end - at_);
        if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
        at_ = end == std::string_view::npos ? text_.size() + 1 : end + 1;
        ++lineNo_;
        return true;
    }

    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    }

    // Where a string continues: the text of the part of the entry being read.
    enum class Part { None, Context, Id, IdPlural, Form };

    void Line() {
        const std::string_view line = Trim(line_);
        if (line.empty()) return;
        if (line.front() == '#') {
            // Obsolete entries are commented out with "#~". They are passed over whole, so they
            // cannot clash with a live msgid.
            if (line.substr(0, 2) == "#~") return;
            if (line.substr(0, 2) == "#,") {
                // The flags belong to the entry that follows, so they may come after a msgstr but
                // not between a msgid and its msgstr.
                if (part_ != Part::None && part_ != Part::Form) Fail("a comment inside an entry");
                if (line.find("fuzzy") != std::string_view::npos) fuzzyNext_ = true;
            }
            return;
        }
        // A line that starts with a quote carries on the last string: msgid "" followed by "Save "
        // and "game" gives "Save game".
        if (line.front() == '"') {
            if (part_ == Part::None) Fail("a string outside any entry");
            *Target() += Quoted(line);
            return;
        }
        const auto space = line.find_first_of(" \t");
        if (space == std::string_view::npos) Fail("expected a keyword and a string, found '" + std::string(line) + "'");
        const std::string_view keyword = line.substr(0, space);
        const std::string value = Quoted(Trim(line.substr(space)));
        if (keyword == "msgctxt") {
            Begin();
            entry_.context = value;
            part_ = Part::Context;
        } else if (keyword == "msgid") {
            // After a msgctxt the entry is already open; calling Begin here would refuse it for
            // lacking a msgstr.
            if (part_ != Part::Context) Begin();
            entry_.id = value;
            entry_.line = lineNo_;
            part_ = Part::Id;
        } else if (keyword == "msgid_plural") {
            if (part_ != Part::Id) Fail("msgid_plural without the msgid before it");
            entry_.idPlural = value;
            // Kept apart from idPlural, which is still empty when msgid_plural "" has its text on
            // the lines below.
            hasPlural_ = true;
            part_ = Part::IdPlural;
        } else if (keyword == "msgstr") {
            if (part_ != Part::Id) Fail(hasPlural_ ? "a plural entry takes msgstr[0], msgstr[1] ..." : "msgstr without the msgid before it");
            entry_.forms.push_back(value);
            part_ = Part::Form;
        } else if (keyword.substr(0, 7) == "msgstr[" && keyword.back() == ']') {
            if (!hasPlural_) Fail("msgstr[N] belongs to an entry with msgid_plural");
            if (part_ != Part::IdPlural && part_ != Part::Form) Fail("msgstr[N] without the msgid before it");
            // The 8 is "msgstr[" and "]" together, so "msgstr[1]" leaves "1". It is compared as
            // text with the count so far: the forms must come as 0, 1, 2 without gaps, and "01" is
            // refused.
            const std::string_view n = keyword.substr(7, keyword.size() - 8);
            if (n != std::to_string(entry_.forms.size()))
                Fail("expected msgstr[" + std::to_string(entry_.forms.size()) + "], found " + std::string(keyword));
            entry_.forms.push_back(value);
            part_ = Part::Form;
        } else {
            Fail("unknown keyword '" + std::string(keyword) + "'");
        }
    }

    std::string* Target() {
        switch (part_) {
            case Part::Context: return &entry_.context;
            case Part::Id: return &entry_.id;
            case Part::IdPlural: return &entry_.idPlural;
            default: return &entry_.forms.back();
        }
    }

    // Ends the entry being read, if any, and starts a new one.
    void Begin() {
        if (part_ != Part::None) Finish();
        entry_ = {};
        entry_.fuzzy = fuzzyNext_;
        // Used up here, at a msgctxt or at a msgid without one, so that the mark holds for a
        // single entry.
        fuzzyNext_ = false;
        hasPlural_ = false;
    }

    void Finish() {
        if (part_ == Part::None) return;
        // The line is set at the msgid; an entry that broke off after its msgctxt is reported at
        // the current line instead.
        if (part_ != Part::Form) Fail(entry_.line ? entry_.line : lineNo_, "an entry without its msgstr");
        // Joined as in Catalogue::Key. An empty msgctxt and a missing one give the same key, so
        // the two count as duplicates.
        const std::string key = entry_.context + '\x04' + entry_.id;
        if (!seen_.insert(key).second) Fail(entry_.line, "\"" + entry_.id + "\" is given twice");
        entries_.push_back(std::move(entry_));
        entry_ = {};
        part_ = Part::None;
    }

    // One or more C string literals in a row, joined, each in its quotes.
    std::string Quoted(std::string_view s) {
        std::string out;
        do {
            if (s.empty() || s.front() != '"') Fail("expected a string in double quotes");
            std::size_t i = 1;
            for (; i < s.size() && s[i] != '"'; ++i) {
                const char c = s[i];
                if (c != '\\') {
                    out += c;
                    continue;
                }
                // A backslash at the very end leaves i at size(), which the check below reports as
                // an unclosed string.
                if (++i >= s.size()) break;
                Escape(s, i, out);
            }
            if (i >= s.size()) Fail("a string without its closing double quote");
            s = Trim(s.substr(i + 1));
            if (!s.empty() && s.front() != '"') Fail("a double quote inside a string must be written \\\"");
        } while (!s.empty());
        // Checked after joining, since escapes may spell one character in several bytes:
        // "\xC3\xA9" is valid as a whole. The check runs per line, so such a character cannot be
        // split over two.
        if (!IsUtf8(out)) Fail("an escape makes the string other than UTF-8");
        return out;
    }

    // The escape whose letter is at s[i]; i ends on its last character.
    void Escape(std::string_view s, std::size_t& i, std::string& out) {
        const char e = s[i];
        switch (e) {
            case 'n': out += '\n'; return;
            case 't': out += '\t'; return;
            case 'r': out += '\r'; return;
            case 'a': out += '\a'; return;
            case 'b': out += '\b'; return;
            case 'f': out += '\f'; return;
            case 'v': out += '\v'; return;
            case '"': out += '"'; return;
            case '\\': out += '\\'; return;
            case '\'': out += '\''; return;
            case '?': out += '?'; return;
            default: break;
        }
        if (e == 'x') {
            int v = 0, digits = 0;
            // At most two digits: "\x41" gives 4 * 16 + 1 = 65, an "A", and a third digit is
            // ordinary text. Setting bit 0x20 folds A-F to lower case.
            while (i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) && digits < 2) {
                const char h = s[++i];
                v = v * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                ++digits;
            }
            if (digits == 0) Fail("\\x without hex digits");
            out += static_cast<char>(v);
            return;
        }
        if (e < '0' || e > '7') Fail(std::string("unknown escape \\") + e);
        int v = e - '0';
        // Up to three digits with the first: "\303" is 3 * 64 + 0 * 8 + 3 = 195, while "\400"
        // makes 256 and is refused.
        for (int k = 0; k < 2 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7'; ++k) v = v * 8 + (s[++i] - '0');
        if (v > 255) Fail("an octal escape above \\377");
        out += static_cast<char>(v);
    }

    std::string_view text_;
    // A reference, so the name must outlive the Reader, as it does within ReadPoFile.
    const std::string& file_;
    std::size_t at_ = 0;
    std::string_view line_;
    int lineNo_ = 0;
    Part part_ = Part::None;
    PoEntry entry_;
    bool fuzzyNext_ = false;
    bool hasPlural_ = false;
    std::set<std::string> seen_;
    std::vector<PoEntry> entries_;
};

}  // namespace

std::vector<PoEntry> ReadPoFile(std::string_view text, const std::string& fileName) { return Reader(text, fileName).All(); }

}  // namespace bv
