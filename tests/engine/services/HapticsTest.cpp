/*
 * Checks the haptic pattern table, the desktop backend and the service that owns a backend.
 * Patterns are looked up by number and by name, the desktop backend is observed through the log
 * lines it writes, and the service passes play() to whichever backend use() last installed.
 */
#include "engine/services/HapticsService.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/services/DesktopHaptics.h"
#include "support/RecordingHaptics.h"
#include "support/RuntimeWith.h"

namespace {

using engine::HapticPattern;

// (number, name) of every pattern.
const std::pair<int, const char*> patterns[] = {
    {0, "Selection"},   {1, "Success"},      {2, "Warning"},     {3, "Failure"},
    {4, "LightImpact"}, {5, "MediumImpact"}, {6, "HeavyImpact"},
};

TEST(HapticPatterns, NumbersAndNames) {
    for (const auto& [number, name] : patterns) {
        auto pattern = engine::hapticPatternOf(number);
        // The optional is dereferenced on the next line, so an empty one has to end the test here.
        ASSERT_TRUE(pattern.has_value()) << number;
        EXPECT_EQ(engine::hapticPatternName(*pattern), name);
        EXPECT_EQ(engine::enumInfoOf<HapticPattern>().valueOf(name), number); // data files name them
    }
    // One below the first number, one past the last, and one far outside.
    for (int outside : {-1, 7, 1000}) {
        EXPECT_FALSE(engine::hapticPatternOf(outside).has_value()) << outside;
    }
}

TEST(DesktopHaptics, LogsEveryPatternWithOrWithoutAController) {
    for (bool headless : {true, false}) {
        // A new capture for each pass, so that lines logged with headless true cannot satisfy the
        // checks made with headless false.
        engine::LogCapture log;
        engine::DesktopHaptics haptics(headless);
        haptics.initialise();
        // The second call is deliberate: repeating initialise() must not log a warning or an
        // error.
        haptics.initialise();
        for (const auto& [number, name] : patterns) {
            haptics.play(static_cast<HapticPattern>(number));
            EXPECT_TRUE(log.contains(std::string("Haptics: ") + name)) << name << " headless " << headless;
        }
        // No controller on a test machine is not a problem worth a warning.
        EXPECT_EQ(log.count(engine::LogLevel::Warning) + log.count(engine::LogLevel::Error), 0u);
    }
}

TEST(HapticsService, DesktopUnlessReplaced) {
    engine::LogCapture log;
    testing_support::RuntimeWith<engine::HapticsService> runtime;
    auto& service = engine::HapticsService::of(runtime);
    EXPECT_NE(dynamic_cast<engine::DesktopHaptics*>(&service.backend()), nullptr);
    service.play(HapticPattern::Warning);
    EXPECT_TRUE(log.contains("Haptics: Warning"));

    auto recorder = std::make_unique<engine::RecordingHaptics>();
    // Taken before the move, which leaves the unique_ptr empty; the service then owns the object.
    auto* seen = recorder.get();
    service.use(std::move(recorder));
    service.use(nullptr); // refused: the service always has a backend
    service.initialise();
    service.play(HapticPattern::HeavyImpact);
    EXPECT_EQ(&engine::HapticsService::of(runtime).backend(), seen);
    EXPECT_EQ(seen->initialisations, 1);
    EXPECT_EQ(seen->played, std::vector<HapticPattern>{HapticPattern::HeavyImpact});
}

} // namespace
