#pragma once
#include <string_view>

#include "engine/store/Database.h"

namespace bv {

/// The saved integer keys, in table prefs of the user's database. Each SetInt is its own
/// transaction, so a kill at any moment leaves every key with its old or its new value.
/// Failures are logged as errors, never thrown: the game goes on without the write.
class KeyValueStore {
public:
    explicit KeyValueStore(Database& db);

    bool HasKey(std::string_view key);
    /// The stored value, or defaultValue when the key is missing or unreadable.
    int GetInt(std::string_view key, int defaultValue = 0);
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);

private:
    Database& db_;
};

}  // namespace bv
