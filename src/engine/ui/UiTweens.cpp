/*
 * Wraps element properties as tweens: each function hands the runtime's Tweens a getter, a setter,
 * an end value and a duration, with the element as target. The lambdas run after the function has
 * returned, so they capture a pointer to the element by value and nothing from the finished call.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/loop/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"

namespace engine {

// The captured element outlives its tweens: a tween stops once its target's destruction is pending.

Tween UiTweens::fade(UiGraphic& graphic, float alpha, float duration) {
    UiGraphic* g = &graphic;
    return Tweens::of(graphic.runtime())
        .floatTo(
            graphic, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, alpha, duration);
}

// Goes through the whole colour with getColor() and setColor(), where fade() touches only the
// alpha accessors.
Tween UiTweens::color(UiGraphic& graphic, const Color& color, float duration) {
    UiGraphic* g = &graphic;
    return Tweens::of(graphic.runtime())
        .colorTo(
            graphic, [g] { return g->getColor(); }, [g](const Color& c) { g->setColor(c); }, color, duration);
}

Tween UiTweens::fill(UiImage& image, float to, float duration) {
    UiImage* i = &image;
    return Tweens::of(image.runtime())
        .floatTo(
            image, [i] { return i->fillAmount(); }, [i](float f) { i->setFillAmount(f); }, to, duration);
}

// One tween drives the group's own alpha; the graphics below it are not tweened one by one.
Tween UiTweens::groupFade(UiGroup& group, float alpha, float duration) {
    UiGroup* g = &group;
    return Tweens::of(group.runtime())
        .floatTo(
            group, [g] { return g->getAlpha(); }, [g](float a) { g->setAlpha(a); }, alpha, duration);
}

} // namespace engine
