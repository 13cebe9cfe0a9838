#include "game/ProtoUI/CoinCounter.h"

#include <string>

#include "engine/core/base/portable/NumberText.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace OstrelProtoUI::Core {

namespace {

// The shortest plain decimals that read back as v; never an exponent.
std::string decimalText(float v) {
    return engine::NumberText::fixed(v);
}

} // namespace

ENGINE_DEFINE_TYPE(CoinCounter)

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
