#pragma once

#include "engine/core/objects/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class UiGraphic;
class UiGroup;
class UiImage;

// Tweens of UI elements, made through the tween library's getter/setter form with the element as the
// target: they stop when the element is destroyed, start from its value when they begin, and return
// the usual handle for ease, delay, loops and callbacks. They follow game time like every tween; a
// screen that must animate while the game is paused adds setUpdate(true).
//
//     UiTweens::fade(panel, 0.0f, 0.3f).setEase(Ease::InSine).onComplete([...] { ... });
class UiTweens {
public:
    // The graphic's alpha (colour kept).
    static Tween fade(UiGraphic& graphic, float alpha, float duration);
    static Tween color(UiGraphic& graphic, const Color& color, float duration);
    // The fill amount of a filled image, 0..1.
    static Tween fill(UiImage& image, float to, float duration);
    // The alpha of a group, which fades its whole subtree.
    static Tween groupFade(UiGroup& group, float alpha, float duration);
};

} // namespace engine
