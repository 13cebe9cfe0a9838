/*
 * Writes the level number into the label exactly as given, so 7 reads "Level 7", then calls the
 * inherited Show(), which runs even with no label linked.
 */
#include "game/ProtoUI/ScreenSuccess.h"

#include "engine/core/reflection/TypeBuilder.h"

#include <string>

namespace OstrelProtoUI::Core {

ENGINE_DEFINE_TYPE(ScreenSuccess)

void ScreenSuccess::describe(engine::TypeBuilder<ScreenSuccess>& t) {
    t.field("levelText", &ScreenSuccess::levelText);
}

void ScreenSuccess::Show(int level) {
    if (engine::UiText* text = levelText.get()) {
        text->setText("Level " + std::to_string(level));
    }
    Show();
}

} // namespace OstrelProtoUI::Core
