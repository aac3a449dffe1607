#pragma once
#include <filesystem>

namespace bv {

/// Where the running game keeps its files; the front end sets it once at start-up.
class Application {
public:
    /// The application data folder (the user folder's "data").
    static const std::filesystem::path& DataPath();
    static void SetDataPath(std::filesystem::path path);
    /// The folder of the run's log files.
    static const std::filesystem::path& LogPath();
    static void SetLogPath(std::filesystem::path path);

    /// How far a notch or camera cut-out reaches into the top of the screen, in output
    /// pixels, where the host can tell (a phone's browser does); 0 where it cannot.
    static int SafeAreaTop();
    static void SetSafeAreaTop(int pixels);
};

}  // namespace bv
