/*
 * Drives HyperCore's clicks, vibrations and delayed sounds and reads the results back from the
 * audio mixer, a haptics recorder and the captured log. Each test gets a fresh runtime and an
 * emptied singleton registry. Most then call boot, which writes a scene and its click sound to a
 * temporary folder, loads them and keeps pointers to the core and its audio source. The static
 * calls under test act on that placed core, and stepping the runtime moves delays and voices
 * forward.
 */
#include "game/Kernel/HyperCore.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/services/HapticsService.h"
#include "game/GameTypes.h"
#include "game/Kernel/SingletonRegistry.h"
#include "support/GameRuntime.h"
#include "support/RecordingHaptics.h"
#include "support/TempFolder.h"
#include "support/WavBytes.h"

namespace {

using engine::HapticPattern;

// A one-second clip of a constant value, so a voice is still sounding whenever a test looks.
engine::AudioClip* longClip(engine::Runtime& rt, const std::string& name) {
    auto* clip = rt.assets().add<engine::AudioClip>(name);
    clip->setSamples(
        std::vector<float>(engine::AudioFormat::sampleRate * engine::AudioFormat::channels, 0.1f));
    return clip;
}

// A boot-like scene: HyperCore beside an audio source whose clip is the click, read from data files.
// Haptics are recorded instead of played.
class HyperCoreTest : public ::testing::Test {
protected:
    // The registry is emptied before a test asks for HyperCore, so Instance() cannot hand back one
    // left by an earlier test. The recorder's address is kept first, because moving the unique_ptr
    // into the service leaves it null.
    void SetUp() override {
        game::registerGameTypes();
        Kernel::SingletonRegistry::resetAll();
        auto recorder = std::make_unique<engine::RecordingHaptics>();
        haptics = recorder.get();
        engine::HapticsService::of(*runtime).use(std::move(recorder));
        coin = longClip(*runtime, "Coin");
    }

    // Takes the inside of the JSON components array, so several components are separated by
    // commas. The files must be written before loadScene reads them. source stays null when the
    // scene has no AudioSource, which one test relies on.
    void bootWith(const std::string& components) {
        data.write("sounds/click.wav", clickWav());
        data.write("data/Click.json", R"({"type": "AudioClip", "fields": {"File": "sounds/click.wav"}})");
        data.write("scenes/Boot.json",
                   R"({"objects": [{"name": "Core", "components": [)" + components + "]}]}");
        runtime->setBuildList({"scenes/Boot.json"});
        ASSERT_NE(runtime->loadScene(0), nullptr);
        core = Kernel::HyperCore::Instance();
        source = core->getComponent<engine::AudioSource>();
    }
    void boot() {
        bootWith(R"({"type": "HyperCore", "fields": {"TargetFrameRate": 30}},
                    {"type": "AudioSource", "fields": {"clip": {"asset": "Click"}}})");
    }

    // 0.2 s of a steady tone at the engine's rate.
    static std::string clickWav() {
        return testing_support::wavBytes(std::vector<int16_t>(engine::AudioFormat::sampleRate / 5, 8000), 1,
                                         engine::AudioFormat::sampleRate);
    }

    // Clip names of the voices sounding on the core's source, in start order.
    std::vector<std::string> voices() const {
        // Dereferences source, so a scene with an AudioSource must have been booted before.
        std::vector<std::string> names;
        for (const engine::AudioVoice* v : engine::AudioSystem::of(*runtime).mixer().voicesOf(*source)) {
            names.push_back(v->clip);
        }
        return names;
    }

    void step(double seconds, int count = 1) {
        for (int i = 0; i < count; ++i) {
            runtime->step(seconds);
        }
    }

