/*
 * Writes the level, so 7 reads "Level 7", then activates the screen, with or without a bound
 * label.
 */
#include "game/ProtoUI/ScreenSuccess.h"

#include <string>

namespace OstrelProtoUI::Core {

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
