/*
 * Reads a Plural-Forms header into a form count and an expression tree, then evaluates that tree
 * for a given number. Parse splits the header and hands the expression to Parser, whose methods
 * descend from the loosest operator to the tightest and append nodes to the rule's vector.
 * Operands are indexes into that vector, so they stay valid while it grows and when the rule is
 * copied. FormOf runs Eval from the root and keeps the answer within the forms there are.
 */
#include "engine/locale/PluralRule.h"

#include <cctype>
#include <stdexcept>

namespace bv {

namespace {
// Deep enough for every real rule (Arabic's, the deepest, nests five choices); a hostile
// header cannot recurse the parser off the stack.
constexpr int kMostDepth = 64;
}  // namespace

// Precedence climbing over C's levels: ?: (right), ||, &&, == !=, < <= > >=, + -, * / %, !.
class PluralRule::Parser {
public:
    Parser(std::string_view text, std::vector<Node>& nodes) : text_(text), nodes_(nodes) {}

    int Whole() {
        const int root = Choice(0);
        Skip();
        // Text left over after a complete expression is an error: "n 1" stops at the 1.
        if (at_ != text_.size()) Fail("unexpected '" + std::string(1, text_[at_]) + "'");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        // The position counts from 1 within the trimmed expression, not within the whole header
        // field.
        throw std::invalid_argument("plural expression: " + what + " at character " + std::to_string(at_ + 1));
    }
    void Skip() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // A mismatch consumes nothing but leading spaces, so callers can try one token after another.
    bool Eat(std::string_view token) {
        Skip();
        if (text_.substr(at_, token.size()) != token) return false;
        // "<" is not the start of "<=", nor "!" of "!=", nor "&" a whole "&&".
        if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' && (token == "<" || token == ">" || token == "!"))
            return false;
        at_ += token.size();
        return true;
    }
    // Returns the new node's index for its parent to hold; -1 marks an operand that the operator
    // does not have.
    int Add(Op op, int a = -1, int b = -1, int c = -1, std::uint64_t value = 0) {
        nodes_.push_back({op, value, a, b, c});
        return static_cast<int>(nodes_.size()) - 1;
    }
    void Deeper(int depth) const {
        if (depth > kMostDepth) Fail("nested too deeply");
    }

    // Both branches go through Choice again, so ?: groups to the right: in "n==1 ? 0 : n==2 ? 1 :
    // 2" the second choice is the last operand of the first.
    int Choice(int depth) {
        Deeper(depth);
        const int test = Binary(0, depth);
        if (!Eat("?")) return test;
        const int yes = Choice(depth + 1);
        if (!Eat(":")) Fail("'?' without its ':'");
        const int no = Choice(depth + 1);
        return Add(Op::Choose, test, yes, no);
    }

    struct Level {
        std::string_view tokens[4];
        Op ops[4];
    };
    // Loosest level first. Unused token slots stay empty and end the search in Binary.
    static constexpr Level kLevels[] = {
        {{"||"}, {Op::Or}},
        {{"&&"}, {Op::And}},
        {{"==", "!="}, {Op::Eq, Op::NotEq}},
        {{"<=", ">=", "<", ">"}, {Op::LessEq, Op::GreaterEq, Op::Less, Op::Greater}},
        {{"+", "-"}, {Op::Add, Op::Sub}},
        {{"*", "/", "%"}, {Op::Mul, Op::Div, Op::Mod}},
    };

    // Takes its operands from the next tighter level and folds from the left, so "n - 2 - 1" is (n
    // - 2) - 1. For "n != 1" the nodes are N at 0, Number at 1 and NotEq(0, 1) at 2. The table's
    // length bounds the climb, so depth is passed on unchanged.
    int Binary(std::size_t level, int depth) {
        if (level == std::size(kLevels)) return Unary(depth);
        int left = Binary(level + 1, depth);
        for (;;) {
            const Level& l = kLevels[level];
            bool matched = false;
            for (std::size_t i = 0; i < 4 && !l.tokens[i].empty(); ++i) {
                if (!Eat(l.tokens[i])) continue;
                left = Add(l.ops[i], left, Binary(level + 1, depth));
                matched = true;
                break;
            }
            if (!matched) return left;
        }
    }

