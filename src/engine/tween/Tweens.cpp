/*
 * Turns each tween request into a filled slot of one shared TweenPool and hands back a Tween
 * handle naming that slot. Transform tweens go through transformSlot, punches and shakes through
 * oscillationSlot on top of it, and the rest call create themselves. A factory stores the goal and
 * settings but, apart from value, no start value, because the start is read when the tween begins.
 * onPhase then drives the pool once per tween phase.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/tween/TweenPool.h"

namespace engine {

namespace {

using Kind = TweenPool::Kind;

// Binds the tween to the scene object, not to the transform, which is why killAll for a transform
// looks up its scene object. Callers fill in the fields of their kind through the returned
// reference before making the handle.
TweenPool::Slot& transformSlot(TweenPool& pool, Kind kind, Transform& transform, const glm::vec3& to,
                               float duration) {
    TweenPool::Slot& s = pool.create(kind, &transform.sceneObject(), duration);
    s.transform = &transform;
    s.to = to;
    return s;
}

// Punches and shakes swing around the start by an amount, `vibrato` times over the duration.
TweenPool::Slot& oscillationSlot(TweenPool& pool, Kind kind, Transform& transform, const glm::vec3& amount,
                                 float duration, int vibrato) {
    // These kinds have no goal to reach, so `to` gets zero and the size of the swing goes into
    // `amount`.
    TweenPool::Slot& s = transformSlot(pool, kind, transform, glm::vec3(0.0f), duration);
    s.amount = amount;
    // At least one swing: 0 or -3 becomes 1, while 10 stays 10.
    s.vibrato = static_cast<float>(std::max(1, vibrato));
    return s;
}

} // namespace

// The pool must be owned by a shared_ptr: its handle method calls weak_from_this, which would give
// an empty reference otherwise.
Tweens::Tweens(Runtime& runtime) : runtime_(runtime), pool_(std::make_shared<TweenPool>()) {}

Tweens::~Tweens() = default;

Tweens& Tweens::of(Runtime& runtime) {
    return runtime.system<Tweens>();
}

void Tweens::onPhase(FramePhase phase) {
    if (phase == FramePhase::Tweens) {
        const Time& time = runtime_.time();
        // Both deltas go along because each slot picks its own through ignoreTimeScale.
        pool_->step(time.deltaTime(), time.unscaledDeltaTime());
    }
}

Tween Tweens::moveTo(Transform& transform, const glm::vec3& position, float duration) {
    return pool_->handle(transformSlot(*pool_, Kind::Move, transform, position, duration));
}

Tween Tweens::moveLocalTo(Transform& transform, const glm::vec3& localPosition, float duration) {
    return pool_->handle(transformSlot(*pool_, Kind::MoveLocal, transform, localPosition, duration));
}

Tween Tweens::scaleTo(Transform& transform, const glm::vec3& localScale, float duration) {
    return pool_->handle(transformSlot(*pool_, Kind::Scale, transform, localScale, duration));
}

Tween Tweens::rotateLocalTo(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    TweenPool::Slot& s = transformSlot(*pool_, Kind::RotateLocal, transform, eulerDegrees, duration);
    // The goal is this quaternion; the Euler angles that transformSlot left in `to` are not a
    // rotation to blend towards.
    s.toRotation = Rotation::fromEuler(eulerDegrees);
    return pool_->handle(s);
}

Tween Tweens::punchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                            float elasticity) {
    TweenPool::Slot& s = oscillationSlot(*pool_, Kind::PunchPosition, transform, punch, duration, vibrato);
    // Elasticity is a share of the swing, so 1.5 becomes 1, and -0.2 becomes 0, which keeps the
    // swing on the punch side of the start.
    s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return pool_->handle(s);
}

Tween Tweens::punchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                         float elasticity) {
    TweenPool::Slot& s = oscillationSlot(*pool_, Kind::PunchScale, transform, punch, duration, vibrato);
    s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return pool_->handle(s);
}

// Randomness and fadeOut keep the slot's defaults here and in shakeRotation: freely drawn offsets
// that fade out.
Tween Tweens::shakePosition(Transform& transform, const glm::vec3& strength, float duration, int vibrato) {
    return pool_->handle(
        oscillationSlot(*pool_, Kind::ShakePosition, transform, strength, duration, vibrato));
}

Tween Tweens::shakeRotation(Transform& transform, const glm::vec3& strength, float duration, int vibrato) {
    return pool_->handle(
        oscillationSlot(*pool_, Kind::ShakeRotation, transform, strength, duration, vibrato));
}

Tween Tweens::shakeScale(Transform& transform, const glm::vec3& strength, float duration, int vibrato,
                         float randomness, bool fadeOut) {
    TweenPool::Slot& s = oscillationSlot(*pool_, Kind::ShakeScale, transform, strength, duration, vibrato);
    // 180 already means a free draw, so 250 is cut to 180; at 0 each offset points exactly
    // opposite to the one before.
    s.randomness = std::clamp(randomness, 0.0f, 180.0f);
    s.fadeOut = fadeOut;
    return pool_->handle(s);
}

Tween Tweens::jumpTo(Transform& transform, const glm::vec3& position, float power, int jumps, float duration,
                     bool snapping) {
    TweenPool::Slot& s = transformSlot(*pool_, Kind::Jump, transform, position, duration);
    s.jumpPower = power;
    // A count of 0 or less still gives one hop.
    s.jumps = std::max(1, jumps);
    s.snapping = snapping;
    return pool_->handle(s);
}

Tween Tweens::jumpLocalTo(Transform& transform, const glm::vec3& localPosition, float power, int jumps,
                          float duration, bool snapping) {
    TweenPool::Slot& s = transformSlot(*pool_, Kind::JumpLocal, transform, localPosition, duration);
    s.jumpPower = power;
    s.jumps = std::max(1, jumps);
    s.snapping = snapping;
    return pool_->handle(s);
}

Tween Tweens::fadeTo(Material& material, float alpha, float duration, std::string_view property) {
    TweenPool::Slot& s = pool_->create(Kind::MaterialAlpha, &material, duration);
    s.material = &material;
    // Copied into the slot's own string, since the view may point to text that is gone before the
    // tween ends.
    s.property.assign(property);
    s.toValue = alpha;
    return pool_->handle(s);
}

Tween Tweens::colorTo(Material& material, const Color& color, float duration, std::string_view property) {
    TweenPool::Slot& s = pool_->create(Kind::MaterialColor, &material, duration);
    s.material = &material;
    s.property.assign(property);
    s.toColor = color;
    return pool_->handle(s);
}

// Only the goal is stored; the getter supplies the start. Binding to the target ends the calls
// once it is gone, but other things the two functions capture need their own lifetime guarantee.
Tween Tweens::floatTo(Object& target, std::function<float()> getter, std::function<void(float)> setter,
                      float to, float duration) {
    TweenPool::Slot& s = pool_->create(Kind::FloatProperty, &target, duration);
    s.getFloat = std::move(getter);
    s.setFloat = std::move(setter);
    s.toValue = to;
    return pool_->handle(s);
}

Tween Tweens::colorTo(Object& target, std::function<Color()> getter, std::function<void(const Color&)> setter,
                      const Color& to, float duration) {
    TweenPool::Slot& s = pool_->create(Kind::ColorProperty, &target, duration);
    s.getColor = std::move(getter);
    s.setColor = std::move(setter);
    s.toColor = to;
    return pool_->handle(s);
}

// With no target, no object's destruction ends this tween: whatever onValue captures must outlive
// it, or the caller must kill it through the handle. There is no getter either, so the start is
// given here.
Tween Tweens::value(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenPool::Slot& s = pool_->create(Kind::Value, nullptr, duration);
    s.fromValue = from;
    s.toValue = to;
    s.setFloat = std::move(onValue);
    return pool_->handle(s);
}

Tween Tweens::delayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    // The wait is the tween's duration, not its delay, and fn sits in the completion callback.
    // With scaled time at half speed, 2 seconds take 4 real ones unless ignoreTimeScale is set.
    TweenPool::Slot& s = pool_->create(Kind::Call, nullptr, seconds);
    s.complete = std::move(fn);
    s.ignoreTimeScale = ignoreTimeScale;
    return pool_->handle(s);
}

int Tweens::killAll(const Object& target, bool complete) {
    return pool_->killAll(target, complete);
}

int Tweens::killAll(const Transform& transform, bool complete) {
    // Also takes in generic tweens bound to the same scene object, but not those of its materials,
    // which are bound to the material.
    return pool_->killAll(transform.sceneObject(), complete);
}

size_t Tweens::activeCount() const {
    return pool_->activeCount();
}

} // namespace engine
