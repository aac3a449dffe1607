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
// Only what this version needs is checked: a newer one may have added columns.
std::optional<std::string> ShapeProblem(Database& db) {
    Statement kind = db.Prepare("SELECT type FROM sqlite_schema WHERE name = 'prefs'");
    if (!kind.Step()) return std::nullopt;
    if (kind.ColumnText(0) != "table") return "prefs is a " + kind.ColumnText(0) + ", not a table";
    bool keyRight = false, valueRight = false, othersFine = true;
    int keys = 0;
    std::string shape;
    Statement info = db.Prepare("SELECT name, type, \"notnull\", pk, dflt_value IS NOT NULL FROM pragma_table_info('prefs')");
    while (info.Step()) {
        const std::string name = info.ColumnText(0), type = info.ColumnText(1);
        const bool notNull = info.ColumnInt(2) != 0, hasDefault = info.ColumnInt(4) != 0;
        const int64_t pk = info.ColumnInt(3);
        keys += pk != 0;
        shape += (shape.empty() ? "" : ", ") + name + " " + type;
        if (name == "key") {
            keyRight = type == "TEXT" && pk == 1;
        } else if (name == "value") {
            valueRight = type == "INTEGER" && pk == 0;
        } else if (notNull && !hasDefault) {
            // A row written with only a key and a value would be refused.
            othersFine = false;
        }
    }
    if (keyRight && valueRight && othersFine && keys == 1) return std::nullopt;
    return "table prefs has the wrong shape (" + shape + ")";
}

constexpr std::string_view kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// One row's value, when it is an int as SetInt writes it.
std::optional<int> IntValue(const Statement& row) {
    const int64_t value = row.ColumnInt(1);
    if (!row.ColumnIsInteger(1) || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// Every key of the prefs table that holds an int; throws DatabaseError.
KeyValueStore::Keys ReadKeys(Database& db) {
    KeyValueStore::Keys keys;
    Statement rows = db.Prepare("SELECT key, value FROM prefs");
    while (rows.Step()) {
        const std::string key = rows.ColumnText(0);
        // Only SetInt writes here, so anything else means the file was edited by hand.
        if (auto value = IntValue(rows)) {
            keys[key] = *value;
        } else {
            Log::Warning("Saved key " + Quoted(key) + " holds no int; using the default");
        }
    }
    return keys;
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
        values_ = ReadKeys(db_);
        if (db_.ReadWithoutWal()) staleStart_ = values_;
    } catch (const DatabaseError& e) {
        values_.clear();
        // A read-only file with no table yet simply has no keys.
        if (db_.State() == DatabaseState::ReadOnly && std::string(e.what()).find("no such table") != std::string::npos) {
            if (db_.ReadWithoutWal()) staleStart_ = values_;
            return;
        }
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
    // The new file holds what the damaged one's tables had; the keys read along the index
    // go in too, into a prefs table this version can use, before it replaces the old file.
    db_.ReplaceDamaged([&] {
        if (auto problem = ShapeProblem(db_)) {
            std::string type;
            {
                Statement kind = db_.Prepare("SELECT upper(type) FROM sqlite_schema WHERE name = 'prefs'");
                if (kind.Step()) type = kind.ColumnText(0);
            }
            if (!type.empty()) db_.Exec("DROP " + type + " prefs");
        }
        db_.Exec(kCreatePrefs);
        Statement upsert = db_.Prepare(kUpsert);
        for (const auto& [key, value] : kept) {
            upsert.Reset();
            upsert.BindText(1, key).BindInt(2, value);
            upsert.Step();
        }
    });
    db_.Define(kCreatePrefs);
    values_ = kept;
    if (!kept.empty()) Log::Info("Carried " + std::to_string(kept.size()) + " saved keys over from the damaged file");
    // Where the file could not be replaced they last as long as the run.
    if (!db_.IsPersistent()) {
        for (const auto& [key, value] : kept) unsaved_[key] = value;
    }
}

KeyValueStore::~KeyValueStore() {
    if (unsaved_.empty()) return;
    Log::Error(std::to_string(unsaved_.size()) + " changes to the saved keys (the last " +
               (lastChange_.empty() ? std::string("the salvaged keys") : lastChange_) + ") could not be saved: " +
               (db_.Problem().empty() ? std::string("the file did not take them") : db_.Problem()));
}

SavingState KeyValueStore::Saving() const {
    if (!superseded_.empty()) return SavingState::Superseded;
    if (unsaved_.empty()) return SavingState::Saved;
    return db_.MayBecomeWritable() ? SavingState::HeldBack : SavingState::NotKept;
}

bool KeyValueStore::Rebase() {
    Keys now;
    try {
        now = ReadKeys(db_);
    } catch (const DatabaseError& e) {
        Log::Error("Saved keys cannot be read again once writable: " + std::string(e.what()) +
                   "; holding changes back");
        return false;
    }
    std::string names;
    auto differs = [&](const std::string& key) {
        const auto a = staleStart_->find(key), b = now.find(key);
        const bool inA = a != staleStart_->end(), inB = b != now.end();
        return inA != inB || (inA && a->second != b->second);
    };
    std::set<std::string> all;
    for (const auto& [key, value] : *staleStart_) all.insert(key);
    for (const auto& [key, value] : now) all.insert(key);
    for (const std::string& key : all) {
        if (differs(key)) {
            superseded_.insert(key);
            unsaved_.erase(key);
            names += (names.empty() ? "" : ", ") + Quoted(key);
        }
        // Keys this run did not change take the file's value.
        if (!unsaved_.contains(key)) {
            if (auto it = now.find(key); it != now.end()) {
                values_[key] = it->second;
            } else {
                values_.erase(key);
            }
        }
    }
    staleStart_.reset();
    if (!names.empty()) {
        Log::Warning("Saved keys " + names + " were newer in the file than this run read at its start (read without its WAL); "
                     "keeping the file's values, and this run's changes to them are not saved");
    }
    return true;
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    // Based on an older value than the file's: the file's is kept.
    if (superseded_.contains(key)) return;
    // The same value again is no change: it costs the disk nothing.
    if (const auto it = values_.find(key); it != values_.end() && it->second == value && !unsaved_.contains(key)) return;
    values_.insert_or_assign(std::string(key), value);
    unsaved_.insert_or_assign(std::string(key), value);
    lastChange_ = "key " + Quoted(key) + " = " + std::to_string(value);
    Flush();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (superseded_.contains(key)) return;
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
    } else if (staleStart_ && !Rebase()) {
        failure = "the file cannot be read again";
    } else if (unsaved_.empty()) {
        failing_ = false;
        return true;
    } else {
        try {
            Transaction transaction(db_);
            Statement upsert = db_.Prepare(kUpsert);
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
