#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTree.h"
#include "platform/local/AdBanner.h"
#include "platform/local/AdOverlay.h"
#include "platform/local/LocalAds.h"
#include "platform/local/OverlayLayer.h"
#include "platform/local/OverlayWidgets.h"
#include "tests/platform/PlatformTestSupport.h"

namespace bv {
namespace {

/// Stands for the game under the ads: what it sees of the back key and of its clock.
class GameProbe : public Behaviour<GameProbe> {
public:
    static constexpr const char* TypeName = "GameProbe";
    // Counts frames in which the game itself could see the back key.
    int backSeen = 0;
    // Counts frames with a positive delta; it stands still while the time scale is 0, although
    // Update still runs.
    int movingFrames = 0;
    std::function<void()> duringUpdate;

protected:
    void Update(float deltaTime) override {
        if (Input::BackKeyDown()) ++backSeen;
        if (deltaTime > 0) ++movingFrames;
        // The exchange empties the member before the call, so the action runs in one frame only.
        if (duringUpdate) std::exchange(duringUpdate, nullptr)();
    }
};

// Collects what the reward callback delivers. The call count tells "not called yet" from "called
// with false". The callback holds a reference, so the object must live until the ad is closed.
struct Rewarded {
    int calls = 0;
    bool completed = false;
    std::string advertiser;
};

// The world is a base class, so its engine and event table exist before ads and the probe are
// built and outlive them. The constructor initialises the service because nothing is available
// before that.
struct LocalAdsTest : ::testing::Test, test::StandInWorld {
    LocalAds ads{{}, &events};
    GameProbe& game = engine.CreateObject("Game").AddComponent<GameProbe>();

    LocalAdsTest() { ads.Initialize(); }

    void ShowRewarded(Rewarded& r) {
        ads.ShowRewardedVideo([&r](bool completed, std::string advertiser) {
            ++r.calls;
            r.completed = completed;
            r.advertiser = std::move(advertiser);
        });
    }
    // Costs one frame, which callers include in their frame counts.
    void Back() {
        input.InjectBack();
        Frames(1);
    }
};

TEST_F(LocalAdsTest, RewardedWatchedToTheEndCompletesExactlyOnceAfterTheClose) {
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());
    Rewarded r;
    ShowRewarded(r);
    AdOverlay* ad = ads.FullScreenAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_NE(engine.Find(AdOverlay::CloseButtonName), nullptr) << "a rewarded video can be closed from the start";
    EXPECT_EQ(ad->CountdownText(), "Reward in 5");

    // 299 frames are about 4.98 s. The countdown rounds up, so it still reads 1 and the reward is
    // not yet earned.
    Frames(299);
    EXPECT_EQ(ad->CountdownText(), "Reward in 1");
    EXPECT_FALSE(ad->Watched());
    Frames(1);  // five seconds of real time
    EXPECT_TRUE(ad->Watched());
    EXPECT_EQ(ad->CountdownText(), "Reward earned");
    // The event is logged when the countdown ends, well before the callback, which waits for the
    // close.
    EXPECT_EQ(Count("ads", "RewardedVideoCompleted"), 1u);

    // Watching on does not call back: only the player's close does.
    Frames(120);
    EXPECT_EQ(r.calls, 0);
    ASSERT_TRUE(Tap(AdOverlay::CloseButtonName));
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.advertiser, "house");
    // Two more seconds would reveal a late second callback.
    Frames(120);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(ads.FullScreenAd(), nullptr);
    EXPECT_EQ(engine.Find("AdRewarded"), nullptr);

    // Every step went to the events table.
    EXPECT_EQ(Count("ads", "IsRewardedVideoAvailable"), 1u);
    ASSERT_EQ(Count("ads", "ShowRewardedVideo"), 1u);
    EXPECT_EQ(events.Find("ads", "ShowRewardedVideo")[0].args, "shown, advertiser \"house\"");
    ASSERT_EQ(Count("ads", "RewardedVideoClosed"), 1u);
    EXPECT_EQ(events.Find("ads", "RewardedVideoClosed")[0].args, "completed, advertiser \"house\"");
}

struct CloseCase {
    const char* name;
    bool byBackKey;
    int framesBefore;  // frames of the ad before the close is asked for
    bool completed;
};

