// The level designer's tool: its command line, and a few floors played through the real game
// with a few attempts each.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/assets/AssetDatabase.h"
#include "game/state/GameDataInfo.h"
#include "support/TempFolder.h"
#include "tests/app/RunBinary.h"
#include "tests/game/DiceChance.h"

namespace bv {
namespace {

// Parses one line with every tool flag and one with only the required ones, which pins the
// defaults (plain policy, floors 1 to 70, no plot), and then tries the combinations that must be
// refused.
TEST(BalanceToolTest, CommandLineTakesTheToolsFlagsOnlyTogether) {
    const Options o = ParseOptions({"--balance", "250", "--policy=continue", "--csv", "out.csv", "--plot", "out.svg",
                                    "--floors", "5-12", "--seed", "9"});
    ASSERT_TRUE(o.balance);
    EXPECT_EQ(o.balance->attempts, 250);
    EXPECT_EQ(o.balance->policy, BalancePolicy::Continue);
    EXPECT_EQ(o.balance->csv, std::filesystem::path("out.csv"));
    EXPECT_EQ(o.balance->plot, std::filesystem::path("out.svg"));
    EXPECT_EQ(o.balance->firstFloor, 5);
    EXPECT_EQ(o.balance->lastFloor, 12);
    const Options plain = ParseOptions({"--balance", "3", "--csv", "x.csv"});
    EXPECT_EQ(plain.balance->policy, BalancePolicy::Plain);
    EXPECT_EQ(plain.balance->firstFloor, 1);
    EXPECT_EQ(plain.balance->lastFloor, 70);
    EXPECT_FALSE(plain.balance->plot);
    EXPECT_FALSE(ParseOptions({"--headless"}).balance);

    // Each entry breaks one rule: attempts that are zero or not a number, no --csv, an unknown
    // policy, a tool flag without --balance, or a floor range that runs backwards, starts below 1,
    // ends past 70 or is a single number.
    const std::vector<std::vector<std::string>> bad = {
        {"--balance", "0", "--csv", "x.csv"},  {"--balance", "10"},
        {"--balance", "ten", "--csv", "x.csv"}, {"--balance", "5", "--csv", "x.csv", "--policy", "silver"},
        {"--policy", "gold"},                   {"--csv", "x.csv"},
        {"--balance", "5", "--csv", "x.csv", "--floors", "5-2"},
        {"--balance", "5", "--csv", "x.csv", "--floors", "0-3"},
        {"--balance", "5", "--csv", "x.csv", "--floors", "1-71"},
        {"--balance", "5", "--csv", "x.csv", "--floors", "7"},
    };
    for (auto& args : bad) {
        std::string line;
        for (auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_THROW(ParseOptions(args), UsageError);
    }
}

struct CsvRow {
    int floor, attempts, clears;
    double clearRate, meanRolls;
};

// Puts the first line in `header` and turns each later one into a row. A line that does not parse
// fails the test but is still added, so the row count stays that of the file.
std::vector<CsvRow> ReadCsv(const std::string& text, std::string& header) {
    std::istringstream in(text);
    std::getline(in, header);
    std::vector<CsvRow> rows;
    for (std::string line; std::getline(in, line);) {
        CsvRow r{};
        char c1, c2, c3, c4;
        std::istringstream l(line);
        // The single characters take the commas between the numbers: "1,16,9,0.5625,3.25" reads as
        // floor 1, 16 attempts, 9 clears, a rate of 0.5625 and 3.25 rolls on average.
        l >> r.floor >> c1 >> r.attempts >> c2 >> r.clears >> c3 >> r.clearRate >> c4 >> r.meanRolls;
        EXPECT_TRUE(l && c1 == ',' && c2 == ',' && c3 == ',' && c4 == ',') << line;
        rows.push_back(r);
    }
    return rows;
}

// Run leaves the process result in `last` and the raw CSV in `csvText`, and the next Run
// overwrites both. A test that compares two runs has to copy what it needs from the first.
class BalanceRunTest : public ::testing::Test {
protected:
    /// Runs the tool on floors 1-2 and reads its CSV.
    std::vector<CsvRow> Run(const std::string& policy, int attempts, const std::string& tag) {
        // The tag names the output files, so runs with different tags in one test do not write
        // over each other.
        const std::string csv = dir / (tag + ".csv");
        // The seed is fixed, so two runs differ only in the policy and the number of attempts. The
        // comparisons between runs rest on this.
        last = RunBrimvault("--balance " + std::to_string(attempts) + " --policy " + policy + " --floors 1-2 --seed 5 --csv '" +
                            csv + "' --plot '" + (dir / (tag + ".svg")) + "'");
        EXPECT_EQ(last.status, 0) << last.err;
        csvText = test::ReadWholeFile(csv);
        std::string header;
        auto rows = ReadCsv(csvText, header);
        EXPECT_EQ(header, "floor,attempts,clears,clear_rate,mean_rolls");
        return rows;
    }
    test::TempFolder dir{"balance"};
    RunResult last;
    std::string csvText;
};

// Checks the simulated clear rate against the chance computed from the floor's HP and roll count
// in the shipped level table, then the summary, the progress line and the plot, and finally
// repeats the run to compare the CSV text.
TEST_F(BalanceRunTest, PlainDieMatchesTheExactChanceAndTheSameSeedGivesTheSameCsv) {
    const int attempts = 16;
    const auto rows = Run("plain", attempts, "plain");
    const std::string first = csvText;
    ASSERT_EQ(rows.size(), 2u);

    AssetDatabase assets(BV_ASSET_DIR);
    const GameDataInfo table = GameDataInfo::Parse(assets.ReadText("Brimvault.json"), "Brimvault.json");
    for (const CsvRow& r : rows) {
        SCOPED_TRACE("floor " + std::to_string(r.floor));
        // Floors count from 1, the table from 0.
        const LevelInfo& row = table.LevelInfos[static_cast<size_t>(r.floor - 1)];
        EXPECT_EQ(r.attempts, attempts);
        EXPECT_NEAR(r.clearRate, static_cast<double>(r.clears) / attempts, 1e-4);
        // Few attempts: within four and a half standard deviations of the exact chance.
        const double p = test::ClearChance(row.HP, row.RollCount);
        // With p = 0.9 and 16 attempts the deviation is sqrt(0.09 / 16) = 0.075, so the band is
        // 4.5 * 0.075 + 0.0625 = 0.4 either way. The added 1 / attempts keeps the band from
        // shrinking to nothing when p is 0 or 1.
        EXPECT_NEAR(r.clearRate, p, 4.5 * std::sqrt(p * (1 - p) / attempts) + 1.0 / attempts);
        EXPECT_GE(r.meanRolls, 2.0) << "one die never beats the floor in a single roll";
        EXPECT_LE(r.meanRolls, row.RollCount);
    }
    // The last line tells how much game time went by in how long.
    EXPECT_TRUE(std::regex_search(last.out, std::regex("(^|\n)simulated [0-9]+ game seconds in [0-9]+\\.[0-9] s\n$"))) << last.out;
    // Progress goes to the error stream and the closing summary to standard output, so each is
    // looked for in its own place.
    EXPECT_NE(last.err.find("balance: plain"), std::string::npos) << "a progress line: " << last.err;
    const std::string svg = test::ReadWholeFile(dir / "plain.svg");
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);

    // Writes under another tag, so the text compared comes from a newly written file and not from
    // the first run's.
    Run("plain", attempts, "again");
    EXPECT_EQ(csvText, first) << "the same seed gives the same CSV";
}

TEST_F(BalanceRunTest, ContinueAndGoldPoliciesOnlyEverHelp) {
    const int attempts = 12;
    const auto plain = Run("plain", attempts, "plain");
    // The continue policy plays the very same dice and takes three more rolls where they ran out.
    const auto cont = Run("continue", attempts, "continue");
    const auto gold = Run("gold", attempts, "gold");
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(cont.size(), 2u);
    ASSERT_EQ(gold.size(), 2u);
    for (size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE("floor " + std::to_string(plain[i].floor));
        EXPECT_GE(cont[i].clears, plain[i].clears);
        // The mean is compared only where the extra rolls won at least one more clear; with equal
        // clears nothing is claimed about it.
        if (cont[i].clears > plain[i].clears) {
            EXPECT_GT(cont[i].meanRolls, plain[i].meanRolls);
        }
        EXPECT_EQ(gold[i].clears, attempts) << "fifteen dice always beat these floors";
        EXPECT_LT(gold[i].meanRolls, plain[i].meanRolls) << "three dice a roll";
    }
}

// The file is valid JSON of the wrong shape, with text where the list of floors belongs, so it is
// the reading of the table that fails and not the JSON syntax. Status 3 is the one the help text
// gives to the game's data.
TEST(BalanceToolTest, ALevelTableTheGameCannotUseStopsTheToolWithItsName) {
    test::TempFolder assets("balance_assets");
    test::WriteWholeFile(assets / "Brimvault.json", R"({"LevelInfos": "none"})");
    const RunResult r = RunBrimvault("--balance 2 --csv out.csv --assets '" + assets.Root().string() + "'", assets.Root());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("Brimvault.json"), std::string::npos) << r.err;
}

// The second case has a good CSV path and a bad plot path, so both outputs must be checked before
// the first attempt is played.
TEST(BalanceToolTest, AResultsFileThatCannotBeWrittenStopsTheToolBeforeItPlays) {
    test::TempFolder dir("balance");
    for (const char* flags : {"--csv nowhere/out.csv", "--csv out.csv --plot nowhere/out.svg"}) {
        SCOPED_TRACE(flags);
        const RunResult r = RunBrimvault(std::string("--balance 2 --floors 1-1 ") + flags, dir.Root());
        EXPECT_EQ(r.status, 1);
        // The text stops at "out." so that it matches both the CSV and the SVG case.
        EXPECT_NE(r.err.find("brimvault: cannot write nowhere/out."), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("(No such file or directory)"), std::string::npos) << r.err;
        // A normal run prints this progress line, as the plain-die test checks, so its absence
        // shows that play never began.
        EXPECT_EQ(r.err.find("balance: plain"), std::string::npos) << "no worker played: " << r.err;
    }
}

}  // namespace
}  // namespace bv
