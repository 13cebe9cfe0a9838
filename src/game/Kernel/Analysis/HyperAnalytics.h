#pragma once

#include "engine/core/objects/Handle.h"
#include "game/Kernel/Analysis/Analytics.h"
#include "game/Kernel/Singleton.h"

namespace Models {
class GameModel;
}

// Turns the game model's state changes into level and tutorial events of the analytics facade.
class HyperAnalytics : public Kernel::Singleton<HyperAnalytics> {
    ENGINE_TYPE(HyperAnalytics, Kernel::Singleton<HyperAnalytics>)

public:
    // Set on the scene object.
    engine::Handle<Kernel::Analysis::Analytics> Analytics;
    // The model of the first live game controller, found on creation.
    Models::GameModel* gameModel = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

    static void describe(engine::TypeBuilder<HyperAnalytics>& t);

private:
    void GameModelStateChangedEvent();
};
