/*
 * Checks the item data in the assets folder against the rules the shop relies on, then plays the
 * whole unlock progression with it. The fixture loads the inventory and puts a shop controller on
 * it, whose creation prepares the items' saved state. The first test reads that state and the item
 * fields; the second drives the controller until nothing is left to unlock, then restarts the game
 * and compares what was saved. After a restart the shop has to be opened again before the
 * inventory or the controller is used.
 */
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "game/Controllers/ShopController.h"
#include "game/Models/InventoryModel.h"
#include "game/Models/ItemModel.h"
#include "support/HeadlessGame.h"

namespace {

using Controllers::ShopController;
using Models::InventoryModel;
using Models::ItemModel;
using Names = std::vector<std::string>;

// The source directory comes in as a macro from the build, so the pictures are looked up in the
// source tree whatever the working directory is.
const std::filesystem::path kAssets = std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets";

// The shipped inventory and items, loaded from assets/ by the shared headless game over its temporary
// data folder; no scene is booted, the shop controller is the only component.
class ShippedItems : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        openShop();
    }

    // The object stays inactive until Model is set, because the controller reads it when it is
    // created. The second test calls this again after a restart to replace both pointers with ones
    // from the new run.
    void openShop() {
        inventory = rt().assets().load<InventoryModel>("Inventory");
        ASSERT_NE(inventory, nullptr);
        engine::SceneObject* o = rt().createObject("Shop");
        o->setActive(false);
        shop = o->addComponent<ShopController>();
        shop->Model = inventory;
        o->setActive(true);
    }

    engine::LogCapture log;
    InventoryModel* inventory = nullptr;
    ShopController* shop = nullptr;
};

TEST_F(ShippedItems, EveryItemIsCompleteAndEachTypeHasOneDefault) {
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.texts());
    ASSERT_GE(inventory->Items.size(), 8u);
    std::map<int, int> defaults;
    // One set for all types, since the progression runs across types and an order used twice would
    // leave the sequence to the list position.
    std::set<int> unlockOrders;
    std::set<std::string> seen;
    for (const ItemModel* item : inventory->Items) {
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(item->name());
        EXPECT_TRUE(seen.insert(item->name()).second) << "listed twice";
        EXPECT_FALSE(item->ItemName.empty());
        EXPECT_NE(item->SkinMaterial, nullptr);
        for (const std::string* picture : {&item->Thumb, &item->UnlockEmpty, &item->UnlockFull}) {
            EXPECT_TRUE(std::filesystem::is_regular_file(kAssets / "textures" / *picture)) << *picture;
        }
        const int type = static_cast<int>(item->Type);
        // Adding 0 still creates the entry, so a type whose items include no default ends with a
        // count of 0 and fails the check below instead of going unnoticed.
        defaults[type] += item->IsDefault ? 1 : 0;
        if (item->IsDefault) {
            EXPECT_TRUE(item->IsPurchased);
        }
        if (item->Unlockable && !item->IsDefault) {
            EXPECT_TRUE(unlockOrders.insert(item->UnlockOrder).second) << "UnlockOrder used twice";
            // An amount of 0 would leave the progression on this item for good, and 100 already
            // unlocks it in one victory.
            EXPECT_GT(item->UnlockAmount, 0);
            EXPECT_LE(item->UnlockAmount, 100);
        }
    }
    EXPECT_GE(defaults.size(), 2u);
    for (const auto& [type, count] : defaults) {
        EXPECT_EQ(count, 1) << "type " << type;
    }
    // Every shop tab opens with something the player owns.
    for (const auto& [type, count] : defaults) {
        const auto tab = shop->Select(static_cast<Models::ItemType>(type));
        EXPECT_TRUE(std::any_of(tab.begin(), tab.end(), [](const ItemModel* i) { return i->IsPurchased; }))
            << "type " << type;
    }
}

TEST_F(ShippedItems, UnlockProgressionRunsToTheEndAndSurvivesARestart) {
    // Victory after victory, as the end-of-level screens drive it: watch every second offer's video.
    Names unlocked;
    int victories = 0;
    bool watch = true;
    while (ItemModel* current = shop->GetCurrentUnlockableItem()) {
        // The limit turns a progression that stops moving into a failure instead of an endless
        // loop.
        ASSERT_LT(++victories, 200) << "stuck on " << current->name();
        const int before = current->UnlockProgress;
        shop->IncreaseUnlockProgress();
        ASSERT_GT(current->UnlockProgress, before) << current->name();
        // Still short of 100: the next victory works on the same item. With an amount of 34, for
        // example, it takes three victories.
        if (!current->IsUnlocked()) {
            continue;
        }
        ItemModel* offer = shop->GetLastUnlockedItemToShow();
        ASSERT_EQ(offer, current);
        shop->SuggestUnlock(offer);
        // The first, third, fifth offer and so on are bought and the others declined, so the
        // restart below has to bring back both owned items and items that are only unlocked.
        if (watch) {
            shop->PurchaseItem(offer);
            EXPECT_EQ(inventory->GetSelectedItem(offer->Type), offer);
        }
        watch = !watch;
        unlocked.push_back(current->name());
    }
    // SuggestUnlock marked the declined items as offered, so they do not come up again.
    EXPECT_EQ(shop->GetLastUnlockedItemToShow(), nullptr);

    // Unlocked in UnlockOrder, every unlockable item once.
    std::vector<const ItemModel*> expected;
    for (const ItemModel* item : inventory->Items) {
        if (item->Unlockable && !item->IsDefault) {
            expected.push_back(item);
        }
    }
    // The first test requires distinct orders, so this sort has a single possible result.
    std::sort(expected.begin(), expected.end(),
              [](const ItemModel* a, const ItemModel* b) { return a->UnlockOrder < b->UnlockOrder; });
    Names expectedNames;
    for (const ItemModel* item : expected) {
        expectedNames.push_back(item->name());
    }
    EXPECT_EQ(unlocked, expectedNames);

    // Kept by name, because the item pointers belong to the run that restart() ends.
    std::map<std::string, bool> purchased;
    for (const ItemModel* item : inventory->Items) {
        purchased[item->name()] = item->IsPurchased;
    }
    restart();
    openShop();
    EXPECT_EQ(shop->GetCurrentUnlockableItem(), nullptr);
    EXPECT_EQ(shop->GetLastUnlockedItemToShow(), nullptr);
    for (const ItemModel* item : inventory->Items) {
        SCOPED_TRACE(item->name());
        // Default items pass as well: being default counts as unlocked without any progress.
        EXPECT_TRUE(item->IsUnlocked());
        EXPECT_EQ(item->IsPurchased, purchased[item->name()]);
    }
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.texts());
}

} // namespace
