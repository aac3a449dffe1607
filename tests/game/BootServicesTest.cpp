/*
 * Checks the build settings and the local versions of the social, attribution, ad and haptics
 * services. The settings tests run the form checks directly and through Validate, which logs what
 * is wrong. The service tests share a fixture with an event log, a captured text log and an
 * engine: a test calls a service, steps the engine where an answer comes later, then reads back
 * the recorded calls. Tests that install a service in Platform install an empty set again before
 * their local objects go away.
 */
#include <gtest/gtest.h>

#include "engine/store/Database.h"
#include "game/services/InitManager.h"
#include "platform/BuildSettings.h"
#include "platform/EventLog.h"
#include "platform/local/HapticsCounter.h"
#include "platform/local/LocalAdNetworkSdk.h"
#include "platform/local/LocalAttributionSdk.h"
#include "platform/local/LocalHaptics.h"
#include "platform/local/LocalSocialSdk.h"
#include "tests/game/FlowTestSupport.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

TEST(BuildSettingsTest, EachFormIsChecked) {
    // check returns an empty string for a value it accepts, which is why ok is compared with
    // empty() and not with a text.
    struct Case {
        std::string (*check)(std::string_view);
        std::string value;
        bool ok;
    };
    // The one length accepted for an ads key: 85 and 87 are tried below and must both be refused.
    // The mixed key adds up to it as well: 40 + 2 + 34 + 10 = 86.
    const std::string key86(86, 'a');
    const Case cases[] = {
        {&BuildSettings::CheckDevKey, "BrimvaultDevKeyPlaceAa", true},
        {&BuildSettings::CheckDevKey, "BrimvaultDevKeyPlaceA", false},     // 21
        {&BuildSettings::CheckDevKey, "BrimvaultDevKeyPlace1a", false},    // a digit
        {&BuildSettings::CheckDevKey, "BrimvaultDevKeyPlaceAéa", false},  // not ASCII
        {&BuildSettings::CheckAppId, "com.brimvault.game", true},
        {&BuildSettings::CheckAppId, "org.example_2", true},
        {&BuildSettings::CheckAppId, "brimvault", false},
        {&BuildSettings::CheckAppId, "com..game", false},
        {&BuildSettings::CheckAppId, "com.9lives", false},
        {&BuildSettings::CheckAppId, "com.brim-vault", false},
        {&BuildSettings::CheckObjectName, "InitManager", true},
        {&BuildSettings::CheckObjectName, "Init Manager", true},
        {&BuildSettings::CheckObjectName, "", false},
        {&BuildSettings::CheckObjectName, "Boot/InitManager", false},
        {&BuildSettings::CheckObjectName, " InitManager", false},
        {&BuildSettings::CheckAdsKey, key86, true},
        {&BuildSettings::CheckAdsKey, std::string(40, 'A') + "-_" + std::string(34, '9') + "abcdefghij", true},
        {&BuildSettings::CheckAdsKey, std::string(85, 'a'), false},
        {&BuildSettings::CheckAdsKey, std::string(87, 'a'), false},
        {&BuildSettings::CheckAdsKey, std::string(85, 'a') + "+", false},  // standard, not URL-safe
        {&BuildSettings::CheckLeaderboardId, "brimvault.floor.reached", true},
        {&BuildSettings::CheckLeaderboardId, "floor reached", false},
        {&BuildSettings::CheckLeaderboardId, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.check(c.value).empty(), c.ok) << c.value;
}

TEST(BuildSettingsTest, AWrongValueIsLoggedAsAnErrorAndTheRestStillCounts) {
    test::LogCapture log;
    // Only the first value is bad, so the single error expected below also shows that the other
    // four fields pass.
    BuildSettings s{"short", "com.brimvault.game", "InitManager", std::string(86, 'k'), "board"};
    EXPECT_FALSE(s.Validate());
    const auto errors = log.Texts(LogKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("BV_ATTRIBUTION_DEV_KEY"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"****\" has 5 characters"), std::string::npos) << errors[0];  // a key, masked
    // The value itself must stay out of the message, which gives just its length, 5, beside the
    // mask.
    EXPECT_EQ(errors[0].find("short"), std::string::npos) << errors[0];
    // 22 letters, the length of the accepted key in the test above, so the same object now
    // validates.
    s.attributionDevKey = "abcdefghijklmnopqrstuv";
    EXPECT_TRUE(s.Validate());
}

struct StandInTest : ::testing::Test {
    // Declared first, so it captures from before the other members are built and is destroyed
    // after them.
    test::LogCapture log;
    test::TempFolder folder{"standins"};
    // Built from folder and used by db and events. C++ initialises members in the order they are
    // declared, so these must stay in this order.
    fs::path dir = folder.Root();
    std::unique_ptr<Database> db = std::make_unique<Database>(dir / "brimvault.db");
    EventLog events{dir / "events.db"};
    Engine engine;
    ~StandInTest() override {
        db.reset();  // closed before its folder goes
    }
    // Steps the engine n times; the delayed answer of the social service arrives during such
    // steps.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }
    std::vector<std::string> CallsOf(const std::string& service) {
        std::vector<std::string> out;
        // Recent gives the newest entry first, so the walk goes backwards to return the calls in
        // the order they were made. The 100 entries are counted before the filter, whatever their
        // service.
        auto recent = events.Recent(100);
        for (auto it = recent.rbegin(); it != recent.rend(); ++it)
            if (it->service == service) out.push_back(it->call + (it->args.empty() ? "" : " " + it->args));
        return out;
    }
};

TEST_F(StandInTest, SocialSdkInitialisesWhenItAnswersALittleLaterInRealTime) {
    LocalSocialSdk social(&events);
    bool initialisedInCallback = false;
    int callbacks = 0;
    social.Init([&] { ++callbacks; initialisedInCallback = social.IsInitialized(); }, [](bool) {});
    EXPECT_FALSE(social.IsInitialized());
    engine.SetTimeScale(0);  // a hidden game still gets its answers
    // The answer is due on the 15th frame: 14 pass without it, one more brings it, and the 30
    // after that show that it comes just once.
    Frames(14);
    EXPECT_EQ(callbacks, 0);
    Frames(1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(initialisedInCallback);
    Frames(30);
    EXPECT_EQ(callbacks, 1);
    social.ActivateApp();
    social.LogLevelAchieved(12);
    EXPECT_EQ(CallsOf("social"), (std::vector<std::string>{"Init no authResponse", "InitComplete initialised",
                                                           "ActivateApp", "LogAppEvent level_achieved valueToSum 12"}));
    EXPECT_TRUE(log.Has(LogKind::Log, "[social] ActivateApp"));
}

TEST_F(StandInTest, SocialSdkThatFailsStillCallsBackAndTheBootCallbackLogsIt) {
    LocalSocialSdk social(&events);
    fake::FakePlatform platform;
    PlatformServices services = platform.Services();
    services.social = &social;
    // InitCallback gets no argument that names the service, so the one under test has to be the
    // installed one.
    Platform::Install(services);
    social.SetInitFails(true);
    social.Init(&InitManager::InitCallback, &InitManager::OnHideGame);
    // Enough for the answer, which took 15 frames in the test above.
    Frames(20);
    // Takes the services out of Platform while social and platform still exist; both are locals
    // that end with the test.
    Platform::Install({});
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_TRUE(log.Has(LogKind::Log, "Failed to Initialize the Social SDK"));
    EXPECT_EQ(social.ActivationCount(), 0);
}

TEST_F(StandInTest, SocialSdkHidesAndShowsTheGameThroughTheBootCallback) {
    LocalSocialSdk social(&events);
    social.HideGame();  // before Init nothing is wired to hear it
    EXPECT_FALSE(social.GameHidden());
    social.Init(&InitManager::InitCallback, &InitManager::OnHideGame);
    social.HideGame();
    EXPECT_TRUE(social.GameHidden());
    // OnHideGame stops the game through its time scale: 0 while hidden, 1 once shown again.
    EXPECT_EQ(engine.TimeScale(), 0.0f);
    social.ShowGame();
    EXPECT_EQ(engine.TimeScale(), 1.0f);
    const auto calls = CallsOf("social");
    // Both hides are recorded, also the one before Init that had no effect, so there are 2 hides
    // to 1 show.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "HideGame"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowGame"), 1);
}

TEST_F(StandInTest, AttributionAndAdNetworkRecordTheirCallsAndTheFirstInstall) {
    {
        // The inner scope ends this object before the next one is made, so the second can't know
        // of the install through the first one's members.
        LocalAttributionSdk attribution(&events);
        attribution.SetDeveloperKey("abcdefghijklmnopqrstuv");
        attribution.SetAppId("com.brimvault.game");
        attribution.Start("abcdefghijklmnopqrstuv", "InitManager");
    }
    LocalAttributionSdk again(&events);
    again.Start("abcdefghijklmnopqrstuv", "InitManager");
    // The second Start records a Session where the first recorded an Install. Its app is empty
    // because SetAppId was called on the first object only. A masked key keeps its last four
    // characters, so the 22-letter key shows as ****stuv.
    EXPECT_EQ(CallsOf("attribution"),
              (std::vector<std::string>{"SetDeveloperKey \"****stuv\"", "SetAppId \"com.brimvault.game\"",
                                        "Start \"****stuv\", \"InitManager\"",
                                        "Install organic, app \"com.brimvault.game\"",
                                        "Start \"****stuv\", \"InitManager\"", "Session organic, app \"\""}));
    // The text log is checked separately, since the list above comes from the event log.
    for (const std::string& line : log.Texts(LogKind::Log))
        EXPECT_EQ(line.find("abcdefghijklmnopqrstuv"), std::string::npos) << "a key in the log: " << line;
    LocalAdNetworkSdk ads(&events);
    ads.SetSdkKey("k3y");  // too short to show any of it
    ads.Initialize();
    EXPECT_TRUE(ads.Initialized());
    EXPECT_EQ(CallsOf("adnetwork"), (std::vector<std::string>{"SetSdkKey \"****\"", "Initialize"}));
    ASSERT_FALSE(events.Recent(1).empty());
    EXPECT_FALSE(events.Recent(1)[0].time.empty());
}

TEST_F(StandInTest, HapticsCountEveryRequestPerKindForTheStateDump) {
    LocalHaptics haptics(&events);
    PlatformServices services;
    services.haptics = &haptics;
    // HapticsCounter::Read takes no service, so what it reports depends on the one installed here.
    Platform::Install(services);
    haptics.Initialize();
    haptics.Haptic(HapticKind::Selection);
    haptics.Haptic(HapticKind::Selection);
    haptics.Haptic(HapticKind::HeavyImpact);
    haptics.Vibrate();
    const auto counts = HapticsCounter::Read();
    EXPECT_EQ(counts.selection, 2);
    EXPECT_EQ(counts.heavyImpact, 1);
    EXPECT_EQ(counts.vibrate, 1);
    // 2 selections, 1 heavy impact and 1 vibration make 4 requests, so at most 4 can have rumbled;
    // with no controller the count may be 0.
    EXPECT_LE(counts.rumbled, 4) << "only a plugged-in controller rumbles";
    haptics.Release();
    Platform::Install({});
    EXPECT_EQ(HapticsCounter::Read().selection, 0) << "another haptics service shows nothing";
    const auto calls = CallsOf("haptics");
    EXPECT_EQ(calls.front(), "Initialize");
    EXPECT_EQ(calls.back(), "Release");
    // Initialize, the four requests and Release.
    EXPECT_EQ(calls.size(), 6u);
}

}  // namespace
}  // namespace bv
