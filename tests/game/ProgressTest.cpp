/*
 * Checks the player's progress against a real key-value store. Each table row saves some keys,
 * loads a Progress from them, runs one verb and compares the keys that changed with an exact list.
 * Further tests use up a chosen dice kind's stock, and run the verbs with no store at all. Cases
 * with a store build their own, so no row sees what another one wrote.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/Progress.h"
#include "support/TempFolder.h"

namespace bv {
namespace {

// The largest stored count. Rows start at or just below it to show that adding stops there instead
// of overflowing: kTop - 1 plus a grant of 2 stays at kTop.
constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();

/// A fresh store with `saved` in it, and the progress loaded from it.
struct Saved {
    // The keys must be written before Load, which takes the starting values from them. Log echo is
    // off only while loading, and is switched on again whatever it was before.
    explicit Saved(const KeyValueStore::Keys& saved = {}) {
        for (const auto& [key, value] : saved) store.SetInt(key, value);
        Log::SetEchoToStderr(false);
        progress.Load(&store);
        Log::SetEchoToStderr(true);
    }
    // Declaration order matters: members are built top down and destroyed bottom up, so the
    // database opens inside an existing folder and is gone before that folder. Progress holds on
    // to the store and so comes last.
    test::TempFolder folder{"progress"};
    Database db{folder.Root() / "brimvault.db"};
    KeyValueStore store{db};
    Progress progress;
};

/// The keys whose stored value differs between two readings, with the later value.
KeyValueStore::Keys Changed(const KeyValueStore::Keys& before, const KeyValueStore::Keys& after) {
    // Walks only the later reading, so a key that was removed is not reported. A key that is new
    // counts as changed.
    KeyValueStore::Keys out;
    for (const auto& [key, value] : after)
        if (auto it = before.find(key); it == before.end() || it->second != value) out[key] = value;
    return out;
}

// An empty `stored` means the verb must leave the store as it was. A verb may also hold its own
// expectation, as the floor rows do for ClearFloor's result.
struct VerbCase {
    const char* name;
    KeyValueStore::Keys saved;
    std::function<void(Progress&)> verb;
    KeyValueStore::Keys stored;  // exactly what the verb leaves changed in the store
};

// Keys left out of a row's list are checked too. Clearing floor 70 lists only Conquests, 2 to 3,
// so Floor must stay at 70; PlayFrom must leave Conquests at 1.
TEST(ProgressTest, EachVerbStoresExactlyWhatItChanged) {
    const VerbCase cases[] = {
        {"sound off", {}, [](Progress& p) { p.Flip(Switch::Sound); }, {{"SoundOn", 0}}},
        {"vibration on again", {{"VibrationOn", 0}}, [](Progress& p) { p.Flip(Switch::Vibration); }, {{"VibrationOn", 1}}},
        {"silver granted", {{"DoubleDice", 4}}, [](Progress& p) { p.Grant(DiceType::SILVER, 3); }, {{"DoubleDice", 7}}},
        {"gold granted", {}, [](Progress& p) { p.Grant(DiceType::GOLD, 2); }, {{"TripleDice", 2}}},
        {"a grant stops at the top", {{"TripleDice", kTop - 1}}, [](Progress& p) { p.Grant(DiceType::GOLD, 2); },
         {{"TripleDice", kTop}}},
        {"nothing to grant for the plain die", {}, [](Progress& p) { p.Grant(DiceType::NORMAL, 3); }, {}},
        {"a gold roll paid", {{"CurDiceType", 2}, {"TripleDice", 2}}, [](Progress& p) { p.SpendStock(); },
         {{"TripleDice", 1}}},
        {"a silver roll paid", {{"CurDiceType", 1}, {"DoubleDice", 1}}, [](Progress& p) { p.SpendStock(); },
         {{"DoubleDice", 0}}},
        {"a plain roll is free", {{"DoubleDice", 5}}, [](Progress& p) { p.SpendStock(); }, {}},
        {"a floor cleared", {{"Floor", 12}}, [](Progress& p) { EXPECT_FALSE(p.ClearFloor()); }, {{"Floor", 13}}},
        {"the top floor conquered", {{"Floor", 70}, {"Conquests", 2}}, [](Progress& p) { EXPECT_TRUE(p.ClearFloor()); },
         {{"Conquests", 3}}},
        {"conquests stop at the top", {{"Floor", 70}, {"Conquests", kTop}},
         [](Progress& p) { EXPECT_TRUE(p.ClearFloor()); }, {}},
        {"a kind chosen", {}, [](Progress& p) { p.ChooseKind(DiceType::GOLD); }, {{"CurDiceType", 2}}},
        {"a stop counted", {{"DiceStops", 1}}, [](Progress& p) { p.CountStop(); }, {{"DiceStops", 2}}},
        {"stops rest once learned", {{"DiceStops", Progress::LearnedAfterStops}}, [](Progress& p) { p.CountStop(); }, {}},
        {"a set position", {{"DoubleDice", 6}, {"Conquests", 1}},
         [](Progress& p) { p.PlayFrom(33, DiceType::GOLD, 9); },
         {{"Floor", 33}, {"DoubleDice", 0}, {"TripleDice", 9}, {"CurDiceType", 2}}},
    };
    for (const VerbCase& c : cases) {
        SCOPED_TRACE(c.name);
        Saved s(c.saved);
        // Read after the load, so anything Load itself writes is not counted as the verb's change.
        const KeyValueStore::Keys before = s.store.All();
        c.verb(s.progress);
        EXPECT_EQ(Changed(before, s.store.All()), c.stored);
    }
}

struct FallBackCase {
    DiceType kind;
    std::int32_t silver, gold;
    bool fallsBack;
};

// Silver 1 is spent to 0 and falls back; silver 2 leaves 1 and stays chosen. The plain die has no
// stock to run out of.
TEST(ProgressTest, AChosenKindWhoseStockRanOutFallsBackToThePlainDieOnce) {
    for (const FallBackCase& c : {FallBackCase{DiceType::SILVER, 1, 0, true}, FallBackCase{DiceType::SILVER, 2, 0, false},
                                  FallBackCase{DiceType::GOLD, 0, 1, true}, FallBackCase{DiceType::GOLD, 5, 3, false},
                                  FallBackCase{DiceType::NORMAL, 0, 0, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Saved s({{"CurDiceType", static_cast<int>(c.kind)}, {"DoubleDice", c.silver}, {"TripleDice", c.gold}});
        ASSERT_EQ(s.progress.CurDiceType(), c.kind) << "a kind with stock is kept at the load";
        s.progress.SpendStock();  // the roll that may use the last of it
        EXPECT_EQ(s.progress.FallBackWhenSpent(), c.fallsBack);
        EXPECT_EQ(s.progress.CurDiceType(), c.fallsBack ? DiceType::NORMAL : c.kind);
        // The default of -1 tells a missing key from a stored 0, the plain die's value.
        EXPECT_EQ(s.store.GetInt("CurDiceType", -1), c.fallsBack ? 0 : static_cast<int>(c.kind));
        EXPECT_FALSE(s.progress.FallBackWhenSpent()) << "nothing left to fall back from";
    }
}

// A null store gives the defaults, floor 1 among them. Silver is chosen before spending because a
// plain roll costs nothing: 3 granted less 1 spent leaves 2.
TEST(ProgressTest, WithoutAStoreTheVerbsStillChangeWhatIsPlayed) {
    Progress progress;
    progress.Load(nullptr);
    EXPECT_EQ(progress.CurFloor(), 1);
    EXPECT_EQ(progress.RemainTripleDiceAdWatch(), 4);
    progress.Grant(DiceType::SILVER, 3);
    progress.ChooseKind(DiceType::SILVER);
    progress.SpendStock();
    EXPECT_FALSE(progress.ClearFloor());
    EXPECT_EQ(progress.DoubleDice(), 2);
    EXPECT_EQ(progress.CurFloor(), 2);
    EXPECT_EQ(progress.CurDiceType(), DiceType::SILVER);
}

}  // namespace
}  // namespace bv
