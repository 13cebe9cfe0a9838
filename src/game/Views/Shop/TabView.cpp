#include "game/Views/Shop/TabView.h"

#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Views::Shop {

ENGINE_DEFINE_TYPE(TabView)

void TabView::describe(engine::TypeBuilder<TabView>& t) {
    t.field("TabButton", &TabView::TabButton);
    t.field("AutoAddClickEvent", &TabView::AutoAddClickEvent);
    t.operation("OnButton_Clicked", &TabView::OnButton_Clicked);
}

void TabView::OnStart() {
    if (AutoAddClickEvent && TabButton) {
        TabButton->clicked.subscribe(this, &TabView::OnButton_Clicked);
    }
}

void TabView::OnDestroy() {
    if (TabButton) {
        TabButton->clicked.unsubscribe(this, &TabView::OnButton_Clicked);
    }
}

// Later siblings draw on top, so this brings the tab one step forward; the last one stays last.
void TabView::OnButton_Clicked() {
    transform().setSiblingIndex(transform().siblingIndex() + 1);
}

} // namespace Views::Shop
