#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/base/WallClock.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/platform/HeadlessLoop.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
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
        // One fixed calendar time for every test, moving only with the frames and the test's own steps,
        // so runs are alike wherever and whenever they happen; it goes on across restart().
        engine::WallClock::useManual(fixedStartTicks);
        start();
    }

    void TearDown() override {
        loop_.reset();
        runtime_.reset();
        engine::Files::setAppDataPath(previousAssets_);
        engine::WallClock::useSystem();
        data_.reset();
    }

    // A fresh program run on the same data folder (saves survive, memory does not).
    // A real quit (focus loss, then quit) ends the run first.
    void restart(uint64_t seed = 1) {
        loop_->quit();
        loop_.reset();
        runtime_.reset();
        start(seed);
    }

    // Boots the shipped boot scene as the program does; the first frame gives the application focus.
    engine::Scene* boot() { return game::startGame(*runtime_); }
    void frames(int n) { loop_->frames(n); }
    engine::Runtime& rt() { return *runtime_; }
    engine::HeadlessLoop& loop() { return *loop_; }
    // The persistent data folder of this test (model files land here).
    const testing_support::TempFolder& data() const { return *data_; }

    // 2026-06-01 12:00 UTC.
    static constexpr int64_t fixedStartTicks =
        engine::WallClock::unixEpochTicks + 1'780'315'200LL * 10'000'000LL;

private:
    void start(uint64_t seed = 1) {
        engine::Runtime::Settings settings;
        settings.seed = seed;
        runtime_ = std::make_unique<engine::Runtime>(settings);
        game::registerSystems(*runtime_);
        game::registerGameTypes();
        loop_ = std::make_unique<engine::HeadlessLoop>(*runtime_);
        ASSERT_TRUE(runtime_->loadBuildList());
    }

    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::HeadlessLoop> loop_;
    std::unique_ptr<testing_support::TempFolder> data_;
    std::filesystem::path previousAssets_;
};
