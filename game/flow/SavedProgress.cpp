#include "game/flow/SavedProgress.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/GameManager.h"
#include "game/state/DiceType.h"
#include "game/state/GameDataInfo.h"

namespace bv {

namespace {

constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

struct KeyInfo {
    SavedKey key;
    const char* name;
    std::int32_t fallback;
    // Exactly one of the two: a switch (stored 1 or 0) or a number.
    bool GameManager::*flag;
    std::int32_t GameManager::*number;
    std::int32_t min, max;
    // What an out-of-range value becomes; without one it is clamped into range.
    std::optional<std::int32_t> mended;
};

// In the order of loading. A switch is on only for a stored 1, so anything else mends to 0.
const KeyInfo kKeys[] = {
    {SavedKey::SoundOn, "SoundOn", 1, &GameManager::SoundOn, nullptr, 0, 1, 0},
    {SavedKey::VibrationOn, "VibrationOn", 1, &GameManager::VibrationOn, nullptr, 0, 1, 0},
    {SavedKey::Floor, "Floor", 1, nullptr, &GameManager::CurFloor, 1, GameDataInfo::FloorCount, std::nullopt},
    {SavedKey::DoubleDice, "DoubleDice", 0, nullptr, &GameManager::DoubleDice, 0, kNoLimit, std::nullopt},
    {SavedKey::TripleDice, "TripleDice", 0, nullptr, &GameManager::TripleDice, 0, kNoLimit, std::nullopt},
    {SavedKey::RemainDoubleDiceAdWatch, "RemainDoubleDiceAdWatch", 2, nullptr, &GameManager::RemainDoubleDiceAdWatch,
     0, kNoLimit, std::nullopt},
    {SavedKey::RemainTripleDiceAdWatch, "RemainTripleDiceAdWatch", 4, nullptr, &GameManager::RemainTripleDiceAdWatch,
     0, kNoLimit, std::nullopt},
    // A kind the play screen cannot make dice for would leave it without dice for good.
    {SavedKey::CurDiceType, "CurDiceType", 0, nullptr, &GameManager::CurDiceType, 0, 2,
     static_cast<std::int32_t>(DiceType::NORMAL)},
    // Counted only while the first-time hint is still shown, so it stops at a few.
    {SavedKey::DiceStops, "DiceStops", 0, nullptr, &GameManager::DiceStops, 0, kNoLimit, std::nullopt},
    {SavedKey::Conquests, "Conquests", 0, nullptr, &GameManager::Conquests, 0, kNoLimit, std::nullopt},
};

const KeyInfo& Info(SavedKey key) {
    for (const KeyInfo& k : kKeys)
        if (k.key == key) return k;
    throw std::logic_error("a saved key without an entry");
}

KeyValueStore* Store(const GameManager& gm) { return gm.GetEngine().services.store; }

std::string RangeText(const KeyInfo& k) {
    return k.max == kNoLimit ? "below " + std::to_string(k.min)
                             : "outside " + std::to_string(k.min) + " to " + std::to_string(k.max);
}

}  // namespace

const char* SavedProgress::Name(SavedKey key) { return Info(key).name; }

void SavedProgress::Save(const GameManager& gm, SavedKey key) {
    const KeyInfo& k = Info(key);
    if (KeyValueStore* store = Store(gm)) store->SetInt(k.name, k.flag ? (gm.*k.flag ? 1 : 0) : gm.*k.number);
}

void SavedProgress::Load(GameManager& gm) {
    KeyValueStore* store = Store(gm);
    for (const KeyInfo& k : kKeys) {
        const std::int32_t stored = store ? store->GetInt(k.name, k.fallback) : k.fallback;
        std::int32_t value = stored;
        const bool outOfRange = stored < k.min || stored > k.max;
        if (outOfRange) value = k.mended ? *k.mended : std::clamp(stored, k.min, k.max);
        if (k.flag) {
            gm.*k.flag = stored == 1;
        } else {
            gm.*k.number = value;
        }
        if (outOfRange) {
            Log::Warning("Saved " + std::string(k.name) + " " + std::to_string(stored) + " is " + RangeText(k) +
                         "; continuing with " + std::to_string(value));
            // Above the range may be a newer version's (a floor it added): kept in the file
            // until the player changes it. Below it, or a switch neither on nor off, is damage.
            if (stored < k.min || k.flag) Save(gm, k.key);
        }
    }

    // A kind whose stock is spent cannot be thrown.
    if ((gm.CurDiceType == 2 && gm.TripleDice <= 0) || (gm.CurDiceType == 1 && gm.DoubleDice <= 0)) {
        gm.CurDiceType = static_cast<std::int32_t>(DiceType::NORMAL);
        Save(gm, SavedKey::CurDiceType);
    }
}

}  // namespace bv
