#pragma once

#include <memory>

#include "engine/core/base/Contract.h"
#include "engine/core/objects/Scene.h"

namespace engine {

// A weak reference to a scene: reads empty once the scene has been unloaded and its record freed. Keep
// one instead of a Scene* across frames.
class SceneHandle {
public:
    SceneHandle() = default;
    SceneHandle(std::nullptr_t) {}
    SceneHandle(Scene* scene) : anchor_(scene ? scene->anchor_ : nullptr) {}

    Scene* get() const { return anchor_ ? *anchor_ : nullptr; }
    // Dereferencing an empty handle is a contract failure.
    Scene* operator->() const {
        Scene* scene = get();
        ENGINE_CHECK(scene != nullptr, "an empty scene handle is dereferenced");
        return scene;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const SceneHandle& other) const { return get() == other.get(); }
    bool operator==(const Scene* other) const { return get() == other; }

    void reset() { anchor_.reset(); }

private:
    std::shared_ptr<Scene*> anchor_;
};

} // namespace engine
