#pragma once

#include "engine/core/objects/Component.h"

namespace Effects {

// Every time it is enabled, fades the images and then the text labels of its object and its active
// descendants in from transparent: alpha to 0 at once (colour kept), their running tweens killed where
// they stand, then alpha to 1 over `Duration` seconds after `Delay` seconds, with the default ease.
class FadeInFx : public engine::Component {
    ENGINE_TYPE(FadeInFx, engine::Component)

public:
    float Duration = 0.5f;
    float Delay = 0.0f;

    void OnEnable() override;

private:
    static void describe(engine::TypeBuilder<FadeInFx>& t);
    template <class G> void fadeAll();
};

} // namespace Effects
