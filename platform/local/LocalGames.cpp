/*
 * Plays the games service: sign-in, score reports and the leaderboard screen, with the scores kept
 * in a LeaderboardTable. Authenticate and ReportScore record the request at once and leave the
 * work and the answer to deferred_, answerSeconds later. ShowLeaderboardUI does not wait: it reads
 * the board, builds the overlay and keeps a handle to it.
 */
#include "platform/local/LocalGames.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/store/Database.h"
#include "platform/local/LeaderboardOverlay.h"
#include "platform/local/OverlayLayer.h"

namespace bv {

namespace {
// Above the banner, under a full-screen ad.
constexpr int kLeaderboardDepth = 20;
}  // namespace

LocalGames::LocalGames(Database& db, LocalGamesSettings settings, EventLog* events)
    : settings_(std::move(settings)), record_("games", events), table_(db) {}

LocalGames::~LocalGames() {
    // The overlay can outlive this object, and its callback uses this, so the callback is removed
    // first. Answers still waiting are dropped when deferred_ is destroyed.
    if (LeaderboardOverlay* o = overlay_.Get()) o->onClosed = nullptr;
}

void LocalGames::Activate() {
    active_ = true;
    record_("Activate");
}

void LocalGames::Authenticate(std::function<void(bool)> onDone) {
    record_("Authenticate", settings_.signInSucceeds ? "will succeed" : "will fail");
    deferred_.Post(settings_.answerSeconds, [this, done = std::move(onDone)] {
        // A failed sign-in also signs out, as the phone service does after an error.
        authenticated_ = settings_.signInSucceeds;
        record_("AuthenticateResult", authenticated_ ? "success" : "failure");
        if (done) done(authenticated_);
    });
}

void LocalGames::ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> onDone) {
    const std::string what = std::to_string(score) + " to " + ServiceRecorder::Quote(leaderboardId);
    record_("ReportScore", what);
    // The score and id are copied because the call runs after the arguments are gone. Sign-in is
    // checked in Store, when the report is due, so a sign-in that finishes in between still
    // counts.
    deferred_.Post(settings_.answerSeconds, [this, score, leaderboardId, what, done = std::move(onDone)] {
        const bool ok = Store(score, leaderboardId);
        record_("ReportScoreResult", (ok ? "success: " : "failure: ") + what);
        if (done) done(ok);
    });
}

bool LocalGames::Store(std::int64_t score, const std::string& leaderboardId) {
    if (!authenticated_) {
        Log::Warning("[games] score not reported: not signed in");
        return false;
    }
    if (!settings_.reportSucceeds) return false;
    try {
        // Record's result is not passed on: success means the report was stored, not that it beat
        // the best.
        table_.Record(leaderboardId, score, LeaderboardTable::Now());
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("[games] score not stored: ") + e.what());
        return false;
    }
}

// The last board comes from the database, so it carries over from earlier runs. The default serves
// when nothing was reported yet or the table cannot be read.
std::string LocalGames::ShownBoard() const {
    try {
        if (std::string last = table_.LastReportedBoard(); !last.empty()) return last;
    } catch (const std::exception& e) {
        Log::Error(std::string("[games] leaderboard not readable: ") + e.what());
    }
    return settings_.defaultLeaderboard;
}

void LocalGames::ShowLeaderboardUI() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        record_("ShowLeaderboardUI", "not shown: no engine");
        return;
    }
    // A closed overlay whose object still exists does not stop a new one from opening.
    if (LeaderboardOverlay* open = overlay_.Get(); open && !open->Closed()) {
        record_("ShowLeaderboardUI", "already shown");
        return;
    }
    LeaderboardOverlay::Board board;
    board.leaderboard = ShownBoard();
    // A failed read still opens the screen with what was read so far: if Best throws there is
    // neither best nor rows, if Recent throws the best is kept and the rows stay empty.
    try {
        board.best = table_.Best(board.leaderboard);
        board.recent = table_.Recent(board.leaderboard, settings_.recentCount);
    } catch (const std::exception& e) {
        Log::Error(std::string("[games] leaderboard not readable: ") + e.what());
    }
    SceneObject& layer = OverlayLayer::Of(*engine).Object();
    LeaderboardOverlay& o = LeaderboardOverlay::Create(layer, board, kLeaderboardDepth);
    overlay_ = o;
    o.onClosed = [this] { record_("LeaderboardClosed"); };
    record_("ShowLeaderboardUI", "shown " + ServiceRecorder::Quote(board.leaderboard) + ", best " +
                                     (board.best ? std::to_string(board.best->score) : std::string("none")) + ", " +
                                     std::to_string(board.recent.size()) + " recent");
}

}  // namespace bv
