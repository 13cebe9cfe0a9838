#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Curve.h"
#include "engine/core/objects/Gradient.h"
#include "engine/core/objects/Material.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// Leaves a ribbon behind its moving object: every frame (after the updates) it drops the points older
// than `time` seconds (game time) and, while `emitting`, adds the object's world position once it is at
// least `minVertexDistance` metres from the last point. The ribbon runs from the oldest point to the
// object, turned towards the camera, one triangle strip per camera; its width (metres) is
// `widthMultiplier` times `widthCurve` and its colour `colorGradient`, both read at a point's age over
// `time` (0 at the object, 1 at the end). Drawn unlit, tinted by the material's "_Color", in the
// material's queue (transparent without one). Points are kept in a buffer that grows to fit and is
// reused: a steady trail allocates nothing.
class TrailRenderer : public Component {
    ENGINE_TYPE(TrailRenderer, Component)

public:
    float time = 5.0f;              // seconds a point stays
    float minVertexDistance = 0.1f; // metres between points
    float widthMultiplier = 1.0f;   // metres
    Curve widthCurve;               // without keys the width stays
    Gradient colorGradient;
    bool emitting = true;
    Material* material = nullptr; // shared; its "_Color" tints the trail

    // Forgets every point; the trail starts again from where the object is.
    void clear();
    // Points kept (without the object's own position, which ends the ribbon while emitting).
    int32_t pointCount() const { return static_cast<int32_t>(points_.size()); }
    // World position (m) of kept point `index`, oldest first.
    glm::vec3 point(int32_t index) const { return points_.at(static_cast<size_t>(index)).position; }

    // Drops old points and adds the current position; OnLateUpdate does it with the game time.
    void sample(float now);
    // Appends the ribbon as a strip (two world-space vertices a point) facing a camera at `eye` (world).
    // Nothing with fewer than two points. Allocates only when `out` must grow.
    void buildStrip(const glm::vec3& eye, std::vector<ColoredVertex>& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    struct Point {
        glm::vec3 position{0.0f};
        float born = 0.0f; // game time, seconds
    };
    static void describe(TypeBuilder<TrailRenderer>& t);

    std::vector<Point> points_;
    float now_ = 0.0f;
};

} // namespace engine