TEST_F(LocalAdsTest, RewardedCountsAsWatchedOnlyWhenTheCountdownRanOutBeforeTheClose) {
    // The countdown ends in frame 300. A tap takes effect two frames after it starts and the back
    // key after one: 297 + 2 = 299 is too early, 298 + 2 = 300 just counts, and 360 + 1 = 361 is
    // well past the end.
    const CloseCase cases[] = {
        {"button after 2 s", false, 120, false},
        {"back key after 2 s", true, 120, false},
        {"button in the last frame of the countdown", false, 297, false},  // the click lands in frame 299
        {"button in the frame the countdown ends", false, 298, true},     // ... in frame 300
        {"back key after 6 s", true, 360, true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frames(60);  // the previous ad's refill
        ASSERT_TRUE(ads.IsRewardedVideoAvailable());
        Rewarded r;
        ShowRewarded(r);
        Frames(c.framesBefore);
        if (c.byBackKey) {
            Back();
        } else {
            ASSERT_TRUE(Tap(AdOverlay::CloseButtonName));
        }
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(r.completed, c.completed);
        EXPECT_EQ(ads.FullScreenAd(), nullptr);
    }
}

TEST_F(LocalAdsTest, BackKeyUnderAnAdDoesNotReachTheGame) {
    Rewarded r;
    ShowRewarded(r);
    Frames(10);
    Back();
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(game.backSeen, 0);
    // Hiding the key from the game must last for this frame only. If the engine's input pointer
    // were not put back, the second press would not arrive either.
    EXPECT_EQ(engine.services.input, &input) << "the input is back for the next frame";
    // With the ad gone the game has the key again.
    Back();
    EXPECT_EQ(game.backSeen, 1);
}

TEST_F(LocalAdsTest, InterstitialOffersCloseAfterThreeSecondsAndCallsBackOnIt) {
    ASSERT_TRUE(ads.IsInterstitialAvailable());
    int closed = 0;
    // Starts at a value that is neither the paused 0 nor the running 1, so a callback that did not
    // run cannot pass the check below.
    float scaleSeenByCallback = -1;
    ads.ShowInterstitial([&] {
        ++closed;
        scaleSeenByCallback = engine.TimeScale();
    });
    ASSERT_NE(ads.FullScreenAd(), nullptr);
    Frames(178);
    // The key is ignored while there is no close button, unlike in a rewarded video, which can be
    // closed from its first frame.
    Back();  // frame 179, just under 3 s
    EXPECT_NE(ads.FullScreenAd(), nullptr) << "nothing to close with yet";
    EXPECT_EQ(engine.Find(AdOverlay::CloseButtonName), nullptr);
    // Frame 180 completes the 3 s and brings the button, but the callback still waits for a tap.
    Frames(1);
    EXPECT_NE(engine.Find(AdOverlay::CloseButtonName), nullptr);
    EXPECT_EQ(closed, 0);

    ASSERT_TRUE(Tap(AdOverlay::CloseButtonName));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(scaleSeenByCallback, 1.0f) << "the game runs again when it hears of the close";
    Frames(60);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Count("ads", "ShowInterstitial"), 1u);
    EXPECT_EQ(Count("ads", "InterstitialClosed"), 1u);
}

TEST_F(LocalAdsTest, InterstitialCountsDownOnARingWhereTheCloseButtonWillBe) {
    ads.ShowInterstitial([] {});
    SceneObject* ring = engine.Find("AdCloseRing");
    ASSERT_NE(ring, nullptr);
    // Counts the gold sprites among the ring's children. The null check is needed because a child
    // need not have a sprite.
    auto lit = [&] {
        int n = 0;
        for (auto& pip : ring->Children())
            if (auto* s = pip->GetComponent<Sprite>(); s && s->color == overlay::kGold) ++n;
        return n;
    };
    // Reads the seconds left, rounded up: about 2.98 s after one frame shows "3", and about 1.48 s
    // after 91 frames shows "2".
    auto seconds = [&] { return ring->FindChild("AdCloseTimer")->GetComponent<Label>()->text; };
    Frames(1);
    EXPECT_EQ(lit(), AdOverlay::RingPips);
    EXPECT_EQ(seconds(), "3");
    Frames(90);  // half of the 3 s gone
    EXPECT_EQ(lit(), AdOverlay::RingPips / 2);
    EXPECT_EQ(seconds(), "2");
    // This is frame 179, with one of 180 frames left. The lit share rounds up too, so one pip
    // remains instead of none.
    Frames(88);
    EXPECT_TRUE(ring->ActiveSelf());
    EXPECT_EQ(lit(), 1) << "the last pip holds until the button comes";
    Frames(1);
    EXPECT_FALSE(ring->ActiveSelf()) << "the close button takes the ring's place";
    EXPECT_NE(engine.Find(AdOverlay::CloseButtonName), nullptr);
}

