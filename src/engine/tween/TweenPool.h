#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/Color.h"
#include "engine/core/objects/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Material;
class Transform;

// Storage and stepping of a runtime's tweens; game code reaches it through Tweens and Tween.
//
// Tweens live in fixed-size chunks of slots recycled through a free list: stepping running tweens never
// allocates, and a slot never moves while one of its callbacks runs. A slot whose tween ended is handed
// back to the free list only when no callback is running, so callbacks may create and kill tweens freely.
class TweenPool : public std::enable_shared_from_this<TweenPool> {
public:
    enum class Kind : uint8_t {
        Call,          // nothing to write; the completion callback is the point
        Value,         // from -> to through setFloat
        Move,          // world position
        MoveLocal,     // local position
        Scale,         // local scale
        PunchPosition, // local position oscillating around the start
        PunchScale,    // local scale oscillating around the start
        ShakePosition, // local position with random offsets
        ShakeRotation, // local rotation with random Euler offsets
        ShakeScale,    // local scale with random offsets
        Jump,          // world position with hops
        JumpLocal,     // local position with hops
        RotateLocal,   // local rotation, shortest way
        MaterialColor, // a named colour of a material
        MaterialAlpha, // the alpha of a named colour of a material
        FloatProperty, // getFloat / setFloat bound to the target
        ColorProperty, // getColor / setColor bound to the target
    };

    enum class State : uint8_t { Free, Active, Ended };

    struct Slot {
        // Identity and lifetime.
        uint32_t index = 0;
        uint32_t generation = 0; // bumped on release, so old handles stop matching
        uint32_t nextFree = 0;
        uint64_t serial = 0; // creation order; steps and killAll leave out tweens newer than themselves
        State state = State::Free;
        Kind kind = Kind::Call;

        // Timing.
        Ease ease = defaultEase;
        LoopType loopType = LoopType::Restart;
        bool ignoreTimeScale = false;
        bool paused = false;
        bool started = false; // start values have been read
        int loops = 1;        // total cycles; negative: endless
        int64_t cycle = 0;
        double duration = 0.0;
        double delayLeft = 0.0;
        double cycleTime = 0.0;

        // Target. `bound` tweens stop once the target is gone; the raw pointers are only followed while
        // the handle reads alive.
        bool bound = false;
        Handle<Object> target;
        Transform* transform = nullptr;
        Material* material = nullptr;
        std::string property;

        // Values.
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        glm::vec3 amount{0.0f}; // punch vector, shake strength
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Color fromColor;
        Color toColor;
        float fromValue = 0.0f;
        float toValue = 0.0f;
        float vibrato = 0.0f;    // punch oscillations / shake offsets over the duration
        float elasticity = 1.0f; // punch: share of the swing that goes past the start
        float jumpPower = 0.0f;
        int jumps = 1;
        bool snapping = false;
        int shakeSegment = -1; // the segment shakeA..shakeB interpolates
        glm::vec3 shakeA{0.0f};
        glm::vec3 shakeB{0.0f};
        // Shakes: how far (degrees) each offset's direction may turn away from the reverse of the previous
        // one; 180 or more draws every offset on its own. Without fading every offset has full strength.
        float randomness = 180.0f;
        bool fadeOut = true;
        glm::vec3 shakeDir{0.0f}; // direction of the last offset drawn; zero before the first

        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<Color()> getColor;
        std::function<void(const Color&)> setColor;
        std::function<void()> complete;
        std::function<void()> update;
    };

    explicit TweenPool(size_t reserve = 256);
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    // A new active tween with default settings; target is null for tweens bound to no object.
    Slot& create(Kind kind, Object* target, float duration);
    Tween handle(const Slot& slot) { return Tween(weak_from_this(), slot.index, slot.generation); }
    // The active tween a handle names, or null.
    Slot* find(uint32_t index, uint32_t generation);

    // Advances every active tween created before the call by the scaled or the unscaled delta.
    void step(float scaledDelta, float unscaledDelta);
    void kill(Slot& slot, bool complete);
    // Kills the active tweens of a target; returns how many.
    int killAll(const Object& target, bool complete);

    size_t activeCount() const { return active_; }
    size_t capacity() const { return chunks_.size() * kChunkSize; }

private:
    static constexpr uint32_t kChunkSize = 64;
    static constexpr uint32_t kNone = UINT32_MAX;

    Slot& at(uint32_t index) { return chunks_[index / kChunkSize][index % kChunkSize]; }
    void addChunk();
    void advance(Slot& s, double delta);
    bool targetUsable(const Slot& s) const;
    void begin(Slot& s);
    void write(Slot& s, float eased);
    void writeEnd(Slot& s);
    void finish(Slot& s);
    void end(Slot& s);
    void release(Slot& s);
    void settle();
    template <class F> void guarded(Slot& s, F&& call);

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    uint32_t count_ = 0; // slots ever handed out; indices below are in use or on the free list
    uint32_t freeHead_ = kNone;
    uint64_t nextSerial_ = 1;
    size_t active_ = 0;
    int depth_ = 0; // callbacks running
    bool stepping_ = false;
    bool sweep_ = false; // ended slots wait for release
};

} // namespace engine
