/*
 * Forwards calls on a handle to the pooled tween it names. edit() locks the pool and finds the
 * slot by index and generation; when either fails the change is dropped and the chain goes on. The
 * queries use the same lookup and answer false.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenPool.h"

namespace engine {

template <class F> Tween& Tween::edit(F&& change) {
    if (auto pool = pool_.lock()) {
        if (TweenPool::Slot* s = pool->find(index_, generation_)) {
            change(*s);
        }
    }
    return *this;
}

Tween& Tween::setEase(Ease ease) {
    return edit([ease](TweenPool::Slot& s) { s.ease = ease; });
}

Tween& Tween::setDelay(float seconds) {
    return edit([seconds](TweenPool::Slot& s) {
        // Once begin() has run the wait is over, so a late call is ignored. A negative delay
        // counts as none.
        if (!s.started) {
            s.delayLeft = seconds > 0.0f ? seconds : 0.0f;
        }
    });
}

Tween& Tween::setLoops(int count, LoopType type) {
    return edit([count, type](TweenPool::Slot& s) {
        // So -5 becomes -1 (endless), 0 becomes 1, and 3 stays 3.
        s.loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        s.loopType = type;
    });
}

Tween& Tween::setUpdate(bool ignoreTimeScale) {
    return edit([ignoreTimeScale](TweenPool::Slot& s) { s.ignoreTimeScale = ignoreTimeScale; });
}

Tween& Tween::onComplete(std::function<void()> callback) {
    return edit([&callback](TweenPool::Slot& s) { s.complete = std::move(callback); });
}

Tween& Tween::onUpdate(std::function<void()> callback) {
    return edit([&callback](TweenPool::Slot& s) { s.update = std::move(callback); });
}

void Tween::kill(bool complete) {
    if (auto pool = pool_.lock()) {
        if (TweenPool::Slot* s = pool->find(index_, generation_)) {
            pool->kill(*s, complete);
        }
    }
}

void Tween::pause() {
    edit([](TweenPool::Slot& s) { s.paused = true; });
}

void Tween::play() {
    edit([](TweenPool::Slot& s) { s.paused = false; });
}

bool Tween::isActive() const {
    auto pool = pool_.lock();
    return pool && pool->find(index_, generation_) != nullptr;
}

bool Tween::isPlaying() const {
    auto pool = pool_.lock();
    const TweenPool::Slot* s = pool ? pool->find(index_, generation_) : nullptr;
    // A new tween without a delay already counts as playing, although its first step is still to
    // come.
    return s && !s->paused && s->delayLeft <= 0.0;
}

} // namespace engine
