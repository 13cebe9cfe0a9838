/*
 * Steers the game through a simulated finger, one decision per Render phase. Each decision first
 * records changes of game state, then taps the start panel, plays the level or lets go, depending
 * on that state. In a level the pilot supplies a heading, which is turned into a sideways slide,
 * or into a lift when it is time to throw, get unstuck or take a new grip. The count of frames
 * since the last lift is shared by menu and level and holds back the next press.
 */
#include "game/Bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "game/Bot/Angles.h"
#include "game/Controllers/GameController.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Gameplay/Enemy/EnemyController.h"
#include "game/Gameplay/MovingSphere.h"
#include "game/Models/GameModel.h"
#include "game/Views/StartScreenPanel.h"

namespace Bot {

namespace {

Gameplay::AgentController* firstLiveAgent(const engine::Runtime& runtime) {
    for (Gameplay::AgentController* agent : runtime.findAll<Gameplay::AgentController>()) {
        if (!agent->isDead()) {
            return agent;
        }
    }
    return nullptr;
}

// A leftover sideways drag smaller than this is not worth another grip.
constexpr float kRegripPixels = 2.0f;

} // namespace

// The settings member is declared ahead of the finger and the pilot, so it is already built when
// their initialisers read it.
AutoPlayer::AutoPlayer(engine::Runtime& runtime)
    : runtime_(runtime), finger_(engine::Input::of(runtime), settings.fingerMargin), pilot_(settings) {}

AutoPlayer& AutoPlayer::of(engine::Runtime& runtime) {
    return runtime.system<AutoPlayer>();
}

void AutoPlayer::setOn(bool on) {
    // Once the bot is off, onPhase returns early and would no longer raise a held finger, so it
    // has to come up here.
    if (on_ && !on) {
        lift();
    }
    on_ = on;
}

std::string AutoPlayer::describe(const Result& result) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(result.seconds));
    return "Bot: " + result.level + (result.outcome == Outcome::Won ? " won" : " lost") + " after " +
           seconds + " s" + (result.cause.empty() ? std::string() : " (" + result.cause + ")");
}

std::string AutoPlayer::describeUnfinished() const {
    const float played =
        lastState_ == Models::GameState::Game ? runtime_.time().time() - playStartTime_ : 0.0f;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(played));
    return "Bot: " + levelName() + " unfinished after " + seconds + " s";
}

void AutoPlayer::onPhase(engine::FramePhase phase) {
    if (phase != engine::FramePhase::Render || !on_) {
        return;
    }
    const Models::GameModel* model = gameModel();
    if (!model) {
        return;
    }
    // This comes before the switch so that the handlers see counters that belong to the current
    // state: zero frames on the first frame of a new one.
    trackState(model->State);
    if (tapping_) {
        // The start panel's tap: down for one frame, up at the next.
        tapping_ = false;
        lift();
        return;
    }
    if (!finger_.down()) {
        ++framesUp_;
    }
    switch (model->State) {
    case Models::GameState::StartMenu:
        playStartMenu();
        break;
    case Models::GameState::Game:
        playLevel();
        break;
    default:
        lift();
        break;
    }
}

void AutoPlayer::trackState(Models::GameState state) {
    if (state == lastState_) {
        ++framesInState_;
        return;
    }
    const float now = runtime_.time().time();
    // Only a step straight from Game to one of the two end states yields a result; leaving a level
    // any other way logs nothing.
    if (lastState_ == Models::GameState::Game &&
        (state == Models::GameState::LevelCompleted || state == Models::GameState::LevelFailed)) {
        Result result;
        result.outcome = state == Models::GameState::LevelCompleted ? Outcome::Won : Outcome::Lost;
        result.level = levelName();
        result.seconds = now - playStartTime_;
        // Without a sighting in this level the height would be left over from an earlier one, so
        // the cause stays empty. A last height of 0.4 reads as a fall, 3.0 as a shot.
        if (result.outcome == Outcome::Lost && agentSeen_) {
            // Below the kill height within a frame's fall of it, or hit down to nothing.
            result.cause = lastHeightAboveKill_ < 1.0f ? "fell" : "shot";
        }
        engine::Log::info(describe(result));
        lastResult_ = std::move(result);
    }
    if (state == Models::GameState::Game) {
        playStartTime_ = now;
        slowTime_ = 0.0f;
        // Forgetting the old position keeps the jump to a new level's start from being measured as
        // speed.
        lastSpherePosition_.reset();
        agentSeen_ = false;
    }
    lastState_ = state;
    framesInState_ = 0;
}

