/*
 * Drives the pulse from a countdown: Bump() fills it, and OnUpdate() turns what is left of it into
 * a scale each frame. OnStart() records the two scales that are blended between.
 */
#include "game/ProtoUI/Bumpable.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace OstrelProtoUI::Core {

ENGINE_DEFINE_TYPE(Bumpable)

void Bumpable::describe(engine::TypeBuilder<Bumpable>& t) {
    t.field("bumpScale", &Bumpable::bumpScale);
    t.field("bumpDuration", &Bumpable::bumpDuration)
        .attach(engine::FieldCheck::positive(engine::FieldLimits::duration));
    t.operation("Bump", &Bumpable::Bump);
}

void Bumpable::OnStart() {
    _startScale = transform().localScale();
    // Computed once, so a bumpScale changed after the start has no effect on later pulses.
    _maxScale = _startScale * bumpScale;
}

void Bumpable::Bump() {
    // A Bump() during a pulse restarts it from the start scale.
    transform().setLocalScale(_startScale);
    _countdown = bumpDuration;
}

void Bumpable::OnUpdate() {
    const float d = bumpDuration;
    // With a duration of 0.2 and 0.15 left, elapsed is 0.25 and t is 0.5: halfway up.
    const float elapsed = std::clamp((d - _countdown) / d, 0.0f, 1.0f);
    if (_countdown > d * 0.5f) {
        const float t = std::clamp(2.0f * elapsed, 0.0f, 1.0f);
        transform().setLocalScale(glm::mix(_startScale, _maxScale, t));
    } else if (_countdown > 0.0f) {
        const float t = std::clamp(2.0f * elapsed - 1.0f, 0.0f, 1.0f);
        transform().setLocalScale(glm::mix(_maxScale, _startScale, t));
    } else {
        transform().setLocalScale(_startScale);
    }
    _countdown -= runtime().time().deltaTime();
}

} // namespace OstrelProtoUI::Core
