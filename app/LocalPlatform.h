#pragma once
#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "engine/store/SavingStatus.h"
#include "platform/Platform.h"

namespace bv {

class Database;
class EventLog;
class KeyValueStore;
class LocalAds;
class LocalAdNetworkSdk;
class LocalAttributionSdk;
class LocalGames;
class LocalHaptics;
class LocalSocialSdk;

/// The user database with the saved keys, the event log, and the local stand-ins of
/// every outside service, for the world to install. Made before the world and gone after it,
/// so that components letting go of a service at teardown still find it.
class LocalPlatform {
public:
    LocalPlatform(const std::filesystem::path& dataFolder, const Options& options);
    ~LocalPlatform();
    LocalPlatform(const LocalPlatform&) = delete;
    LocalPlatform& operator=(const LocalPlatform&) = delete;

    /// The saved keys.
    KeyValueStore& Store() { return *store_; }
    /// The stand-ins, as the world installs them.
    PlatformServices Services() const;

    Database& Db() { return *db_; }
    /// Whether progress reaches the user database now.
    SavingStatus Saving() const;
    /// Tries again to write what a passing fault held back.
    void FlushSaves();
    /// The social SDK, which can hide the game and show it again (for scripts).
    LocalSocialSdk& Social() { return *social_; }
    LocalGames& Games() { return *games_; }

private:
    std::unique_ptr<Database> db_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<EventLog> events_;
    std::unique_ptr<LocalAds> ads_;
    std::unique_ptr<LocalGames> games_;
    std::unique_ptr<LocalSocialSdk> social_;
    std::unique_ptr<LocalAttributionSdk> attribution_;
    std::unique_ptr<LocalAdNetworkSdk> adNetwork_;
    std::unique_ptr<LocalHaptics> haptics_;
};

}  // namespace bv
