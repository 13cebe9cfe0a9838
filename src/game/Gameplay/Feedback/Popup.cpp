#include "game/Gameplay/Feedback/Popup.h"

#include "engine/ui/UiText.h"

namespace Gameplay {

void Popup::describe(engine::TypeBuilder<Popup>& t) {
    t.field("ExtraY", &Popup::ExtraY)
        .field("Duration", &Popup::Duration)
        .field("FloatDuration", &Popup::FloatDuration)
        .field("JumpPower", &Popup::JumpPower)
        .field("TextMesh", &Popup::TextMesh);
}

void Popup::SetText(const std::string& /*text*/) {}

void Popup::SetColor(const engine::Color& /*color*/) {}

void Popup::OnStart() {}

void Popup::JumpTo(const glm::vec3& /*target*/) {}

} // namespace Gameplay
