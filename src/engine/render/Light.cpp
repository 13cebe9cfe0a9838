/*
 * Describes a light's fields, with the limits attached to them, and keeps the renderer's set of
 * lights in step with the component being enabled and disabled. It does no lighting itself.
 */
#include "engine/render/Light.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_DEFINE_TYPE(Light)

void Light::describe(TypeBuilder<Light>& t) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity).attach(FieldCheck::nonNegative(FieldLimits::factor));
    t.field("ambientColor", &Light::ambientColor);
    t.field("shadows", &Light::shadows);
    t.field("shadowStrength", &Light::shadowStrength).attach(FieldCheck::range(0, 1));
    t.field("shadowDistance", &Light::shadowDistance).attach(FieldCheck::positive(FieldLimits::length));
    t.field("shadowResolution", &Light::shadowResolution).attach(FieldCheck::range(16, 4096));
    t.field("shadowBias", &Light::shadowBias).attach(FieldCheck::nonNegative(FieldLimits::length));
}

// A runtime without a Renderer gives null, and the light is then simply not registered.
void Light::OnEnable() {
    if (Renderer* renderer = runtime().findSystem<Renderer>()) {
        renderer->addLight(*this);
    }
}

// Undoes OnEnable. The renderer is looked up again rather than remembered, so none being there is
// fine here too.
void Light::OnDisable() {
    if (Renderer* renderer = runtime().findSystem<Renderer>()) {
        renderer->removeLight(*this);
    }
}

} // namespace engine