TEST_F(LocalAdsTest, NextAdOfAKindIsReadyOneRealSecondAfterTheClose) {
    // An empty callback is allowed; the close then just has nobody to tell.
    ads.ShowInterstitial(nullptr);
    EXPECT_FALSE(ads.IsInterstitialAvailable()) << "one full-screen ad at a time";
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    Frames(180);
    ASSERT_TRUE(Tap(AdOverlay::CloseButtonName));
    EXPECT_TRUE(ads.IsRewardedVideoAvailable()) << "the other kind has its own stock";
    engine.SetTimeScale(0);  // a game paused by something else still gets its next ad
    Frames(59);
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    // A request during the refill shows nothing and does not start the wait again: the ad is ready
    // one frame later.
    ads.ShowInterstitial(nullptr);
    EXPECT_EQ(ads.FullScreenAd(), nullptr);
    Frames(1);
    EXPECT_TRUE(ads.IsInterstitialAvailable());
}

TEST_F(LocalAdsTest, GameClocksStandStillUnderAFullScreenAdAndGoOnAfterwards) {
    // A scale other than 1 shows whether the ad stops the clock from any setting, not just the
    // default one.
    engine.SetTimeScale(0.5f);
    Frames(6);
    int fired = 0;
    // Invoke waits in game time, so this half second must not run down under the ad.
    game.Invoke([&] { ++fired; }, 0.5f);
    const auto gameBefore = engine.GameMicros();
    const int movingBefore = game.movingFrames;

    Rewarded r;
    ShowRewarded(r);
    // Four seconds under the ad and the six frames before it make 4.1 s of real time, above the
    // 4000000 microseconds checked below.
    Frames(240);
    EXPECT_EQ(engine.GameMicros(), gameBefore);
    EXPECT_EQ(game.movingFrames, movingBefore);
    EXPECT_EQ(fired, 0);
    EXPECT_GT(engine.RealMicros(), 4000000) << "the ad runs on real time";

    // A pause callback of the game wants a time scale under the ad: it gets it afterwards.
    game.duringUpdate = [&] { engine.SetTimeScale(1.0f); };
    Frames(3);
    EXPECT_EQ(engine.GameMicros(), gameBefore) << "the ad holds the pause";

    ASSERT_TRUE(Tap(AdOverlay::CloseButtonName));
    // The scale asked for during the ad wins over the 0.5 that was set before it.
    EXPECT_EQ(engine.TimeScale(), 1.0f);
    // At scale 1 the half second takes thirty frames; one more makes sure the call has fired.
    Frames(31);
    EXPECT_EQ(fired, 1);
    EXPECT_GT(engine.GameMicros(), gameBefore);
}

TEST_F(LocalAdsTest, PreviousTimeScaleComesBackAfterTheAd) {
    engine.SetTimeScale(0.25f);
    ads.ShowInterstitial(nullptr);
    // The pause starts inside ShowInterstitial, before any frame has run.
    EXPECT_EQ(engine.TimeScale(), 0.0f);
    Frames(180);
    ASSERT_TRUE(Tap(AdOverlay::CloseButtonName));
    EXPECT_EQ(engine.TimeScale(), 0.25f);
}

// One service setup and what it must answer. The two flags differ because a service may be allowed
// to show ads and still have none to offer.
struct ModeCase {
    LocalAdsMode mode;
    bool initialize;
    bool canShow;
    bool available;  // every kind
};

