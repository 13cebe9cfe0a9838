/*
 * Stores the amount, writes it as text and, if asked, starts the inherited pulse. The value is
 * kept even when no text element is attached.
 */
#include "game/ProtoUI/CoinCounter.h"

#include <array>
#include <charconv>
#include <string>

namespace OstrelProtoUI::Core {

namespace {

// The shortest plain decimals that read back as v; never an exponent.
std::string decimalText(float v) {
    // Even the largest float has only 39 digits before the point, and the tiniest ones fit as
    // well, so the conversion cannot run out of room.
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
}

} // namespace

void CoinCounter::describe(engine::TypeBuilder<CoinCounter>& t) {
    t.field("currencyText", &CoinCounter::currencyText);
}

void CoinCounter::SetValue(float v) {
    _value = v;
    if (engine::UiText* text = currencyText.get()) {
        text->setText(decimalText(v));
    }
}

void CoinCounter::SetValue(float v, bool bump) {
    SetValue(v);
    if (bump) {
        Bump();
    }
}

} // namespace OstrelProtoUI::Core
