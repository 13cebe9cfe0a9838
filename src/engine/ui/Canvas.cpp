/*
 * Exposes the canvas's settings to reflection and keeps its place in the UI system in step with
 * its enabled state: enabling adds it, disabling removes it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_DEFINE_TYPE(Canvas)

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.requireComponent<UiRect>();
    t.field("space", &Canvas::space);
    t.field("scale", &Canvas::scale);
    t.field("referenceResolution", &Canvas::referenceResolution)
        .attach(FieldCheck::positive(FieldLimits::pixels));
    t.field("match", &Canvas::match).attach(FieldCheck::range(0, 1));
    t.field("sortOrder", &Canvas::sortOrder);
}

void Canvas::OnEnable() {
    if (UiSystem* ui = runtime().findSystem<UiSystem>()) {
        ui->addCanvas(*this);
    }
}

// Raycasts and drawing take canvases as raw pointers, so a disabled canvas must not stay listed.
void Canvas::OnDisable() {
    if (UiSystem* ui = runtime().findSystem<UiSystem>()) {
        ui->removeCanvas(*this);
    }
}

} // namespace engine
