/*
 * Opens one offscreen window for a whole test suite and gives each test's renderer a new GL
 * backend to draw with. A test fills the scene, steps a frame and captures it, then checks the
 * image or single pixels. The window and its error text are static because the suite hooks run
 * without a test object.
 */
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Image.h"
#include "support/ImageCompare.h"
#include "support/RenderFixture.h"

// A RenderFixture that draws with GL into a small offscreen window (SDL's offscreen driver and Mesa: no
// display needed), for pictures compared with committed references and pixels whose colour is certain.
class GlRenderFixture : public RenderFixture {
protected:
    static constexpr int kSize = 128;

    static void SetUpTestSuite() {
        engine::Window::Settings settings;
        settings.points = {kSize, kSize};
        settings.offscreen = true;
        // release() leaves the window to a raw static pointer, so TearDownTestSuite has to delete
        // it.
        window_ = engine::Window::open(settings, openError_).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can rely on the
        // window and backend.
        ASSERT_NE(window_, nullptr) << "no offscreen GL context: " << openError_;
        std::string error;
        auto backend = engine::GlRenderBackend::create(error);
        ASSERT_NE(backend, nullptr) << error;
        renderer.setBackend(std::move(backend));
        renderer.setTargetSize(window_->drawablePixels());
    }

    // Steps one frame and reads what it drew.
    engine::Image picture() {
        rt.step();
        return lastPicture();
    }
    // Captures without stepping, for a test that has already run its own frames.
    engine::Image lastPicture() {
        engine::Image image;
        EXPECT_TRUE(renderer.capture(image));
        return image;
    }

    static ::testing::AssertionResult colourAt(const engine::Image& image, int x, int y,
                                               engine::Color expected, int tolerance = 6) {
        const uint8_t* p = image.pixel(x, y);
        // Adding 0.5 before the cast rounds to nearest: a channel of 0.5 becomes 128, so the
        // default tolerance accepts 122 to 134.
        const int want[3] = {int(expected.r * 255 + 0.5f), int(expected.g * 255 + 0.5f),
                             int(expected.b * 255 + 0.5f)};
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(p[c]) - want[c]) > tolerance) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << ","
                       << int(p[2]) << ", not " << want[0] << "," << want[1] << "," << want[2];
            }
        }
        return ::testing::AssertionSuccess();
    }

    static inline engine::Window* window_ = nullptr;
    static inline std::string openError_;
};