void AutoPlayer::playStartMenu() {
    // A finger still held on entering the menu must come up first, since a tap needs a fresh
    // press.
    if (finger_.down()) {
        lift();
        return;
    }
    if (framesInState_ < settings.startTapDelayFrames || framesUp_ < settings.repressFrames) {
        return;
    }
    const auto* panel = runtime_.find<Views::StartScreenPanel>();
    if (!panel) {
        return;
    }
    finger_.press(engine::UiSystem::screenCenter(panel->sceneObject()));
    tapping_ = true;
}

void AutoPlayer::playLevel() {
    Gameplay::AgentController* agent = firstLiveAgent(runtime_);
    // A missing agent leaves the sphere null too, so the check below stops before it reads canMove
    // through a null agent.
    Gameplay::MovingSphere* sphere = agent ? agent->movement.get() : nullptr;
    auto* physics = runtime_.findSystem<engine::PhysicsWorld>();
    if (!sphere || !physics || !agent->canMove) {
        lift();
        return;
    }
    const glm::vec3 spherePosition = sphere->transform().position();
    // Recorded before the target checks, so the cause of a loss is known even if no enemy was left
    // to chase.
    agentSeen_ = true;
    lastHeightAboveKill_ = spherePosition.y - agent->killHeight;
    const std::vector<Gameplay::EnemyController*> enemies = runtime_.findAll<Gameplay::EnemyController>();
    const Gameplay::EnemyController* target = Pilot::nearestEnemy(enemies, spherePosition);
    if (!target) {
        lift(); // nothing left to go for
        return;
    }
    if (!finger_.down()) {
        pressAgain();
        return;
    }
    if (engine::Input::of(runtime_).pointerClaimed()) {
        lift(); // the press landed on the UI: it steers nothing
        return;
    }
    const GroundProbe probe(*physics, settings);
    const bool coolingDown = !throwReady(*agent);
    const Pilot::Plan plan = pilot_.plan(*agent, *sphere, target, enemies, coolingDown, probe);
    // stuck() stands first because it also updates the speed history; behind the throw test,
    // short-circuiting would skip that update.
    if (stuck(spherePosition) || (plan.targetInThrowReach && throwReady(*agent))) {
        lift(); // a release: the agent throws (when its cooldown allows) and a stuck one gets going
        return;
    }
    steer(*agent, plan.heading);
}

void AutoPlayer::pressAgain() {
    if (framesUp_ < settings.repressFrames) {
        return;
    }
    const glm::vec2 screen = finger_.screen();
    const float margin = screen.x * settings.fingerMargin;
    // The side chosen by steer() leaves a whole stroke free: on a screen 1000 wide with a margin
    // of 100, +1 presses at 100, -1 at 900 and 0 at 500.
    const float x = pressSide_ > 0.0f ? margin : pressSide_ < 0.0f ? screen.x - margin : screen.x * 0.5f;
    finger_.press({x, screen.y * settings.fingerHeight});
    // The side serves one press only, so a grip after a throw starts from the middle. Clearing the
    // slow time gives the new grip its full stuckTime.
    pressSide_ = 0.0f;
    slowTime_ = 0.0f;
}

glm::vec3 AutoPlayer::inputDirection(const Gameplay::AgentController& agent,
                                     const glm::vec3& worldHeading) const {
    const Gameplay::MovingSphere* sphere = agent.movement.get();
    const engine::SceneObject* space = sphere ? sphere->playerInputSpace.get() : nullptr;
    if (!space) {
        return worldHeading;
    }
    // Expresses the heading along the input space's own right and forward axes, the frame in which
    // steer() compares it with the agent's moveAngle.
    return {glm::dot(worldHeading, space->transform().right()), 0.0f,
            glm::dot(worldHeading, space->transform().forward())};
}

