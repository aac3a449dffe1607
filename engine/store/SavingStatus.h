#pragma once
#include <string>

namespace bv {

class Database;
class KeyValueStore;

/// Whether what the player does now reaches the user database, as far as the store shows it.
struct SavingStatus {
    /// Why progress cannot be kept for now, for the log; empty while it can.
    std::string problem;
    /// Progress is already gone: changes the file never took, or a file no longer where the
    /// game reads it from.
    bool lost = false;

    bool Kept() const { return problem.empty(); }
};

/// Reads the status off the database and its saved keys. Cheap, but not free (it asks the
/// file system whether the file is still there): once a second is plenty.
SavingStatus CheckSaving(const Database& db, const KeyValueStore& store);

}  // namespace bv
