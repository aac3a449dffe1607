#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/Database.h"

namespace bv {

/// The saved integer keys, in table prefs of the user's database, all read once when made.
/// Every change (a value that differs) is written at once in its own transaction, so a kill at any moment leaves
/// every key with its old or its new value. A change the file cannot take (full disk,
/// read-only folder) is kept and written with the next one that goes through; failures are
/// logged once, never thrown, and the game plays on from the values in memory.
///
/// A damaged file, or a prefs table of the wrong shape, is corruption: every key that can
/// still be read is carried into a fresh file before the old one is moved aside.
class KeyValueStore {
public:
    using Keys = std::map<std::string, int, std::less<>>;

    explicit KeyValueStore(Database& db);

    bool HasKey(std::string_view key) const;
    /// The stored value, or defaultValue when the key is missing or unreadable.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);

    /// Writes the changes a passing fault held back; true when none is left unsaved.
    bool Flush();
    /// Changes not yet in the file.
    size_t UnsavedCount() const { return unsaved_.size(); }
    /// Every key as read and changed since.
    const Keys& All() const { return values_; }

private:
    void Load();
    void Salvage();

    Database& db_;
    Keys values_;
    /// Changes waiting for the file; nullopt is a deletion.
    std::map<std::string, std::optional<int>, std::less<>> unsaved_;
    /// The newest change, named when a save fails.
    std::string lastChange_;
    /// A failure was logged and no save has gone through since.
    bool failing_ = false;
};

/// The saved keys of one database file, read (and salvaged) as the game reads them at start.
KeyValueStore::Keys LoadSavedKeys(const std::filesystem::path& file);

}  // namespace bv
