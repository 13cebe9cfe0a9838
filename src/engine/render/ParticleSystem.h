#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/base/RandomStream.h"
#include "engine/core/objects/Color.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Curve.h"
#include "engine/core/objects/Gradient.h"
#include "engine/core/objects/Material.h"
#include "engine/core/reflection/EnumInfo.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// Where new particles start and which way they fly (the object's own space).
enum class ParticleShape : int32_t { Sphere = 0, Cone = 1 };
ENGINE_ENUM(ParticleShape, {"Sphere", 0}, {"Cone", 1})

// Local: particles move with their object (positions kept in its space). World: once emitted they no
// longer follow it.
enum class ParticleSpace : int32_t { Local = 0, World = 1 };
ENGINE_ENUM(ParticleSpace, {"Local", 0}, {"World", 1})

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
    ENGINE_RECORD(ParticleBurst)
    float time = 0.0f;
    int32_t count = 10;
    static void describe(TypeBuilder<ParticleBurst>& t);
};

// Emits, moves and ages particles on the CPU every frame (after the updates, with scaled time; headless
// too), and has them drawn as camera-facing squares, one draw call per system and camera, unlit: each
// particle's colour times the material's "_Color", in the material's queue (transparent without one).
//
// A cycle lasts `duration` seconds: bursts fire when the cycle's clock passes their time, and
// `rateOverTime` particles a second are emitted in between. Looping starts the next cycle; otherwise
// emission ends with the cycle and the system lives until its last particle dies. Each particle starts
// with `startLifetime` (s), `startSpeed` (m/s along the shape's direction), `startSize` (m) and
// `startColor`; it falls with `gravityModifier` times the world's gravity; its colour is multiplied by
// `colorOverLifetime` and its size by `sizeOverLifetime` (when it has keys) at its age over its
// lifetime (0..1).
//
// The random draws come from a generator of the system's own, seeded when it plays: from `randomSeed`,
// or with 0 there from one draw of the shared Random. A system therefore moves the shared sequence by
// exactly one draw per play, never by its emission, and a seeded run stays repeatable.
// Storage for `maxParticles` is taken when it plays; a running system allocates nothing.
class ParticleSystem : public Component {
    ENGINE_TYPE(ParticleSystem, Component)

public:
    static constexpr float gravity = 9.81f; // m/s², along world -Y

    float duration = 5.0f; // seconds of one cycle
    bool looping = true;
    bool playOnEnable = true; // plays when enabled (unless already playing)
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    float gravityModifier = 0.0f;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int32_t maxParticles = 1000;
    float rateOverTime = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.0f; // metres: of the sphere, or of the cone's base around the object
    float angle = 25.0f; // degrees between the cone's axis (+Z) and its side
    Gradient colorOverLifetime;
    Curve sizeOverLifetime;       // without keys the size stays
    int32_t randomSeed = 0;       // 0: seeded from the shared Random at each play
    Material* material = nullptr; // shared; its "_Color" tints the particles

    // Starts a new cycle (a system already playing goes on). Seeds the generator and takes the storage.
    void play();
    // Ends emission; the particles that live go on until they die, or vanish at once with `clear`.
    void stop(bool clearParticles = false);
    // Removes every particle; emission goes on if playing.
    void clear();
    // Emits `count` particles now (beyond the cap they are dropped), playing or not.
    void emit(int32_t count);
    // Emitting, or some particle still alive.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int32_t particleCount() const { return static_cast<int32_t>(particles_.size()); }
    // Seconds into the current cycle.
    float cycleTime() const { return cycleTime_; }

    // One step of `seconds`: ages and moves the particles, drops the dead, then emits. OnLateUpdate calls
    // it with the frame's scaled time; tests call it directly.
    void simulate(float seconds);

    // The world position (m) of particle `index` (0..particleCount()-1).
    glm::vec3 particlePosition(int32_t index) const;
    // Appends four world-space corners per particle, facing a camera with these world right and up axes.
    // Allocates only when `out` must grow.
    void buildQuads(const glm::vec3& right, const glm::vec3& up, std::vector<ColoredVertex>& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    struct Particle {
        glm::vec3 position{0.0f}; // in the simulation space
        glm::vec3 velocity{0.0f}; // m/s, in the simulation space
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    static void describe(TypeBuilder<ParticleSystem>& t);
    void emitOne();
    // Bursts whose time lies in [from, to) of the cycle.
    void fireBursts(float from, float to);
    // How many more particles fit under maxParticles.
    int32_t room() const;
    // The whole particles rateOverTime owes after `seconds` (at most room()); the fraction is carried.
    int32_t owed(float seconds);

    std::vector<Particle> particles_;
    RandomStream random_;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f; // the part of a particle the rate owes from earlier steps
};

} // namespace engine