TEST(LocalAdsModes, EachModeOffersExactlyWhatItSays) {
    const ModeCase cases[] = {
        {LocalAdsMode::Available, true, true, true},
        {LocalAdsMode::None, true, true, false},
        {LocalAdsMode::Off, true, false, false},
        {LocalAdsMode::Available, false, true, false},  // nothing is loaded before initialisation
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(std::string(LocalAdsModeName(c.mode)) + (c.initialize ? "" : ", not initialised"));
        // A new world for each case keeps the event counts and the time scale of one mode out of
        // the next.
        test::StandInWorld w;
        LocalAdsSettings settings;
        settings.mode = c.mode;
        LocalAds ads(settings, &w.events);
        if (c.initialize) ads.Initialize();
        EXPECT_EQ(ads.CanShowAds(), c.canShow);
        EXPECT_EQ(ads.IsBannerAvailable(), c.available);
        EXPECT_EQ(ads.IsInterstitialAvailable(), c.available);
        EXPECT_EQ(ads.IsRewardedVideoAvailable(), c.available);

        // A game that asks anyway gets nothing shown and nothing back.
        int calls = 0;
        ads.ShowBanner(BannerSize::Standard, BannerPosition::Bottom);
        ads.ShowRewardedVideo([&](bool, std::string) { ++calls; });
        // Asked only when nothing is available; otherwise the rewarded video is already up and
        // just one full-screen ad can show at a time.
        if (!c.available) ads.ShowInterstitial([&] { ++calls; });
        EXPECT_EQ(ads.BannerShown(), c.available);
        EXPECT_EQ(ads.FullScreenAd() != nullptr, c.available);
        // Ten seconds give a stray callback time to arrive. With an ad up one frame is enough,
        // since nobody closes it here.
        w.Frames(c.available ? 1 : 600);
        if (!c.available) {
            EXPECT_EQ(calls, 0);
            EXPECT_EQ(w.engine.TimeScale(), 1.0f);
            EXPECT_EQ(ads.PendingCallbacks(), 0u);
            // A refused request is logged as well, with the refusal in its arguments.
            ASSERT_EQ(w.Count("ads", "ShowRewardedVideo"), 1u);
            EXPECT_NE(w.events.Find("ads", "ShowRewardedVideo")[0].args.find("not shown"), std::string::npos);
        }
    }
}

TEST_F(LocalAdsTest, AdvertiserNameIsASetting) {
    // Set after the fixture has initialised the service, so the name must still take effect then.
    // It is also delivered when the video is closed early.
    ads.SetAdvertiser("brimvault-house");
    Rewarded r;
    ShowRewarded(r);
    Frames(10);
    ASSERT_TRUE(Tap(AdOverlay::CloseButtonName));
    EXPECT_EQ(r.advertiser, "brimvault-house");
}

