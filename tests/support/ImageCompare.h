#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Image.h"

namespace testing_support {

// Compares a drawn picture with its committed reference (tests/engine/render/reference/<name>.png),
// never bit for bit: a pixel differs when one of its channels is more than `channelTolerance` (0..255)
// away, and the picture matches while at most `allowedFraction` of its pixels differ. Drivers round and
// rasterise edges differently, so the tolerance is for that, not for a wrong colour or a missing face.
// On a mismatch the actual picture and a difference picture (differing pixels red over a dimmed copy)
// are written to the test's output folder. With ROLLBOMB_RECORD_REFERENCES=1 the reference is
// (re)written from the picture instead, and the comparison passes.
// `folder` is where the references live, relative to the source tree.
inline ::testing::AssertionResult matchesReferenceIn(const std::string& folder, const engine::Image& actual,
                                                     const std::string& name, int channelTolerance = 24,
                                                     double allowedFraction = 0.01) {
    const std::filesystem::path reference =
        std::filesystem::path(ROLLBOMB_SOURCE_DIR) / folder / (name + ".png");
    const std::string out = (std::filesystem::path(ROLLBOMB_VISUAL_OUTPUT) / name).string();
    std::string error;
    const char* record = std::getenv("ROLLBOMB_RECORD_REFERENCES");
    if (record && std::string(record) == "1") {
        if (!actual.writePng(reference.string(), error)) {
            return ::testing::AssertionFailure() << "cannot record " << reference << ": " << error;
        }
        return ::testing::AssertionSuccess() << "recorded " << reference;
    }
    auto expected = engine::Image::readPng(reference.string(), error);
    if (!expected) {
        actual.writePng(out + ".actual.png", error);
        return ::testing::AssertionFailure() << "no reference (" << error << "); the picture is at " << out
                                             << ".actual.png; record with ROLLBOMB_RECORD_REFERENCES=1";
    }
    if (expected->width() != actual.width() || expected->height() != actual.height()) {
        return ::testing::AssertionFailure()
               << "the picture is " << actual.width() << "x" << actual.height() << ", its reference "
               << expected->width() << "x" << expected->height();
    }
    engine::Image diff(actual.width(), actual.height());
    size_t differing = 0;
    int worst = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const uint8_t* a = actual.pixel(x, y);
            const uint8_t* e = expected->pixel(x, y);
            int distance = 0;
            for (int c = 0; c < 4; ++c) {
                distance = std::max(distance, std::abs(int(a[c]) - int(e[c])));
            }
            worst = std::max(worst, distance);
            uint8_t* d = diff.pixel(x, y);
            if (distance > channelTolerance) {
                ++differing;
                d[0] = 255, d[1] = 0, d[2] = 0;
            } else {
                d[0] = uint8_t(a[0] / 3), d[1] = uint8_t(a[1] / 3), d[2] = uint8_t(a[2] / 3);
            }
            d[3] = 255;
        }
    }
    const double fraction = double(differing) / double(actual.width() * actual.height());
    if (fraction > allowedFraction) {
        actual.writePng(out + ".actual.png", error);
        diff.writePng(out + ".diff.png", error);
        return ::testing::AssertionFailure()
               << fraction * 100 << "% of the pixels of '" << name << "' differ (worst channel distance "
               << worst << "); see " << out << ".actual.png and " << out << ".diff.png";
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult matchesReference(const engine::Image& actual, const std::string& name,
                                                   int channelTolerance = 24, double allowedFraction = 0.01) {
    return matchesReferenceIn("tests/engine/render/reference", actual, name, channelTolerance,
                              allowedFraction);
}

} // namespace testing_support
