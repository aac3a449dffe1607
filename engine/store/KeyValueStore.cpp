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

constexpr std::string_view kCreatePrefs = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

// Why an existing prefs table cannot serve as the saved keys, or nothing (none is fine too).
std::optional<std::string> ShapeProblem(Database& db) {
    Statement kind = db.Prepare("SELECT type FROM sqlite_schema WHERE name = 'prefs'");
    if (!kind.Step()) return std::nullopt;
    if (kind.ColumnText(0) != "table") return "prefs is a " + kind.ColumnText(0) + ", not a table";
    struct Column {
        std::string name, type;
        bool notNull;
        int pk;
    };
    std::vector<Column> columns;
    Statement info = db.Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')");
    while (info.Step()) columns.push_back({info.ColumnText(0), info.ColumnText(1), info.ColumnInt(2) != 0, static_cast<int>(info.ColumnInt(3))});
    const bool right = columns.size() == 2 && columns[0].name == "key" && columns[0].type == "TEXT" && columns[0].pk == 1 &&
                       columns[1].name == "value" && columns[1].type == "INTEGER" && columns[1].notNull && columns[1].pk == 0;
    if (right) return std::nullopt;
    std::string shape;
    for (const auto& c : columns) shape += (shape.empty() ? "" : ", ") + c.name + " " + c.type;
    return "table prefs has the wrong shape (" + shape + ")";
}

// One row's value, when it is an int as SetInt writes it.
std::optional<int> IntValue(const Statement& row) {
    const int64_t value = row.ColumnInt(1);
    if (!row.ColumnIsInteger(1) || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

KeyValueStore::KeyValueStore(Database& db) : db_(db) {
    if (db_.State() == DatabaseState::Writable || db_.State() == DatabaseState::ReadOnly) {
        try {
            if (auto problem = ShapeProblem(db_)) db_.MarkDamaged(*problem);
        } catch (const DatabaseError& e) {
            if (IsCorruption(e.Code())) {
                db_.MarkDamaged(e.what());
            } else {
                db_.Abandon(e.what());
            }
        }
    }
    if (db_.State() == DatabaseState::Damaged) {
        Salvage();
        return;
    }
    db_.Define(kCreatePrefs);
    Load();
}

void KeyValueStore::Load() {
    try {
        Statement rows = db_.Prepare("SELECT key, value FROM prefs");
        while (rows.Step()) {
            const std::string key = rows.ColumnText(0);
            // Only SetInt writes here, so anything else means the file was edited by hand.
            if (auto value = IntValue(rows)) {
                values_[key] = *value;
            } else {
                Log::Warning("Saved key " + Quoted(key) + " holds no int; using the default");
            }
        }
    } catch (const DatabaseError& e) {
        values_.clear();
        // A read-only file with no table yet simply has no keys.
        if (db_.State() == DatabaseState::ReadOnly && std::string(e.what()).find("no such table") != std::string::npos) return;
        if (IsCorruption(e.Code())) {
            db_.MarkDamaged(e.what());
            Salvage();
        } else {
            // Half a set of keys played on would overwrite the rest with defaults.
            db_.Abandon(e.what());
        }
    }
}

void KeyValueStore::Salvage() {
    // Two ways through the damaged file: along the table and along its key index, so that a
    // broken page on one way may still be passed on the other.
    Keys kept;
    try {
        // Lets a truncated file be read up to where it ends instead of refused outright; the
        // connection is read-only, so nothing is ever written through it.
        db_.Exec("PRAGMA writable_schema = 1");
    } catch (const DatabaseError&) {
    }
    for (const char* sql : {"SELECT key, value FROM prefs NOT INDEXED",
                            "SELECT key, value FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key"}) {
        try {
            Statement rows = db_.Prepare(sql);
            while (rows.Step()) {
                if (auto value = IntValue(rows)) kept.emplace(rows.ColumnText(0), *value);
            }
        } catch (const DatabaseError&) {
            // As far as it goes: the rest is unreadable.
        }
    }
    db_.ReplaceDamaged();
    db_.Define(kCreatePrefs);
    values_ = kept;
    for (const auto& [key, value] : kept) unsaved_[key] = value;
    if (!kept.empty()) {
        Log::Info("Carried " + std::to_string(kept.size()) + " saved keys over from the damaged file");
        Flush();
    }
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    // The same value again is no change: it costs the disk nothing.
    if (const auto it = values_.find(key); it != values_.end() && it->second == value && !unsaved_.contains(key)) return;
    values_.insert_or_assign(std::string(key), value);
    unsaved_.insert_or_assign(std::string(key), value);
    lastChange_ = "key " + Quoted(key) + " = " + std::to_string(value);
    Flush();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    unsaved_.insert_or_assign(std::string(key), std::nullopt);
    lastChange_ = "the deletion of key " + Quoted(key);
    Flush();
}

bool KeyValueStore::Flush() {
    if (unsaved_.empty()) return true;
    std::string failure;
    if (!db_.TryWritable()) {
        failure = db_.Problem();
    } else {
        try {
            Transaction transaction(db_);
            Statement upsert = db_.Prepare(
                "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
            Statement erase = db_.Prepare("DELETE FROM prefs WHERE key = ?1");
            for (const auto& [key, value] : unsaved_) {
                Statement& statement = value ? upsert : erase;
                statement.Reset();
                statement.BindText(1, key);
                if (value) statement.BindInt(2, *value);
                statement.Step();
            }
            transaction.Commit();
            if (failing_) Log::Info("Saved keys are written again (" + std::to_string(unsaved_.size()) + " held-back changes saved)");
            unsaved_.clear();
            failing_ = false;
            return true;
        } catch (const DatabaseError& e) {
            failure = e.what();
        }
    }
    if (!failing_) {
        Log::Error("Saving " + (lastChange_.empty() ? std::string("salvaged keys") : lastChange_) + " failed: " + failure +
                   "; keeping changes in memory and saving them once the file takes them");
        failing_ = true;
    }
    return false;
}

KeyValueStore::Keys LoadSavedKeys(const std::filesystem::path& file) {
    Database db(file);
    return KeyValueStore(db).All();
}

}  // namespace bv
