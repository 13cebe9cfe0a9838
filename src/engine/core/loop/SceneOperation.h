#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/base/GuardedCall.h"
#include "engine/core/objects/SceneHandle.h"

namespace engine {

// An asynchronous scene load or unload. Completes on a later frame; routines can wait for it.
class SceneOperation {
public:
    bool isDone() const { return done_; }
    bool succeeded() const { return succeeded_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // The scene loaded or unloaded: null when the request failed before a scene existed, and for an
    // unload once its callbacks have run (the unloaded scene's record is freed then).
    Scene* scene() const { return scene_.get(); }

    // Called once when the operation completes (at once when it already has). What a callback throws is
    // logged ("Scene operation: threw: <reason>") and the others still run.
    void onCompleted(std::function<void(SceneOperation&)> callback) {
        if (done_) {
            GuardedCall::run("Scene operation", nullptr, [&] { callback(*this); });
        } else {
            callbacks_.push_back(std::move(callback));
        }
    }

    void complete(bool succeeded, Scene* scene) {
        done_ = true;
        succeeded_ = succeeded;
        scene_ = scene;
        auto callbacks = std::move(callbacks_);
        for (auto& c : callbacks) {
            GuardedCall::run("Scene operation", nullptr, [&] { c(*this); });
        }
    }

private:
    bool done_ = false;
    bool succeeded_ = false;
    SceneHandle scene_;
    std::vector<std::function<void(SceneOperation&)>> callbacks_;
};

} // namespace engine
