#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/UiButton.h"

namespace Views::Shop {

// A tab button: each click draws its tab one step further in front of its sibling tabs.
class TabView : public engine::Component {
    ENGINE_TYPE(TabView, engine::Component)

public:
    engine::Handle<engine::UiButton> TabButton;
    // Listen to TabButton's click from the first frame on, instead of binding it in the data.
    bool AutoAddClickEvent = false;

    void OnStart() override;
    void OnDestroy() override;

    // Moves this tab one place later among its siblings.
    void OnButton_Clicked();

    static void describe(engine::TypeBuilder<TabView>& t);
};

} // namespace Views::Shop