void AutoPlayer::steer(const Gameplay::AgentController& agent, const glm::vec3& heading) {
    const float dt = runtime_.time().deltaTime();
    const float width = finger_.screen().x;
    // Sensitivity and frame time are divisors below, so a zero in either must leave here.
    if (heading == glm::vec3(0.0f) || dt <= 0.0f || agent.sensitivity == 0.0f || width <= 0.0f) {
        return;
    }
    const glm::vec3 input = inputDirection(agent, heading);
    // Wrapping picks the shorter way round: from -170 to 170 degrees the raw difference is 340,
    // the turn is -20.
    const float turn = wrapAngle(std::atan2(input.z, input.x) - agent.moveAngle);
    // The agent turns by -dx × sensitivity × frame time, dx in screen units (the width spans 2).
    const float pointerPixels = -turn / (agent.sensitivity * dt) * width * 0.5f;
    // The gain is set before it is read back, because the slide is measured in finger travel: at a
    // gain of 0.5, a wanted 100 pixels of pointer movement becomes a slide of 200.
    finger_.setStrokeGain(strokeGain(agent.sensitivity, dt));
    const float pixels = pointerPixels / finger_.strokeGain();
    // Both tests matter: a tiny correction at the margin is no reason to let go, while 30 pixels
    // wanted with 1 left is.
    if (std::abs(pixels) > kRegripPixels && finger_.room(pixels) < kRegripPixels) {
        // At the end of a stroke: lift and grip again on the far side to go on turning. (Not in the
        // frame of a slide: a move and a lift in one frame reach the agent as a lift alone, and the move
        // is lost.)
        pressSide_ = pixels > 0.0f ? 1.0f : -1.0f;
        lift();
        return;
    }
    finger_.slide(pixels);
}

float AutoPlayer::strokeGain(float sensitivity, float dt) const {
    // A stroke between the margins may turn the agent by strokeTurn at most.
    const float strokeTurn = settings.strokeUnits() * std::abs(sensitivity) * dt;
    // If a full stroke would turn the agent 180 degrees and the limit is 90, the gain is 0.5.
    // Strokes already under the limit keep a gain of 1, as does a zero sensitivity or frame time,
    // which would otherwise divide by zero.
    return strokeTurn > 0.0f ? std::min(1.0f, glm::radians(settings.strokeTurn) / strokeTurn) : 1.0f;
}

bool AutoPlayer::throwReady(const Gameplay::AgentController& agent) const {
    // With a delay of 2 s and a margin of 0.1 s, the bot counts a throw as ready 2.1 s after the
    // last bomb.
    return runtime_.time().time() - agent.lastBombSpawnTime >=
           agent.spawnBombDelay + settings.throwCooldownMargin;
}

bool AutoPlayer::stuck(const glm::vec3& spherePosition) {
    const float dt = runtime_.time().deltaTime();
    // The first sighting has nothing to compare with, and a frame of zero length has no speed;
    // both leave the slow time as it was.
    if (lastSpherePosition_ && dt > 0.0f) {
        const glm::vec3 moved = spherePosition - *lastSpherePosition_;
        // Height is left out, so a sphere dropping straight down counts as slow.
        const float speed = glm::length(glm::vec3(moved.x, 0.0f, moved.z)) / dt;
        slowTime_ = speed < settings.stuckSpeed ? slowTime_ + dt : 0.0f;
    }
    lastSpherePosition_ = spherePosition;
    if (slowTime_ >= settings.stuckTime) {
        // Starting over makes this fire once per stuckTime rather than on every frame that
        // follows.
        slowTime_ = 0.0f;
        return true;
    }
    return false;
}

void AutoPlayer::lift() {
    // Callers may ask for a lift on every frame. Resetting the count only when the finger was down
    // lets it grow to repressFrames; otherwise the next press would never come.
    if (finger_.down()) {
        finger_.lift();
        framesUp_ = 0;
    }
}

const Models::GameModel* AutoPlayer::gameModel() const {
    if (const auto* controller = runtime_.find<Controllers::GameController>();
        controller && controller->GameModel()) {
        return controller->GameModel();
    }
    // The search is by GameModel's own type, which is what the downcast relies on. A null result
    // stays null, and onPhase then skips the frame.
    return static_cast<const Models::GameModel*>(
        runtime_.assets().findLoadedOfType(Models::GameModel::staticType()));
}

std::string AutoPlayer::levelName() const {
    const engine::Scene* scene = runtime_.activeScene();
    return scene ? scene->name() : std::string("(no level)");
}

} // namespace Bot
