/*
 * Checks that an agent's ball and trail wear the skin material of the selected item of their type,
 * or of that type's default while nothing is selected. The fixture builds the inventory and the
 * agent but leaves them unconnected, so each test chooses when the look gets its inventory.
 * Selections go in through SaveSelectItem, and the results are read back by comparing the
 * renderers' material pointers with the items' SkinMaterial.
 */
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/Gameplay/Cosmetics/AgentLook.h"
#include "game/Models/InventoryModel.h"
#include "game/Models/ItemModel.h"
#include "support/RuntimeWith.h"

namespace {

using Models::ItemModel;
using Models::ItemType;

// An inventory of two balls (type 0, the first default) and two trails (type 1, the second default),
// each with a material of its own, and an agent whose ball and trail start in a neutral material.
class AgentLookTest : public ::testing::Test {
protected:
    // The inventory has to exist before the first item() call, which appends to its Items. Flame
    // goes in ahead of Smoke so that the default trail is not the first trail in the list.
    AgentLookTest() {
        Gameplay::AgentLook::staticType();
        inventory = rt.assets().add<Models::InventoryModel>("Inventory");
        classic = item("Classic", 0, true);
        gold = item("Gold", 0, false);
        flame = item("Flame", 1, false);
        smoke = item("Smoke", 1, true);
        neutral = rt.assets().add<engine::Material>("Neutral");

        engine::SceneObject* agent = rt.createObject("Agent");
        engine::SceneObject* ball = rt.createObject("Ball");
        ball->transform().setParent(&agent->transform());
        ballRenderer = ball->addComponent<engine::MeshRenderer>();
        ballRenderer->material = neutral;
        trail = ball->addComponent<engine::TrailRenderer>();
        trail->material = neutral;
        look = agent->addComponent<Gameplay::AgentLook>();
        look->ball = ballRenderer;
        look->trail = trail;
    }

    ItemModel* item(const char* name, int type, bool isDefault) {
        auto* m = rt.assets().add<ItemModel>(name);
        m->Type = ItemType{type};
        m->IsDefault = isDefault;
        // Gold and Flame are therefore not purchased, yet the tests select them and expect them to
        // be worn.
        m->IsPurchased = isDefault;
        m->SkinMaterial = rt.assets().add<engine::Material>(std::string(name) + "Material");
        inventory->Items.push_back(m);
        return m;
    }

    testing_support::RuntimeWith<engine::Renderer> rt;
    Models::InventoryModel* inventory = nullptr;
    ItemModel* classic = nullptr;
    ItemModel* gold = nullptr;
    ItemModel* flame = nullptr;
    ItemModel* smoke = nullptr;
    engine::Material* neutral = nullptr;
    engine::MeshRenderer* ballRenderer = nullptr;
    engine::TrailRenderer* trail = nullptr;
    Gameplay::AgentLook* look = nullptr;
};

TEST_F(AgentLookTest, WearsTheDefaultsWithoutASelectionAndFollowsEverySelection) {
    look->inventory = inventory;
    rt.step(1.0 / 60.0);
    EXPECT_EQ(ballRenderer->material, classic->SkinMaterial);
    EXPECT_EQ(trail->material, smoke->SkinMaterial) << "the default of its own type, not the first trail";

    inventory->SaveSelectItem(gold);
    // No frame runs between the selection and this check, so the look has to react inside
    // SaveSelectItem itself.
    EXPECT_EQ(ballRenderer->material, gold->SkinMaterial);
    EXPECT_EQ(trail->material, smoke->SkinMaterial) << "a ball selection leaves the trail";
    inventory->SaveSelectItem(flame);
    EXPECT_EQ(trail->material, flame->SkinMaterial);
    EXPECT_EQ(ballRenderer->material, gold->SkinMaterial);

    // Once the agent is gone, selecting reaches nobody.
    rt.destroy(&look->sceneObject());
    // The count is read after a full frame, once the destroyed agent is gone. The selection that
    // follows would call into a dead look if its handler were still connected.
    rt.step(1.0 / 60.0);
    EXPECT_EQ(inventory->ItemSelectedEvent.count(), 0u);
    inventory->SaveSelectItem(classic);
}

TEST_F(AgentLookTest, ASelectionMadeBeforeTheAgentStartsIsWornFromTheFirstFrame) {
    // The look has no inventory yet and cannot hear this event, so it must pick up the stored
    // selection when it starts.
    inventory->SaveSelectItem(gold);
    look->inventory = inventory;
    rt.step(1.0 / 60.0);
    EXPECT_EQ(ballRenderer->material, gold->SkinMaterial);
}

// Missing pieces leave the look as it is: no inventory (logged), a type without a default, an item
// without a material.
TEST_F(AgentLookTest, MissingPiecesLeaveTheLookAsItIs) {
    engine::LogCapture log;
    rt.step(1.0 / 60.0);
    EXPECT_EQ(ballRenderer->material, neutral);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);

    // Smoke was the single default of type 1, so that type now has nothing to wear. Classic is
    // still the default of type 0 but has no material: wornItem returns it while the ball stays
    // neutral.
    smoke->IsDefault = false;
    classic->SkinMaterial = nullptr;
    look->inventory = inventory;
    // The first frame has already passed without an inventory, so the look is applied by hand.
    look->Apply();
    EXPECT_EQ(ballRenderer->material, neutral);
    EXPECT_EQ(trail->material, neutral);
    EXPECT_EQ(look->wornItem(ItemType{1}), nullptr);
    EXPECT_EQ(look->wornItem(ItemType{0}), classic);
}

} // namespace
