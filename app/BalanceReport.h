#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bv {

/// One floor's line of the balance tool's results.
struct FloorResult {
    int floor = 0;
    int attempts = 0;
    int clears = 0;
    std::int64_t rolls = 0;

    double ClearRate() const { return attempts > 0 ? static_cast<double>(clears) / attempts : 0.0; }
    double MeanRolls() const { return attempts > 0 ? static_cast<double>(rolls) / attempts : 0.0; }
};

/// The CSV: header floor,attempts,clears,clear_rate,mean_rolls and a row per floor.
std::string BalanceCsv(const std::vector<FloorResult>& floors);

/// The clear rate per floor as an SVG line chart, 0-100 % upward, floors to the right, with
/// guides at 80 % (the first ten floors stay above it) and 5 % (no floor goes below it).
std::string BalancePlot(const std::vector<FloorResult>& floors, const std::string& title);

/// A results file, opened before the simulation so that one that cannot be written stops the
/// tool before the work rather than after it. Both steps throw std::runtime_error naming the
/// file when they fail.
class ReportFile {
public:
    explicit ReportFile(std::filesystem::path file);
    void Write(const std::string& text);

private:
    std::filesystem::path file_;
    std::ofstream out_;
};

}  // namespace bv
