#include "game/state/Progress.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/GameDataInfo.h"

namespace bv {

namespace {

constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

struct KeyInfo {
    SavedKey key;
    const char* name;
    std::int32_t fallback;
    /// A switch is stored 1 or 0; every other key is a number.
    bool isSwitch;
    std::int32_t min, max;
    // What an out-of-range value becomes; without one it is clamped into range.
    std::optional<std::int32_t> mended;
};

// In the order of loading. A switch is on only for a stored 1, so anything else mends to 0.
const KeyInfo kKeys[] = {
    {SavedKey::SoundOn, "SoundOn", 1, true, 0, 1, 0},
    {SavedKey::VibrationOn, "VibrationOn", 1, true, 0, 1, 0},
    {SavedKey::Floor, "Floor", 1, false, 1, GameDataInfo::FloorCount, std::nullopt},
    {SavedKey::DoubleDice, "DoubleDice", 0, false, 0, kNoLimit, std::nullopt},
    {SavedKey::TripleDice, "TripleDice", 0, false, 0, kNoLimit, std::nullopt},
    {SavedKey::RemainDoubleDiceAdWatch, "RemainDoubleDiceAdWatch", 2, false, 0, kNoLimit, std::nullopt},
    {SavedKey::RemainTripleDiceAdWatch, "RemainTripleDiceAdWatch", 4, false, 0, kNoLimit, std::nullopt},
    // A kind the play screen cannot make dice for would leave it without dice for good.
    {SavedKey::CurDiceType, "CurDiceType", 0, false, 0, static_cast<std::int32_t>(DiceType::GOLD),
     static_cast<std::int32_t>(DiceType::NORMAL)},
    // Counted only while the first-time hint is still shown, so it stops at a few.
    {SavedKey::DiceStops, "DiceStops", 0, false, 0, kNoLimit, std::nullopt},
    {SavedKey::Conquests, "Conquests", 0, false, 0, kNoLimit, std::nullopt},
};

const KeyInfo& Info(SavedKey key) {
    for (const KeyInfo& k : kKeys)
        if (k.key == key) return k;
    throw std::logic_error("a saved key without an entry");
}

std::string RangeText(const KeyInfo& k) {
    return k.max == kNoLimit ? "below " + std::to_string(k.min)
                             : "outside " + std::to_string(k.min) + " to " + std::to_string(k.max);
}

}  // namespace

const char* Progress::Name(SavedKey key) { return Info(key).name; }

std::int32_t Progress::Stored(SavedKey key) const {
    switch (key) {
        case SavedKey::SoundOn: return soundOn_ ? 1 : 0;
        case SavedKey::VibrationOn: return vibrationOn_ ? 1 : 0;
        case SavedKey::Floor: return curFloor_;
        case SavedKey::DoubleDice: return doubleDice_;
        case SavedKey::TripleDice: return tripleDice_;
        case SavedKey::RemainDoubleDiceAdWatch: return remainDoubleDiceAdWatch_;
        case SavedKey::RemainTripleDiceAdWatch: return remainTripleDiceAdWatch_;
        case SavedKey::CurDiceType: return static_cast<std::int32_t>(curDiceType_);
        case SavedKey::DiceStops: return diceStops_;
        case SavedKey::Conquests: return conquests_;
    }
    throw std::logic_error("a saved key without a value");
}

void Progress::Assign(SavedKey key, std::int32_t value) {
    switch (key) {
        case SavedKey::SoundOn: soundOn_ = value == 1; return;
        case SavedKey::VibrationOn: vibrationOn_ = value == 1; return;
        case SavedKey::Floor: curFloor_ = value; return;
        case SavedKey::DoubleDice: doubleDice_ = value; return;
        case SavedKey::TripleDice: tripleDice_ = value; return;
        case SavedKey::RemainDoubleDiceAdWatch: remainDoubleDiceAdWatch_ = value; return;
        case SavedKey::RemainTripleDiceAdWatch: remainTripleDiceAdWatch_ = value; return;
        case SavedKey::CurDiceType: curDiceType_ = static_cast<DiceType>(value); return;
        case SavedKey::DiceStops: diceStops_ = value; return;
        case SavedKey::Conquests: conquests_ = value; return;
    }
}

void Progress::Save(SavedKey key) const {
    if (store_) store_->SetInt(Info(key).name, Stored(key));
}

void Progress::Load(KeyValueStore* store) {
    store_ = store;
    for (const KeyInfo& k : kKeys) {
        const std::int32_t stored = store ? store->GetInt(k.name, k.fallback) : k.fallback;
        std::int32_t value = stored;
        const bool outOfRange = stored < k.min || stored > k.max;
        if (outOfRange) value = k.mended ? *k.mended : std::clamp(stored, k.min, k.max);
        // A switch is on for a stored 1 alone, whatever the mending says.
        Assign(k.key, k.isSwitch ? stored : value);
        if (outOfRange) {
            Log::Warning("Saved " + std::string(k.name) + " " + std::to_string(stored) + " is " + RangeText(k) +
                         "; continuing with " + std::to_string(value));
            // Above the range may be a newer version's (a floor it added): kept in the file
            // until the player changes it. Below it, or a switch neither on nor off, is damage.
            if (stored < k.min || k.isSwitch) Save(k.key);
        }
    }
    FallBackWhenSpent();
}

std::int32_t Progress::StockOf(DiceType kind) const {
    switch (kind) {
        case DiceType::SILVER: return doubleDice_;
        case DiceType::GOLD: return tripleDice_;
        case DiceType::NORMAL: break;
    }
    return 1;
}

void Progress::Flip(Switch s) {
    if (s == Switch::Sound) {
        soundOn_ = !soundOn_;
        Save(SavedKey::SoundOn);
    } else {
        vibrationOn_ = !vibrationOn_;
        Save(SavedKey::VibrationOn);
    }
}

void Progress::Grant(DiceType kind, std::int32_t amount) {
    if (kind == DiceType::NORMAL) return;
    std::int32_t& stock = kind == DiceType::GOLD ? tripleDice_ : doubleDice_;
    // Saved stocks have no upper limit, so one near the top of the range stops there.
    stock += std::min(amount, kNoLimit - stock);
    Save(kind == DiceType::GOLD ? SavedKey::TripleDice : SavedKey::DoubleDice);
}

void Progress::SpendStock() {
    if (curDiceType_ == DiceType::GOLD) {
        tripleDice_ -= 1;
        Save(SavedKey::TripleDice);
    } else if (curDiceType_ == DiceType::SILVER) {
        doubleDice_ -= 1;
        Save(SavedKey::DoubleDice);
    }
}

bool Progress::ClearFloor() {
    if (curFloor_ >= GameDataInfo::FloorCount) {
        // An edited save at the top of the range stays there rather than wrapping round.
        if (conquests_ < kNoLimit) {
            ++conquests_;
            Save(SavedKey::Conquests);
        }
        return true;
    }
    curFloor_ += 1;
    Save(SavedKey::Floor);
    return false;
}

void Progress::ChooseKind(DiceType kind) {
    curDiceType_ = kind;
    Save(SavedKey::CurDiceType);
}

void Progress::CountStop() {
    if (!LearningToStop()) return;
    diceStops_ += 1;
    Save(SavedKey::DiceStops);
}

bool Progress::FallBackWhenSpent() {
    // A kind whose stock is spent cannot be thrown.
    if (HasStock(curDiceType_)) return false;
    ChooseKind(DiceType::NORMAL);
    return true;
}

void Progress::PlayFrom(std::int32_t floor, DiceType kind, std::int32_t stock) {
    curFloor_ = std::clamp(floor, 1, GameDataInfo::FloorCount);
    doubleDice_ = kind == DiceType::SILVER ? stock : 0;
    tripleDice_ = kind == DiceType::GOLD ? stock : 0;
    curDiceType_ = kind;
    for (SavedKey key : {SavedKey::Floor, SavedKey::DoubleDice, SavedKey::TripleDice, SavedKey::CurDiceType}) Save(key);
}

}  // namespace bv
