#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/base/WallClock.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Scene.h"
#include "game/Controllers/GameController.h"
#include "game/Controllers/ShopController.h"
#include "game/Kernel/Advertising/HyperRewarded.h"
#include "game/Kernel/Advertising/Rewarded.h"
#include "game/Kernel/Console/HyperConsole.h"
#include "game/Kernel/HyperLoader.h"
#include "game/Models/GameModel.h"
#include "game/Models/GlobalsModel.h"
#include "support/HeadlessGame.h"

// The shipped game, booted headless in a temporary data folder, with the shortcuts the flow tests share.
class GameFlow : public HeadlessGame {
protected:
    Models::GameModel& model() { return *rt().assets().load<Models::GameModel>("GameModel"); }
    Models::GlobalsModel& globals() { return *rt().assets().load<Models::GlobalsModel>("Globals"); }
    Controllers::GameController& controller() { return *rt().find<Controllers::GameController>(); }
    Kernel::HyperLoader& loader() { return *rt().find<Kernel::HyperLoader>(); }
    Kernel::Advertising::Rewarded& ads() { return *rt().find<Kernel::Advertising::Rewarded>(); }
    Kernel::Advertising::HyperRewarded& adWrapper() {
        return *rt().find<Kernel::Advertising::HyperRewarded>();
    }
    Kernel::HyperConsole& console() { return *rt().find<Kernel::HyperConsole>(); }
    Controllers::ShopController& shop() { return *rt().find<Controllers::ShopController>(); }

    std::string activeLevel() {
        engine::Scene* s = rt().activeScene();
        return s ? s->name() : std::string();
    }

    // Frames until the model is in `state`; false after `limit` frames.
    bool runUntil(Models::GameState state, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (model().State == state) {
                return true;
            }
            frames(1);
        }
        return model().State == state;
    }

    // Boots and waits for the start menu of the saved level.
    void bootToStartMenu() {
        ASSERT_NE(boot(), nullptr);
        ASSERT_TRUE(runUntil(Models::GameState::StartMenu, 30))
            << "state " << static_cast<int>(model().State);
    }

    void command(const std::string& name) { ASSERT_TRUE(console().RunCommand(name)) << name; }

    // Every event the built-in analytics network wrote so far, in order.
    std::vector<nlohmann::json> analyticsEvents() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(data().path() / "analytics-events.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            out.push_back(nlohmann::json::parse(line));
        }
        return out;
    }
    // The design events' names (and progression events as "<status> <name>"), in order.
    std::vector<std::string> analyticsNames() const {
        std::vector<std::string> out;
        for (const auto& e : analyticsEvents()) {
            if (e["kind"] == "design") {
                out.push_back(e["name"].get<std::string>());
            } else if (e["kind"] == "progression") {
                out.push_back(e["status"].get<std::string>() + " " + e["progression01"].get<std::string>());
            }
        }
        return out;
    }

    // Runs the game on a copy of the shipped assets whose boot scene `patch` has changed.
    void useBootScene(const std::function<void(nlohmann::json&)>& patch) {
        useAssets([&patch](const std::filesystem::path& assets) {
            auto bootPath = assets / "scenes" / "Boot.json";
            nlohmann::json scene = nlohmann::json::parse(std::ifstream(bootPath));
            patch(scene);
            std::ofstream(bootPath) << scene.dump(2);
        });
    }

    // Runs the game on a copy of the shipped assets that `edit` has changed (it gets the copy's folder).
    void useAssets(const std::function<void(const std::filesystem::path&)>& edit) {
        assets_ =
            std::make_unique<testing_support::TempFolder>(testing_support::TempFolder::Role::Plain, "assets");
        std::filesystem::copy(std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets", assets_->path(),
                              std::filesystem::copy_options::recursive);
        edit(assets_->path());
        engine::Files::setAppDataPath(assets_->path());
        restart();
    }

    // The fields of the first component of `type` on the boot scene's root object `object`.
    static nlohmann::json& fieldsOf(nlohmann::json& scene, const std::string& object,
                                    const std::string& type) {
        for (auto& o : scene["objects"]) {
            if (o["name"] == object) {
                for (auto& c : o["components"]) {
                    if (c["type"] == type) {
                        return c["fields"];
                    }
                }
            }
        }
        throw std::runtime_error("no " + type + " on " + object);
    }

private:
    std::unique_ptr<testing_support::TempFolder> assets_;
};
