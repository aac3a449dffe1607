#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/store/Database.h"

namespace bv {

/// Whether the changes of this run are in the file.
enum class SavingState {
    /// Every change is in the file.
    Saved,
    /// Changes wait for a file that cannot be written for now; they are written once it can.
    HeldBack,
    /// The file is not written in this run (it could not be read, or a damaged one could not
    /// be replaced): changes last only until the game closes.
    NotKept,
    /// The file turned out to hold newer progress than this run read at its start: the file's
    /// values were kept and this run's changes to those keys were not saved.
    Superseded,
};

/// The saved integer keys, in table prefs of the user's database, all read once when made.
/// Every change (a value that differs) is written at once in its own transaction, so a kill at any moment leaves
/// every key with its old or its new value. A change the file cannot take (full disk,
/// read-only folder) is kept and written with the next one that goes through; failures are
/// logged once, never thrown, and the game plays on from the values in memory.
///
/// A damaged file, or a prefs table this version cannot use, is corruption: every key and
/// row that can still be read is carried into a new file before it replaces the old one.
/// A table a newer version widened (more columns, more tables, more keys) is used as it is.
///
/// A file read without its WAL (a read-only folder after a crash) may be older than what
/// was committed: nothing is written until the file can be written and has been read again.
class KeyValueStore {
public:
    using Keys = std::map<std::string, int, std::less<>>;

    explicit KeyValueStore(Database& db);
    /// Names what could not be saved, if anything.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    /// The stored value, or defaultValue when the key is missing or unreadable.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);

    /// Writes the changes a passing fault held back; true when none is left unsaved.
    bool Flush();
    /// Changes not yet in the file.
    size_t UnsavedCount() const { return unsaved_.size(); }
    SavingState Saving() const;
    /// Every key as read and changed since.
    const Keys& All() const { return values_; }

private:
    void Load();
    void Salvage();
    /// The file is writable after a start that read it without its WAL: its values are read
    /// again, and a key the WAL changed keeps the file's value. False when it cannot be read.
    bool Rebase();

    Database& db_;
    Keys values_;
    /// Changes waiting for the file; nullopt is a deletion.
    std::map<std::string, std::optional<int>, std::less<>> unsaved_;
    /// The newest change, named when a save fails.
    std::string lastChange_;
    /// A failure was logged and no save has gone through since.
    bool failing_ = false;
    /// The values as read at the start, while they may be older than the file's (read without its WAL).
    std::optional<Keys> staleStart_;
    /// Keys whose file value was newer than the one this run started from: never written.
    std::set<std::string, std::less<>> superseded_;
};

/// The saved keys of one database file, read (and salvaged) as the game reads them at start.
KeyValueStore::Keys LoadSavedKeys(const std::filesystem::path& file);

}  // namespace bv
