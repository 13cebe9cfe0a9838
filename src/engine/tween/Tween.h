#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/reflection/EnumInfo.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenPool;

// How a looping tween begins its next cycle: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

ENGINE_ENUM(LoopType, {"Restart", 0}, {"Yoyo", 1})

// A weak handle to a tween, returned by every Tweens factory. Copy and keep it freely: once the tween has
// ended (completed, killed, its target destroyed, or its runtime gone) it reads inactive and every call
// on it does nothing, even after its storage has been reused by a newer tween.
//
// The setters chain and are meant for the moment of creation:
//     tw.moveTo(t, goal, 0.5f).setEase(Ease::OutBack).setDelay(0.2f).setLoops(2,
//     LoopType::Yoyo).onComplete(fn);
// A tween created during a frame first advances in that frame's tween phase (in a later one when created
// from a tween callback), and reads its start values from the target when it begins, after its delay.
class Tween {
public:
    Tween() = default;

    Tween& setEase(Ease ease);
    // Seconds to wait before starting; counts from creation and only matters until the tween starts.
    Tween& setDelay(float seconds);
    // Total number of cycles; -1 loops until killed. 0 and 1 both play once.
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    // True: advance with unscaled time, so the tween runs while the game is slowed or paused.
    Tween& setUpdate(bool ignoreTimeScale);
    // Runs once when the tween reaches its end (or is killed with complete = true); never for a tween
    // stopped by kill() or by its target's destruction.
    Tween& onComplete(std::function<void()> callback);
    // Runs on every step after the tween has written its value.
    Tween& onUpdate(std::function<void()> callback);

    // Stops the tween where it is. With complete = true it first writes its end value and runs its
    // completion callback (unless the target is already destroyed).
    void kill(bool complete = false);
    // A paused tween keeps its place and does not advance until play().
    void pause();
    void play();

    // Not yet ended.
    bool isActive() const;
    // Active, not paused and past its start delay.
    bool isPlaying() const;

private:
    friend class TweenPool;
    Tween(std::weak_ptr<TweenPool> pool, uint32_t index, uint32_t generation)
        : pool_(std::move(pool)), index_(index), generation_(generation) {}

    template <class F> Tween& edit(F&& change);

    std::weak_ptr<TweenPool> pool_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

} // namespace engine
