#pragma once
#include <filesystem>
#include <string>

namespace bv {

/// Writes `contents` as the whole of `file` so that a crash or a full disk at any moment
/// leaves either the old file or the new one, never a part of either: the bytes go to a side
/// file in the same folder, are synced, and the side file is renamed over `file` (the folder
/// synced after). What stands at `file` and is no regular file (a folder, a pipe) is left
/// alone. Returns empty on success, else what went wrong, naming the file; the side file is
/// removed then.
std::string ReplaceFileContents(const std::filesystem::path& file, const std::string& contents);

}  // namespace bv
