#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/input/Input.h"
#include "game/GameBoot.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Gameplay/Enemy/EnemyController.h"
#include "game/Gameplay/MovingSphere.h"
#include "game/Level/LevelController.h"
#include "support/GameFlowFixture.h"

// What a test level holds, built as a scene file beside the shipped ones.
struct TestLevel {
    // The template of the enemies' guns' bullets, written beside the shipped templates.
    static constexpr const char* kBullet = "LevelTestBullet";
    static constexpr const char* kBulletJson = R"({"object": {"name": "Bullet", "components": [
        {"type": "RigidBody"}, {"type": "SphereShape", "fields": {"radius": 0.1}}, {"type": "Bullet"}]}})";

    bool referee = true;
    bool agent = true;
    int enemies = 0;
    int inactiveEnemies = 0;
    bool score = false;
    bool tutorial = false;
    // A picture over the left fifth of the screen, which takes the presses that land on it.
    bool uiStrip = false;

    // The scene file. The ground's top is at y = 0; the agent starts at (0, 0, -8) facing +Z; enemies
    // stand in a row at z = 12; the tutorial zone is a wall-wide trigger across the agent's path at z = -4.
    std::string json() const {
        nlohmann::json objects = nlohmann::json::array();
        if (referee) {
            objects.push_back({{"name", "LevelController"}, {"components", {{{"type", "LevelController"}}}}});
        }
        objects.push_back({{"name", "Ground"},
                           {"layer", "Ground"},
                           {"position", {0, -0.5, 0}},
                           {"components", {{{"type", "BoxShape"}, {"fields", {{"size", {40, 1, 60}}}}}}}});
        if (agent) {
            objects.push_back({{"template", "Agent"}, {"name", "Agent"}, {"position", {0, 0, -8}}});
        }
        auto enemy = [](int i, bool active) {
            nlohmann::json gun = {
                {"name", "Gun"},
                {"position", {0, 1.2, 0}},
                {"components", {{{"type", "Gun"}, {"fields", {{"bulletPrefab", kBullet}}}}}}};
            nlohmann::json e = {{"name", "Enemy " + std::to_string(i)},
                                {"position", {-6 + 3 * i, 0, 12}},
                                {"components", {{{"type", "EnemyController"}}}},
                                {"children", {gun}}};
            if (!active) {
                e["active"] = false;
            }
            return e;
        };
        for (int i = 0; i < enemies + inactiveEnemies; ++i) {
            objects.push_back(enemy(i + 1, i < enemies));
        }
        nlohmann::json canvasChildren = nlohmann::json::array();
        if (score) {
            canvasChildren.push_back(
                {{"name", "Score"},
                 {"components", {{{"type", "UiRect"}}, {{"type", "UiText"}}, {{"type", "GameScore"}}}}});
        }
        if (tutorial) {
            canvasChildren.push_back({{"name", "TutorialHint"}, {"components", {{{"type", "UiRect"}}}}});
            canvasChildren.push_back({{"name", "Tutorial_UI"},
                                      {"components",
                                       {{{"type", "Tutorial_UI"},
                                         {"fields", {{"Panel", {{"object", "LevelUI/TutorialHint"}}}}}}}}});
            objects.push_back(
                {{"name", "TutorialZone"},
                 {"layer", "Trigger"},
                 {"position", {0, 1, -4}},
                 {"components",
                  {{{"type", "BoxShape"}, {"fields", {{"size", {40, 2, 1}}, {"trigger", true}}}},
                   {{"type", "Tutorial"}}}}});
        }
        if (uiStrip) {
            canvasChildren.push_back(
                {{"name", "UiStrip"},
                 {"components",
                  {{{"type", "UiRect"}, {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {0.2, 1}}}}},
                   {{"type", "UiImage"}}}}});
        }
        if (!canvasChildren.empty()) {
            objects.push_back({{"name", "LevelUI"},
                               {"components", {{{"type", "Canvas"}}, {{"type", "UiRect"}}}},
                               {"children", canvasChildren}});
        }
        return nlohmann::json{{"objects", objects}}.dump(1);
    }
};

// The shipped game on a copy of its assets whose first three levels (level index 0–2) are one test level;
// play() boots to the start menu of the given level index.
class LevelGame : public GameFlow {
protected:
    void play(const TestLevel& level, int levelIndex = 0) {
        const std::string scene = level.json();
        useAssets([&](const std::filesystem::path& assets) {
            std::ofstream(assets / "templates" / (std::string(TestLevel::kBullet) + ".json"))
                << TestLevel::kBulletJson;
            // The catalogue's level index i plays scenes/Level<i + 1>.json.
            for (int i = 0; i < 3; ++i) {
                std::ofstream(assets / "scenes" / ("Level" + std::to_string(i + 1) + ".json")) << scene;
            }
        });
        data().write("GameModel.save", R"({"Level":)" + std::to_string(levelIndex) + "}");
        bootToStartMenu();
        ASSERT_EQ(model().Level, levelIndex);
    }

    Gameplay::LevelController& referee() { return *rt().find<Gameplay::LevelController>(); }
    Gameplay::AgentController* agent() { return rt().find<Gameplay::AgentController>(); }
    std::vector<Gameplay::EnemyController*> enemies() { return rt().findAll<Gameplay::EnemyController>(); }
    engine::Input& input() { return engine::Input::of(rt()); }
    // An explosion at the enemy's feet: how enemies die.
    static void blowUp(Gameplay::EnemyController& enemy) {
        enemy.OnExploded(enemy.transform().position(), 10.0f, 3.0f);
    }
    // The first object of that name, inactive ones included.
    engine::SceneObject* object(const char* name) { return rt().findObject(name, true); }
};
