/*
 * Turns the level table's JSON text into rows and judges them in two stages. Parse is strict: the
 * first fault in structure, type or range throws through Fail, so a caller gets a full table or
 * none. Warnings then runs over the finished rows, asks the asset folder for their pictures and
 * collects what the game can live with, without throwing for a picture it cannot find. Both name a
 * row by its position, through the same helper, so their messages agree.
 */
#include "game/state/GameDataInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonData.h"

namespace bv {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Words the "found ..." half of an error message, naming the JSON type as well as the value, so
// that the string "5" and the number 5 read differently.
std::string Found(const Json& j) {
    std::string text = j.dump();
    // Keeps a long value from swamping the message: 57 bytes and three dots make 60.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "the boolean " + text;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "the whole number " + text;
        case Json::value_t::number_float: return "the number " + text;
        case Json::value_t::string: return "the string " + text;
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "an unreadable value";
    }
}

// Being noreturn, it lets callers use a value right after the check that guards it, with no return
// path for the failure.
[[noreturn]] void Fail(const std::string& fileName, const std::string& what) {
    throw LevelTableError(fileName + ": " + what);
}

// The floor shown comes from the zero-based index, not from the row's own Floor value: index 0
// gives "row 1 (floor 1)".
std::string RowName(size_t index) {
    return "row " + std::to_string(index + 1) + " (floor " + std::to_string(index + 1) + ")";
}

std::int32_t ReadInt(const Json& v, const std::string& fileName, size_t row, const std::string& key,
                     std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                     std::int32_t max = std::numeric_limits<std::int32_t>::max()) {
    const std::string where = RowName(row) + ", key \"" + key + "\": ";
    // True for signed and unsigned integers alike, but not for 5.0, which the JSON library holds
    // as a float.
    if (!v.is_number_integer()) Fail(fileName, where + "expected a whole number, found " + Found(v));
    // Compared as 64-bit before narrowing, so 3000000000 is refused and not wrapped to a negative.
    // Only max is tested in this branch: an unsigned value cannot be below 0, and no caller passes
    // a min above that.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            Fail(fileName, where + "the number " + v.dump() + " does not fit in 32 bits");
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
            Fail(fileName, where + "the number " + v.dump() + " is outside " + std::to_string(min) + " to " + std::to_string(max));
        return static_cast<std::int32_t>(v.get<std::uint64_t>());
    }
    const std::int64_t s = v.get<std::int64_t>();
    if (s < std::numeric_limits<std::int32_t>::min() || s > std::numeric_limits<std::int32_t>::max())
        Fail(fileName, where + "the number " + v.dump() + " does not fit in 32 bits");
    // Negative numbers end up here: an HP of -5 fits in 32 bits but is below the min of 0, so it
    // is refused.
    if (s < min || s > max)
        Fail(fileName, where + "the number " + v.dump() + " is outside " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<std::int32_t>(s);
}

std::string ReadPath(const Json& v, const std::string& fileName, size_t row, const std::string& key) {
    const std::string where = RowName(row) + ", key \"" + key + "\": ";
    if (!v.is_string()) Fail(fileName, where + "expected a resource path string, found " + Found(v));
    std::string path = v.get<std::string>();
    // An empty path is only a missing picture (a warning); a path of the wrong form could
    // reach outside the asset folder, so it stops the game.
    if (!path.empty())
        if (std::string fault = AssetDatabase::CheckPathForm(path); !fault.empty())
            Fail(fileName, where + "the path " + v.dump() + " is refused: " + fault);
    return path;
}

}  // namespace

