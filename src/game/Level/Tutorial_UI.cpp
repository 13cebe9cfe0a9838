/*
 * Switches the hint panel's object on or off on request; starting hides it, and without a panel
 * nothing happens.
 */
#include "game/Level/Tutorial_UI.h"

namespace Gameplay {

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
