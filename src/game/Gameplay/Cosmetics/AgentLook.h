#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "game/Models/ItemType.h"

namespace engine {
class Material;
class MeshRenderer;
class TrailRenderer;
} // namespace engine

namespace Models {
class InventoryModel;
class ItemModel;
} // namespace Models

namespace Gameplay {

// Dresses the agent in the player's cosmetics: the selected ball item's SkinMaterial on the rolling ball,
// the selected trail item's on the trail. It applies them before its first frame and again whenever the
// inventory selects an item. A type with nothing selected (every launch starts so) wears its default
// item; a type without one, or an item without a material, leaves that renderer as it is.
class AgentLook : public engine::Component {
    ENGINE_TYPE(AgentLook, engine::Component)

public:
    Models::InventoryModel* inventory = nullptr; // the shared inventory asset the shop selects in
    engine::Handle<engine::MeshRenderer> ball;
    engine::Handle<engine::TrailRenderer> trail;
    Models::ItemType ballType{0};
    Models::ItemType trailType{1};

    // The item the agent wears for a type: the selected one, else the first default item of the type.
    Models::ItemModel* wornItem(Models::ItemType type) const;
    // Puts the worn items' materials on the ball and the trail.
    void Apply();

    void OnStart() override;
    void OnDestroy() override;

private:
    static void describe(engine::TypeBuilder<AgentLook>& t);
    void InventoryItemSelectedEvent(Models::ItemModel* item);
    engine::Material* skinOf(Models::ItemType type) const;

    bool subscribed_ = false;
};

} // namespace Gameplay
