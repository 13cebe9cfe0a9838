#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/UiRect.h"
#include "game/ProtoUI/ScreenOrientation.h"

// Keeps a full-screen panel inside the screen's safe area (clear of notches and rounded corners) by
// setting its anchors to the safe rectangle, again whenever the safe area, the screen size or the
// orientation changes. Either direction can be left to the whole screen.
class SafeArea : public engine::Component {
    ENGINE_TYPE(SafeArea, engine::Component)

public:
    bool ignoreHorizontal = false;
    bool ignoreVertical = false;

    void OnStart() override;
    void OnUpdate() override;

    // Applies the safe area when anything it depends on has changed since the last time.
    void Refresh();

private:
    static void describe(engine::TypeBuilder<SafeArea>& t);
    void ApplySafeArea(glm::vec4 r, glm::vec2 screen);

    engine::Handle<engine::UiRect> _panel;
    glm::vec4 _lastSafeArea{0.0f};
    glm::ivec2 _lastScreenSize{0};
    ScreenOrientation _lastOrientation = ScreenOrientation::Portrait;
};