    // Members are destroyed in reverse order, so the runtime goes before the log capture and the
    // folder that were made ahead of it. The raw pointers below own nothing.
    testing_support::TempFolder data{testing_support::TempFolder::Role::AppData, "core"};
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime = testing_support::makeGameRuntime();
    engine::RecordingHaptics* haptics = nullptr;
    engine::AudioClip* coin = nullptr;
    Kernel::HyperCore* core = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(HyperCoreTest, CreationAsksForTheFrameRateAndStartsTheHaptics) {
    boot();
    ASSERT_NE(source, nullptr);
    // 30 comes from the scene file. Without it the rate is 60, as the next test shows, so this
    // proves that the field was read before it was applied.
    EXPECT_EQ(runtime->time().targetFrameRate(), 30);
    EXPECT_EQ(haptics->initialisations, 1);
    EXPECT_EQ(core->sceneObject().name(), "Core"); // the placed one, not one made on demand
}

TEST_F(HyperCoreTest, OnDemandInstanceRequestsTheDefaultRate) {
    Kernel::HyperCore* made = Kernel::HyperCore::Instance();
    EXPECT_EQ(made->sceneObject().name(), "HyperCore (Singleton)");
    EXPECT_EQ(runtime->time().targetFrameRate(), 60);
}

TEST_F(HyperCoreTest, ClickWithoutVibrationOnlySounds) {
    boot();
    Kernel::HyperCore::Click(false, HapticPattern::Success);
    EXPECT_EQ(voices(), std::vector<std::string>{"Click"});
    EXPECT_EQ(source->playCount(), 1);
    EXPECT_TRUE(haptics->played.empty());
}

TEST_F(HyperCoreTest, ClickWithVibrationPlaysThePatternItIsGiven) {
    boot();
    for (int number = 0; number <= 6; ++number) {
        // Cleared on each pass so that the comparison sees one pattern. playCount is not reset and
        // reaches 7 for the numbers 0 to 6.
        haptics->played.clear();
        Kernel::HyperCore::Click(true, number);
        EXPECT_EQ(haptics->played, std::vector<HapticPattern>{static_cast<HapticPattern>(number)}) << number;
    }
    EXPECT_EQ(source->playCount(), 7);
}

TEST_F(HyperCoreTest, AClickDuringAClickRestartsIt) {
    boot();
    Kernel::HyperCore::Click(false, 0);
    // 0.1 s into a 0.2 s clip, so the first click is still sounding when the second one comes.
    step(0.05, 2);
    EXPECT_GT(source->playedFrames(), 0);
    Kernel::HyperCore::Click(false, 0);
    // One voice at frame 0 means the clip was started over, not layered on the first.
    EXPECT_EQ(voices(), std::vector<std::string>{"Click"});
    EXPECT_EQ(source->playedFrames(), 0);
}

TEST_F(HyperCoreTest, VibrateAlonePlaysNoSound) {
    boot();
    Kernel::HyperCore::Vibrate(HapticPattern::Failure);
    Kernel::HyperCore::Vibrate(7); // not a pattern
    EXPECT_EQ(haptics->played, std::vector<HapticPattern>{HapticPattern::Failure});
    EXPECT_TRUE(log.contains("HyperCore: 7 is not a haptic pattern"));
    EXPECT_TRUE(voices().empty());
}

TEST_F(HyperCoreTest, PlayWithoutDelayOverlapsAtOnce) {
    boot();
    Kernel::HyperCore::Click(false, 0);
    Kernel::HyperCore::Play(coin, 0.0f);
    EXPECT_EQ(voices(), (std::vector<std::string>{"Click", "Coin"}));
    Kernel::HyperCore::Play(coin, -1.0f); // no delay either
    // The two coins count as one-shots, the click does not.
    EXPECT_EQ(source->oneShotCount(), 2);
}

TEST_F(HyperCoreTest, PlayWithDelayWaitsForGameTime) {
    boot();
    Kernel::HyperCore::Play(coin, 0.5f);
    // The looks at 0.45 s and 0.55 s fall on either side of the delay, so rounding in the summed
    // steps cannot decide the result.
    step(0.05, 9); // 0.45 s
    EXPECT_TRUE(voices().empty());
    step(0.05, 2); // 0.55 s
    EXPECT_EQ(voices(), std::vector<std::string>{"Coin"});
}

TEST_F(HyperCoreTest, APausedGameDelaysADelayedSound) {
    boot();
    runtime->time().setTimeScale(0.0f);
    Kernel::HyperCore::Play(coin, 0.5f);
    step(0.1, 20); // two real seconds, no game time
    EXPECT_TRUE(voices().empty());
    runtime->time().setTimeScale(1.0f);
    // The pause counted for nothing: another 0.45 s of game time still leaves the 0.5 s delay
    // unfinished.
    step(0.05, 9);
    EXPECT_TRUE(voices().empty());
    step(0.05, 2);
    EXPECT_EQ(voices(), std::vector<std::string>{"Coin"});
}

TEST_F(HyperCoreTest, WithoutAnAudioSourceSoundsAreSkippedAndSaidSo) {
    bootWith(R"({"type": "HyperCore"})");
    ASSERT_EQ(source, nullptr);
    Kernel::HyperCore::Click(true, HapticPattern::Success);
    EXPECT_TRUE(log.contains("HyperCore: no AudioSource on 'Core'; the click sound is not played"));
    EXPECT_EQ(haptics->played, std::vector<HapticPattern>{HapticPattern::Success}); // the vibration stays

    // Drops the click's error, so the count of 2 below belongs to the two Play calls. The 0.15 s
    // of steps outlasts the 0.1 s delay.
    log.clear();
    Kernel::HyperCore::Play(coin, 0.0f);
    Kernel::HyperCore::Play(coin, 0.1f);
    step(0.05, 3);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2u); // once at once, once when the delay ends
    EXPECT_TRUE(log.contains("HyperCore: no AudioSource on 'Core'; the sound is not played"));
    Kernel::HyperCore::Play(nullptr, 0.0f);
    EXPECT_TRUE(log.contains("HyperCore: Play without a clip"));
}

} // namespace