GameDataInfo GameDataInfo::Parse(const std::string& text, const std::string& fileName) {
    Json doc;
    try {
        doc = ParseJsonData(text, fileName);
    } catch (const LoadError& e) {
        // Rethrown as the table's own error type, because LevelTable::Load catches only that one
        // and would let a plain LoadError through.
        throw LevelTableError(e.what());
    }
    if (!doc.is_object()) Fail(fileName, "expected an object with the key \"LevelInfos\", found " + Found(doc));

    const Json* rows = nullptr;
    // Goes on to the end after a match, since a second spelling such as "levelinfos" can come
    // later and must be refused.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (Lower(it.key()) == "levelinfos") {
            if (rows) Fail(fileName, "the key \"LevelInfos\" is given twice (in some letter case)");
            rows = &it.value();
        }
    if (!rows) Fail(fileName, "the key \"LevelInfos\" is missing");
    if (!rows->is_array()) Fail(fileName, "key \"LevelInfos\": expected an array of rows, found " + Found(*rows));
    if (rows->size() < static_cast<size_t>(FloorCount))
        Fail(fileName, "key \"LevelInfos\": " + std::to_string(rows->size()) + " rows, but floors 1 to " +
                           std::to_string(FloorCount) + " need " + std::to_string(FloorCount));

    GameDataInfo data;
    data.LevelInfos.reserve(FloorCount);
    for (size_t i = 0; i < static_cast<size_t>(FloorCount); ++i) {
        const Json& row = (*rows)[i];
        if (!row.is_object()) Fail(fileName, RowName(i) + ": expected an object, found " + Found(row));
        // Made anew for each row, so a key left out keeps its default and does not inherit the
        // value of the row before.
        LevelInfo info;
        std::set<std::string> seen;
        for (auto it = row.begin(); it != row.end(); ++it) {
            // Unknown keys enter the set too, so "Note" beside "note" is refused although neither
            // would be read.
            const std::string key = Lower(it.key());
            // "HP" and "hp" in one row name one field twice, and neither is more right.
            if (!seen.insert(key).second)
                Fail(fileName, RowName(i) + ": the key \"" + it.key() + "\" is given twice (in some letter case)");
            // Floor takes any 32-bit value because it picks no row; HP and RollCount below are
            // held to their limits.
            if (key == "floor") info.Floor = ReadInt(it.value(), fileName, i, it.key());
            else if (key == "map") info.Map = ReadPath(it.value(), fileName, i, it.key());
            else if (key == "monster") info.Monster = ReadPath(it.value(), fileName, i, it.key());
            else if (key == "hp") info.HP = ReadInt(it.value(), fileName, i, it.key(), 0, kMaxHp);
            else if (key == "rollcount") info.RollCount = ReadInt(it.value(), fileName, i, it.key(), 0, kMaxRollCount);
        }
        data.LevelInfos.push_back(std::move(info));
    }
    return data;
}

namespace {
// Either file type is enough. The path carries no extension, so both are tried under Resources.
bool HasPicture(const AssetDatabase& assets, const std::string& path) {
    if (path.empty()) return false;
    // Whatever else is there (a folder, a link out) was refused when the pictures were checked.
    try {
        return assets.Exists("Resources/" + path + ".svg") || assets.Exists("Resources/" + path + ".png");
    } catch (const LoadError&) {
        return false;
    }
}
}  // namespace

std::vector<std::string> GameDataInfo::Warnings(const AssetDatabase& assets, const std::string& fileName) const {
    std::vector<std::string> out;
    for (size_t i = 0; i < LevelInfos.size(); ++i) {
        const LevelInfo& r = LevelInfos[i];
        std::vector<std::string> faults;
        if (!HasPicture(assets, r.Map))
            faults.push_back("map \"" + r.Map + "\" not found (the background stays empty)");
        for (const char* look : {"/idle", "/struck"}) {
            const std::string p = r.Monster + look;
            // A row without a monster would ask for "/idle", so an empty path is handed over
            // instead and counts as missing without a lookup; the warning still prints "/idle".
            if (!HasPicture(assets, r.Monster.empty() ? std::string() : p))
                faults.push_back("monster picture \"" + p + "\" not found");
        }
        // Parse lets 0 through but no negative, so for a parsed table this and the next check
        // catch zeros, including those of absent keys.
        if (r.HP <= 0) faults.push_back("HP " + std::to_string(r.HP) + " leaves nothing to fight");
        if (r.RollCount <= 0) faults.push_back("RollCount " + std::to_string(r.RollCount) + " allows no roll");
        if (faults.empty()) continue;
        std::string line = fileName + ": " + RowName(i) + ": ";
        // The separator goes before every fault but the first, so two faults read "a; b" on the
        // row's single line.
        for (size_t k = 0; k < faults.size(); ++k) line += (k ? "; " : "") + faults[k];
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace bv
