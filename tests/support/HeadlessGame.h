#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Runtime.h"
#include "game/GameTypes.h"
#include "support/TempFolder.h"

// Boots the shipped game headless in a temporary data folder. Tests derive from it and step frames.
class HeadlessGame : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = std::make_unique<testing_support::TempFolder>(
            testing_support::TempFolder::Role::PersistentData, "game");
        previousAssets_ = engine::Files::appDataPath();
        engine::Files::setAppDataPath(std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets");
        start();
    }

    void TearDown() override {
        runtime_.reset();
        engine::Files::setAppDataPath(previousAssets_);
        data_.reset();
    }

    // A fresh program run on the same data folder (saves survive, memory does not).
    void restart(uint64_t seed = 1) {
        runtime_.reset();
        start(seed);
    }

    engine::Scene* boot() { return runtime_->loadScene(0); }
    void frames(int n) { runtime_->runFrames(n); }
    engine::Runtime& rt() { return *runtime_; }
    // The persistent data folder of this test (model files land here).
    const testing_support::TempFolder& data() const { return *data_; }

private:
    void start(uint64_t seed = 1) {
        engine::Runtime::Settings settings;
        settings.seed = seed;
        runtime_ = std::make_unique<engine::Runtime>(settings);
        game::registerGameTypes();
        ASSERT_TRUE(runtime_->loadBuildList());
    }

    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<testing_support::TempFolder> data_;
    std::filesystem::path previousAssets_;
};
