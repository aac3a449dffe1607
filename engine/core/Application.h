#pragma once
#include <filesystem>

namespace bv {

/// Where the running game keeps its files; the front end sets it once at start-up.
class Application {
public:
    /// The application data folder (the user folder's "data").
    static const std::filesystem::path& DataPath();
    static void SetDataPath(std::filesystem::path path);
};

}  // namespace bv
