/*
 * Polls the input's screen size and safe area every frame and, when something changed, converts
 * the safe rectangle from pixels to anchor fractions on the panel. OnStart() must find the panel
 * first; the last applied values are kept to skip unchanged frames.
 */
#include "game/ProtoUI/SafeArea.h"

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/input/Input.h"

ENGINE_DEFINE_TYPE(SafeArea)

void SafeArea::describe(engine::TypeBuilder<SafeArea>& t) {
    t.field("ignoreHorizontal", &SafeArea::ignoreHorizontal);
    t.field("ignoreVertical", &SafeArea::ignoreVertical);
}

void SafeArea::OnStart() {
    _panel = engine::Handle<engine::UiRect>(getComponent<engine::UiRect>());
    if (!_panel) {
        engine::Log::error("SafeArea: cannot apply the safe area: '" + sceneObject().name() +
                           "' has no rectangle transform");
        // Destroys the whole scene object, not only this component.
        runtime().destroy(&sceneObject());
        return;
    }
    Refresh();
}

void SafeArea::OnUpdate() {
    Refresh();
}

void SafeArea::Refresh() {
    const engine::Input& input = engine::Input::of(runtime());
    const glm::vec2 screen = input.screenSize();
    // No screen yet (a window still opening): nothing to fit.
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return;
    }
    const glm::vec4 safe = input.safeArea();
    const glm::ivec2 size(screen);
    const ScreenOrientation orientation =
        screen.x > screen.y ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
    if (safe == _lastSafeArea && size == _lastScreenSize && orientation == _lastOrientation) {
        return;
    }
    _lastScreenSize = size;
    _lastOrientation = orientation;
    ApplySafeArea(safe, screen);
}

void SafeArea::ApplySafeArea(glm::vec4 r, glm::vec2 screen) {
    // Stored before the overrides below, because Refresh() compares against the unmodified
    // rectangle; storing the altered one could make every frame look like a change.
    _lastSafeArea = r;
    if (ignoreHorizontal) {
        r.x = 0.0f;
        r.z = screen.x;
    }
    if (ignoreVertical) {
        r.y = 0.0f;
        r.w = screen.y;
    }
    engine::UiRect* panel = _panel.get();
    if (!panel) {
        return;
    }
    // x and y are the corner, z and w the size. On a 1000 x 2000 screen, (0, 100, 1000, 1800)
    // gives anchors (0, 0.05) and (1, 0.95).
    panel->anchorMin = glm::vec2(r.x, r.y) / screen;
    panel->anchorMax = (glm::vec2(r.x, r.y) + glm::vec2(r.z, r.w)) / screen;
}
