#pragma once

#include "engine/core/loop/Runtime.h"
#include "engine/platform/HeadlessLoop.h"
#include "game/Controllers/GameController.h"
#include "game/Models/GameModel.h"

// The game's model, or null before the boot scene's controller exists.
inline Models::GameModel* benchGameModel(engine::Runtime& rt) {
    auto* c = rt.find<Controllers::GameController>();
    return c ? c->GameModel() : nullptr;
}

// Runs frames until the game's model is in `state` (at most 1000); the number of frames it took.
inline int framesUntil(engine::HeadlessLoop& loop, engine::Runtime& rt, Models::GameState state) {
    int frames = 0;
    while (!(benchGameModel(rt) && benchGameModel(rt)->State == state) && frames < 1000) {
        loop.frame();
        ++frames;
    }
    return frames;
}
