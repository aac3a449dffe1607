#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

/// Which plural form a count takes, as a catalogue's header states it:
/// "nplurals=2; plural=(n != 1);". The expression is the C subset that gettext reads
/// (n, whole numbers, ! * / % + - < <= > >= == != && || ?: and brackets), parsed once into a
/// small tree and evaluated without anything but arithmetic on unsigned numbers; a division
/// by zero gives 0. Reading the header, rather than keeping a table per language, lets a new
/// catalogue bring its own rule, written the way every gettext tool already checks it.
class PluralRule {
public:
    /// English's rule: one form for 1, another for the rest.
    PluralRule();
    /// Reads the Plural-Forms value; throws std::invalid_argument saying what is wrong.
    static PluralRule Parse(std::string_view pluralForms);

    int Count() const { return forms_; }
    /// The form for `n`, from 0 to Count() - 1 (a rule that points past the last form gets
    /// the last one).
    int FormOf(std::uint64_t n) const;

private:
    enum class Op : std::uint8_t { Number, N, Not, Mul, Div, Mod, Add, Sub, Less, LessEq, Greater, GreaterEq, Eq, NotEq, And, Or, Choose };
    struct Node {
        Op op;
        std::uint64_t value = 0;  // for Number
        int a = -1, b = -1, c = -1;  // operands, as indexes into nodes_
    };
    class Parser;
    std::uint64_t Eval(int node, std::uint64_t n) const;

    int forms_ = 2;
    std::vector<Node> nodes_;
    int root_ = -1;
};

}  // namespace bv
