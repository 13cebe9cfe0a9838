#pragma once

#include "engine/core/objects/Handle.h"
#include "engine/ui/UiText.h"
#include "game/ProtoUI/Bumpable.h"

namespace OstrelProtoUI::Core {

// Shows a coin amount, and can pulse when it changes.
class CoinCounter : public Bumpable {
    ENGINE_TYPE(CoinCounter, Bumpable)

public:
    engine::Handle<engine::UiText> currencyText;

    // Shows v in plain decimals (a whole value without a decimal point: 12, 12.5).
    void SetValue(float v);
    void SetValue(float v, bool bump);
    float Value() const { return _value; }

private:
    static void describe(engine::TypeBuilder<CoinCounter>& t);

    float _value = 0.0f;
};

} // namespace OstrelProtoUI::Core
