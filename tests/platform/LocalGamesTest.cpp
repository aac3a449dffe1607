#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/local/LeaderboardOverlay.h"
#include "platform/local/LocalGames.h"
#include "tests/platform/PlatformTestSupport.h"

namespace bv {
namespace {

const std::string kBoard = "brimvault.floor.reached";

// Records how often a callback ran and what it said last; the count lets a test tell no answer
// from a false one, and one answer from two.
struct Answer {
    int calls = 0;
    bool ok = false;
    // The callback holds a pointer to this object, so the Answer must stay in place until the
    // callback has run.
    std::function<void(bool)> Callback() {
        return [this](bool success) {
            ++calls;
            ok = success;
        };
    }
};

// StandInWorld is a base, so the database and event log are built before games and destroyed after
// it.
struct LocalGamesTest : ::testing::Test, test::StandInWorld {
    LocalGamesSettings settings;
    std::optional<LocalGames> games;

    // Built on first use, so a test can change settings beforehand; after games.reset() the next
    // call builds a new service from the settings as they then stand, over the same database and
    // log.
    LocalGames& Games() {
        if (!games) games.emplace(db, settings, &events);
        return *games;
    }
    void SignIn() {
        Answer a;
        Games().Authenticate(a.Callback());
        // 18 frames are the answer delay, so the callback has run before the local Answer goes out
        // of scope.
        Frames(18);
        ASSERT_TRUE(a.ok);
    }
    bool Report(std::int64_t score) {
        Answer a;
        Games().ReportScore(score, kBoard, a.Callback());
        Frames(18);
        // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and this
        // function returns a bool.
        EXPECT_EQ(a.calls, 1);
        return a.ok;
    }
    // Matches a whole line, not part of one: "12" is not found in "Floor 12".
    bool Has(const std::vector<std::string>& lines, const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
};

TEST_F(LocalGamesTest, SignInAnswersAfterAShortDelayWithTheConfiguredResult) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "ok" : "fail");
        games.reset();
        settings.signInSucceeds = succeeds;
        Answer a;
        Games().Activate();
        Games().Authenticate(a.Callback());
        EXPECT_EQ(a.calls, 0) << "never from inside the call";
        Frames(17);
        EXPECT_EQ(a.calls, 0);
        Frames(1);  // 0.3 s
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(a.ok, succeeds);
        EXPECT_EQ(Games().IsAuthenticated(), succeeds);
    }
    // Two rounds, one log: the events of the first service are still there after the reset, in the
    // order they happened.
    EXPECT_EQ(Count("games", "Authenticate"), 2u);
    const auto results = events.Find("games", "AuthenticateResult");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].args, "success");
    EXPECT_EQ(results[1].args, "failure");
}

TEST_F(LocalGamesTest, SignInAnswersWhileTheGameIsPaused) {
    engine.SetTimeScale(0);
    Answer a;
    Games().Authenticate(a.Callback());
    Frames(18);
    EXPECT_EQ(a.calls, 1);
}

TEST_F(LocalGamesTest, AFailedReportAnswersFalseAndStoresNothing) {
    settings.reportSucceeds = false;
    SignIn();
    EXPECT_FALSE(Report(12));
    EXPECT_FALSE(Games().Table().Best(kBoard).has_value());
    EXPECT_TRUE(Games().Table().Recent(kBoard, 10).empty());
    ASSERT_EQ(Count("games", "ReportScoreResult"), 1u);
    EXPECT_EQ(events.Find("games", "ReportScoreResult")[0].args, "failure: 12 to \"" + kBoard + "\"");
}

// Report() also checks that exactly one answer came, so the refusal must arrive through the
// callback like any other result.
TEST_F(LocalGamesTest, AReportWithoutSignInFails) {
    EXPECT_FALSE(Report(3));
    EXPECT_FALSE(Games().Table().Best(kBoard).has_value());
}

