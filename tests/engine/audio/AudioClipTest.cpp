/*
 * Follows a sound from WAV bytes on disk to the stereo float samples a clip holds. Most tests
 * write small files through the fixture's data folder, load them with setFile or through a JSON
 * data asset, and read back the samples, the length and the captured log. A file that is missing,
 * unreadable or outside the folder must leave an empty clip behind one logged error. The last test
 * has no fixture: it points the process-wide app data path at the source tree's assets for its
 * duration.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/data/Assets.h"
#include "engine/core/data/Files.h"
#include "support/AudioFixture.h"

namespace {

using testing_support::wavBytes;
using ClipLoading = audiotest::AudioTest;

TEST_F(ClipLoading, PcmIsConvertedToTheEngineFormat) {
    // Already at the engine's rate: values pass unchanged, mono is copied to both channels.
    data.write("sounds/flat.wav", wavBytes(std::vector<int16_t>(480, 16384), 1, 48000));
    // Another rate: resampled to the same length in seconds.
    data.write("sounds/slow.wav", wavBytes(std::vector<int16_t>(2 * 2205, 0), 2, 22050));

    auto* flat = rt().assets().add<engine::AudioClip>("Flat");
    flat->setFile("sounds/flat.wav");
    ASSERT_EQ(flat->frameCount(), 480);
    // A 16-bit sample of 16384 is 16384 / 32768 = 0.5 of full scale. The assert form ends the test
    // at the first wrong value instead of reporting up to 960 of them.
    for (float s : *flat->samples()) {
        ASSERT_NEAR(s, 0.5f, 1e-4f);
    }
    auto* slow = rt().assets().add<engine::AudioClip>("Slow");
    slow->setFile("sounds/slow.wav");
    // 2 * 2205 values over two channels are 2205 frames, and 2205 / 22050 is 0.1 s. The tolerance
    // leaves room for rounding in the resampled frame count.
    EXPECT_NEAR(slow->lengthSeconds(), 0.1, 0.002);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

TEST_F(ClipLoading, ADataFileNamesTheWav) {
    data.write("sounds/tick.wav", wavBytes(std::vector<int16_t>(960, 1000), 1, 48000));
    data.write("data/Tick.json", R"({"type": "AudioClip", "fields": {"File": "sounds/tick.wav"}})");
    // The asset name is the JSON file's stem; loading it also reads the WAV, so no setFile call is
    // needed.
    auto* clip = rt().assets().load<engine::AudioClip>("Tick");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->file(), "sounds/tick.wav");
    EXPECT_EQ(clip->frameCount(), 960);
}

TEST_F(ClipLoading, BadFilesLeaveASilentClipAndSayWhy) {
    data.write("sounds/noise.wav", "this is not a sound at all");
    std::string cut = wavBytes(std::vector<int16_t>(100, 5), 1, 48000);
    data.write("sounds/cut.wav", cut.substr(0, 20)); // the header stops inside the format chunk
    data.write("secret.wav", wavBytes(std::vector<int16_t>(100, 5), 1, 48000));
    // Nothing is written to this absolute path. The refusal expected for it, rather than the
    // missing-file message, shows that the location is judged first.
    const auto outside = (data.path().parent_path() / "elsewhere.wav").string();

    struct Case {
        std::string file;
        std::string logged; // a fragment of the error
    };
    const Case cases[] = {
        {"sounds/missing.wav", "missing sound file sounds/missing.wav"},
        {"sounds/noise.wav", "not a readable WAV file"},
        {"sounds/cut.wav", "not a readable WAV file"},
        {"", "is not a file inside the app data folder"},
        {outside, "is not a file inside the app data folder"},
        {"../secret.wav", "is not a file inside the app data folder"},
        {"sounds/../../secret.wav", "is not a file inside the app data folder"},
        {"sounds\\noise.wav", "is not a file inside the app data folder"},
        {"C:/sounds/noise.wav", "is not a file inside the app data folder"},
    };
    for (const Case& c : cases) {
        // Captured lines pile up across cases, so the check for exactly one error needs an empty
        // log each time.
        log.clear();
        auto* clip = rt().assets().add<engine::AudioClip>("Bad");
        clip->setSamples(std::vector<float>(20, 0.1f)); // an earlier sound must not survive a bad file
        clip->setFile(c.file);
        EXPECT_TRUE(clip->empty()) << c.file;
        EXPECT_TRUE(log.contains("Audio: clip 'Bad': ")) << c.file;
        EXPECT_TRUE(log.contains(c.logged)) << c.file;
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1u) << c.file;
    }
}

TEST_F(ClipLoading, PathsThatStayInside) {
    // Only a whole ".." component climbs a level; "c..d.wav" and "..hidden.wav" merely have two
    // dots in a name.
    for (const char* ok : {"click.wav", "sounds/click.wav", "a/b/c..d.wav", "sounds/..hidden.wav"}) {
        EXPECT_TRUE(engine::AudioClip::staysInside(ok)) << ok;
    }
    // "a/.." is refused although it does not climb out, because it names the folder itself.
    // Backslashes and drive prefixes are refused too, even though some systems accept them as
    // ordinary name characters.
    for (const char* bad :
         {"", "/abs.wav", "..", "../x.wav", "a/../../x.wav", "a/..", "a\\b.wav", "C:x.wav"}) {
        EXPECT_FALSE(engine::AudioClip::staysInside(bad)) << bad;
    }
}

TEST_F(ClipLoading, AnEmptyClipPlaysSilence) {
    data.write("data/Gone.json", R"({"type": "AudioClip", "fields": {"File": "sounds/gone.wav"}})");
    auto* gone = rt().assets().load<engine::AudioClip>("Gone");
    ASSERT_NE(gone, nullptr); // the asset exists: references to it stay valid
    auto* source = sourceOn("Speaker", gone);
    source->play();
    source->playOneShot(gone);
    std::vector<float> block;
    mixer().mix(framesPerStep, block);
    // The call still counts as a play; it just leaves no voice sounding once the block is mixed.
    EXPECT_EQ(source->playCount(), 1);
    EXPECT_FALSE(source->isPlaying());
    for (float s : block) {
        ASSERT_EQ(s, 0.0f);
    }
}

TEST(ShippedSounds, DecodeAsTheirDataAssetsSay) {
    const auto previous = engine::Files::appDataPath();
    engine::Files::setAppDataPath(std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets");
    engine::AudioClip::staticType();
    {
        // Declared before the runtime so that it outlives it; both are gone before the previous
        // path is put back.
        engine::LogCapture log;
        engine::Runtime runtime;
        struct Case {
            const char* asset;
            double seconds;
        };
        for (const Case& c : {Case{"Click", 0.04}, Case{"Coin", 0.25}}) {
            auto* clip = runtime.assets().load<engine::AudioClip>(c.asset);
            ASSERT_NE(clip, nullptr) << c.asset;
            EXPECT_NEAR(clip->lengthSeconds(), c.seconds, 0.002) << c.asset;
            float peak = 0.0f;
            for (float s : *clip->samples()) {
                peak = std::max(peak, std::abs(s));
            }
            EXPECT_GT(peak, 0.2f) << c.asset; // audible, not a file of zeros
            EXPECT_LE(peak, 1.0f) << c.asset;
        }
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
    }
    // The path is shared by the whole process, so tests that run later would otherwise read the
    // shipped assets.
    engine::Files::setAppDataPath(previous);
}

} // namespace
