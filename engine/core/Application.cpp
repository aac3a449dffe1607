/*
 * Holds one data path for the process, defaulting to brimvault/data under the system's temporary
 * folder until SetDataPath replaces it.
 */
#include "engine/core/Application.h"

namespace bv {

namespace {
std::filesystem::path& Path() {
    static std::filesystem::path path = std::filesystem::temp_directory_path() / "brimvault" / "data";
    return path;
}
}  // namespace

const std::filesystem::path& Application::DataPath() { return Path(); }
void Application::SetDataPath(std::filesystem::path path) { Path() = std::move(path); }

}  // namespace bv
