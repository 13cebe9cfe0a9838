#include "game/Gameplay/Feedback/HealthBar.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace Gameplay {

void HealthBar::describe(engine::TypeBuilder<HealthBar>& t) {
    t.field("ValueProgress", &HealthBar::ValueProgress)
        .field("ValueProgressBg", &HealthBar::ValueProgressBg)
        .field("ValueText", &HealthBar::ValueText)
        .field("Canvas", &HealthBar::Canvas)
        .field("HideAfterSec", &HealthBar::HideAfterSec)
        .field("RunSpeed", &HealthBar::RunSpeed)
        .field("RunWhiteSpeed", &HealthBar::RunWhiteSpeed)
        .field("RunDelay", &HealthBar::RunDelay)
        .field("MinHideValue", &HealthBar::MinHideValue);
}

void HealthBar::SetValue(float /*value*/) {}

void HealthBar::SetVisible(bool value) {
    hidden_ = !value;
}

void HealthBar::OnUpdate() {}

} // namespace Gameplay
