/*
 * Restarts a fade on each enable, using one template for both graphic types, since each offers
 * alpha() and setAlpha().
 */
#include "game/Effects/FadeInFx.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace Effects {

ENGINE_DEFINE_TYPE(FadeInFx)

void FadeInFx::describe(engine::TypeBuilder<FadeInFx>& t) {
    t.field("Duration", &FadeInFx::Duration)
        .attach(engine::FieldCheck::nonNegative(engine::FieldLimits::duration));
    t.field("Delay", &FadeInFx::Delay).attach(engine::FieldCheck::nonNegative(engine::FieldLimits::duration));
}

void FadeInFx::OnEnable() {
    fadeAll<engine::UiImage>();
    fadeAll<engine::UiText>();
}

template <class G> void FadeInFx::fadeAll() {
    engine::Tweens& tweens = engine::Tweens::of(runtime());
    for (G* graphic : sceneObject().getComponentsInChildren<G>()) {
        // Set at once rather than by the tween, so the graphic is already hidden while Delay runs.
        graphic->setAlpha(0.0f);
        // This ends the graphic's other tweens too, not only fades. It must come before floatTo,
        // or the new fade would be killed with them.
        tweens.killAll(*graphic);
        tweens
            .floatTo(
                *graphic, [graphic] { return graphic->alpha(); },
                [graphic](float a) { graphic->setAlpha(a); }, 1.0f, Duration)
            .setDelay(Delay);
    }
}

} // namespace Effects
