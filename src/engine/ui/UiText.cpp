/*
 * Registers the label's settings for data and keeps the version number by which a cached glyph
 * layout is known to be current.
 */
#include "engine/ui/UiText.h"

#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(UiText)

void UiText::describe(TypeBuilder<UiText>& t) {
    t.property("text", &UiText::text, &UiText::setText, FieldFlag::Setting);
    t.field("font", &UiText::font);
    t.field("fontSize", &UiText::fontSize).attach(FieldCheck::positive(FieldLimits::pixels));
    t.field("alignment", &UiText::alignment);
    t.field("wrap", &UiText::wrap);
    t.field("bestFit", &UiText::bestFit);
    t.field("minFontSize", &UiText::minFontSize).attach(FieldCheck::positive(FieldLimits::pixels));
    t.field("lineSpacing", &UiText::lineSpacing).attach(FieldCheck::nonNegative(FieldLimits::factor));
}

void UiText::setText(const std::string& text) {
    // Assigning the same string again leaves the version alone, so a layout cached under it stays
    // valid.
    if (text != text_) {
        text_ = text;
        ++version_;
    }
}

} // namespace engine
