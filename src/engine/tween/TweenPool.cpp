/*
 * Keeps tweens in reusable slots and moves them forward once per step(). A slot becomes Active in
 * create(), Ended in end() and Free in release(), which also raises its generation so that old
 * handles stop matching. step() hands running tweens to advance(), which waits out the delay, lets
 * begin() read the start values, and then writes an eased value or, at the end, calls writeEnd()
 * and finish(). User callbacks run through guarded(); depth_ and stepping_ hold back the sweep in
 * settle() while slots are still in use.
 */
#include "engine/tween/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <glm/common.hpp>
#include <glm/ext/quaternion_common.hpp>

#include "engine/core/base/GuardedCall.h"
#include "engine/core/base/Random.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/Transform.h"

namespace engine {

namespace {

// Frame deltas are floats; ten steps of 0.1 s must finish a one-second tween.
constexpr double kTimeEpsilon = 1e-6;

// Exact at both ends, unlike a + (b - a) * t.
float lerp(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a * (1.0f - t) + b * t;
}
Color lerp(const Color& a, const Color& b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

glm::quat slerpShortest(const glm::quat& a, const glm::quat& b, float t) {
    // The ends bypass the slerp because its rounding, and that of normalize, could miss the stored
    // rotation by a few bits.
    if (t == 0.0f) {
        return a;
    }
    if (t == 1.0f) {
        return b;
    }
    // glm's slerp takes the shorter arc and extrapolates for eases that overshoot.
    return glm::normalize(glm::slerp(a, b, t));
}

glm::vec3 punchOffset(const glm::vec3& punch, float vibrato, float elasticity, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float wave = std::sin(2.0f * std::numbers::pi_v<float> * vibrato * t);
    if (wave < 0.0f) {
        wave *= elasticity;
    }
    // The fading envelope brings any vibrato back to the start at t = 1.
    return punch * (wave * (1.0f - t));
}

// A unit vector turned away from `from` by `degrees` about a random axis perpendicular to it.
glm::vec3 turnedAway(const glm::vec3& from, float degrees) {
    glm::vec3 axis = glm::cross(from, Random::insideUnitSphere());
    // The random vector was almost parallel to from, so the cross product has no usable direction.
    // A fixed axis takes over, chosen by from.x so that it is not parallel too.
    if (glm::length(axis) < 1e-4f) {
        axis = glm::cross(from, std::abs(from.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    return glm::normalize(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * from);
}

// Waypoint k of a shake with n segments: still at both ends, random (and fading, unless asked not to) in
// between. Below 180 degrees of randomness each offset swings back roughly opposite the previous one.
glm::vec3 shakeWaypoint(TweenPool::Slot& s, int k, int n) {
    if (k <= 0 || k >= n) {
        return glm::vec3(0.0f);
    }
    // With n = 4 and fading on, waypoints 1, 2 and 3 are scaled by 0.75, 0.5 and 0.25.
    const float fade = s.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
    if (s.randomness >= 180.0f) {
        return Random::insideUnitSphere() * s.amount * fade;
    }
    glm::vec3 dir;
    // No direction is stored before the first waypoint, so that one points anywhere; later ones
    // start from the reverse of the stored direction and turn by up to randomness degrees either
    // way.
    if (glm::length(s.shakeDir) < 1e-4f) {
        dir = Random::insideUnitSphere();
        dir = glm::length(dir) < 1e-4f ? glm::vec3(1, 0, 0) : glm::normalize(dir);
    } else {
        dir = turnedAway(-s.shakeDir, Random::range(-s.randomness, s.randomness));
    }
    s.shakeDir = dir;
    return dir * s.amount * fade;
}

glm::vec3 shakeOffset(TweenPool::Slot& s, float t) {
    int n = std::max(1, static_cast<int>(std::lround(s.vibrato)));
    float along = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n);
    // At t = 1 the product equals n, one past the last segment, so it is held at n - 1 and the
    // blend below reaches that segment's end.
    int segment = std::min(static_cast<int>(along), n - 1);
    if (segment != s.shakeSegment) {
        // Moving on by one keeps the shared waypoint, so the path stays continuous.
        s.shakeA = segment == s.shakeSegment + 1 ? s.shakeB : shakeWaypoint(s, segment, n);
        s.shakeB = shakeWaypoint(s, segment + 1, n);
        s.shakeSegment = segment;
    }
    return lerp(s.shakeA, s.shakeB, along - static_cast<float>(segment));
}

glm::vec3 jumpPosition(const TweenPool::Slot& s, float t) {
    glm::vec3 p = lerp(s.from, s.to, t);
    // With 2 jumps, t = 0.25 gives hops 0.5 and phase 0.5, the top of the first hop. At t = 1 the
    // phase is 0, so the arc adds nothing and the path ends on the goal. The clamp keeps an
    // overshooting ease from starting an extra hop.
    float hops = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(s.jumps);
    float phase = hops - std::floor(hops);
    // A parabola per hop, peaking at jumpPower halfway through it.
    p.y += s.jumpPower * 4.0f * phase * (1.0f - phase);
    if (s.snapping) {
        p = glm::round(p);
    }
    return p;
}

} // namespace

// A callback that throws is logged with the tween's target and stops its tween only.
template <class F> void TweenPool::guarded(Slot& s, F&& call) {
    // While depth_ is above zero settle() releases nothing, so a callback that kills tweens, even
    // its own, cannot have this slot cleared or reused beneath it.
    ++depth_;
    if (!GuardedCall::run("Tween", s.target.get(), std::forward<F>(call))) {
        end(s);
    }
    --depth_;
}

TweenPool::TweenPool(size_t reserve) {
    chunks_.reserve(std::max<size_t>(16, reserve / kChunkSize + 1));
    while (capacity() < reserve) {
        addChunk();
    }
}

TweenPool::~TweenPool() = default;

// Slots live in separately allocated chunks, so growth moves only the chunk pointers. References
// to slots held by step() or advance() stay valid when a callback creates more tweens.
void TweenPool::addChunk() {
    chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
}

// Takes the most recently freed slot, or the next untouched one, and resets its settings to their
// defaults. The generation is left alone, since release() has already moved it past the old
// handles. The callbacks are not reset here either, because release() emptied them.
TweenPool::Slot& TweenPool::create(Kind kind, Object* target, float duration) {
    uint32_t index;
    if (freeHead_ != kNone) {
        index = freeHead_;
        freeHead_ = at(index).nextFree;
    } else {
        if (count_ == capacity()) {
            addChunk();
        }
        index = count_++;
        at(index).index = index;
    }
    Slot& s = at(index);
    // Serials grow in creation order whatever slot is used, which lets a pass tell tweens born
    // during it from older ones.
    s.serial = nextSerial_++;
    s.state = State::Active;
    s.kind = kind;
    s.ease = defaultEase;
    s.loopType = LoopType::Restart;
    s.ignoreTimeScale = false;
    s.paused = false;
    s.started = false;
    s.loops = 1;
    s.cycle = 0;
    s.duration = std::max(0.0f, duration);
    s.delayLeft = 0.0;
    s.cycleTime = 0.0;
    // Remembers that there was a target, so targetUsable() can tell a tween that never had one
    // from a tween whose target has gone.
    s.bound = target != nullptr;
    s.target = Handle<Object>(target);
    s.transform = nullptr;
    s.material = nullptr;
    s.property.clear();
    s.from = s.to = s.amount = glm::vec3(0.0f);
    s.fromRotation = s.toRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    s.fromColor = s.toColor = Color{};
    s.fromValue = s.toValue = 0.0f;
    s.vibrato = 0.0f;
    s.elasticity = 1.0f;
    s.jumpPower = 0.0f;
    s.jumps = 1;
    s.snapping = false;
    s.shakeSegment = -1;
    s.shakeA = s.shakeB = glm::vec3(0.0f);
    s.randomness = 180.0f;
    s.fadeOut = true;
    s.shakeDir = glm::vec3(0.0f);
    ++active_;
    return s;
}

TweenPool::Slot* TweenPool::find(uint32_t index, uint32_t generation) {
    if (index >= count_) {
        return nullptr;
    }
    Slot& s = at(index);
    // A tween whose target is gone reads as ended before the next step stops it.
    return s.generation == generation && s.state == State::Active && targetUsable(s) ? &s : nullptr;
}

// Visits the slots by index. A tween that ends by its own turn is released at once, and its slot
// may be reused within the same pass. One that a later tween's callback ends, at an index already
// visited, waits for the settle() at the bottom. A call from inside a callback returns
// immediately.
void TweenPool::step(float scaledDelta, float unscaledDelta) {
    if (stepping_) {
        return;
    }
    stepping_ = true;
    // Tweens created from callbacks during this pass wait for the next one.
    const uint64_t newest = nextSerial_;
    for (uint32_t i = 0; i < count_; ++i) {
        Slot& s = at(i);
        if (s.state == State::Active && s.serial < newest) {
            if (!targetUsable(s)) {
                // A tween that lost its target stops without a final write or a completion
                // callback, even while paused.
                end(s);
            } else if (!s.paused) {
                advance(s, s.ignoreTimeScale ? unscaledDelta : scaledDelta);
            }
        }
        if (s.state == State::Ended) {
            release(s);
        }
    }
    stepping_ = false;
    settle();
}

// Moves one tween on by delta seconds. The order matters: delay, start values, value, update
// callback, completion. The state is tested again after steps that run user code, because a
// callback may throw or kill the tween.
void TweenPool::advance(Slot& s, double delta) {
    if (s.delayLeft > 0.0) {
        s.delayLeft -= delta;
        if (s.delayLeft > kTimeEpsilon) {
            return;
        }
        // Time beyond the delay goes into the motion: with 0.2 s left and a delta of 0.5, the
        // tween starts 0.3 s in.
        delta = std::max(0.0, -s.delayLeft);
        s.delayLeft = 0.0;
    }
    if (!s.started) {
        begin(s);
        if (s.state != State::Active) {
            return;
        }
    }

    s.cycleTime += delta;
    bool finished = false;
    if (s.cycleTime >= s.duration - kTimeEpsilon) {
        // A tween without length ends on its first step, even with endless loops, and never
        // reaches the divisions by duration below.
        if (s.duration <= kTimeEpsilon) {
            finished = true;
        } else {
            // A long frame can span several cycles. With duration 0.5, 3 loops and cycleTime 1.2,
            // passed is 2, so cycle becomes 2 and 0.2 s remain of the last cycle. The epsilon can
            // round a cycle up slightly early, leaving a tiny negative remainder that max() turns
            // into 0.
            auto passed = static_cast<int64_t>(std::floor((s.cycleTime + kTimeEpsilon) / s.duration));
            if (s.loops >= 0 && s.cycle + passed >= std::max(1, s.loops)) {
                finished = true;
            } else {
                s.cycle += passed;
                s.cycleTime = std::max(0.0, s.cycleTime - static_cast<double>(passed) * s.duration);
            }
        }
    }

    if (finished) {
        writeEnd(s);
    } else {
        auto t = static_cast<float>(s.cycleTime / s.duration);
        // Odd cycles run backwards. Progress is mirrored before easing, so the way back retraces
        // the same eased path.
        if (s.loopType == LoopType::Yoyo && s.cycle % 2 == 1) {
            t = 1.0f - t;
        }
        write(s, evaluateEase(s.ease, t));
    }
    if (s.state == State::Active && s.update) {
        // Held outside the slot while it runs, so the callback may replace itself through its handle.
        std::function<void()> running;
        running.swap(s.update);
        guarded(s, running);
        // Empty means the callback installed no successor, so the old one goes back. Otherwise the
        // new one stays and the old one is dropped.
        if (!s.update) {
            s.update.swap(running);
        }
    }
    // If the update callback killed the tween, with or without completion, the state is no longer
    // Active and completion does not run again.
    if (finished && s.state == State::Active) {
        finish(s);
    }
}

bool TweenPool::targetUsable(const Slot& s) const {
    if (!s.bound) {
        return true;
    }
    const Object* o = s.target.get();
    return o && !o->destroyPending();
}

// Reads the start values once, when the delay is over, so later cycles reuse them. Callers check
// targetUsable() first because the stored transform and material are used directly. A getter that
// throws ends the tween, which is why callers look at the state afterwards.
void TweenPool::begin(Slot& s) {
    s.started = true;
    s.delayLeft = 0.0;
    switch (s.kind) {
    case Kind::Move:
    case Kind::Jump:
        s.from = s.transform->position();
        break;
    case Kind::MoveLocal:
    case Kind::JumpLocal:
    case Kind::PunchPosition:
    case Kind::ShakePosition:
        s.from = s.transform->localPosition();
        break;
    case Kind::Scale:
    case Kind::PunchScale:
    case Kind::ShakeScale:
        s.from = s.transform->localScale();
        break;
    case Kind::ShakeRotation:
    case Kind::RotateLocal:
        s.fromRotation = s.transform->localRotation();
        break;
    case Kind::MaterialColor:
        s.fromColor = s.material->color(s.property);
        break;
    case Kind::MaterialAlpha:
        s.fromValue = s.material->color(s.property).a;
        break;
    case Kind::FloatProperty:
        if (s.getFloat) {
            guarded(s, [&s] { s.fromValue = s.getFloat(); });
        }
        break;
    case Kind::ColorProperty:
        if (s.getColor) {
            guarded(s, [&s] { s.fromColor = s.getColor(); });
        }
        break;
    case Kind::Call:
    case Kind::Value:
        // Nothing is read from outside; Value starts from the fromValue already in its slot.
        break;
    }
}

// Applies one eased progress to whatever the kind drives. The progress can leave 0..1 with the
// Back eases: plain blends then run past the goal, while punches, shakes and the hop arc clamp it.
void TweenPool::write(Slot& s, float eased) {
    switch (s.kind) {
    case Kind::Call:
        break;
    case Kind::Value:
    case Kind::FloatProperty: {
        float v = lerp(s.fromValue, s.toValue, eased);
        if (s.setFloat) {
            guarded(s, [&s, v] { s.setFloat(v); });
        }
        break;
    }
    case Kind::Move:
        s.transform->setPosition(lerp(s.from, s.to, eased));
        break;
    case Kind::MoveLocal:
        s.transform->setLocalPosition(lerp(s.from, s.to, eased));
        break;
    case Kind::Scale:
        s.transform->setLocalScale(lerp(s.from, s.to, eased));
        break;
    case Kind::PunchPosition:
        s.transform->setLocalPosition(s.from + punchOffset(s.amount, s.vibrato, s.elasticity, eased));
        break;
    case Kind::PunchScale:
        s.transform->setLocalScale(s.from + punchOffset(s.amount, s.vibrato, s.elasticity, eased));
        break;
    case Kind::ShakePosition:
        s.transform->setLocalPosition(s.from + shakeOffset(s, eased));
        break;
    case Kind::ShakeRotation:
        // The offset is used as Euler angles and multiplied on the right, so it turns about the
        // axes of the starting rotation.
        s.transform->setLocalRotation(s.fromRotation * Rotation::fromEuler(shakeOffset(s, eased)));
        break;
    case Kind::ShakeScale:
        s.transform->setLocalScale(s.from + shakeOffset(s, eased));
        break;
    case Kind::Jump:
        s.transform->setPosition(jumpPosition(s, eased));
        break;
    case Kind::JumpLocal:
        s.transform->setLocalPosition(jumpPosition(s, eased));
        break;
    case Kind::RotateLocal:
        s.transform->setLocalRotation(slerpShortest(s.fromRotation, s.toRotation, eased));
        break;
    case Kind::MaterialColor:
        s.material->setColor(s.property, lerp(s.fromColor, s.toColor, eased));
        break;
    case Kind::MaterialAlpha: {
        // Read afresh on each write, so red, green and blue changed by others in the meantime are
        // kept.
        Color c = s.material->color(s.property);
        c.a = lerp(s.fromValue, s.toValue, eased);
        s.material->setColor(s.property, c);
        break;
    }
    case Kind::ColorProperty: {
        Color c = lerp(s.fromColor, s.toColor, eased);
        if (s.setColor) {
            guarded(s, [&s, &c] { s.setColor(c); });
        }
        break;
    }
    }
}

// Writes the resting value without the ease. Punches and shakes go straight back to the stored
// start, so no rounding or leftover offset remains.
void TweenPool::writeEnd(Slot& s) {
    switch (s.kind) {
    case Kind::PunchPosition:
    case Kind::ShakePosition:
        s.transform->setLocalPosition(s.from);
        return;
    case Kind::PunchScale:
    case Kind::ShakeScale:
        s.transform->setLocalScale(s.from);
        return;
    case Kind::ShakeRotation:
        s.transform->setLocalRotation(s.fromRotation);
        return;
    default:
        break;
    }
    // A yoyo with an even number of cycles ends where it began.
    bool backAtStart = s.loopType == LoopType::Yoyo && s.loops > 1 && s.loops % 2 == 0;
    write(s, backAtStart ? 0.0f : 1.0f);
}

void TweenPool::finish(Slot& s) {
    // Ended before the callback runs, so the callback sees its own handle as inactive and a
    // kill(true) from within cannot complete it twice. The slot keeps its contents until
    // release().
    end(s);
    if (s.complete) {
        guarded(s, [&s] { s.complete(); });
    }
}

// Only marks the slot, and only the first call counts, so active_ drops once per tween. Clearing
// is left to release(), since the slot's own callback may still be running.
void TweenPool::end(Slot& s) {
    if (s.state == State::Active) {
        s.state = State::Ended;
        --active_;
        sweep_ = true;
    }
}

void TweenPool::release(Slot& s) {
    s.state = State::Free;
    // Handles made for the old tween now fail in find(), even when the slot is handed out again.
    ++s.generation;
    s.target.reset();
    s.transform = nullptr;
    s.material = nullptr;
    // Captured state goes now rather than when the slot is next used.
    s.getFloat = nullptr;
    s.setFloat = nullptr;
    s.getColor = nullptr;
    s.setColor = nullptr;
    s.complete = nullptr;
    s.update = nullptr;
    s.nextFree = freeHead_;
    freeHead_ = s.index;
}

// Releases ended slots once nothing is using them. If a step or callback is still running, sweep_
// stays set and a later call does the work.
void TweenPool::settle() {
    if (!sweep_ || stepping_ || depth_ > 0) {
        return;
    }
    sweep_ = false;
    for (uint32_t i = 0; i < count_; ++i) {
        if (Slot& s = at(i); s.state == State::Ended) {
            release(s);
        }
    }
}

void TweenPool::kill(Slot& s, bool complete) {
    if (s.state != State::Active) {
        return;
    }
    if (complete && targetUsable(s)) {
        // A tween killed during its delay has no start values yet, and a punch or shake needs them
        // to write its end.
        if (!s.started) {
            begin(s);
        }
        if (s.state == State::Active) {
            writeEnd(s);
        }
        if (s.state == State::Active) {
            finish(s);
        }
    }
    // Covers a plain kill and a target already gone; after finish() it changes nothing.
    end(s);
    settle();
}

int TweenPool::killAll(const Object& target, bool complete) {
    int killed = 0;
    // Tweens that the completion callbacks start are left running.
    const uint64_t newest = nextSerial_;
    // Holding depth_ up keeps the settle() inside kill() from sweeping the pool on every match,
    // and keeps slots from being freed and reused while the loop runs. One sweep follows at the
    // end.
    ++depth_;
    for (uint32_t i = 0; i < count_; ++i) {
        Slot& s = at(i);
        if (s.state == State::Active && s.serial < newest && s.bound && s.target.get() == &target) {
            kill(s, complete);
            ++killed;
        }
    }
    --depth_;
    settle();
    return killed;
}

} // namespace engine
