#pragma once

#include "engine/core/objects/Component.h"

namespace Views {

// Marks the root of the UI. It does nothing at run time; its one action hides every view below it, for
// whoever lays out the screens.
class HyperUI : public engine::Component {
    ENGINE_TYPE(HyperUI, engine::Component)

public:
    // "Hide all views": Hide() on every active view among the descendants.
    void HideAllViews();

    static void describe(engine::TypeBuilder<HyperUI>& t);
};

} // namespace Views
