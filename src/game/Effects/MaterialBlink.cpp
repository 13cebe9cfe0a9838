/*
 * Blinks one colour of a material by comparing the game time with a stored switch time. OnStart
 * fetches the material, and until that has succeeded OnUpdate returns early.
 */
#include "game/Effects/MaterialBlink.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace Effects {

ENGINE_DEFINE_TYPE(MaterialBlink)

void MaterialBlink::describe(engine::TypeBuilder<MaterialBlink>& t) {
    t.requireComponent<engine::MeshRenderer>();
    t.field("State", &MaterialBlink::State);
    t.field("OnDuration", &MaterialBlink::OnDuration);
    t.field("OffDuration", &MaterialBlink::OffDuration);
    t.field("ColorProperty", &MaterialBlink::ColorProperty);
    t.field("OnColor", &MaterialBlink::OnColor);
    t.field("OffColor", &MaterialBlink::OffColor);
}

void MaterialBlink::OnStart() {
    if (auto* renderer = getComponent<engine::MeshRenderer>()) {
        mat = renderer->materialInstance();
    }
}

void MaterialBlink::OnUpdate() {
    if (!mat || runtime().time().time() < nextSwitch) {
        return;
    }
    const bool on = State;
    mat->setColor(ColorProperty, on ? OnColor : OffColor);
    State = !State;
    // Counts from the planned time, not the current one, so late frames do not stretch the rhythm:
    // with a duration of 0.5, a switch planned for 2.0 but made at 2.03 puts the next at 2.5.
    nextSwitch += on ? OffDuration : OnDuration;
}

} // namespace Effects
