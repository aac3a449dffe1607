// The player's settings as values: each verb saves only what changes it, a drag is saved once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Json.h"
#include "game/state/Settings.h"

namespace bv {
namespace {

// Keeps a full JSON snapshot of the settings for each save, in order, so a test can both count the
// saves and read the state each one wrote. The hook holds a pointer to this object, so it must
// stay in place, neither moved nor destroyed, while the attached Settings can still save.
struct Saves {
    std::vector<Json> written;
    void Attach(Settings& s) {
        s.SaveWith([this](const Settings& now) { written.push_back(now.ToJson()); });
    }
};

TEST(SettingsTest, EveryChangeIsSavedAtOnceAndASettingSetAgainToItsValueIsNot) {
    Settings s;
    Saves saves;
    saves.Attach(s);
    s.SetMusicVolume(100);
    s.SetFullscreen(false);
    s.ChooseLanguage(std::nullopt);
    s.SetText(TextSize::Normal);
    EXPECT_TRUE(saves.written.empty()) << "the defaults set again change nothing";
    s.SetMusicVolume(140);
    EXPECT_TRUE(saves.written.empty()) << "clamped to the full volume it already has";
    s.SetEffectsVolume(-5);
    s.ChooseLanguage(Language::French);
    s.SetReducedMotion(false);
    // Three verbs changed something, so three snapshots exist. The assertion is fatal because the
    // lines below index into the list.
    ASSERT_EQ(saves.written.size(), 3u);
    EXPECT_EQ(saves.written[0]["effectsVolume"], 0);
    EXPECT_EQ(saves.written[1]["language"], "fr");
    // Choosing the system's own default still is a choice: from now on it is the player's.
    EXPECT_EQ(saves.written[2]["reducedMotion"], false);
    s.SetReducedMotion(false);
    EXPECT_EQ(saves.written.size(), 3u);
}

TEST(SettingsTest, ChangesWhileSavesAreHeldApplyAtOnceAndAreSavedOnceOnRelease) {
    Settings s;
    Saves saves;
    saves.Attach(s);
    s.HoldSaves(true);
    // Sixty different values, 99 down to 40, each a real change that would be saved on its own
    // without the hold.
    for (int v = 99; v >= 40; --v) s.SetMusicVolume(v);
    EXPECT_EQ(s.MusicVolume(), 40);
    EXPECT_TRUE(saves.written.empty());
    s.HoldSaves(false);
    ASSERT_EQ(saves.written.size(), 1u);
    EXPECT_EQ(saves.written[0]["musicVolume"], 40);
    // A hold with nothing changed writes nothing.
    s.HoldSaves(true);
    s.HoldSaves(false);
    EXPECT_EQ(saves.written.size(), 1u);
}

TEST(SettingsTest, WhatIsWrittenIsReadBackTheSameForEveryChoice) {
    for (std::optional<Language> language : {std::optional<Language>{}, std::optional<Language>{Language::SimplifiedChinese}}) {
        for (bool flag : {false, true}) {
            Settings s;
            s.SetMusicVolume(flag ? 0 : 55);
            s.SetEffectsVolume(flag ? 100 : 5);
            s.SetFullscreen(flag);
            s.ChooseLanguage(language);
            s.SetText(flag ? TextSize::Large : TextSize::Normal);
            // Called only in the true rounds, so the false rounds also prove that a motion setting
            // the player never chose comes back as not chosen, which differs from a chosen false.
            if (flag) s.SetReducedMotion(true);
            std::string problem;
            EXPECT_EQ(Settings::FromJson(s.ToJson(), problem), s) << s.ToJson().dump();
            EXPECT_EQ(problem, "");
        }
    }
}

}  // namespace
}  // namespace bv
