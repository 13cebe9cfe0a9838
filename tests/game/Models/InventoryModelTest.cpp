/*
 * Checks how an inventory keeps at most one selected item per item type, and what of that
 * selection survives a save and a load. The fixture builds items, keeps them alive and lists them
 * in the inventory, and the tests select from them. The save test then compares the exact text of
 * the file in a temporary data folder.
 */
#include "game/Models/InventoryModel.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "game/Kernel/SaveMeEx.h"
#include "support/TempDataFolder.h"

namespace {

using Kernel::SaveMeEx;
using Models::InventoryModel;
using Models::ItemModel;
using Models::ItemType;

constexpr ItemType toItemType(int n) {
    return static_cast<ItemType>(n);
}

class InventoryModelTest : public ::testing::Test {
protected:
    // The name decides the file name: saving this model writes the "Inventory.save" that the tests
    // read.
    void SetUp() override { inventory->setName("Inventory"); }

    // The fixture owns the item and the inventory is handed its address. That address stays good
    // while the vector grows, because each item has its own heap allocation.
    ItemModel* item(const std::string& name, int itemType) {
        auto m = std::make_unique<ItemModel>();
        m->setName(name);
        m->Type = toItemType(itemType);
        items.push_back(std::move(m));
        inventory->Items.push_back(items.back().get());
        return items.back().get();
    }

    testing_support::TempDataFolder folder;
    std::vector<std::unique_ptr<ItemModel>> items;
    // Declared after the items, so it is destroyed before the items it points to.
    std::unique_ptr<InventoryModel> inventory = std::make_unique<InventoryModel>();
};

TEST_F(InventoryModelTest, SelectingReplacesOnlyTheItemsOwnTypeAndRaisesAfterAssigning) {
    ItemModel* ball = item("Ball", 0);
    ItemModel* otherBall = item("OtherBall", 0);
    ItemModel* hat = item("Hat", 1);
    std::vector<std::string> seen;
    engine::Connection listening = inventory->ItemSelectedEvent.connect([&](ItemModel* m) {
        // Looks the selection up during the event, so " not yet" would show that the event was
        // raised before the item was stored.
        seen.push_back(m->name() + (inventory->GetSelectedItem(m->Type) == m ? " selected" : " not yet"));
    });

    EXPECT_EQ(inventory->GetSelectedItem(toItemType(0)), nullptr);
    inventory->SaveSelectItem(ball);
    inventory->SaveSelectItem(hat);
    // Takes the place of Ball under type 0 and leaves Hat under type 1, so the count stays at two.
    inventory->SaveSelectItem(otherBall);
    EXPECT_EQ(inventory->GetSelectedItem(toItemType(0)), otherBall);
    EXPECT_EQ(inventory->GetSelectedItem(toItemType(1)), hat);
    EXPECT_EQ(inventory->GetSelectedItem(toItemType(2)), nullptr);
    EXPECT_EQ(inventory->SelectedItems.size(), 2u);
    EXPECT_EQ(seen, (std::vector<std::string>{"Ball selected", "Hat selected", "OtherBall selected"}));

    engine::LogCapture log;
    // Selecting null logs one error, raises no event and leaves the selection as it was.
    inventory->SaveSelectItem(nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(inventory->SelectedItems.size(), 2u);

    // Clears the selection only; the three listed items stay.
    inventory->Reset();
    EXPECT_TRUE(inventory->SelectedItems.empty());
    EXPECT_EQ(inventory->Items.size(), 3u);
}

TEST_F(InventoryModelTest, FileMapsTypeNumbersToTheSelectedItemsProgressButIsNotReadBack) {
    ASSERT_TRUE(SaveMeEx::SaveMe(*inventory));
    EXPECT_EQ(folder.readOr("Inventory.save"), R"({"SelectedItems":{}})");

    ItemModel* ball = item("Ball", 0);
    ball->IsPurchased = true;
    ball->UnlockProgress = 100;
    inventory->SaveSelectItem(ball);
    ASSERT_TRUE(SaveMeEx::SaveMe(*inventory));
    EXPECT_EQ(folder.readOr("Inventory.save"),
              R"({"SelectedItems":{"0":{"IsPurchased":true,"UnlockProgress":100}}})");

    // Keys are the decimal numbers, ordered as text.
    ItemModel* trail = item("Trail", 10);
    trail->IsPurchased = true;
    inventory->SaveSelectItem(trail);
    // Nothing is set on Hat, so its entry is an empty object: the file leaves out fields that
    // still have their defaults.
    inventory->SaveSelectItem(item("Hat", 2));
    ASSERT_TRUE(SaveMeEx::SaveMe(*inventory));
    EXPECT_EQ(folder.readOr("Inventory.save"),
              R"({"SelectedItems":{"0":{"IsPurchased":true,"UnlockProgress":100},)"
              R"("10":{"IsPurchased":true},"2":{}}})");

    engine::LogCapture log;
    // The file now holds three entries, yet loading leaves the selection empty, without a log
    // line, and does not touch the item list.
    SaveMeEx::LoadMe(*inventory);
    EXPECT_TRUE(inventory->SelectedItems.empty());
    EXPECT_EQ(inventory->Items.size(), 3u);
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
