/*
 * Writes the reason before activating the screen; without a bound text the screen still appears.
 */
#include "game/ProtoUI/ScreenFail.h"

namespace OstrelProtoUI::Core {

void ScreenFail::describe(engine::TypeBuilder<ScreenFail>& t) {
    t.field("reasonText", &ScreenFail::reasonText);
}

void ScreenFail::Show(const std::string& reason) {
    if (engine::UiText* text = reasonText.get()) {
        text->setText(reason);
    }
    Show();
}

} // namespace OstrelProtoUI::Core
