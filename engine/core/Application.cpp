/*
 * Holds process-wide settings in function-local statics, each built on first use and replaced by
 * its setter. Until set, both folders lie under the system's temporary directory.
 */
#include "engine/core/Application.h"

namespace bv {

namespace {
std::filesystem::path& Path() {
    static std::filesystem::path path = std::filesystem::temp_directory_path() / "brimvault" / "data";
    return path;
}
std::filesystem::path& Logs() {
    static std::filesystem::path path = std::filesystem::temp_directory_path() / "brimvault" / "logs";
    return path;
}
int& SafeTop() {
    static int pixels = 0;
    return pixels;
}
}  // namespace

// The reference names the stored path itself, so a later SetDataPath changes what its holder sees.
const std::filesystem::path& Application::DataPath() { return Path(); }
void Application::SetDataPath(std::filesystem::path path) { Path() = std::move(path); }
const std::filesystem::path& Application::LogPath() { return Logs(); }
void Application::SetLogPath(std::filesystem::path path) { Logs() = std::move(path); }
int Application::SafeAreaTop() { return SafeTop(); }
void Application::SetSafeAreaTop(int pixels) { SafeTop() = pixels > 0 ? pixels : 0; }

}  // namespace bv
