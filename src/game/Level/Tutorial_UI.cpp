/*
 * Switches the hint panel on and off, starting hidden; without a panel, Show does nothing.
 */
#include "game/Level/Tutorial_UI.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace Gameplay {

ENGINE_DEFINE_TYPE(Tutorial_UI)

void Tutorial_UI::describe(engine::TypeBuilder<Tutorial_UI>& t) {
    t.field("Panel", &Tutorial_UI::Panel);
    t.operation("Show", &Tutorial_UI::Show, {"show"});
}

void Tutorial_UI::OnStart() {
    Show(false);
}

void Tutorial_UI::Show(bool show) {
    if (Panel) {
        Panel->setActive(show);
    }
}

} // namespace Gameplay
