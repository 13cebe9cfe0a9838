#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/Bounds.h"

namespace engine {
class Component;
class SceneObject;
} // namespace engine

namespace Utils {

// Shortcuts for destroying scene objects and for their positions, scales and extent.
class GameObjectEx {
public:
    // Editor mode means no game is playing: nothing will reach the end of a frame, so Destroy acts at
    // once. Off (playing) by default.
    static void SetEditorMode(bool editor);
    static bool EditorMode();

    // Playing: the object (with its children) goes at the end of the current frame, so code later in
    // the frame can still read it. Editor mode: it goes now. Null is ignored.
    static void Destroy(engine::SceneObject* go);

    // A box starting as a point at the object's world position, grown over the active renderer bounds
    // and then the active collider bounds of the object and its descendants active in the hierarchy.
    static engine::Bounds GetBounds(const engine::SceneObject& g);

    // One component of the world position; the setters keep the other two.
    static float x(const engine::SceneObject& g);
    static float y(const engine::SceneObject& g);
    static float z(const engine::SceneObject& g);
    static void x(engine::SceneObject& g, float x);
    static void y(engine::SceneObject& g, float y);
    static void z(engine::SceneObject& g, float z);

    // One component of the local scale; the setters keep the other two.
    static float lsx(const engine::SceneObject& g);
    static float lsy(const engine::SceneObject& g);
    static float lsz(const engine::SceneObject& g);
    static void lsx(engine::SceneObject& g, float x);
    static void lsy(engine::SceneObject& g, float y);
    static void lsz(engine::SceneObject& g, float z);

    static glm::vec2 xy(const glm::vec3& v) { return {v.x, v.y}; }
    static glm::vec2 xz(const glm::vec3& v) { return {v.x, v.z}; }
    static glm::vec2 yz(const glm::vec3& v) { return {v.y, v.z}; }

    // Between the world positions of the two components' objects.
    static float Distance(const engine::Component& a, const engine::Component& b);
};

} // namespace Utils
