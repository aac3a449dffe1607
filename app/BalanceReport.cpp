/*
 * Turns per-floor tallies into a CSV text and an SVG chart, each built whole in memory, and writes
 * such a text to a file opened beforehand. The chart takes its range from the first and last
 * entries, so results must come in ascending floor order. SVG paints in document order, so the
 * grid and guides are appended before the curve, and the dots last, on top of it.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace bv {

namespace {

// Every argument is a double, so formats may use only floating-point conversions, even for whole
// numbers (%.0f). Results are cut at 159 characters; text of open length is appended outside.
std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

// Quotes stay as they are, so the result fits between tags but not inside an attribute.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            default: out += ch;
        }
    }
    return out;
}

}  // namespace

std::string BalanceCsv(const std::vector<FloorResult>& floors) {
    std::string csv = "floor,attempts,clears,clear_rate,mean_rolls\n";
    for (const FloorResult& f : floors) {
        char row[128];
        // For example, floor 3 with 100 attempts, 87 clears and 250 rolls gives
        // "3,100,87,0.8700,2.500".
        std::snprintf(row, sizeof row, "%d,%d,%d,%.4f,%.3f\n", f.floor, f.attempts, f.clears, f.ClearRate(), f.MeanRolls());
        csv += row;
    }
    return csv;
}

std::string BalancePlot(const std::vector<FloorResult>& floors, const std::string& title) {
    // Plot area in SVG units; the labels sit in the margins.
    const double left = 70, top = 50, width = 700, height = 320;
    const int first = floors.empty() ? 1 : floors.front().floor;
    // A single floor still gets an axis one floor wide, since x() divides by last - first: floor 7
    // alone spans 7 to 8.
    const int last = floors.empty() ? 1 : std::max(floors.back().floor, first + 1);
    auto x = [&](double floor) { return left + (floor - first) / (last - first) * width; };
    // SVG's y grows downward, so the rate is flipped: 1.0 lands at 50, 0.8 at 114 and 0 at 370.
    auto y = [&](double rate) { return top + (1.0 - rate) * height; };

    std::string svg = Format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%.0f" height="%.0f" viewBox="0 0 %.0f %.0f">)",
                             left + width + 30, top + height + 60, left + width + 30, top + height + 60);
    svg += "\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<g font-family=\"sans-serif\" font-size=\"13\" fill=\"#333333\">\n";
    svg += Format(R"(<text x="%.0f" y="28" font-size="16" font-weight="bold">)", left) + Escaped(title) + "</text>\n";
    for (int pct = 0; pct <= 100; pct += 20) {
        svg += Format(R"(<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#dddddd"/>)", left, y(pct / 100.0), left + width,
                      y(pct / 100.0)) +
               "\n";
        svg += Format(R"(<text x="%.1f" y="%.1f" text-anchor="end">%.0f %%</text>)", left - 8, y(pct / 100.0) + 4, pct) + "\n";
    }
    for (int floor = first; floor <= last; ++floor) {
        // The first floor is marked even off the tens: a range from 5 to 30 gets 5, 10, 20 and 30.
        if (floor != first && floor % 10 != 0) continue;
        svg += Format(R"(<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#eeeeee"/>)", x(floor), top, x(floor), top + height) + "\n";
        svg += Format(R"(<text x="%.1f" y="%.1f" text-anchor="middle">%.0f</text>)", x(floor), top + height + 20, floor) + "\n";
    }
    svg += Format(R"(<text x="%.1f" y="%.1f" text-anchor="middle">floor</text>)", left + width / 2, top + height + 45) + "\n";
    // The labels sit at the left, where the curve runs high: under the 80 % line, over the 5 % one.
    for (auto [rate, label, dy] :
         {std::tuple{0.80, "80 %: floors 1-10 stay above", 15.0}, std::tuple{0.05, "5 %: no floor below", -5.0}}) {
        svg += Format(R"(<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#cc6600" stroke-dasharray="6 4"/>)", left, y(rate),
                      left + width, y(rate)) +
               "\n";
        // The label is appended after formatting, because its percent sign would be read as a
        // conversion.
        svg += Format(R"(<text x="%.1f" y="%.1f" fill="#cc6600" font-size="11">)", left + 6, y(rate) + dy) + label + "</text>\n";
    }
    svg += "</g>\n<polyline fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" points=\"";
    for (const FloorResult& f : floors) svg += Format("%.1f,%.1f ", x(f.floor), y(f.ClearRate()));
    svg += "\"/>\n";
    for (const FloorResult& f : floors) {
        // Every tenth floor is a boss: a filled dot.
        const bool boss = f.floor % 10 == 0;
        svg += Format(R"(<circle cx="%.1f" cy="%.1f" r="%.1f" fill=")", x(f.floor), y(f.ClearRate()), boss ? 4.5 : 2.5) +
               (boss ? "#bf1f1f" : "#1f5fbf") + "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

ReportFile::ReportFile(std::filesystem::path file) : file_(std::move(file)) {
    // Truncation happens here, so an existing file loses its contents before any results are
    // ready.
    out_.open(file_, std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error("cannot write " + file_.string() + " (" + std::strerror(errno) + ")");
}

void ReportFile::Write(const std::string& text) {
    out_ << text;
    // Closing flushes what is still buffered, so a full disk may show only now; the check has to
    // follow it. The stream stays closed, so a second Write throws.
    out_.close();
    if (!out_) throw std::runtime_error("cannot write " + file_.string());
}

}  // namespace bv
