/*
 * Records where its object has been and turns those points into a strip that faces the camera.
 * Enabling and disabling the component add it to and remove it from the Renderer system, if the
 * runtime has one. Each late update samples the position and stores the time; buildStrip() only
 * reads that state, so it can run for several cameras in one frame.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_DEFINE_TYPE(TrailRenderer)

void TrailRenderer::describe(TypeBuilder<TrailRenderer>& t) {
    t.field("time", &TrailRenderer::time).attach(FieldCheck::range(0.001, FieldLimits::duration));
    t.field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .attach(FieldCheck::nonNegative(FieldLimits::length));
    t.field("widthMultiplier", &TrailRenderer::widthMultiplier)
        .attach(FieldCheck::nonNegative(FieldLimits::length));
    t.field("widthCurve", &TrailRenderer::widthCurve);
    t.field("colorGradient", &TrailRenderer::colorGradient);
    t.field("emitting", &TrailRenderer::emitting);
    t.field("material", &TrailRenderer::material);
    t.operation("clear", &TrailRenderer::clear);
    t.property("pointCount", &TrailRenderer::pointCount);
}

void TrailRenderer::clear() {
    points_.clear();
}

void TrailRenderer::sample(float now) {
    now_ = now;
    // The floor also keeps the age division in buildStrip(), which repeats it, from dividing by
    // zero.
    const float keep = std::max(time, 0.001f);
    // Points are appended in time order, so the first one young enough marks the cut; when none
    // is, the whole list goes.
    const auto old =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born <= keep; });
    points_.erase(points_.begin(), old);
    // Tested after the old points are dropped, so a trail that stops emitting still runs out.
    if (!emitting) {
        return;
    }
    const glm::vec3 here = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back({here, now});
    }
}

void TrailRenderer::buildStrip(const glm::vec3& eye, std::vector<ColoredVertex>& out) const {
    // The object's own position ends the ribbon while emitting, so it never lags behind by a point.
    const glm::vec3 head = transform().position();
    const bool withHead = emitting && !points_.empty() && points_.back().position != head;
    const size_t n = points_.size() + (withHead ? 1 : 0);
    if (n < 2) {
        return;
    }
    auto at = [&](size_t i) { return i < points_.size() ? points_[i].position : head; };
    auto bornAt = [&](size_t i) { return i < points_.size() ? points_[i].born : now_; };
    const float keep = std::max(time, 0.001f);
    const bool shaped = !widthCurve.keys.empty();
    glm::vec3 lastSide(1.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = at(i);
        // Direction through the neighbours, clamped at the ends: with n = 3, point 0 uses 1 minus
        // 0, point 1 uses 2 minus 0, and point 2 uses 2 minus 1.
        const glm::vec3 along = at(std::min(i + 1, n - 1)) - at(i > 0 ? i - 1 : 0);
        glm::vec3 side = glm::cross(along, eye - p);
        const float length = glm::length(side);
        // Seen end-on, or two points on one spot: keep the previous direction.
        side = length > 1e-6f ? side / length : lastSide;
        lastSide = side;
        // With time = 5, a point born 2 seconds before the last sample gets t = 0.4; the head is
        // born at now_ and gets 0.
        const float t = std::clamp((now_ - bornAt(i)) / keep, 0.0f, 1.0f);
        const float half = 0.5f * widthMultiplier * (shaped ? widthCurve.evaluate(t) : 1.0f);
        const Color c = colorGradient.evaluate(t);
        out.push_back({p - side * half, c});
        out.push_back({p + side * half, c});
    }
}

void TrailRenderer::OnEnable() {
    if (Renderer* renderer = runtime().findSystem<Renderer>()) {
        renderer->addTrail(*this);
    }
}

void TrailRenderer::OnDisable() {
    if (Renderer* renderer = runtime().findSystem<Renderer>()) {
        renderer->removeTrail(*this);
    }
}

void TrailRenderer::OnLateUpdate() {
    sample(runtime().time().time());
}

} // namespace engine
