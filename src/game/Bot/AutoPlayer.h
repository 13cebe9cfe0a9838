#pragma once

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/loop/FrameSystem.h"
#include "game/Bot/BotSettings.h"
#include "game/Bot/Finger.h"
#include "game/Bot/Pilot.h"
#include "game/Models/GameState.h"

namespace engine {
class Runtime;
} // namespace engine

namespace Gameplay {
class AgentController;
} // namespace Gameplay

namespace Models {
class GameModel;
} // namespace Models

namespace Bot {

// Plays the game by itself, only through the pointer queue, as a finger would. While on: in the start
// menu it taps the start panel; in a level it holds the finger down and drags sideways so the agent
// heads for the nearest living enemy (keeping the sphere on the ground), lifts it to throw when the
// enemy is in reach in front, and presses again; at the end of the level it lets go and logs the result
// ("Bot: Level3 won after 41.2 s"). It decides at the end of each frame; its input takes effect at the
// next frame's input phase. It draws no random numbers, so a seeded run stays the same run.
class AutoPlayer : public engine::FrameSystem {
public:
    enum class Outcome { Won, Lost };
    struct Result {
        Outcome outcome = Outcome::Won;
        std::string level;
        float seconds = 0.0f; // game time from the start of play to the end of the level
        // A lost level: why the agent died, as last seen ("fell" below the kill height, else "shot"; empty
        // when unknown).
        std::string cause;
    };

    explicit AutoPlayer(engine::Runtime& runtime);
    static AutoPlayer& of(engine::Runtime& runtime);

    BotSettings settings;

    bool on() const { return on_; }
    // Turning it off lifts its finger.
    void setOn(bool on);

    // The last level it saw end, if any.
    const std::optional<Result>& lastResult() const { return lastResult_; }
    // What it logs at the end of a level, and for one still running when a run stops.
    static std::string describe(const Result& result);
    std::string describeUnfinished() const;

    engine::FramePhases phases() const override { return {engine::FramePhase::Render}; }
    void onPhase(engine::FramePhase phase) override;

private:
    void trackState(Models::GameState state);
    void playStartMenu();
    void playLevel();
    // The finger is up and rested long enough: press again (on the side that leaves room to turn).
    void pressAgain();
    void steer(const Gameplay::AgentController& agent, const glm::vec3& heading);
    // The finger's stroke gain for a steering `sensitivity` and frame time: a whole stroke turns the
    // agent by settings.strokeTurn at most.
    float strokeGain(float sensitivity, float dt) const;
    bool throwReady(const Gameplay::AgentController& agent) const;
    bool stuck(const glm::vec3& spherePosition);
    void lift();
    glm::vec3 inputDirection(const Gameplay::AgentController& agent, const glm::vec3& worldHeading) const;
    std::string levelName() const;
    // The game controller's model, else the loaded one (a level played without the boot scene).
    const Models::GameModel* gameModel() const;

    engine::Runtime& runtime_;
    Finger finger_;
    Pilot pilot_;
    bool on_ = false;

    Models::GameState lastState_ = Models::GameState::Unknown;
    int framesInState_ = 0;
    float playStartTime_ = 0.0f;
    bool tapping_ = false;   // the start panel's tap is down; it comes up next frame
    int framesUp_ = 0;       // frames since the finger was lifted
    float pressSide_ = 0.0f; // -1, 0, +1: where the next press lands (+1: the left, to drag right)
    float slowTime_ = 0.0f;
    std::optional<glm::vec3> lastSpherePosition_;
    // The agent as last seen alive, to tell a fall from being shot.
    float lastHeightAboveKill_ = 0.0f;
    bool agentSeen_ = false;
    std::optional<Result> lastResult_;
};

} // namespace Bot
