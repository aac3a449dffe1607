#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Handle.h"
#include "platform/BuildSettings.h"
#include "platform/GamesService.h"
#include "platform/local/DeferredCalls.h"
#include "platform/local/LeaderboardOverlay.h"
#include "platform/local/LeaderboardTable.h"
#include "platform/local/ServiceRecorder.h"

namespace bv {

class Database;
class EventLog;

struct LocalGamesSettings {
    bool signInSucceeds = true;
    bool reportSucceeds = true;
    /// Real seconds before sign-in and score reports answer.
    float answerSeconds = 0.3f;
    /// The board the leaderboard screen shows by default (before anything is reported).
    std::string defaultLeaderboard = BuildSettings::Current().leaderboardId;
    /// Reports listed under the best one: as many as the leaderboard screen has room for.
    int recentCount = static_cast<int>(LeaderboardOverlay::RowsShown);
};

/// The games service on this machine: sign-in and score reports answer after a short delay
/// on the main thread; reports go to a local leaderboard in the user database (every report
/// with its date, and the best per board); the leaderboard screen is an overlay listing them.
class LocalGames : public GamesService {
public:
    LocalGames(Database& db, LocalGamesSettings settings = {}, EventLog* events = nullptr);
    ~LocalGames() override;

    void Activate() override;
    void Authenticate(std::function<void(bool success)> onDone) override;
    bool IsAuthenticated() const override { return authenticated_; }
    void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool success)> onDone) override;
    void ShowLeaderboardUI() override;

    const LocalGamesSettings& Settings() const { return settings_; }
    void SetSignInSucceeds(bool ok) { settings_.signInSucceeds = ok; }
    void SetReportSucceeds(bool ok) { settings_.reportSucceeds = ok; }
    bool Active() const { return active_; }
    LeaderboardTable& Table() { return table_; }
    /// The leaderboard screen, while it is up.
    LeaderboardOverlay* Overlay() const { return overlay_.Get(); }
    std::size_t PendingCallbacks() const { return deferred_.Pending(); }

private:
    /// Stores a report; false when the service refuses it or the database fails.
    bool Store(std::int64_t score, const std::string& leaderboardId);
    /// The board to show: the one reported to last, else the configured default.
    std::string ShownBoard() const;

    LocalGamesSettings settings_;
    ServiceRecorder record_;
    LeaderboardTable table_;
    DeferredCalls deferred_;
    bool active_ = false;
    bool authenticated_ = false;
    Ref<LeaderboardOverlay> overlay_;
};

}  // namespace bv
