#pragma once

namespace engine {
class Component;
class Transform;
} // namespace engine

namespace EaseTween {

class Tween;

class TweenEx {
public:
    // Adds a Tween to c's object heading for the world position of dst (followed if dst moves) over
    // `duration` seconds. It starts before its first update, as PlayOnStart is set.
    static Tween* MoveTo(engine::Component& c, engine::Transform& dst, float duration);
};

} // namespace EaseTween
