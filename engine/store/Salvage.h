#pragma once
#include <filesystem>

struct sqlite3;

namespace bv {

/// Copies a database file and its WAL to `copy` (and copy-wal) with the file's first 16
/// bytes, the format's fixed magic, restored where damage changed them: SQLite refuses a
/// file whose magic is wrong outright, although every page after it may still be sound.
/// Returns false (with nothing left behind) when the copy cannot be made.
bool CopyForSalvage(const std::filesystem::path& file, const std::filesystem::path& copy);

/// Every table, index, view and trigger of `from` that can be read made again in `to`, and
/// every row of each table that can be read copied into it. Rows are read one by one in
/// rowid order and a broken page is stepped over, so that it costs only the rows on it.
/// Never throws; what cannot be read is left out.
void CopyReadableRows(sqlite3* from, sqlite3* to);

/// Flushes a file (or a folder, making the renames in it last) to the disk; false when it cannot.
bool SyncToDisk(const std::filesystem::path& path);

}  // namespace bv
