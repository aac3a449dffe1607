#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace bv {

/// Sign-in and leaderboards. Callbacks arrive later, on the main thread.
class GamesService {
public:
    virtual ~GamesService() = default;
    /// Makes this service the platform's active social service.
    virtual void Activate() = 0;
    virtual void Authenticate(std::function<void(bool success)> onDone) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> onDone) = 0;
    /// The leaderboard screen in its default view.
    virtual void ShowLeaderboardUI() = 0;
};

}  // namespace bv
