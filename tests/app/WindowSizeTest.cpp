/*
 * Runs a table of remembered sizes and usable display areas through FitWindowSize and compares the
 * resulting width and height exactly, including the cases where either input is unknown.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/WindowSize.h"

namespace bv {
namespace {

TEST(WindowSizeTest, TheWindowFitsTheDisplayItOpensOn) {
    struct Case {
        std::string name;
        std::optional<PixelSize> remembered;
        PixelSize usable;
        PixelSize expected;
    };
    // In the first case 85 % of 768 is 652.8, rounded to 653, and 9/16 of that is 367.2, giving
    // 367. The remembered 540 by 960 is scaled by 0.72 on both sides to 388.8 by 691.2, so it
    // becomes 389 by 691.
    const Case cases[] = {
        // 85 % of the usable height, upright 9:16.
        {"laptop 1366x768, no size remembered", std::nullopt, {1366, 768}, {367, 653}},
        {"the same under a 32-pixel panel", std::nullopt, {1366, 736}, {352, 626}},
        {"full HD", std::nullopt, {1920, 1050}, {502, 893}},
        {"a narrow portrait screen keeps the width within it", std::nullopt, {400, 1900}, {360, 640}},
        {"a remembered size that fits stays", PixelSize{600, 650}, {1366, 768}, {600, 650}},
        {"a remembered tall window shrinks, keeping its shape", PixelSize{540, 960}, {1366, 768}, {389, 691}},
        {"a remembered wide window shrinks to the width", PixelSize{2732, 600}, {1366, 768}, {1366, 300}},
        {"a tiny display still gets the smallest window", std::nullopt, {200, 200}, {135, 240}},
        {"no display known: the remembered size", PixelSize{700, 800}, {0, 0}, {700, 800}},
        {"no display known, nothing remembered", std::nullopt, {0, 0}, {540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelSize got = FitWindowSize(c.remembered, c.usable);
        EXPECT_EQ(got.w, c.expected.w);
        EXPECT_EQ(got.h, c.expected.h);
    }
}

}  // namespace
}  // namespace bv
