#include "engine/store/Salvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace bv {

namespace {

constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes

bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, bool repairMagic) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    if (repairMagic && bytes.size() >= sizeof kMagic) std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + '"';
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
};

// Copies the current row of `row` from column `first` on into the table `insert` fills.
void CopyRow(sqlite3_stmt* row, int first, sqlite3_stmt* insert) {
    sqlite3_reset(insert);
    const int columns = sqlite3_column_count(row);
    for (int i = first; i < columns; ++i) sqlite3_bind_value(insert, i - first + 1, sqlite3_column_value(row, i));
    sqlite3_step(insert);
}

// Where a run of rows ended.
struct RunEnd {
    bool any = false;
    std::int64_t last = 0;
    bool done = false;  // reached the end of the range, not a broken page
};

// Copies the rows whose rowid lies in (after, before), in the order `select` reads them,
// until the end or the first one that cannot be read.
RunEnd CopyRun(sqlite3_stmt* select, std::int64_t after, std::int64_t before, sqlite3_stmt* insert) {
    RunEnd end;
    sqlite3_reset(select);
    sqlite3_bind_int64(select, 1, after);
    sqlite3_bind_int64(select, 2, before);
    for (;;) {
        const int rc = sqlite3_step(select);
        if (rc == SQLITE_DONE) {
            end.done = true;
            return end;
        }
        if (rc != SQLITE_ROW) return end;
        end.any = true;
        end.last = sqlite3_column_int64(select, 0);
        CopyRow(select, 1, insert);
    }
}

// Every round of stepping over a break lands past another broken page, so no more rounds
// than the file has pages are ever needed; a damaged tree can fake progress for longer.
void CopyTable(sqlite3* from, sqlite3* to, const std::string& table, std::int64_t pages) {
    const std::string name = Quoted(table);
    int columns = 0;
    {
        Stmt shape(to, "SELECT * FROM main." + name);
        if (!shape.s) return;
        columns = sqlite3_column_count(shape.s);
    }
    std::string insertSql = "INSERT OR IGNORE INTO main." + name + " VALUES(";
    for (int i = 0; i < columns; ++i) insertSql += i ? ",?" : "?";
    Stmt insert(to, insertSql + ")");
    if (!insert.s) return;

    Stmt forward(from, "SELECT rowid, * FROM " + name + " WHERE rowid > ?1 AND rowid < ?2 ORDER BY rowid");
    Stmt backward(from, "SELECT rowid, * FROM " + name + " WHERE rowid > ?1 AND rowid < ?2 ORDER BY rowid DESC");
    Stmt probe(from, "SELECT rowid FROM " + name + " WHERE rowid >= ?1 ORDER BY rowid LIMIT 1");
    if (!forward.s || !backward.s || !probe.s) {
        // No rowid (a table without one): as far as a plain scan goes.
        Stmt all(from, "SELECT * FROM " + name);
        while (all.s && sqlite3_step(all.s) == SQLITE_ROW) CopyRow(all.s, 0, insert.s);
        return;
    }
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Rows with a rowid above `after` are still to be read.
    std::int64_t after = kMin;
    for (std::int64_t round = 0; round <= pages; ++round) {
        const RunEnd run = CopyRun(forward.s, after, kMax, insert.s);
        if (run.done) return;
        // Broken just past lastGood. Find the first rowid that can be reached beyond the row
        // after it, doubling the stride, then read back from there towards the break, so
        // that only the rows on the broken page itself are lost. Every round ends further on.
        const std::int64_t lastGood = run.any ? run.last : after;
        const std::int64_t base = lastGood == kMin ? 0 : lastGood + 1;
        std::int64_t resume = 0;
        bool found = false;
        for (std::int64_t stride = 1; base <= kMax - stride; stride = stride > kMax / 2 ? kMax : stride * 2) {
            sqlite3_reset(probe.s);
            sqlite3_bind_int64(probe.s, 1, base + stride);
            const int rc = sqlite3_step(probe.s);
            if (rc == SQLITE_DONE) break;
            if (rc == SQLITE_ROW) {
                resume = sqlite3_column_int64(probe.s, 0);
                found = true;
                break;
            }
            if (stride == kMax) break;
        }
        if (!found) {
            // Nothing reachable past the break: what lies before it is all there is.
            CopyRun(backward.s, lastGood, kMax, insert.s);
            return;
        }
        CopyRun(backward.s, lastGood, resume, insert.s);
        after = resume - 1;
    }
}

}  // namespace

bool CopyForSalvage(const std::filesystem::path& file, const std::filesystem::path& copy) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(copy.string() + suffix, ec);
    // Only a plain file is read whole: anything else may never end or block.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    char head[sizeof kMagic] = {};
    in.read(head, sizeof head);
    const bool repair = in.gcount() == sizeof head && std::memcmp(head, kMagic, sizeof kMagic) != 0;
    in.close();
    bool ok = CopyFile(file, copy, repair);
    // The WAL's committed pages are part of what the file holds; a missing one is no loss.
    const std::filesystem::path wal = file.string() + "-wal";
    if (ok && std::filesystem::is_regular_file(wal, ec)) ok = CopyFile(wal, copy.string() + "-wal", false);
    if (!ok) {
        for (const char* suffix : {"", "-wal"}) std::filesystem::remove(copy.string() + suffix, ec);
    }
    return ok;
}

void CopyReadableRows(sqlite3* from, sqlite3* to) {
    struct Item {
        std::string type, name, sql;
    };
    std::vector<Item> items;
    // One read of the whole file, rather than one per statement.
    sqlite3_exec(from, "BEGIN", nullptr, nullptr, nullptr);
    std::int64_t pages = 0;
    {
        Stmt count(from, "PRAGMA page_count");
        if (count.s && sqlite3_step(count.s) == SQLITE_ROW) pages = sqlite3_column_int64(count.s, 0);
    }
    // A damaged header may claim any size; a store of progress is a few pages.
    pages = std::min<std::int64_t>(pages, 10000);
    {
        // Tables first, so that what hangs on them can be made after.
        Stmt schema(from,
                    "SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' "
                    "ESCAPE '\\' ORDER BY type <> 'table', rowid");
        while (schema.s && sqlite3_step(schema.s) == SQLITE_ROW) {
            auto text = [&](int i) {
                const auto* t = sqlite3_column_text(schema.s, i);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            items.push_back({text(0), text(1), text(2)});
        }
    }
    for (const Item& item : items) {
        if (item.sql.empty() || sqlite3_exec(to, item.sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) continue;
        if (item.type == "table") CopyTable(from, to, item.name, pages);
    }
    sqlite3_exec(from, "COMMIT", nullptr, nullptr, nullptr);
}

bool SyncToDisk(const std::filesystem::path& path) {
#ifdef __EMSCRIPTEN__
    // Files live in memory until the host writes them out after a commit.
    (void)path;
    return true;
#else
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
#endif
}

}  // namespace bv
