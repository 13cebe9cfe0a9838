/*
 * Picks one item per cosmetic type and puts its material on the matching renderer. OnStart
 * subscribes to the inventory and then runs Apply once; later selections reach Apply through
 * InventoryItemSelectedEvent. Apply asks skinOf, which asks wornItem, afresh on each run, so no
 * choice is cached here.
 */
#include "game/Gameplay/Cosmetics/AgentLook.h"

#include "engine/core/base/Log.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/Models/InventoryModel.h"
#include "game/Models/ItemModel.h"

namespace Gameplay {

ENGINE_DEFINE_TYPE(AgentLook)

void AgentLook::describe(engine::TypeBuilder<AgentLook>& t) {
    t.field("inventory", &AgentLook::inventory)
        .field("ball", &AgentLook::ball)
        .field("trail", &AgentLook::trail)
        .field("ballType", &AgentLook::ballType)
        .field("trailType", &AgentLook::trailType);
}

Models::ItemModel* AgentLook::wornItem(Models::ItemType type) const {
    if (!inventory) {
        return nullptr;
    }
    if (Models::ItemModel* selected = inventory->GetSelectedItem(type)) {
        return selected;
    }
    // Null entries are skipped, and when two items of a type are marked default, the earlier one
    // in Items wins.
    for (Models::ItemModel* item : inventory->Items) {
        if (item && item->Type == type && item->IsDefault) {
            return item;
        }
    }
    return nullptr;
}

engine::Material* AgentLook::skinOf(Models::ItemType type) const {
    const Models::ItemModel* item = wornItem(type);
    return item ? item->SkinMaterial : nullptr;
}

void AgentLook::Apply() {
    if (engine::MeshRenderer* renderer = ball.get()) {
        // A null skin means no worn item or one without a material; assigning it would wipe the
        // material the renderer already has.
        if (engine::Material* skin = skinOf(ballType)) {
            renderer->material = skin;
        }
    }
    if (engine::TrailRenderer* renderer = trail.get()) {
        if (engine::Material* skin = skinOf(trailType)) {
            renderer->material = skin;
        }
    }
}

void AgentLook::OnStart() {
    if (!inventory) {
        engine::Log::warning("AgentLook: '" + sceneObject().name() + "' has no inventory; it keeps its look");
        return;
    }
    inventory->ItemSelectedEvent.subscribe(this, &AgentLook::InventoryItemSelectedEvent, true);
    subscribed_ = true;
    Apply();
}

void AgentLook::OnDestroy() {
    // subscribed_ stays false if OnStart found no inventory, and then there is no subscription to
    // remove.
    if (subscribed_ && inventory) {
        inventory->ItemSelectedEvent.unsubscribe(this, &AgentLook::InventoryItemSelectedEvent);
    }
}

void AgentLook::InventoryItemSelectedEvent(Models::ItemModel* /*item*/) {
    // The item passed in is ignored because Apply reads both types from the inventory again.
    Apply();
}

} // namespace Gameplay
