/*
 * Puts the failure reason into the label, if one is linked, before the inherited Show() runs;
 * without a label the screen still shows.
 */
#include "game/ProtoUI/ScreenFail.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace OstrelProtoUI::Core {

ENGINE_DEFINE_TYPE(ScreenFail)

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
