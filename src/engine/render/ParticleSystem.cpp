/*
 * Simulates particles on the CPU and turns them into camera-facing quads. OnEnable registers the
 * system with the Renderer and may start play(), which seeds the generator and resets the clock.
 * After that simulate() ages and moves the living particles, then walks the cycle's clock to emit
 * new ones. Bursts, the rate and direct calls all go through emit(), which room() caps at
 * maxParticles. Positions and velocities stay in the simulation space until buildQuads() or
 * particlePosition() converts them to world space.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/base/Random.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

Color times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

ENGINE_DEFINE_RECORD(ParticleBurst)

void ParticleBurst::describe(TypeBuilder<ParticleBurst>& t) {
    t.field("time", &ParticleBurst::time).attach(FieldCheck::nonNegative(FieldLimits::duration));
    t.field("count", &ParticleBurst::count).attach(FieldCheck::nonNegative(FieldLimits::count));
}

ENGINE_DEFINE_TYPE(ParticleSystem)

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    // The lower bounds here and on startLifetime, and the range of angle, match the clamps applied
    // again at use, since public fields can also be set directly.
    t.field("duration", &ParticleSystem::duration).attach(FieldCheck::range(0.01, FieldLimits::duration));
    t.field("looping", &ParticleSystem::looping);
    t.field("playOnEnable", &ParticleSystem::playOnEnable);
    t.field("startLifetime", &ParticleSystem::startLifetime)
        .attach(FieldCheck::range(0.001, FieldLimits::duration));
    t.field("startSpeed", &ParticleSystem::startSpeed)
        .attach(FieldCheck::range(-FieldLimits::speed, FieldLimits::speed));
    t.field("startSize", &ParticleSystem::startSize).attach(FieldCheck::nonNegative(FieldLimits::length));
    t.field("startColor", &ParticleSystem::startColor);
    t.field("gravityModifier", &ParticleSystem::gravityModifier)
        .attach(FieldCheck::range(-FieldLimits::factor, FieldLimits::factor));
    t.field("simulationSpace", &ParticleSystem::simulationSpace);
    t.field("maxParticles", &ParticleSystem::maxParticles)
        .attach(FieldCheck::nonNegative(FieldLimits::count));
    // Particles a second: a rate past the count could never be kept anyway.
    t.field("rateOverTime", &ParticleSystem::rateOverTime)
        .attach(FieldCheck::nonNegative(FieldLimits::count));
    t.field("bursts", &ParticleSystem::bursts);
    t.field("shape", &ParticleSystem::shape);
    t.field("radius", &ParticleSystem::radius).attach(FieldCheck::nonNegative(FieldLimits::length));
    t.field("angle", &ParticleSystem::angle).attach(FieldCheck::range(0, 89));
    t.field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    t.field("randomSeed", &ParticleSystem::randomSeed);
    t.field("material", &ParticleSystem::material);
    t.operation("play", &ParticleSystem::play);
    t.operation("stop", &ParticleSystem::stop, {"clearParticles"});
    t.operation("clear", &ParticleSystem::clear);
    t.operation("emit", &ParticleSystem::emit, {"count"});
    t.property("isAlive", &ParticleSystem::isAlive);
    t.property("particleCount", &ParticleSystem::particleCount);
}

void ParticleSystem::play() {
    // A second call while emitting neither restarts the cycle nor reseeds. Particles left from an
    // earlier play stay alive and count against the cap.
    if (emitting_) {
        return;
    }
    emitting_ = true;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    random_.reseed(randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : Random::next());
    // Room for the full cap now means push_back does not reallocate later, unless maxParticles is
    // raised while playing.
    particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    if (clearParticles) {
        clear();
    }
}

void ParticleSystem::clear() {
    particles_.clear();
}

void ParticleSystem::emit(int32_t count) {
    // Only what there is room for: a script's or a burst's huge count costs no more than a full system.
    const int32_t n = std::min(count, room());
    // A negative count runs no iterations.
    for (int32_t i = 0; i < n; ++i) {
        emitOne();
    }
}

int32_t ParticleSystem::room() const {
    // Lowering maxParticles under the living count makes this negative, which is held at 0: no
    // particle is removed, but none is added until enough die.
    const int64_t left = int64_t{std::max(maxParticles, 0)} - static_cast<int64_t>(particles_.size());
    return static_cast<int32_t>(std::max<int64_t>(left, 0));
}

int32_t ParticleSystem::owed(float seconds) {
    // At 10 a second and steps of 0.016 s the carry grows by 0.16: six steps owe nothing, the
    // seventh reaches 1.12, emits one and keeps 0.12.
    rateCarry_ += rateOverTime * seconds;
    const float whole = std::floor(rateCarry_);
    rateCarry_ -= whole;
    const int32_t fits = room();
    // Compared in double, where every count is exact (a float rounds the largest up past them).
    if (whole >= 0.0f && static_cast<double>(whole) <= static_cast<double>(fits)) {
        return static_cast<int32_t>(whole);
    }
    // A rate set by code past what fits (or negative, or not finite): the count is held before it
    // becomes an integer, which it could overflow, and nothing is owed later.
    rateCarry_ = 0.0f;
    // An infinite rate gives what fits, and NaN fails both tests and gives 0. The reset above
    // matters for them: infinity minus infinity would leave NaN in the carry for good.
    return whole > 0.0f ? fits : 0;
}

void ParticleSystem::emitOne() {
    if (particles_.size() >= static_cast<size_t>(std::max(maxParticles, 0))) {
        return;
    }
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    if (shape == ParticleShape::Sphere) {
        const glm::vec3 u = random_.insideUnitSphere();
        position = u * radius;
        const float length = glm::length(u);
        // Too near the centre there is no usable direction to normalize, so the particle keeps the
        // default +Z.
        if (length > 1e-6f) {
            direction = u / length;
        }
    } else {
        const glm::vec2 d = random_.insideUnitCircle();
        // The sideways part grows with the distance from the axis: at angle 25 the tangent is
        // about 0.47, so a particle from the rim leaves at 25 degrees, one halfway out at about
        // 13, and one at the centre straight along +Z. The clamp keeps the tangent finite.
        const float spread = std::tan(glm::radians(std::clamp(angle, 0.0f, 89.0f)));
        position = glm::vec3(d.x * radius, d.y * radius, 0.0f);
        direction = glm::normalize(glm::vec3(d.x * spread, d.y * spread, 1.0f));
    }
    Particle p;
    // Copied into the particle, so a later change of startLifetime affects new ones only. The
    // floor keeps the division by lifetime in buildQuads() valid.
    p.lifetime = std::max(startLifetime, 0.001f);
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform().transformPoint(position);
        p.velocity = transform().transformDirection(direction) * startSpeed;
    } else {
        p.position = position;
        p.velocity = direction * startSpeed;
    }
    particles_.push_back(p);
}

void ParticleSystem::fireBursts(float from, float to) {
    for (const ParticleBurst& b : bursts) {
        // Half-open, so a burst exactly where one step ends and the next begins fires once, in the
        // later step.
        if (b.time >= from && b.time < to) {
            emit(b.count);
        }
    }
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    glm::vec3 fall(0.0f, -gravity * gravityModifier, 0.0f);
    if (simulationSpace == ParticleSpace::Local) {
        // Local velocities are in the object's axes, so world down is turned into them; otherwise
        // a tilted object's particles would fall sideways.
        fall = transform().inverseTransformDirection(fall);
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // Particles are drawn in no particular order, so the last one fills the gap.
            p = particles_.back();
            particles_.pop_back();
            // The index stays put, because the particle just moved into this slot has not been
            // aged yet.
            continue;
        }
        // Velocity changes first, so the position moves with the new speed.
        p.velocity += fall * seconds;
        p.position += p.velocity * seconds;
        ++i;
    }

    // Emission walks the cycle in pieces that end at its end, so a long step fires every burst it passes.
    const float cycle = std::max(duration, 0.01f);
    float left = seconds;
    while (emitting_ && left > 0.0f) {
        // With a cycle of 5 s at 4.9 and a step of 0.3, the first piece covers 4.9 to 5.0 and,
        // when looping, the second covers 0 to 0.2. Particles emitted here start at age 0 and
        // first move in the next step.
        const float step = std::min(left, cycle - cycleTime_);
        fireBursts(cycleTime_, cycleTime_ + step);
        emit(owed(step));
        cycleTime_ += step;
        left -= step;
        if (cycleTime_ >= cycle) {
            if (looping) {
                cycleTime_ = 0.0f;
            } else {
                cycleTime_ = cycle;
                emitting_ = false;
            }
        }
    }
}

glm::vec3 ParticleSystem::particlePosition(int32_t index) const {
    // An index out of range, negative ones included, throws from at().
    const glm::vec3& p = particles_.at(static_cast<size_t>(index)).position;
    return simulationSpace == ParticleSpace::World ? p : transform().transformPoint(p);
}

void ParticleSystem::buildQuads(const glm::vec3& right, const glm::vec3& up,
                                std::vector<ColoredVertex>& out) const {
    const bool local = simulationSpace == ParticleSpace::Local;
    const glm::mat4 toWorld = local ? transform().localToWorld() : glm::mat4(1.0f);
    const bool sized = !sizeOverLifetime.keys.empty();
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const glm::vec3 centre = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
        // Size and colour are read from the system, not stored per particle, so changing startSize
        // or startColor alters living particles too.
        const float half = 0.5f * startSize * (sized ? sizeOverLifetime.evaluate(t) : 1.0f);
        const Color c = times(startColor, colorOverLifetime.evaluate(t));
        const glm::vec3 r = right * half;
        const glm::vec3 u = up * half;
        // The corner order is the one DynamicShape::Quads expects: left-bottom, right-bottom,
        // right-top, left-top.
        out.push_back({centre - r - u, c});
        out.push_back({centre + r - u, c});
        out.push_back({centre + r + u, c});
        out.push_back({centre - r + u, c});
    }
}

void ParticleSystem::OnEnable() {
    if (Renderer* renderer = runtime().findSystem<Renderer>()) {
        renderer->addParticleSystem(*this);
    }
    if (playOnEnable) {
        play();
    }
}

void ParticleSystem::OnDisable() {
    // The Renderer was handed this object by reference, so it must be told when the system goes.
    // Emission and particles are left as they are, so a later play() finds a still emitting system
    // and continues its cycle.
    if (Renderer* renderer = runtime().findSystem<Renderer>()) {
        renderer->removeParticleSystem(*this);
    }
}

void ParticleSystem::OnLateUpdate() {
    simulate(runtime().time().deltaTime());
}

} // namespace engine
