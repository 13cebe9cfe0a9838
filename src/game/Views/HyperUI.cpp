#include "game/Views/HyperUI.h"

#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Views/HyperView.h"

namespace Views {

ENGINE_DEFINE_TYPE(HyperUI)

void HyperUI::describe(engine::TypeBuilder<HyperUI>& t) {
    t.operation("HideAllViews", &HyperUI::HideAllViews);
}

void HyperUI::HideAllViews() {
    // Listed before the first hides, so hiding one view's content does not change which views are hidden.
    // The root's own components are not among its descendants'.
    std::vector<HyperView*> views;
    for (engine::Transform* child : transform().children()) {
        for (HyperView* view : child->sceneObject().getComponentsInChildren<HyperView>()) {
            views.push_back(view);
        }
    }
    for (HyperView* view : views) {
        view->Hide();
    }
}

} // namespace Views
