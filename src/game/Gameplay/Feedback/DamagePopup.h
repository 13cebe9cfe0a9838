#pragma once

#include <string>

#include "engine/core/objects/Color.h"
#include "game/Gameplay/Feedback/Popup.h"

namespace Gameplay {

// A popup for damage numbers: jumps to a randomly offset point (±RandomPos on each axis) and shows
// "+12" in PositiveColor, "-3" in NegativeColor or "0" in RegularColor.
class DamagePopup : public Popup {
    ENGINE_TYPE(DamagePopup, Popup)

public:
    engine::Color RegularColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color PositiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color NegativeColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color CriticalColor{1.0f, 1.0f, 1.0f, 1.0f}; // not used
    engine::Color StunColor{1.0f, 1.0f, 1.0f, 1.0f};     // not used
    float RandomPos = 0.3f;

    void Show(const std::string& message);
    void Show(float damage, bool isCritical, bool isStun);

    void OnStart() override;

    static void describe(engine::TypeBuilder<DamagePopup>& t);
};

} // namespace Gameplay
