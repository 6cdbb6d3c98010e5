/*
 * Builds a fixed set of strokes from sampled curves and literal corners, the same on every call,
 * mixing pen with highlighter and smoothed with straight paths.
 */
#include "diagnostics/sample_strokes.h"

#include <cmath>
#include <numbers>

#include "ink/color.h"

namespace sv {

std::vector<Stroke> sampleStrokes() {
    std::vector<Point> wave, highlight, ellipse;
    for (int i = 0; i <= 60; ++i) {
        wave.push_back({40 + 5.0 * i, 80 + 30 * std::sin(i / 6.0)});
        highlight.push_back({40 + 5.0 * i, 150 + 20 * std::cos(i / 5.0)});
    }
    for (int j = 0; j <= 72; ++j) {
        // Steps of 5 degrees; j = 72 comes back round to the start, up to rounding, so the ellipse
        // closes with 73 points.
        const double a = 2 * std::numbers::pi * j / 72;
        ellipse.push_back({470 + 90 * std::cos(a), 215 + 45 * std::sin(a)});
    }
    const std::vector<Point> box{{360, 40}, {600, 40}, {600, 140}, {360, 140}, {360, 40}};
    // Drawn in one go: the shaft to the tip, out along one barb, back to the tip, then out along
    // the other.
    const std::vector<Point> arrow{{60, 300},
                                   {300, 230},
                                   {276.2355562013624, 251.43014724497698},
                                   {300, 230},
                                   {268.44097383008915, 224.70586482918299}};
    return {
        Stroke(wave, colorFromHex("#FF3B30"), 8, false, true),
        Stroke(highlight, colorFromHex("#FFD60A"), 20, true, true),
        Stroke(box, colorFromHex("#0A84FF"), 8, false, false),
        Stroke(ellipse, colorFromHex("#34C759"), 5, false, false),
        Stroke(arrow, colorFromHex("#FFFFFF"), 8, false, false),
    };
}

}  // namespace sv
