#pragma once

#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace Kernel {

// The console's widget for a float property: a slider with a caption and the value in two decimals. The
// console sets it up right after cloning it and listens to the slider itself.
class ConsoleSlider : public engine::Component {
    ENGINE_TYPE(ConsoleSlider, engine::Component)

public:
    engine::Handle<engine::UiSlider> Slider;
    engine::Handle<engine::UiText> Name;
    engine::Handle<engine::UiText> Value;

    // Caption, value text ("0.00") and the slider's range; the slider's own position stays.
    void Set(const std::string& name, float value, float minValue, float maxValue);
    // Moves the slider (which keeps within its range and tells its listeners of a real change).
    void SetValue(float value);

    // The pattern of the value text: at least one integer digit, exactly two decimals.
    static std::string FormatValue(float value);

private:
    static void describe(engine::TypeBuilder<ConsoleSlider>& t);
};

} // namespace Kernel
