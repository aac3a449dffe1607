#pragma once
// The exact chance of beating a monster with plain dice: every face is equally likely and
// every flying die takes 10 hit points, so a floor falls when the faces of all its dice add up
// to at least HP / 10.
#include <algorithm>
#include <vector>

namespace bv::test {

/// The chance that `dice` fair dice show a total of at least `needed` (exact, by adding one
/// die at a time to the distribution of the totals).
inline double ChanceOfTotalAtLeast(int dice, int needed) {
    std::vector<double> ways{1.0};  // ways[t]: chance of the total t so far
    for (int d = 0; d < dice; ++d) {
        std::vector<double> next(ways.size() + 6, 0.0);
        for (size_t t = 0; t < ways.size(); ++t)
            for (int face = 1; face <= 6; ++face) next[t + static_cast<size_t>(face)] += ways[t] / 6.0;
        ways.swap(next);
    }
    double chance = 0;
    for (size_t t = static_cast<size_t>(std::max(needed, 0)); t < ways.size(); ++t) chance += ways[t];
    return chance;
}

/// The chance of clearing a floor of `hp` hit points in `rolls` rolls of `dicePerRoll` dice.
inline double ClearChance(int hp, int rolls, int dicePerRoll = 1) {
    const int hits = (hp + 9) / 10;
    return ChanceOfTotalAtLeast(rolls * dicePerRoll, hits);
}

}  // namespace bv::test
