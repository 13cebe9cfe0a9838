#pragma once

#include <functional>

namespace EaseTween {

// Reads the value.
template <class T> using TwGetter = std::function<T()>;
// Replaces the value.
template <class T> using TwSetter = std::function<void(const T& pNewValue)>;

// Read and write access to one value a tween works with, whatever holds it.
template <class T> struct AnimationHandler {
    TwGetter<T> Getter;
    TwSetter<T> Setter;
};

} // namespace EaseTween
