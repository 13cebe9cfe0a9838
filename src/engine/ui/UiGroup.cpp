/*
 * Describes a group's fields to reflection and decides whether an element may be interacted with
 * by walking from its transform up through its ancestors.
 */
#include "engine/ui/UiGroup.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(UiGroup)

void UiGroup::describe(TypeBuilder<UiGroup>& t) {
    t.field("alpha", &UiGroup::alpha).attach(FieldCheck::range(0, 1));
    t.field("blocksInput", &UiGroup::blocksInput);
    t.field("interactable", &UiGroup::interactable);
}

bool UiGroup::allowsInteraction(const SceneObject& element) {
    for (const Transform* t = &element.transform(); t; t = t->parent()) {
        // Goes through all components instead of stopping at the first group, so one blocking
        // group is enough even beside others; disabled groups have no say.
        for (const auto& c : t->sceneObject().components()) {
            const auto* group = dynamic_cast<const UiGroup*>(c.get());
            if (group && group->enabled() && !group->interactable) {
                return false;
            }
        }
    }
    return true;
}

} // namespace engine
