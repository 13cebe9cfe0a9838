#include "game/Gameplay/Feedback/DamagePopup.h"

#include <cmath>
#include <limits>

#include "engine/core/base/Random.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Gameplay {

namespace {
// The damage truncated toward zero, as an int: NaN reads 0 and values beyond an int stop at its ends
// (a plain cast of those is undefined).
int truncatedDamage(float damage) {
    if (std::isnan(damage)) {
        return 0;
    }
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    const double whole = std::trunc(static_cast<double>(damage));
    if (whole <= low) {
        return std::numeric_limits<int>::min();
    }
    if (whole >= high) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(whole);
}
} // namespace

ENGINE_DEFINE_TYPE(DamagePopup)

void DamagePopup::describe(engine::TypeBuilder<DamagePopup>& t) {
    t.field("RegularColor", &DamagePopup::RegularColor)
        .field("PositiveColor", &DamagePopup::PositiveColor)
        .field("NegativeColor", &DamagePopup::NegativeColor)
        .field("CriticalColor", &DamagePopup::CriticalColor)
        .field("StunColor", &DamagePopup::StunColor)
        .field("RandomPos", &DamagePopup::RandomPos);
}

void DamagePopup::Show(const std::string& message) {
    SetColor(PositiveColor);
    SetText(message);
}

void DamagePopup::Show(float damage, bool /*isCritical*/, bool /*isStun*/) {
    const std::string number = std::to_string(truncatedDamage(damage));
    if (damage > 0.0f) {
        SetColor(PositiveColor);
        std::string text = "+";
        text += number;
        SetText(text);
        return;
    }
    SetColor(damage < 0.0f ? NegativeColor : RegularColor);
    SetText(number);
}

void DamagePopup::OnStart() {
    // Each popup starts the shared sequence afresh from one of a thousand seeds.
    engine::Random::seed(static_cast<uint64_t>(engine::Random::range(0, 1000)));
    const float x = engine::Random::range(-RandomPos, RandomPos);
    const float y = engine::Random::range(-RandomPos, RandomPos);
    const float z = engine::Random::range(-RandomPos, RandomPos);
    JumpTo(transform().position() + glm::vec3(x, ExtraY + y, z));
}

} // namespace Gameplay
