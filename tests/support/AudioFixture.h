#pragma once

#include <cstdint>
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
#include "engine/core/objects/SceneObject.h"
#include "support/TempFolder.h"
#include "support/WavBytes.h"

namespace audiotest {

// A headless runtime over a private app data folder, with the log captured.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        engine::AudioClip::staticType();
        engine::AudioSource::staticType();
        runtime->addSystem<engine::AudioSystem>();
    }

    engine::Runtime& rt() { return *runtime; }
    engine::AudioMixer& mixer() { return engine::AudioSystem::of(rt()).mixer(); }

    // A clip of `frames` frames of one constant value on both channels, made in code.
    engine::AudioClip* constantClip(const std::string& name, int64_t frames, float value) {
        auto* clip = rt().assets().add<engine::AudioClip>(name);
        clip->setSamples(
            std::vector<float>(static_cast<size_t>(frames * engine::AudioFormat::channels), value));
        return clip;
    }

    engine::AudioSource* sourceOn(const std::string& name, engine::AudioClip* clip = nullptr) {
        auto* source = rt().createObject(name)->addComponent<engine::AudioSource>();
        source->clip = clip;
        return source;
    }

    // One frame of 1/60 s mixes exactly 800 frames.
    static constexpr int64_t framesPerStep = engine::AudioFormat::sampleRate / 60;
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            runtime->step(1.0 / 60.0);
        }
    }

    testing_support::TempFolder data{testing_support::TempFolder::Role::AppData, "audio"};
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

} // namespace audiotest
