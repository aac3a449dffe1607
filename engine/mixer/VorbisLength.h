#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

namespace bv {

/// The length of an Ogg Vorbis file in microseconds, read from its first page (the sample
/// rate) and its last (the position of the last sample) without decoding any of it: what a
/// decoder plays, so the silent backend keeps the same time as the mixer. Nothing when the
/// file is not a single, whole Ogg Vorbis stream.
std::optional<std::int64_t> VorbisLengthMicros(const std::filesystem::path& file);

}  // namespace bv