TEST_F(LocalGamesTest, BestScoreOnlyRisesAndEveryReportIsKeptWithItsDate) {
    SignIn();
    EXPECT_TRUE(Report(12));
    const auto first = Games().Table().Best(kBoard);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(Report(7));
    EXPECT_TRUE(Report(12));
    auto best = Games().Table().Best(kBoard);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->score, 12);
    EXPECT_EQ(best->time, first->time) << "a lower or equal score leaves the best as it was";

    // Scores are 64-bit.
    const std::int64_t big = 5'000'000'000;
    EXPECT_TRUE(Report(big));
    EXPECT_EQ(Games().Table().Best(kBoard)->score, big);

    // Newest first: reports of 12, 7, 12 and big come back as big, 12, 7, 12, with the repeated 12
    // kept as an entry of its own.
    const auto recent = Games().Table().Recent(kBoard, 10);
    ASSERT_EQ(recent.size(), 4u);
    EXPECT_EQ(recent[0].score, big);
    EXPECT_EQ(recent[1].score, 12);
    EXPECT_EQ(recent[2].score, 7);
    EXPECT_EQ(recent[3].score, 12);
    for (const auto& e : recent) {
        EXPECT_EQ(e.time.size(), 19u) << e.time;  // YYYY-MM-DD HH:MM:SS
        EXPECT_EQ(e.time[4], '-');
        EXPECT_EQ(e.time[10], ' ');
    }
    // Other boards keep their own best.
    EXPECT_FALSE(Games().Table().Best("another.board").has_value());
}

TEST_F(LocalGamesTest, TheBoardIsKeptInTheUserDatabase) {
    SignIn();
    EXPECT_TRUE(Report(21));
    // The first service is gone before the second opens the same database, so the score can only
    // come from what was stored.
    games.reset();
    LocalGames again(db, settings, &events);
    ASSERT_TRUE(again.Table().Best(kBoard).has_value());
    EXPECT_EQ(again.Table().Best(kBoard)->score, 21);
}

TEST_F(LocalGamesTest, LeaderboardScreenListsTheBestAndTheRecentReports) {
    SignIn();
    Report(12);
    Report(7);
    Games().ShowLeaderboardUI();
    LeaderboardOverlay* lb = Games().Overlay();
    ASSERT_NE(lb, nullptr);
    const auto lines = lb->Lines();
    const auto recent = Games().Table().Recent(kBoard, 5);
    ASSERT_EQ(recent.size(), 2u);
    // Two lines each: on one, at the size the screen's words are set, they would run past
    // the parchment.
    EXPECT_TRUE(Has(lines, "Local board\nkept on this device"));
    EXPECT_TRUE(Has(lines, "BEST FLOOR"));
    EXPECT_TRUE(Has(lines, "12"));
    EXPECT_TRUE(Has(lines, "reached\n" + Games().Table().Best(kBoard)->time));
    // Newest first, each with its date.
    auto floor7 = std::find(lines.begin(), lines.end(), "Floor 7");
    auto floor12 = std::find(lines.begin(), lines.end(), "Floor 12");
    ASSERT_NE(floor7, lines.end());
    ASSERT_NE(floor12, lines.end());
    EXPECT_LT(floor7, floor12);
    // A row's date is the line straight after its floor, which ties each date to its own report.
    EXPECT_EQ(*(floor7 + 1), recent[0].time);
    EXPECT_EQ(*(floor12 + 1), recent[1].time);
    EXPECT_EQ(Count("games", "ShowLeaderboardUI"), 1u);
}