TEST_F(LocalAdsTest, AdsOutliveSceneLoadsAndDrawAboveTheScene) {
    ads.ShowBanner(BannerSize::Standard, BannerPosition::Bottom);
    ads.ShowInterstitial(nullptr);
    // The screen underneath: a button right where the ad and the banner lie, drawn high.
    engine.ReplaceScene([](SceneObject& root) {
        for (const char* name : {"UnderAd", "UnderBanner"}) {
            SceneObject& o = root.CreateChild(name);
            auto& s = o.AddComponent<Sprite>();
            s.width = 400;
            s.height = 150;
            s.depth = 5000;
            o.AddComponent<Button>();
        }
        root.FindChild("UnderBanner")->localPosition = {0, -870, 0};
    });
    Frames(2);
    ASSERT_NE(ads.FullScreenAd(), nullptr);
    ASSERT_TRUE(ads.BannerShown());

    std::vector<std::string> order;
    // Lists object names in draw order; an earlier place means drawn further below.
    VisitInDrawOrder(engine, [&](SceneObject& o, const Transform2D&) { order.push_back(o.name); });
    auto at = [&](const std::string& n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_LT(at("UnderAd"), at("AdBanner"));
    EXPECT_LT(at("AdBanner"), at("AdInterstitial")) << "a full-screen ad covers the banner";

    // The ad's shade takes the press meant for the screen under it.
    PointerHit hit = HitTest(engine, {0, 0});
    ASSERT_NE(hit.object, nullptr);
    EXPECT_EQ(hit.object->name, "AdInterstitial");
    EXPECT_EQ(hit.button, nullptr);
    Frames(180);
    ASSERT_TRUE(Tap(AdOverlay::CloseButtonName));
    Frames(1);
    // The banner does not take presses: the screen under it stays playable.
    hit = HitTest(engine, {0, -870});
    ASSERT_NE(hit.object, nullptr);
    EXPECT_EQ(hit.object->name, "UnderBanner");
}

TEST(LocalAdsBanner, StripSitsInTheBottomBandOnEveryScreen) {
    // The shapes run from a 4:3 tablet to a very tall phone, since the canvas size follows from
    // the pixel size.
    const PixelSize screens[] = {{1080, 1920}, {1125, 2436}, {1536, 2048}, {720, 1680}};
    for (PixelSize screen : screens) {
        SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h));
        test::StandInWorld w;
        NullRenderer renderer(screen);
        w.engine.services.renderer = &renderer;
        LocalAds ads({}, &w.events);
        ads.Initialize();
        ads.ShowBanner(BannerSize::Standard, BannerPosition::Bottom);
        w.Frames(1);
        SceneObject* banner = w.engine.Find("AdBanner");
        ASSERT_NE(banner, nullptr);
        const CanvasLayout layout = CanvasLayout::Compute(screen);
        const Transform2D world = Transform2D::Of(*banner);
        const RectF local = banner->GetComponent<Sprite>()->LocalRect();
        // Two opposite corners of the strip in canvas units, with the origin in the middle and y
        // growing upwards, so the bottom edge is at minus half the height.
        const Vec2 low = world.Apply({local.x, local.y});
        const Vec2 high = world.Apply({local.x + local.w, local.y + local.h});
        EXPECT_GE(low.y, -layout.canvasHeight / 2);
        EXPECT_LE(high.y, -layout.canvasHeight / 2 + 180) << "inside the band the play screen frees";
        // Half a unit of slack allows for rounding when the strip is scaled to the width.
        EXPECT_GE(low.x, -layout.canvasWidth / 2 - 0.5f);
        EXPECT_LE(high.x, layout.canvasWidth / 2 + 0.5f);
        EXPECT_GT(high.y - low.y, 100) << "still readable";
        // The renderer is declared after the world and destroyed before it, so the engine must let
        // go of the pointer first.
        w.engine.services.renderer = nullptr;
    }
}

TEST_F(LocalAdsTest, BannerShowsOnceAndHidesWithItsRefill) {
    ASSERT_TRUE(ads.IsBannerAvailable());
    ads.ShowBanner(BannerSize::Standard, BannerPosition::Bottom);
    ads.ShowBanner(BannerSize::Standard, BannerPosition::Bottom);  // the next screen asks again
    Frames(1);
    // The second request finds the banner already up and adds no other, yet both calls are counted
    // as events below.
    EXPECT_EQ(engine.FindComponents<AdBanner>().size(), 1u);
    ads.HideBanner();
    Frames(1);
    EXPECT_EQ(engine.Find("AdBanner"), nullptr);
    EXPECT_FALSE(ads.IsBannerAvailable());
    // With the frame after the hide this makes sixty, the full second of the refill.
    Frames(59);
    EXPECT_TRUE(ads.IsBannerAvailable());
    EXPECT_EQ(Count("ads", "ShowBanner"), 2u);
    EXPECT_EQ(Count("ads", "HideBanner"), 1u);
}

TEST_F(LocalAdsTest, AnAdLeftOpenByAServiceThatGoesCallsNothing) {
    int calls = 0;
    {
        // A second service on the same engine; its overlay stays open after the service is
        // destroyed at the end of the block.
        LocalAds gone({}, &events);
        gone.Initialize();
        gone.ShowRewardedVideo([&](bool, std::string) { ++calls; });
        Frames(10);
    }
    // The orphaned ad must still close on a tap and give the time scale back, or the game would
    // stay paused for good.
    ASSERT_TRUE(Tap(AdOverlay::CloseButtonName));
    Frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.TimeScale(), 1.0f);
}

}  // namespace
}  // namespace bv
