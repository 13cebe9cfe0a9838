#pragma once

#include "engine/core/objects/Handle.h"
#include "engine/ui/UiText.h"
#include "game/ProtoUI/ProgressbarBase.h"

namespace OstrelProtoUI::Core {

// The level's number and its progress on a bar, animated from the last value set unless asked otherwise.
class LevelProgress : public engine::Component {
    ENGINE_TYPE(LevelProgress, engine::Component)

public:
    static constexpr float tweenDuration = 0.4f;

    engine::Handle<ProgressbarBase> progressbar;
    engine::Handle<engine::UiText> levelText;

    // Sets the bar at once or over 0.4 s from the last value given (a tween still running goes on).
    void SetProgress01(float value, bool instant);
    void SetLevel(int value);

    float LastValue() const { return _lastValue; }

private:
    static void describe(engine::TypeBuilder<LevelProgress>& t);

    float _lastValue = 0.0f;
};

} // namespace OstrelProtoUI::Core
