#include "game/Kernel/Console/ConsoleSlider.h"

#include "engine/core/reflection/TypeBuilder.h"

#include <cstdio>

namespace Kernel {

ENGINE_DEFINE_TYPE(ConsoleSlider)

void ConsoleSlider::describe(engine::TypeBuilder<ConsoleSlider>& t) {
    t.field("Slider", &ConsoleSlider::Slider);
    t.field("Name", &ConsoleSlider::Name);
    t.field("Value", &ConsoleSlider::Value);
}

std::string ConsoleSlider::FormatValue(float value) {
    char buffer[64];
    // The longest finite float takes 43 characters in this format, sign and decimals included, so
    // the buffer holds any value whole.
    const int written = std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(value));
    // A negative result means formatting failed, which gives an empty string.
    return std::string(buffer, written > 0 ? static_cast<size_t>(written) : 0u);
}

void ConsoleSlider::Set(const std::string& name, float value, float minValue, float maxValue) {
    if (engine::UiText* caption = Name.get()) {
        caption->setText(name);
    }
    if (engine::UiText* text = Value.get()) {
        text->setText(FormatValue(value));
    }
    if (engine::UiSlider* slider = Slider.get()) {
        slider->setRange(minValue, maxValue);
    }
}

void ConsoleSlider::SetValue(float value) {
    if (engine::UiSlider* slider = Slider.get()) {
        slider->setValue(value);
    }
}

} // namespace Kernel
