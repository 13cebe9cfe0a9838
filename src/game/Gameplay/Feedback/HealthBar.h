#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {
class UiImage;
class UiText;
} // namespace engine

namespace Gameplay {

// A world-space health bar: shown for `HideAfterSec` after each change of its value, its front fill
// easing toward the value at once and its back fill following after `RunDelay`, then hidden again. The
// fills keep easing while hidden.
class HealthBar : public engine::Component {
    ENGINE_TYPE(HealthBar, engine::Component)

public:
    engine::Handle<engine::UiImage> ValueProgress;   // front, filled
    engine::Handle<engine::UiImage> ValueProgressBg; // back, filled: the trailing layer
    engine::Handle<engine::UiText> ValueText;        // not used
    engine::Handle<engine::SceneObject> Canvas;      // activated to show, deactivated to hide
    float HideAfterSec = 2.0f;
    float RunSpeed = 4.0f;       // front fill: interpolation factor per second
    float RunWhiteSpeed = 10.0f; // back fill: interpolation factor per second
    float RunDelay = 0.4f;       // seconds before the back fill follows
    float MinHideValue = 0.3f;   // not used

    // 0..1 (clamped); an unchanged value neither shows the bar nor extends its time.
    void SetValue(float value);
    void SetVisible(bool value);

    float value() const { return value_; }
    bool hidden() const { return hidden_; }

    void OnUpdate() override;

    static void describe(engine::TypeBuilder<HealthBar>& t);

private:
    float value_ = 0.0f;
    float runTimeLeft_ = 0.0f;
    float timeToHideLeft_ = 0.0f;
    bool hidden_ = false;
};

} // namespace Gameplay
