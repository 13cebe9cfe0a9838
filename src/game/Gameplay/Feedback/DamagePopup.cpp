#include "game/Gameplay/Feedback/DamagePopup.h"

namespace Gameplay {

void DamagePopup::describe(engine::TypeBuilder<DamagePopup>& t) {
    t.field("RegularColor", &DamagePopup::RegularColor)
        .field("PositiveColor", &DamagePopup::PositiveColor)
        .field("NegativeColor", &DamagePopup::NegativeColor)
        .field("CriticalColor", &DamagePopup::CriticalColor)
        .field("StunColor", &DamagePopup::StunColor)
        .field("RandomPos", &DamagePopup::RandomPos);
}

void DamagePopup::Show(const std::string& /*message*/) {}

void DamagePopup::Show(float /*damage*/, bool /*isCritical*/, bool /*isStun*/) {}

void DamagePopup::OnStart() {}

} // namespace Gameplay
