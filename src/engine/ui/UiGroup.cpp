#include "engine/ui/UiGroup.h"

namespace engine {

void UiGroup::describe(TypeBuilder<UiGroup>& t) {
    t.field("alpha", &UiGroup::alpha);
    t.field("blocksInput", &UiGroup::blocksInput);
    t.field("interactable", &UiGroup::interactable);
}

} // namespace engine
