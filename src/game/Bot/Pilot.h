#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "game/Bot/GroundProbe.h"

namespace Gameplay {
class AgentController;
class EnemyController;
class MovingSphere;
} // namespace Gameplay

namespace Bot {

struct BotSettings;

// The bot's judgement inside a level: which enemy to go for, which way to roll so the sphere stays on
// the ground, and when a release throws a bomb that reaches the enemy. It only reads the scene.
class Pilot {
public:
    struct Plan {
        // World direction to roll (horizontal, unit); zero when there is nothing to go for.
        glm::vec3 heading{0.0f};
        // The target lies in the way the character faces, within throwing range.
        bool targetInThrowReach = false;
        // The heading toward the target was unsafe and another one was taken.
        bool avoiding = false;
    };

    explicit Pilot(const BotSettings& settings);

    // The living enemy horizontally nearest to `from`; null when none lives.
    static Gameplay::EnemyController* nearestEnemy(const std::vector<Gameplay::EnemyController*>& enemies,
                                                   const glm::vec3& from);

    // `coolingDown`: the agent cannot throw yet, so the bot keeps out of the living `enemies`' reach
    // rather than closing in on `target`.
    Plan plan(const Gameplay::AgentController& agent, const Gameplay::MovingSphere& sphere,
              const Gameplay::EnemyController* target, const std::vector<Gameplay::EnemyController*>& enemies,
              bool coolingDown, const GroundProbe& probe);

    // The motion the probe predicts from: the sphere's place, velocity, heading and limits, and the rate
    // at which the finger turns the agent.
    GroundProbe::Motion motionOf(const Gameplay::AgentController& agent,
                                 const Gameplay::MovingSphere& sphere) const;
    // Radians a second the finger turns the agent's heading when it keeps sliding across the screen:
    // a stroke between the margins every grip (slide, lift, repressFrames up, press), which turns the
    // agent by the lesser of what the steering gives for it and the stroke's largest turn.
    float turnRate(float sensitivity, float frameTime) const;

private:
    // Away from every living enemy whose reach (plus the retreat margin) `from` is inside, the nearer the
    // stronger; zero when none reaches it.
    glm::vec3 awayFromThreats(const std::vector<Gameplay::EnemyController*>& enemies,
                              const glm::vec3& from) const;
    // The heading nearest `wanted` whose path is safe, trying the side of the last detour first.
    glm::vec3 safeHeading(const GroundProbe::Motion& motion, const glm::vec3& wanted,
                          const GroundProbe& probe, bool& avoiding);
    bool inThrowReach(const Gameplay::AgentController& agent, const glm::vec3& from,
                      const glm::vec3& targetPosition) const;

    const BotSettings& settings_;
    float lastDetourSide_ = 1.0f;
};

} // namespace Bot
