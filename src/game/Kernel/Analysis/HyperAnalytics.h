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
    // Set on the scene object: the game model whose state changes are reported (the game controller's).
    Models::GameModel* gameModel = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

    static void describe(engine::TypeBuilder<HyperAnalytics>& t);

private:
    void GameModelStateChangedEvent();
};