    int Unary(int depth) {
        Deeper(depth);
        // Takes another unary operand, not a whole expression, so "!n % 2" is (!n) % 2.
        if (Eat("!")) return Add(Op::Not, Unary(depth + 1));
        Skip();
        if (Eat("(")) {
            const int inner = Choice(depth + 1);
            if (!Eat(")")) Fail("'(' without its ')'");
            return inner;
        }
        if (at_ < text_.size() && text_[at_] == 'n') {
            ++at_;
            return Add(Op::N);
        }
        if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            std::uint64_t v = 0;
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
                // Tested before the next digit goes in, so v cannot overflow; the largest number
                // accepted is 1000000009.
                if (v > 100000000) Fail("a number too large");
                v = v * 10 + static_cast<std::uint64_t>(text_[at_++] - '0');
            }
            return Add(Op::Number, -1, -1, -1, v);
        }
        Fail(at_ < text_.size() ? "unexpected '" + std::string(1, text_[at_]) + "'" : "the expression ends too soon");
    }

    std::string_view text_;
    std::vector<Node>& nodes_;
    std::size_t at_ = 0;
};

// No nodes and two forms: the state that FormOf reads as English's rule.
PluralRule::PluralRule() = default;

PluralRule PluralRule::Parse(std::string_view pluralForms) {
    // "nplurals=N; plural=EXPR;" with spaces anywhere around the parts.
    auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
        while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';')) s.remove_suffix(1);
        return s;
    };
    // Trimming the final ';' first leaves the separator to be found: "nplurals=2; plural=(n !=
    // 1);" splits into "nplurals=2" and "plural=(n != 1)". A bare "nplurals=2;" has no ';' left
    // and is refused.
    std::string_view rest = trim(pluralForms);
    const auto semi = rest.find(';');
    if (semi == std::string_view::npos) throw std::invalid_argument("Plural-Forms: expected 'nplurals=N; plural=EXPRESSION;'");
    std::string_view count = trim(rest.substr(0, semi));
    std::string_view expr = trim(rest.substr(semi + 1));
    auto value = [&](std::string_view part, std::string_view key) {
        if (part.substr(0, key.size()) != key) throw std::invalid_argument("Plural-Forms: expected '" + std::string(key) + "=...'");
        part = trim(part.substr(key.size()));
        if (part.empty() || part.front() != '=') throw std::invalid_argument("Plural-Forms: expected '=' after " + std::string(key));
        return trim(part.substr(1));
    };
    count = value(count, "nplurals");
    expr = value(expr, "plural");
    PluralRule rule;
    if (count.size() != 1 || count[0] < '1' || count[0] > '6')
        throw std::invalid_argument("Plural-Forms: nplurals must be 1 to 6, not '" + std::string(count) + "'");
    rule.forms_ = count[0] - '0';
    rule.root_ = Parser(expr, rule.nodes_).Whole();
    return rule;
}

int PluralRule::FormOf(std::uint64_t n) const {
    const std::uint64_t form = nodes_.empty() ? (n != 1) : Eval(root_, n);
    // Compared while still unsigned: with "n-1" and two forms, n = 0 wraps to the largest value
    // and gets form 1, the last.
    return form >= static_cast<std::uint64_t>(forms_) ? forms_ - 1 : static_cast<int>(form);
}

std::uint64_t PluralRule::Eval(int index, std::uint64_t n) const {
    const Node& x = nodes_[static_cast<std::size_t>(index)];
    // Operands are evaluated on demand, so &&, || and ?: work out no more than they need.
    auto a = [&] { return Eval(x.a, n); };
    auto b = [&] { return Eval(x.b, n); };
    switch (x.op) {
        case Op::Number: return x.value;
        case Op::N: return n;
        case Op::Not: return !a();
        case Op::Mul: return a() * b();
        // The divisor is worked out first, so that zero is caught before dividing.
        case Op::Div: { const auto d = b(); return d == 0 ? 0 : a() / d; }
        case Op::Mod: { const auto d = b(); return d == 0 ? 0 : a() % d; }
        case Op::Add: return a() + b();
        case Op::Sub: return a() - b();
        case Op::Less: return a() < b();
        case Op::LessEq: return a() <= b();
        case Op::Greater: return a() > b();
        case Op::GreaterEq: return a() >= b();
        case Op::Eq: return a() == b();
        case Op::NotEq: return a() != b();
        case Op::And: return a() && b();
        case Op::Or: return a() || b();
        case Op::Choose: return a() ? b() : Eval(x.c, n);
    }
    return 0;
}

}  // namespace bv
