/*
 * Registers a label's data fields and counts its text changes.
 */
#include "engine/ui/UiText.h"

namespace engine {

void UiText::describe(TypeBuilder<UiText>& t) {
    t.property("text", &UiText::text, &UiText::setText, FieldFlag::Setting);
    t.field("font", &UiText::font);
    t.field("fontSize", &UiText::fontSize);
    t.field("alignment", &UiText::alignment);
    t.field("wrap", &UiText::wrap);
    t.field("bestFit", &UiText::bestFit);
    t.field("minFontSize", &UiText::minFontSize);
    t.field("lineSpacing", &UiText::lineSpacing);
}

void UiText::setText(const std::string& text) {
    // Equal text keeps the version, so assigning the same string every frame does not invalidate
    // what is cached under it.
    if (text != text_) {
        text_ = text;
        ++version_;
    }
}

} // namespace engine
