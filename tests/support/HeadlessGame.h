#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Runtime.h"
#include "game/GameTypes.h"

// Boots the shipped game headless in a temporary data folder. Tests derive from it and step frames.
class HeadlessGame : public ::testing::Test {
protected:
    void SetUp() override {
        previousData_ = engine::Files::persistentDataPath();
        previousAssets_ = engine::Files::appDataPath();
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("rollbomb-test-" + std::to_string(std::random_device{}()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dataDir_);
        engine::Files::setPersistentDataPath(dataDir_);
        engine::Files::setAppDataPath(std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets");
        start();
    }

    void TearDown() override {
        runtime_.reset();
        engine::Files::setPersistentDataPath(previousData_);
        engine::Files::setAppDataPath(previousAssets_);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // A fresh program run on the same data folder (saves survive, memory does not).
    void restart(uint64_t seed = 1) {
        runtime_.reset();
        start(seed);
    }

    engine::Scene* boot() { return runtime_->loadScene(0); }
    void frames(int n) { runtime_->runFrames(n); }
    engine::Runtime& rt() { return *runtime_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    void start(uint64_t seed = 1) {
        engine::Runtime::Settings settings;
        settings.seed = seed;
        runtime_ = std::make_unique<engine::Runtime>(settings);
        game::registerGameTypes();
        ASSERT_TRUE(runtime_->loadBuildList());
    }

    std::unique_ptr<engine::Runtime> runtime_;
    std::filesystem::path dataDir_;
    std::filesystem::path previousData_;
    std::filesystem::path previousAssets_;
};
