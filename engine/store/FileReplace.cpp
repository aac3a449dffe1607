/*
 * Swaps in a file's new contents through a synced sibling and a rename, handing back as text
 * whatever stops it before the swap.
 */
#include "engine/store/FileReplace.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/FileRead.h"
#include "engine/store/Salvage.h"

namespace bv {

std::string ReplaceFileContents(const std::filesystem::path& file, const std::string& contents) {
    namespace fs = std::filesystem;
    fs::path side = file;
    side += ".partial";
    if (std::string special = SpecialFileProblem(file); !special.empty()) return special;
    if (std::string special = SpecialFileProblem(side); !special.empty()) return "cannot write " + file.string() + ": " + special;
    std::error_code ec;
    auto fail = [&](const std::string& what) {
        // This overwrites ec, so the rename branch's message must already be a string when passed
        // in.
        fs::remove(side, ec);
        return "cannot write " + file.string() + ": " + what;
    };
    {
        std::ofstream out(side, std::ios::binary | std::ios::trunc);
        if (!out) return fail(std::strerror(errno));
        out << contents;
        // Closing flushes the buffer, so a full disk may only show here; the destructor would
        // swallow it.
        out.close();
        if (!out) return fail(std::strerror(errno));
    }
    if (!SyncToDisk(side)) return fail("cannot sync " + side.string());
    fs::rename(side, file, ec);
    if (ec) return fail(ec.message());
    // A bare name like "a.txt" has no parent path, so "." is synced.
    SyncToDisk(file.has_parent_path() ? file.parent_path() : fs::path("."));
    return {};
}

}  // namespace bv
