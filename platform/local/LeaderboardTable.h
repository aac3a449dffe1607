#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bv {

class Database;

/// The local games service's scores, in the user database: every report with its date
/// (table leaderboard_reports) and the best score per leaderboard (table leaderboard_best).
class LeaderboardTable {
public:
    struct Entry {
        std::string leaderboard;
        std::int64_t score = 0;
        std::string time;  // local date and time, "YYYY-MM-DD HH:MM:SS"
    };

    /// Makes the tables when they are missing (a failure is logged; later calls then throw).
    explicit LeaderboardTable(Database& db);

    /// Stores one report and raises the board's best when the score beats it; one
    /// transaction. Returns true when the score became the new best. Throws DatabaseError.
    bool Record(const std::string& leaderboard, std::int64_t score, const std::string& time);
    /// Reading throws DatabaseError too.
    std::optional<Entry> Best(const std::string& leaderboard) const;
    /// The newest reports of one board first, at most `limit`.
    std::vector<Entry> Recent(const std::string& leaderboard, int limit) const;
    /// The board reported to last, or empty when nothing was ever reported.
    std::string LastReportedBoard() const;

    /// Local date and time now, in the form the table keeps.
    static std::string Now();

private:
    Database& db_;
};

}  // namespace bv
