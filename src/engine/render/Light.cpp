#include "engine/render/Light.h"

#include "engine/core/loop/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

void Light::describe(TypeBuilder<Light>& t) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("ambientColor", &Light::ambientColor);
}

void Light::OnEnable() {
    if (Renderer* renderer = runtime().findSystem<Renderer>()) {
        renderer->addLight(*this);
    }
}

void Light::OnDisable() {
    if (Renderer* renderer = runtime().findSystem<Renderer>()) {
        renderer->removeLight(*this);
    }
}

} // namespace engine
