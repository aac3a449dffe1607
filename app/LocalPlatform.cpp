#include "app/LocalPlatform.h"

#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"
#include "platform/EventLog.h"
#include "platform/local/LocalAdNetworkSdk.h"
#include "platform/local/LocalAds.h"
#include "platform/local/LocalAttributionSdk.h"
#include "platform/local/LocalGames.h"
#include "platform/local/LocalHaptics.h"
#include "platform/local/LocalSocialSdk.h"

namespace bv {

LocalPlatform::LocalPlatform(const std::filesystem::path& dataFolder, const Options& options)
    : db_(std::make_unique<Database>(dataFolder / "brimvault.db")),
      store_(std::make_unique<KeyValueStore>(*db_)),
      events_(std::make_unique<EventLog>(dataFolder / "events.db")) {
    // Earlier versions kept the event log in the user database, where its damage could cost
    // the saved keys; it lives in a file of its own now.
    if (db_->IsPersistent()) {
        try {
            db_->Exec("DROP TABLE IF EXISTS events");
        } catch (const DatabaseError& e) {
            Log::Warning(std::string("cannot drop the old events table: ") + e.what());
        }
    }
    LocalAdsSettings ads;
    ads.mode = options.ads == AdsMode::None ? LocalAdsMode::None
             : options.ads == AdsMode::Off  ? LocalAdsMode::Off
                                            : LocalAdsMode::Available;
    ads_ = std::make_unique<LocalAds>(ads, events_.get());

    LocalGamesSettings games;
    games.signInSucceeds = options.signin == ServiceMode::Ok;
    games.reportSucceeds = options.report == ServiceMode::Ok;
    games_ = std::make_unique<LocalGames>(*db_, games, events_.get());

    social_ = std::make_unique<LocalSocialSdk>(events_.get());
    attribution_ = std::make_unique<LocalAttributionSdk>(events_.get());
    adNetwork_ = std::make_unique<LocalAdNetworkSdk>(events_.get());
    haptics_ = std::make_unique<LocalHaptics>(events_.get());
}

LocalPlatform::~LocalPlatform() {
    // A last try for changes a full disk or a read-only folder held back.
    store_->Flush();
}

SavingStatus LocalPlatform::Saving() const { return CheckSaving(*db_, *store_); }

void LocalPlatform::FlushSaves() { store_->Flush(); }

PlatformServices LocalPlatform::Services() const {
    return {ads_.get(), games_.get(), social_.get(), attribution_.get(), adNetwork_.get(), haptics_.get()};
}

}  // namespace bv
