#pragma once

#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/UiText.h"
#include "game/ProtoUI/ProtoUIFontOptions.h"

namespace OstrelProtoUI::Core {

// The kit's pop-up message line, on the object of its text label. A message pops in (scale 0.3 → 1,
// 0.12 s, OutBack) and, given a positive duration, shrinks away (1 → 0, 0.12 s, InBack) on the first frame
// after its time has run out; without one it stays until hidden. The label is off while no message shows.
class SimpleMessage : public engine::Component {
    ENGINE_TYPE(SimpleMessage, engine::Component)

public:
    static constexpr float popDuration = 0.12f;

    // `verticalAlignment` places the label's pivot: 0 puts its top edge at its anchor, 1 its bottom edge.
    void Show(const std::string& message, float duration, float verticalAlignment,
              const ProtoUIFontOptions& options);
    void Hide();

    // Seconds left before the message hides itself: 0 when idle, the largest float for a lasting one.
    float ElapsedTime() const { return _elapsedTime; }
    engine::UiText* Textfield() const { return _textfield.get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    static void describe(engine::TypeBuilder<SimpleMessage>& t);

    engine::Handle<engine::UiText> _textfield;
    float _elapsedTime = 0.0f;
};

} // namespace OstrelProtoUI::Core