TEST_F(LocalGamesTest, LeaderboardScreenListsOnlyTheNewestReportsItHasRoomFor) {
    // The database keeps the first round's reports, so the second round has ten stored; the newest
    // five are again 31 to 35, and the same check holds.
    for (int asked : {LocalGamesSettings{}.recentCount, 5}) {
        SCOPED_TRACE("reports asked for: " + std::to_string(asked));
        games.reset();
        settings.recentCount = asked;
        SignIn();
        for (int floor : {31, 32, 33, 34, 35}) Report(floor);
        Games().ShowLeaderboardUI();
        ASSERT_NE(Games().Overlay(), nullptr);
        const auto lines = Games().Overlay()->Lines();
        // With room for 3 rows, for example, the limit would be 35 - 3 = 32, so 33, 34 and 35 are
        // listed and 31 and 32 are not.
        for (int floor : {31, 32, 33, 34, 35})
            EXPECT_EQ(Has(lines, "Floor " + std::to_string(floor)), floor > 35 - static_cast<int>(LeaderboardOverlay::RowsShown))
                << floor;
        ASSERT_TRUE(Tap(LeaderboardOverlay::CloseButtonName));
    }
}

TEST_F(LocalGamesTest, EmptyBoardSaysSo) {
    Games().ShowLeaderboardUI();
    ASSERT_NE(Games().Overlay(), nullptr);
    const auto lines = Games().Overlay()->Lines();
    EXPECT_TRUE(Has(lines, "none"));
    EXPECT_TRUE(Has(lines, "no floor reported yet"));
    EXPECT_TRUE(Has(lines, "nothing reported yet"));
}

TEST_F(LocalGamesTest, LeaderboardPausesTheGameAndClosesByButtonOrBackKey) {
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "back key" : "close button");
        Games().ShowLeaderboardUI();
        Games().ShowLeaderboardUI();  // a second press while it is up
        Frames(1);
        ASSERT_NE(engine.Find(LeaderboardOverlay::CloseButtonName), nullptr);
        // Taken one frame after opening, once the screen is up, so that the 30 frames that follow
        // must leave game time unchanged.
        const auto gameTime = engine.GameMicros();
        Frames(30);
        EXPECT_EQ(engine.GameMicros(), gameTime);
        if (byBack) {
            input.InjectBack();
            Frames(1);
        } else {
            ASSERT_TRUE(Tap(LeaderboardOverlay::CloseButtonName));
        }
        EXPECT_EQ(Games().Overlay(), nullptr);
        // Overlay() is already null here; the scene object is looked for only after one more
        // frame.
        Frames(1);
        EXPECT_EQ(engine.Find(LeaderboardOverlay::ObjectName), nullptr);
        EXPECT_GT(engine.GameMicros(), gameTime);
    }
    // Four show calls but two closings: the second press in each round opened no further screen.
    EXPECT_EQ(Count("games", "LeaderboardClosed"), 2u);
    EXPECT_EQ(engine.FindComponents<LeaderboardOverlay>().size(), 0u);
}

TEST_F(LocalGamesTest, RankPressFromSignInToTheBoard) {
    // As the game does it: sign in, report the floor, open the board whatever the report says.
    for (bool reportOk : {true, false}) {
        SCOPED_TRACE(reportOk ? "report ok" : "report fails");
        games.reset();
        settings.reportSucceeds = reportOk;
        std::vector<std::string> steps;
        Games().Activate();
        Games().Authenticate([&](bool ok) {
            steps.push_back(ok ? "signed in" : "no sign-in");
            // The second round reports 10 and fails, so the best stays at the 9 stored in the
            // first.
            Games().ReportScore(reportOk ? 9 : 10, kBoard, [&](bool reported) {
                steps.push_back(reported ? "reported" : "not reported");
                Games().ShowLeaderboardUI();
            });
        });
        // Two delays in a row, 18 frames for the sign-in and 18 for the report sent from its
        // callback, make 36; 40 leaves a little over.
        Frames(40);
        EXPECT_EQ(steps, (std::vector<std::string>{"signed in", reportOk ? "reported" : "not reported"}));
        ASSERT_NE(Games().Overlay(), nullptr);
        const auto lines = Games().Overlay()->Lines();
        EXPECT_TRUE(Has(lines, "9")) << "the best so far, also when this report failed";
        EXPECT_FALSE(Has(lines, "Floor 10"));
        ASSERT_TRUE(Tap(LeaderboardOverlay::CloseButtonName));
    }
}

}  // namespace
}  // namespace bv
