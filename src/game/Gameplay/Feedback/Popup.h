#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/loop/Routine.h"
#include "engine/core/objects/Color.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace engine {
class UiText;
} // namespace engine

namespace Gameplay {

// Floating text: before its first frame it jumps `ExtraY` up (one jump of `JumpPower` over `Duration`),
// then destroys its object `FloatDuration` seconds later. The label is a text on a world canvas.
class Popup : public engine::Component {
    ENGINE_TYPE(Popup, engine::Component)

public:
    float ExtraY = 2.0f;
    float Duration = 0.5f;
    float FloatDuration = 2.0f;
    float JumpPower = 3.0f;
    engine::Handle<engine::UiText> TextMesh;

    void SetText(const std::string& text);
    void SetColor(const engine::Color& color);

    void OnStart() override;

    static void describe(engine::TypeBuilder<Popup>& t);

protected:
    // The jump to `target` (world) with the delayed destruction after it.
    void JumpTo(const glm::vec3& target);

private:
    engine::Routine DestroyLater();
};

} // namespace Gameplay
