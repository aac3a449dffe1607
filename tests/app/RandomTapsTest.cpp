// A player who taps everything, fast and out of turn: every button of every screen and popup,
// the dice pan and the shortcuts, at random moments, through fades, ads and the
// leaderboard. The game must keep playing, log nothing wrong, and leave progress that the next
// start reads as it was left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/local/AdOverlay.h"
#include "platform/local/LeaderboardOverlay.h"
#include "tests/app/RunBinary.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kRunSeconds = 600;

void CollectButtons(const json& node, std::set<std::string>& names) {
    if (node.is_object()) {
        if (node.contains("components") && node.contains("name"))
            for (const json& c : node["components"])
                if (c.value("type", "") == "Button") names.insert(node["name"].get<std::string>());
        for (const auto& [key, value] : node.items()) CollectButtons(value, names);
    } else if (node.is_array()) {
        for (const json& v : node) CollectButtons(v, names);
    }
}

/// Every button the screens' templates and the stand-in overlays make, found afresh so that a
/// button added later is tapped too.
std::vector<std::string> EveryButton() {
    std::set<std::string> names{AdOverlay::CloseButtonName, LeaderboardOverlay::CloseButtonName};
    const fs::path assets = BV_ASSET_DIR;
    for (const char* dir : {"templates", "scenes"})
        for (const auto& entry : fs::directory_iterator(assets / dir)) {
            std::ifstream in(entry.path());
            CollectButtons(json::parse(in), names);
        }
    return {names.begin(), names.end()};
}

std::string RandomTaps(std::uint32_t seed, const std::vector<std::string>& buttons) {
    std::mt19937 random(seed);
    const double gaps[] = {0.02, 0.05, 0.1, 0.2, 0.4, 0.8};
    // Not the back key (nor Escape, nor the pad's B): on the home screen it quits, which would
    // end the run early. The focus keys move the ring that Enter, Space and A then press.
    const char* keys[] = {"key space", "key enter", "key 1", "key 2", "key 3", "key tab", "key shift+tab", "key up",
                          "key down", "key left", "key right", "pad a", "pad start", "pad up", "pad down"};
    std::ostringstream script;
    for (double at = 1.0; at < kRunSeconds;) {
        at += gaps[random() % std::size(gaps)];
        const auto pick = random() % 100;
        script << at << ' ';
        if (pick < 50) {
            script << "tap DicePan\n";  // the most tapped thing in the game
        } else if (pick < 88) {
            script << "tap " << buttons[random() % buttons.size()] << '\n';
        } else {
            script << keys[random() % std::size(keys)] << '\n';
        }
    }
    script << kRunSeconds << " quit\n";
    return script.str();
}

/// The lines of standard error that say something went wrong, the script's own misses aside
/// (a tap on a button that is not on screen is most of what this player does).
std::vector<std::string> Complaints(const std::string& err) {
    std::vector<std::string> out;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        const bool bad = line.find("[Warning]") != std::string::npos || line.find("[Error]") != std::string::npos ||
                         line.find("[Exception]") != std::string::npos || line.find("[Assert]") != std::string::npos;
        const bool miss = line.find("script: no active object") != std::string::npos ||
                          line.find("has no live button") != std::string::npos;
        if (bad && !miss) out.push_back(line);
    }
    return out;
}

class RandomTapsTest : public testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomTapsTest, KeepTheGamePlayingAndTheProgressWhole) {
    const std::vector<std::string> buttons = EveryButton();
    ASSERT_GT(buttons.size(), 15u) << "the template scan found too few buttons";
    test::TempFolder dir("taps");
    test::WriteWholeFile(dir.Root() / "taps.txt", RandomTaps(GetParam(), buttons));
    const std::string common = " --headless --screen 540x960 --data-dir user --seed " + std::to_string(GetParam());

    RunResult played = RunBrimvault("--script taps.txt --dump-state left.json" + common, dir.Root());
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(Complaints(played.err), std::vector<std::string>{});
    EXPECT_NE(played.err.find("36000 frames"), std::string::npos) << "the run ended before its ten minutes:\n" << played.err.substr(played.err.size() > 1500 ? played.err.size() - 1500 : 0);

    const json left = json::parse(test::ReadWholeFile(dir.Root() / "left.json"))["GameManager"];
    EXPECT_GE(left["CurFloor"].get<int>(), 2) << "ten minutes of tapping cleared no floor";
    EXPECT_LE(left["CurFloor"].get<int>(), 70);
    for (const char* stock : {"DoubleDice", "TripleDice", "RemainDoubleDiceAdWatch", "RemainTripleDiceAdWatch"})
        EXPECT_GE(left[stock].get<int>(), 0) << stock;

    RunResult again = RunBrimvault("--seconds 2 --dump-state again.json" + common, dir.Root());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Complaints(again.err), std::vector<std::string>{});
    const json back = json::parse(test::ReadWholeFile(dir.Root() / "again.json"))["GameManager"];
    for (const char* key : {"CurFloor", "DoubleDice", "TripleDice", "SoundOn", "VibrationOn"})
        EXPECT_EQ(back[key], left[key]) << key << " was not kept";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomTapsTest, testing::Values(1u, 2u, 3u, 4u),
                         [](const testing::TestParamInfo<std::uint32_t>& p) { return "seed" + std::to_string(p.param); });

}  // namespace
}  // namespace bv
