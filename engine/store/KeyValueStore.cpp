#include "engine/store/KeyValueStore.h"

#include <climits>
#include <string>

#include "engine/core/Log.h"

namespace bv {

namespace {

std::string Quoted(std::string_view key) {
    // Built piecewise: g++ 12 warns falsely (-Wrestrict) on literal + string at -O2.
    std::string s;
    s.reserve(key.size() + 2);
    s += '"';
    s.append(key);
    s += '"';
    return s;
}

}  // namespace

KeyValueStore::KeyValueStore(Database& db) : db_(db) {
    try {
        db_.Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    } catch (const DatabaseError& e) {
        Log::Error(std::string("Saved keys unavailable: ") + e.what());
    }
}

bool KeyValueStore::HasKey(std::string_view key) {
    try {
        Statement query(db_, "SELECT 1 FROM prefs WHERE key = ?1");
        query.BindText(1, key);
        return query.Step();
    } catch (const DatabaseError& e) {
        Log::Error("Reading key " + Quoted(key) + " failed: " + e.what());
        return false;
    }
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) {
    try {
        Statement query(db_, "SELECT value FROM prefs WHERE key = ?1");
        query.BindText(1, key);
        if (!query.Step()) return defaultValue;
        const int64_t value = query.ColumnInt(0);
        // Only SetInt writes here, so anything else means the file was edited by hand.
        if (!query.ColumnIsInteger(0) || value < INT_MIN || value > INT_MAX) {
            Log::Warning("Saved key " + Quoted(key) + " holds no int; using the default");
            return defaultValue;
        }
        return static_cast<int>(value);
    } catch (const DatabaseError& e) {
        Log::Error("Reading key " + Quoted(key) + " failed: " + e.what());
        return defaultValue;
    }
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    try {
        Transaction transaction(db_);
        Statement upsert(db_,
                         "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        upsert.BindText(1, key).BindInt(2, value);
        upsert.Step();
        transaction.Commit();
    } catch (const DatabaseError& e) {
        Log::Error("Saving key " + Quoted(key) + " = " + std::to_string(value) + " failed: " + e.what());
    }
}

void KeyValueStore::DeleteKey(std::string_view key) {
    try {
        Transaction transaction(db_);
        Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
        erase.BindText(1, key);
        erase.Step();
        transaction.Commit();
    } catch (const DatabaseError& e) {
        Log::Error("Deleting key " + Quoted(key) + " failed: " + e.what());
    }
}

}  // namespace bv
