#pragma once
#include <cstdint>

#include "game/state/DiceType.h"

namespace bv {

class KeyValueStore;

/// Every key of the saved progress; this is the one place that knows their stored names.
enum class SavedKey {
    SoundOn,
    VibrationOn,
    Floor,
    DoubleDice,
    TripleDice,
    RemainDoubleDiceAdWatch,
    RemainTripleDiceAdWatch,
    CurDiceType,
    DiceStops,
    Conquests,
};

/// The two switches of the home screen.
enum class Switch { Sound, Vibration };

/// The player's saved progress: the switches, the floor, the silver (double) and gold
/// (triple) stocks, the chosen dice kind and the counts. It is the only writer of the saved
/// keys: every change goes through one of the verbs below, and each verb stores what it
/// changed at once (nothing without a store).
///
/// Loading reads every key in the order of SavedKey; a value that an old or edited save holds
/// out of range is mended and logged as a warning. One below the range (or a switch neither 0
/// nor 1) is stored mended, so that the next start reads it clean; one above it may be a newer
/// version's and is read as the largest but left in the file until the player changes it.
class Progress {
public:
    /// Stops after which the first-time hint rests: the count goes no further.
    static constexpr std::int32_t LearnedAfterStops = 3;

    /// The key's name in the store.
    static const char* Name(SavedKey key);

    /// Reads every key from `store` (defaults without one) and keeps it for the saves; then a
    /// chosen kind whose stock is spent falls back to the plain die.
    void Load(KeyValueStore* store);

    bool SoundOn() const { return soundOn_; }
    bool VibrationOn() const { return vibrationOn_; }
    bool IsOn(Switch s) const { return s == Switch::Sound ? soundOn_ : vibrationOn_; }
    std::int32_t CurFloor() const { return curFloor_; }
    std::int32_t DoubleDice() const { return doubleDice_; }
    std::int32_t TripleDice() const { return tripleDice_; }
    std::int32_t RemainDoubleDiceAdWatch() const { return remainDoubleDiceAdWatch_; }
    std::int32_t RemainTripleDiceAdWatch() const { return remainTripleDiceAdWatch_; }
    DiceType CurDiceType() const { return curDiceType_; }
    std::int32_t DiceStops() const { return diceStops_; }
    std::int32_t Conquests() const { return conquests_; }
    /// The stock a kind is paid from; the plain die needs none and always has one.
    std::int32_t StockOf(DiceType kind) const;
    bool HasStock(DiceType kind) const { return StockOf(kind) >= 1; }
    /// Whether the first-time hint is still shown.
    bool LearningToStop() const { return diceStops_ < LearnedAfterStops; }

    /// Turns a switch over.
    void Flip(Switch s);
    /// A watched shop offer: `amount` rolls more of `kind`'s stock, stopping at the top of the
    /// range. Nothing for the plain die.
    void Grant(DiceType kind, std::int32_t amount);
    /// A stopped silver or gold roll pays one of its stock; a plain roll pays nothing.
    void SpendStock();
    /// The floor played has been cleared: the next floor, or on the top floor (which is then
    /// played again) one conquest more, stopping at the top of the range. True when the tower
    /// was conquered.
    bool ClearFloor();
    void ChooseKind(DiceType kind);
    /// One stop of the dice, counted while the first-time hint is still shown.
    void CountStop();
    /// A chosen kind whose stock has run out falls back to the plain die; true when it did.
    bool FallBackWhenSpent();
    /// A set position, for a tool that plays floors over and over: `floor` (kept inside the
    /// tower) with `kind` chosen and `stock` rolls of it, the other stock empty.
    void PlayFrom(std::int32_t floor, DiceType kind, std::int32_t stock);

private:
    void Save(SavedKey key) const;
    /// A key's current value in its stored form, and a loaded value put in place.
    std::int32_t Stored(SavedKey key) const;
    void Assign(SavedKey key, std::int32_t value);

    KeyValueStore* store_ = nullptr;
    bool soundOn_ = true;
    bool vibrationOn_ = true;
    std::int32_t curFloor_ = 1;
    std::int32_t doubleDice_ = 0;
    std::int32_t tripleDice_ = 0;
    std::int32_t remainDoubleDiceAdWatch_ = 0;
    std::int32_t remainTripleDiceAdWatch_ = 0;
    DiceType curDiceType_ = DiceType::NORMAL;
    std::int32_t diceStops_ = 0;
    std::int32_t conquests_ = 0;
};

}  // namespace bv
