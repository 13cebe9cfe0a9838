/*
 * Plays clips on audio sources and checks the voices this puts into the mixer. A source has at
 * most one voice for its own clip, which play() restarts, while each playOneShot() adds another.
 * Most tests advance sound with step(), which moves a voice on by framesPerStep frames; the volume
 * test calls the mixer directly to look at the samples. A voice leaves the mixer when its clip
 * runs out or its source is stopped, disabled, deactivated or destroyed.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/loop/Time.h"

#include <vector>

#include "support/AudioFixture.h"

namespace {

using Playing = audiotest::AudioTest;

TEST_F(Playing, PlayRestartsTheOwnClipWhileOneShotsOverlap) {
    // Both clips last ten steps and the test takes five, so no voice can run out and disturb the
    // counts below.
    auto* song = constantClip("Song", 10 * framesPerStep, 0.1f);
    auto* ding = constantClip("Ding", 10 * framesPerStep, 0.1f);
    auto* source = sourceOn("Speaker", song);

    source->play();
    step(3);
    EXPECT_EQ(source->playedFrames(), 3 * framesPerStep);
    source->play(); // a play during a play starts over, it does not add a voice
    EXPECT_EQ(source->voiceCount(), 1);
    EXPECT_EQ(source->playedFrames(), 0);

    source->playOneShot(ding);
    source->playOneShot(ding); // one-shots layer, each from its start
    step(2);
    EXPECT_EQ(source->voiceCount(), 3);
    source->play(); // restarting the own clip leaves the one-shots sounding
    EXPECT_EQ(source->voiceCount(), 3);
    EXPECT_EQ(source->playedFrames(), 0);
    // The one-shots have moved on by the two steps since they began, while the own voice was
    // restarted a moment ago and stands at 0.
    for (const engine::AudioVoice* v : mixer().voicesOf(*source)) {
        EXPECT_EQ(v->position, v->oneShot ? 2 * framesPerStep : 0) << v->clip;
    }
    // Counts calls rather than voices: the three plays shared a single voice.
    EXPECT_EQ(source->playCount(), 3);
    EXPECT_EQ(source->oneShotCount(), 2);
}

TEST_F(Playing, VoicesEndWithTheirClip) {
    // Two steps use up 2 * framesPerStep frames and leave one. The third step reaches the end
    // inside its block, and the voice is removed.
    auto* blip = constantClip("Blip", 2 * framesPerStep + 1, 0.1f);
    auto* source = sourceOn("Speaker", blip);
    source->play();
    step(2);
    EXPECT_TRUE(source->isPlaying()); // one frame of the clip is left
    step();
    EXPECT_FALSE(source->isPlaying());
    // -1 stands for no voice of the own clip, which keeps it apart from 0, a voice that has just
    // started.
    EXPECT_EQ(source->playedFrames(), -1);
    EXPECT_TRUE(mixer().voices().empty());
}

TEST_F(Playing, SoundFollowsTheClockNotTheTimeScale) {
    auto* source = sourceOn("Speaker", constantClip("Long", engine::AudioFormat::sampleRate, 0.1f));
    rt().time().setTimeScale(0.0f); // a paused game still sounds
    source->play();
    // The clip lasts a full second, so after 0.1 s the voice is still there to report its
    // position.
    runtime->step(0.1);
    EXPECT_EQ(source->playedFrames(), engine::AudioFormat::framesFor(0.1));
}

TEST_F(Playing, TheMixSumsVoicesAtTheirVolumes) {
    auto* quarter = constantClip("Quarter", 4, 0.25f);
    auto* loud = sourceOn("Loud");
    auto* soft = sourceOn("Soft");
    soft->volume = 0.5f;
    struct Case {
        std::vector<engine::AudioSource*> sources; // one one-shot of the clip on each
        float scale;
        float expected;
    };
    // A voice adds sample * source volume * one-shot scale. Loud and soft together give 0.25 +
    // 0.25 * 0.5 = 0.375, and soft at half scale gives 0.25 * 0.5 * 0.5 = 0.0625. Five loud voices
    // add up to 1.25, which is held at 1.
    const Case cases[] = {
        {{loud}, 1.0f, 0.25f},
        {{loud, loud}, 1.0f, 0.5f},
        {{loud, soft}, 1.0f, 0.375f},
        {{soft}, 0.5f, 0.0625f},
        {{loud, loud, loud, loud, loud}, 1.0f, 1.0f}, // clipped, not wrapped
    };
    std::vector<float> block;
    for (const Case& c : cases) {
        for (engine::AudioSource* s : c.sources) {
            s->playOneShot(quarter, c.scale);
        }
        // Six stereo frames are 12 values. The clip has four frames, so the first 8 values carry
        // sound and the last 4 must be zero.
        mixer().mix(6, block);
        ASSERT_EQ(block.size(), 12u);
        for (size_t i = 0; i < block.size(); ++i) {
            EXPECT_FLOAT_EQ(block[i], i < 8 ? c.expected : 0.0f) << c.expected << " at " << i;
        }
        // The clip ended inside the block, so no voice carries over into the next case's sum.
        EXPECT_TRUE(mixer().voices().empty());
    }
}

TEST_F(Playing, VoicesStopWithTheirSource) {
    auto* clip = constantClip("Long", engine::AudioFormat::sampleRate, 0.1f);
    struct Case {
        const char* what;
        // The lambdas below capture nothing, which lets them convert to a plain function pointer.
        void (*end)(engine::Runtime&, engine::AudioSource&);
    };
    const Case cases[] = {
        {"stop", [](engine::Runtime&, engine::AudioSource& s) { s.stop(); }},
        {"disable", [](engine::Runtime&, engine::AudioSource& s) { s.setEnabled(false); }},
        {"deactivate", [](engine::Runtime&, engine::AudioSource& s) { s.sceneObject().setActive(false); }},
        {"destroy", [](engine::Runtime& r, engine::AudioSource& s) { r.destroy(&s.sceneObject()); }},
    };
    for (const Case& c : cases) {
        auto* source = sourceOn(c.what, clip);
        auto* bystander = sourceOn("Bystander", clip);
        source->play();
        source->playOneShot(clip);
        bystander->play();
        c.end(rt(), *source);
        // The result is read after a whole step, so the test does not demand that the voices
        // vanish within the ending call itself.
        step();
        EXPECT_EQ(mixer().voices().size(), 1u) << c.what;
        EXPECT_TRUE(bystander->isPlaying()) << c.what;
        // The bystander's one-second clip would still be sounding in the next case and make its
        // count two instead of one.
        rt().destroy(&bystander->sceneObject());
        step();
    }
}

TEST_F(Playing, RefusedPlaysAreLoggedAndChangeNothing) {
    auto* clip = constantClip("Long", engine::AudioFormat::sampleRate, 0.1f);
    auto* silent = sourceOn("NoClip");
    silent->play();
    silent->playOneShot(nullptr);
    EXPECT_TRUE(log.contains("Audio: the audio source of 'NoClip' has no clip to play"));
    EXPECT_TRUE(log.contains("Audio: playOneShot without a clip on 'NoClip'"));

    auto* off = sourceOn("Off", clip);
    off->setEnabled(false);
    off->play();
    off->playOneShot(clip);
    EXPECT_TRUE(log.contains("Audio: play on the disabled or inactive audio source of 'Off' is ignored"));
    EXPECT_TRUE(mixer().voices().empty());
    // A refused call must not be counted, so one stray increment in any of the four counters
    // breaks the sum.
    EXPECT_EQ(silent->playCount() + silent->oneShotCount() + off->playCount() + off->oneShotCount(), 0);
}

TEST_F(Playing, ScenesSetTheClipAndVolume) {
    data.write("sounds/tick.wav", testing_support::wavBytes(std::vector<int16_t>(480, 1000), 1, 48000));
    data.write("data/Tick.json", R"({"type": "AudioClip", "fields": {"File": "sounds/tick.wav"}})");
    // The scene refers to the clip by asset name; the pointer must be resolved by the time
    // loadScene returns.
    data.write("scenes/S.json", R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "fields": {"clip": {"asset": "Tick"}, "volume": 0.25}}]}]})");
    rt().setBuildList({"scenes/S.json"});
    ASSERT_NE(rt().loadScene(0), nullptr);
    auto* source = rt().find<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->frameCount(), 480);
    EXPECT_FLOAT_EQ(source->volume, 0.25f);
    // Operations are found by name at run time, so this reaches play() without a direct C++ call.
    const engine::OperationInfo* play = engine::AudioSource::staticType().findOperation("play");
    ASSERT_NE(play, nullptr);
    play->invoke(*source);
    EXPECT_TRUE(source->isPlaying());
}

} // namespace
