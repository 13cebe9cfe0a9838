#include "game/Kernel/Analysis/HyperAnalytics.h"

#include <cstdint>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Models/GameModel.h"

void HyperAnalytics::OnCreate() {
    if (!gameModel) {
        engine::Log::error("HyperAnalytics: no gameModel set on '" + sceneObject().name() +
                           "'; level and tutorial events are not reported");
        return;
    }
    if (!Analytics) {
        engine::Log::error("HyperAnalytics: no Analytics set on '" + sceneObject().name() +
                           "'; level and tutorial events are not reported");
    }
    gameModel->StateChangedEvent.subscribe(this, &HyperAnalytics::GameModelStateChangedEvent);
}

void HyperAnalytics::OnDestroy() {
    // The model is held by plain pointer, so it must still be alive here if it was found at
    // creation.
    if (gameModel) {
        gameModel->StateChangedEvent.unsubscribe(this, &HyperAnalytics::GameModelStateChangedEvent);
    }
}

void HyperAnalytics::GameModelStateChangedEvent() {
    Kernel::Analysis::Analytics* analytics = Analytics.get();
    if (!analytics) {
        return;
    }
    using Models::GameState;
    const int32_t level = gameModel->Level;
    switch (gameModel->State) {
    case GameState::TutorialStep1Started:
        analytics->TutorialStepStarted(1);
        break;
    case GameState::TutorialStep2Started:
        analytics->TutorialStepStarted(2);
        break;
    case GameState::TutorialStep1Completed:
        analytics->TutorialStepCompleted(1);
        break;
    case GameState::TutorialStep2Completed:
        analytics->TutorialStepCompleted(2);
        break;
    case GameState::TutorialStep1Failed:
        analytics->TutorialStepFailed(1);
        break;
    case GameState::TutorialStep2Failed:
        analytics->TutorialStepFailed(2);
        break;
    case GameState::Game:
        analytics->LevelStarted(level);
        break;
    case GameState::LevelCompleted:
        // The victory has already moved the model on to the next level. Wraps like the model's counter.
        analytics->LevelCompleted(static_cast<int32_t>(static_cast<uint32_t>(level) - 1u));
        break;
    case GameState::LevelFailed:
        analytics->LevelFailed(level);
        break;
    // The remaining states have no analytics event of their own and pass silently.
    default:
        break;
    }
}

ENGINE_DEFINE_TYPE(HyperAnalytics)

void HyperAnalytics::describe(engine::TypeBuilder<HyperAnalytics>& t) {
    t.field("Analytics", &HyperAnalytics::Analytics);
    t.field("gameModel", &HyperAnalytics::gameModel);
}
