#pragma once

namespace bv {

class GameManager;

/// Every key of the saved progress. Their values live in the game manager's fields of the
/// same meaning; this is the one place that knows their stored names.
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

/// The one reader and writer of saved progress. Loading reads every key into the game
/// manager, in the order above; a value that an old or edited save holds out of range is
/// mended and logged as a warning. One below the range (or a switch neither 0 nor 1) is
/// stored mended, so that the next start reads it clean; one above it may be a newer
/// version's and is read as the largest but left in the file until the player changes it.
class SavedProgress {
public:
    /// Reads every key into `gm` (defaults without a store), then gives up a chosen dice kind
    /// whose stock is spent.
    static void Load(GameManager& gm);
    /// Stores the game manager's current value of `key`; nothing without a store.
    static void Save(const GameManager& gm, SavedKey key);
    /// The key's name in the store.
    static const char* Name(SavedKey key);
};

}  // namespace bv
