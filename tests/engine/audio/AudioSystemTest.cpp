/*
 * Runs the audio system against two backends and checks that mixed frames are handed over at the
 * pace of the runtime's steps. A headless run gets SDL's dummy driver; a run whose driver cannot
 * start falls back to the null backend, which still lets voices advance and end.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/core/data/Assets.h"

#include <string>

#include "support/AudioFixture.h"

namespace {

using Device = audiotest::AudioTest;

TEST_F(Device, HeadlessRunsUseTheDummyDriver) {
    auto& system = engine::AudioSystem::of(rt());
    EXPECT_EQ(system.backend().name(), "sdl (dummy)");
    EXPECT_TRUE(system.backend().audible());
    // Sixty fixture steps make one second, hence sampleRate frames in both counters.
    step(60);
    // Every frame's real time is mixed and handed over, whatever the device did with it.
    EXPECT_EQ(system.mixer().mixedFrames(), engine::AudioFormat::sampleRate);
    EXPECT_EQ(system.backend().submittedFrames(), engine::AudioFormat::sampleRate);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u);
}

// A run with a window whose driver cannot start: the game goes on without sound.
class NoDevice : public ::testing::Test {
protected:
    NoDevice() {
        // The driver is static state, so it has to be set before the system is added and picks its
        // backend.
        engine::AudioSystem::setDriver("no-such-driver");
        runtime->addSystem<engine::AudioSystem>();
    }
    ~NoDevice() override {
        // The runtime goes first, so its audio system is gone before the driver setting changes.
        runtime.reset();
        engine::AudioSystem::setDriver("");
    }

    engine::LogCapture log;
    // Headless must be off, since a headless run would use the dummy driver.
    std::unique_ptr<engine::Runtime> runtime =
        std::make_unique<engine::Runtime>(engine::Runtime::Settings{.headless = false});
};

TEST_F(NoDevice, TheNullBackendStillTracksVoices) {
    engine::AudioClip::staticType();
    auto* clip = runtime->assets().add<engine::AudioClip>("Half");
    // Each stereo frame takes two values, so sampleRate floats are sampleRate / 2 frames.
    clip->setSamples(std::vector<float>(engine::AudioFormat::sampleRate, 0.1f)); // 0.5 s
    auto* source = runtime->createObject("Speaker")->addComponent<engine::AudioSource>();
    source->clip = clip;
    source->play();

    const auto& system = engine::AudioSystem::of(*runtime);
    EXPECT_EQ(system.backend().name(), "null");
    EXPECT_FALSE(system.backend().audible());
    runtime->step(0.25);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playedFrames(), engine::AudioFormat::framesFor(0.25));
    runtime->step(0.25);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(system.backend().submittedFrames(), engine::AudioFormat::framesFor(0.5));

    ASSERT_EQ(log.count(engine::LogLevel::Warning), 1u); // said once, not every frame
    EXPECT_TRUE(log.contains("Audio: cannot start SDL audio with driver 'no-such-driver'"));
    EXPECT_TRUE(log.contains("running without sound"));
}

} // namespace
