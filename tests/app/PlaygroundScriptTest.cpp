/*
 * Plays the playground script from the source tree on a headless game and judges the sphere's
 * motion from two sides: the state and velocities the script prints on its way, and the sphere's
 * position once the run is over. The game is started in the Playground scene before the runner
 * gets it, since the script's steps act on that running game. The printed text is kept in a string
 * stream and read back by pattern, so the velocities can be compared as numbers.
 */
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "ScriptRunner.h"
#include "engine/core/base/Log.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "game/GameBoot.h"
#include "support/HeadlessGame.h"

namespace {

// A vector as scripts print it: "(x, y, z)".
glm::vec3 printedVector(const std::string& out, const std::string& name, int occurrence) {
    const std::regex line(name + R"( = \(([^,]+), ([^,]+), ([^)]+)\))");
    auto it = std::sregex_iterator(out.begin(), out.end(), line);
    // occurrence counts from 0: a 1 moves the iterator once, to the second match. The end check
    // stops the loop early because stepping past the last match is undefined.
    for (int i = 0; i < occurrence && it != std::sregex_iterator(); ++i) {
        ++it;
    }
    if (it == std::sregex_iterator()) {
        // ADD_FAILURE marks the test failed and lets it run on; FAIL would not compile in a
        // function that returns a value.
        ADD_FAILURE() << "no " << name << " #" << occurrence << " in:\n" << out;
        return glm::vec3(0.0f);
    }
    return {std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3])};
}

using PlaygroundScript = HeadlessGame;

// The shipped script rolls the sphere ahead with the first press, then drags right: the sphere turns
// clockwise seen from above (toward +X) and keeps rolling after the release.
TEST_F(PlaygroundScript, ThePressRollsTheSphereAheadAndADragTurnsIt) {
    engine::LogCapture log;
    ASSERT_NE(game::startGame(rt(), game::findSceneByName(rt().buildList(), "Playground")), nullptr);
    std::ifstream file(std::string(ROLLBOMB_SOURCE_DIR) + "/scripts/playground.txt");
    std::stringstream script;
    script << file.rdbuf();

    std::ostringstream out;
    ScriptRunner runner(rt(), loop(), out);
    std::string error;
    ASSERT_TRUE(runner.run(script, "playground.txt", error)) << error;
    engine::SceneObject* sphere = rt().findObject("Sphere");
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(rt().activeScene()->name(), "Playground");

    const std::string printed = out.str();
    EXPECT_NE(printed.find("MovingSphere.State = Ground\n"), std::string::npos) << printed;
    const glm::vec3 ahead = printedVector(printed, "MovingSphere.Velocity", 0);
    EXPECT_GT(ahead.z, 9.0f) << "at full speed after a second";
    EXPECT_NEAR(ahead.x, 0.0f, 0.01f) << "straight ahead";
    // 101 pixels (0.187 screen units) dragged right, each frame's movement turning by sensitivity 80 × 1/60
    // s.
    const glm::vec3 turned = printedVector(printed, "MovingSphere.Velocity", 1);
    // atan2(x, z) measures from +Z toward +X, so 0 is straight ahead and a positive angle lies to
    // the right. The drag gives 0.187 × 80 / 60, about 0.249.
    EXPECT_NEAR(std::atan2(turned.x, turned.z), 0.25f, 0.02f) << "heading 0.25 rad right of ahead";
    EXPECT_GT(glm::length(glm::vec2(turned.x, turned.z)), 9.0f) << "still rolling after the release";

    const glm::vec3 at = sphere->transform().position();
    EXPECT_GT(at.z, 15.0f);
    EXPECT_GT(at.x, 2.0f);
    EXPECT_NEAR(at.y, 0.5f, 0.05f) << "on the ground";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.texts());
}

} // namespace
