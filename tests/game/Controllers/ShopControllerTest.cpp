/*
 * Tests the shop controller's rules on small inventories built in code: loading on creation, the
 * unlock progression, the offer after an unlock, purchase, selection and the sorted shelf. A test
 * describes its items in a table, registers them with inventory(), and passes the model to shop(),
 * which activates the controller and so makes it reset the items and read their save files. From
 * then on the test calls the controller and compares item fields, log messages and the exact text
 * of the save files. Save files therefore have to be written before shop(), and in-memory progress
 * set after it.
 */
#include "game/Controllers/ShopController.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "game/Controllers/GameController.h"
#include "game/GameTypes.h"
#include "game/Models/GameModel.h"
#include "game/Models/InventoryModel.h"
#include "game/Models/ItemModel.h"
#include "support/TempFolder.h"

namespace {

using Controllers::ShopController;
using engine::LogLevel;
using Models::InventoryModel;
using Models::ItemModel;
using Models::ItemType;
using Names = std::vector<std::string>;

// Lets the tables use plain numbers for item types; the rules tested here depend only on whether
// two types are equal.
constexpr ItemType type(int n) {
    return static_cast<ItemType>(n);
}

// What the item assets say about the rules; everything else keeps its default.
struct ItemData {
    // A borrowed pointer: the text has to live until inventory() has registered the item. The long
    // shelf test keeps its generated names in a separate vector for this reason.
    const char* name;
    int type = 0;
    int order = 0;
    bool isDefault = false;
    bool unlockable = false;
    int unlockOrder = 0;
    int unlockAmount = 0;
};

// A locked, non-default item that takes part in the progression. The type comes last because most
// tests need only type 0.
ItemData unlockable(const char* name, int unlockOrder, int unlockAmount, int itemType = 0) {
    return {name, itemType, 0, false, true, unlockOrder, unlockAmount};
}

Names names(const std::vector<ItemModel*>& items) {
    Names out;
    for (const ItemModel* i : items) {
        out.push_back(i ? i->name() : "<none>");
    }
    return out;
}

std::string nameOf(const ItemModel* item) {
    return item ? item->name() : "<none>";
}

// A runtime over a temporary persistent data folder, with item and inventory assets registered in code
// the way the asset files would set them. restart() is a new run of the program on the same folder.
class ShopControllerTest : public ::testing::Test {
protected:
    // Ends the runtime before the log capture and the data folder go away.
    ~ShopControllerTest() override { runtime.reset(); }

    // Registers the items and then lists them in table order, which decides ties in the
    // progression and on the shelf. Assets are looked up by name and saved under it, so names have
    // to differ within one runtime.
    InventoryModel* inventory(const std::vector<ItemData>& items, const std::string& name = "Inventory") {
        auto* model = runtime->assets().add<InventoryModel>(name);
        for (const ItemData& d : items) {
            auto* item = runtime->assets().add<ItemModel>(d.name);
            item->Type = type(d.type);
            item->Order = d.order;
            item->IsDefault = d.isDefault;
            item->Unlockable = d.unlockable;
            item->UnlockOrder = d.unlockOrder;
            item->UnlockAmount = d.unlockAmount;
            model->Items.push_back(item);
        }
        return model;
    }

    // The cast is unchecked, so the name has to be that of an item, not of an inventory or another
    // asset.
    ItemModel* item(const std::string& name) {
        return static_cast<ItemModel*>(runtime->assets().findLoaded(name));
    }

    // The controller on a scene object, with its Model set before it is created, as a scene load does.
    ShopController* shop(InventoryModel* model) {
        engine::SceneObject* o = runtime->createObject("Shop");
        o->setActive(false);
        auto* s = o->addComponent<ShopController>();
        s->Model = model;
        // Activation creates the controller: it looks up the game controller, resets the items and
        // inventory, and applies the items' save files. Values set on an item before this point
        // are lost.
        o->setActive(true);
        return s;
    }

    // The old runtime is destroyed before the new one starts, and all pointers to its assets and
    // components die with it. The data folder and the captured log carry over.
    void restart() {
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
    }

    // The expected texts below hold only the fields that differ from their defaults, so a missing
    // IsPurchased means false.
    std::string file(const std::string& asset) const { return data.readOr(asset + ".save"); }

    // Declared before the runtime so that it exists when the runtime starts and outlives it.
    testing_support::TempFolder data{testing_support::TempFolder::Role::PersistentData, "shop"};
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

// Reads a controller field through its type information, which spares the class an accessor for
// tests. An unknown field name is recorded as a failure, so it can't pass for a reference that is
// merely null.
engine::Object* referenceField(const engine::Object& obj, const char* field) {
    const engine::FieldInfo* f = obj.typeInfo().findField(field);
    EXPECT_NE(f, nullptr) << field;
    if (!f) {
        return nullptr;
    }
    const engine::Value value = f->get(obj);
    const auto* ref = value.tryAs<engine::ObjectRef>();
    return ref ? ref->object : nullptr;
}

// Covers the three sources of an item's state at creation: the default flag, the save file and the
// reset. Classic becomes owned by being default, Red takes its values from its file, and Stray,
// which has neither, returns to zero.
TEST_F(ShopControllerTest, CreationFindsTheGameModelAndLoadsInventoryAndItems) {
    auto* gameModel = runtime->assets().add<Models::GameModel>("GameModel");
    engine::SceneObject* game = runtime->createObject("Game");
    game->setActive(false);
    game->addComponent<Controllers::GameController>()->gameModel = gameModel;
    game->setActive(true);

    InventoryModel* model = inventory({{"Classic", 0, 0, true}, unlockable("Red", 1, 50), {"Stray"}});
    data.write("Red.save", R"({"UnlockProgress":50,"UnlockSuggested":true})");
    // The file names a selection, yet SelectedItems is expected to be empty afterwards: selections
    // are written but not read back.
    data.write("Inventory.save", R"({"SelectedItems":{"0":{"IsPurchased":true}}})");
    // Whatever the assets held before is replaced by the reset and the files.
    item("Classic")->IsPurchased = false;
    // Stray has no save file, so only the reset can bring this 77 back to 0.
    item("Stray")->UnlockProgress = 77;
    item("Stray")->ViewSelected = true;
    model->SaveSelectItem(item("Stray"));

    ShopController* s = shop(model);
    // The game model is not handed to the shop; it is reached through the game controller found in
    // the scene.
    EXPECT_EQ(referenceField(*s, "gameController"), game->getComponent<Controllers::GameController>());
    EXPECT_EQ(referenceField(*s, "gameModel"), gameModel);
    EXPECT_TRUE(item("Classic")->IsPurchased);
    EXPECT_EQ(item("Red")->UnlockProgress, 50);
    EXPECT_TRUE(item("Red")->UnlockSuggested);
    EXPECT_EQ(item("Stray")->UnlockProgress, 0);
    EXPECT_FALSE(item("Stray")->ViewSelected);
    EXPECT_TRUE(model->SelectedItems.empty());
    EXPECT_EQ(log.count(LogLevel::Error) + log.count(LogLevel::Warning), 0u)
        << testing::PrintToString(log.texts());
    // Loading writes nothing.
    EXPECT_EQ(data.entries(), (Names{"Inventory.save", "Red.save"}));
}

TEST_F(ShopControllerTest, SceneFileWiresTheInventoryAndFindsTheGameController) {
    // The shop comes first in the file: a scene's objects are all built before any is created, so the
    // lookup finds the game controller wherever it sits.
    testing_support::TempFolder assets{testing_support::TempFolder::Role::AppData, "shop-assets"};
    assets.write("data/GameModel.json", R"({"type": "GameModel"})");
    assets.write("data/Red.json", R"({"type": "ItemModel", "fields": {"Type": 3, "Unlockable": true,
                                      "UnlockOrder": 1, "UnlockAmount": 34}})");
    assets.write("data/Inventory.json",
                 R"({"type": "InventoryModel", "fields": {"Items": [{"asset": "Red"}]}})");
    assets.write("scenes/Boot.json", R"({"objects": [
        {"name": "Shop", "components": [{"type": "ShopController", "fields": {"Model": {"asset": "Inventory"}}}]},
        {"name": "Game", "components": [{"type": "GameController", "fields": {"gameModel": {"asset": "GameModel"}}}]}
    ]})");
    // Two victories' worth of progress at 34 each. The call below makes it 68 + 34 = 102, which is
    // cut to 100 and saved.
    data.write("Red.save", R"({"UnlockProgress":68})");
    // The scene and asset files name their types as text, so the types have to be registered
    // before the scene is loaded.
    game::registerGameTypes();
    runtime->setBuildList({"scenes/Boot.json"});
    ASSERT_NE(runtime->loadScene(0), nullptr) << testing::PrintToString(log.texts());

    auto* s = runtime->find<ShopController>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(referenceField(*s, "gameModel"), runtime->assets().findLoaded("GameModel"));
    ASSERT_EQ(nameOf(s->GetCurrentUnlockableItem()), "Red");
    EXPECT_EQ(s->GetCurrentUnlockableItem()->Type, type(3));
    s->IncreaseUnlockProgress();
    EXPECT_EQ(file("Red"), R"({"UnlockProgress":100})");
    EXPECT_EQ(log.count(LogLevel::Error) + log.count(LogLevel::Warning), 0u)
        << testing::PrintToString(log.texts());
}

// Neither collaborator exists here. Creation reports both, and the later calls return empty
// results instead of failing.
TEST_F(ShopControllerTest, MissingModelAndMissingGameControllerAreReportedAndNothingBreaks) {
    ShopController* s = shop(nullptr);
    EXPECT_TRUE(log.contains("Shop: no GameController")) << testing::PrintToString(log.texts());
    EXPECT_TRUE(log.contains("Shop: no InventoryModel set on 'Shop'"));
    EXPECT_EQ(referenceField(*s, "gameModel"), nullptr);

    // Drops the creation messages so that the error count at the end covers only the calls below.
    log.clear();
    auto* loose = runtime->assets().add<ItemModel>("Loose");
    EXPECT_TRUE(s->Select(type(0)).empty());
    EXPECT_EQ(s->GetCurrentUnlockableItem(), nullptr);
    EXPECT_EQ(s->GetLastUnlockedItemToShow(), nullptr);
    // The fourth of the five errors counted below. Select and the two getters log one each before
    // it, and the selection inside PurchaseItem logs the fifth.
    s->IncreaseUnlockProgress();
    // The item's own part of a purchase still happens; only the selection needs the inventory.
    s->PurchaseItem(loose);
    EXPECT_TRUE(loose->IsPurchased);
    // The purchase is saved before or despite the failed selection, so ownership isn't lost with
    // it.
    EXPECT_EQ(file("Loose"), R"({"IsPurchased":true})");
    // One error per operation that needed the inventory.
    EXPECT_EQ(log.count(LogLevel::Error), 5u) << testing::PrintToString(log.texts());
    EXPECT_TRUE(log.contains("Shop: SaveSelectedItem on 'Shop' has no InventoryModel set"));
}

TEST_F(ShopControllerTest, EmptyEntriesAndStuckItemsAreReportedOnCreationAndSkipped) {
    // Inserting the empty entry at index 1 gives Stuck, empty, Next, which is where the Items[1]
    // in the expected message comes from.
    InventoryModel* model = inventory({unlockable("Stuck", 1, 0), unlockable("Next", 2, 50)});
    model->Items.insert(model->Items.begin() + 1, nullptr);
    ShopController* s = shop(model);
    EXPECT_TRUE(log.contains("Shop: Items[1] of 'Inventory' is empty"))
        << testing::PrintToString(log.texts());
    EXPECT_TRUE(log.contains("Shop: unlockable item 'Stuck' has UnlockAmount 0"));
    // The shelf leaves out the empty entry but keeps Stuck, since an amount of 0 affects only the
    // progression.
    EXPECT_EQ(names(s->Select(type(0))), (Names{"Stuck", "Next"}));
    // An amount of 0 keeps the progression on the same item.
    s->IncreaseUnlockProgress();
    // 0 + 0 stays below 100, so Stuck remains the lowest locked order and Next is not reached.
    EXPECT_EQ(nameOf(s->GetCurrentUnlockableItem()), "Stuck");
    EXPECT_EQ(item("Stuck")->UnlockProgress, 0);
}

TEST_F(ShopControllerTest, ProgressionWorksOnTheLowestUnlockOrderFirstAcrossTypes) {
    InventoryModel* model = inventory({
        unlockable("A", 2, 50, 1),
        {"Default", 0, 0, true, true, 0, 50}, // unlocked by being default, so never worked on
        {"Shelf", 0, 0, false, false, 0, 50}, // locked but not part of the progression
        unlockable("B", 1, 34, 0),
        unlockable("C", 2, 50, 0), // same UnlockOrder as A, later in the list
    });
    ShopController* s = shop(model);

    Names worked;
    // Seven victories are enough here; the limit of 20 ends the loop should the progression stop
    // moving.
    for (int victory = 0; victory < 20 && s->GetCurrentUnlockableItem(); ++victory) {
        // Fetched before the increase, because the victory that completes an item makes the next
        // call return the one after it.
        ItemModel* current = s->GetCurrentUnlockableItem();
        s->IncreaseUnlockProgress();
        worked.push_back(current->name() + " " + std::to_string(current->UnlockProgress));
    }
    // B has the lowest order and goes first although it is listed later and has another type: 34,
    // 68, then 102 cut to 100. A and C share order 2, so A, listed earlier, is finished before C
    // starts.
    EXPECT_EQ(worked, (Names{"B 34", "B 68", "B 100", "A 50", "A 100", "C 50", "C 100"}));
    EXPECT_EQ(file("B"), R"({"UnlockProgress":100})");
    EXPECT_EQ(item("Shelf")->UnlockProgress, 0);
    EXPECT_EQ(item("Default")->UnlockProgress, 0);

    // With nothing left to unlock the call changes nothing and says so.
    log.clear();
    s->IncreaseUnlockProgress();
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_EQ(item("Shelf")->UnlockProgress, 0);
    // Default and Shelf have no save file, which shows that the progression didn't write to them.
    EXPECT_EQ(data.entries(), (Names{"A.save", "B.save", "C.save"}));
}

// The sum is limited at both ends: 90 + 25 gives 100, and 10 - 30 gives 0. The cases with the
// largest and smallest 32-bit values check that the sum doesn't wrap: 60 plus the maximum would
// turn negative in 32 bits and end at 0 instead of 100.
TEST_F(ShopControllerTest, ProgressIsKeptWithinZeroAndHundred) {
    // progress before, UnlockAmount, progress after, unlocked after
    const struct {
        int32_t before;
        int32_t amount;
        int32_t after;
        bool unlocked;
    } cases[] = {
        {90, 25, 100, true},
        {0, 34, 34, false},
        {99, 1, 100, true},
        {10, -30, 0, false},
        {60, std::numeric_limits<int32_t>::max(), 100, true},
        {0, std::numeric_limits<int32_t>::min(), 0, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "Item" + std::to_string(n++);
        SCOPED_TRACE(name);
        // The cases share one runtime, so the item and its inventory get names of their own.
        InventoryModel* model = inventory({unlockable(name.c_str(), 1, c.amount)}, "Inventory" + name);
        ShopController* s = shop(model);
        // Set after shop(), since creating the controller would put it back to 0.
        item(name)->UnlockProgress = c.before;
        s->IncreaseUnlockProgress();
        EXPECT_EQ(item(name)->UnlockProgress, c.after);
        EXPECT_EQ(item(name)->IsUnlocked(), c.unlocked);
        // The item is alone in its inventory, so there is no current item exactly when this one is
        // unlocked.
        EXPECT_EQ(s->GetCurrentUnlockableItem() == nullptr, c.unlocked);
    }
}

// An item is offered only while it is unlocked, not owned and not yet offered. The steps below
// knock out one condition at a time.
TEST_F(ShopControllerTest, UnlockOfferSkipsOwnedAndAlreadyOfferedItems) {
    InventoryModel* model = inventory({
        {"Default", 0, 0, true},
        unlockable("Declined", 1, 100),
        unlockable("Fresh", 2, 100),
        unlockable("Locked", 3, 50),
    });
    ShopController* s = shop(model);
    // The default item is unlocked too, but owned, and the other three still have no progress.
    EXPECT_EQ(s->GetLastUnlockedItemToShow(), nullptr);

    // With an amount of 100, one victory unlocks the item.
    s->IncreaseUnlockProgress();
    ASSERT_EQ(nameOf(s->GetLastUnlockedItemToShow()), "Declined");
    s->SuggestUnlock(item("Declined"));
    // The offer mark is saved as soon as it is set, so a declined item stays declined after a
    // restart.
    EXPECT_EQ(file("Declined"), R"({"UnlockProgress":100,"UnlockSuggested":true})");
    // Declined: unlocked, offered, not owned, and not offered again.
    EXPECT_EQ(s->GetLastUnlockedItemToShow(), nullptr);

    // Declined counts as done once unlocked, bought or not, so this victory goes to Fresh.
    s->IncreaseUnlockProgress();
    ASSERT_EQ(nameOf(s->GetLastUnlockedItemToShow()), "Fresh");
    s->SuggestUnlock(item("Fresh"));
    s->PurchaseItem(item("Fresh"));
    EXPECT_EQ(s->GetLastUnlockedItemToShow(), nullptr);
    EXPECT_FALSE(item("Declined")->IsPurchased);
    EXPECT_TRUE(item("Declined")->IsUnlocked());

    // An owned item that was never offered is not offered either.
    item("Locked")->UnlockProgress = 100;
    // The fields are set directly and UnlockSuggested stays false, so ownership alone has to keep
    // the item from being offered.
    item("Locked")->IsPurchased = true;
    EXPECT_EQ(s->GetLastUnlockedItemToShow(), nullptr);
}

// Selections are kept per type, so buying the Crown of type 2 takes the Hat's place and leaves the
// Ball of type 1 alone.
TEST_F(ShopControllerTest, PurchaseOwnsTheItemAndReplacesOnlyItsTypesSelection) {
    InventoryModel* model = inventory({
        {"Ball", 1, 0, true},
        {"Hat", 2, 0, true},
        unlockable("Crown", 1, 100, 2),
    });
    ShopController* s = shop(model);
    Names selected;
    engine::Connection listening =
        model->ItemSelectedEvent.connect([&](ItemModel* m) { selected.push_back(m->name()); });
    // Ball and Hat are default items and so already owned, which selecting requires.
    s->SaveSelectedItem(item("Ball"));
    s->SaveSelectedItem(item("Hat"));
    // The selection file is keyed by type number and holds the selected item's saved fields, not
    // its name.
    EXPECT_EQ(file("Inventory"), R"({"SelectedItems":{"1":{"IsPurchased":true},"2":{"IsPurchased":true}}})");

    s->IncreaseUnlockProgress();
    // Buying also selects: the item's own file, the inventory file and the event all follow from
    // this one call.
    s->PurchaseItem(item("Crown"));
    EXPECT_TRUE(item("Crown")->IsPurchased);
    EXPECT_EQ(model->GetSelectedItem(type(2)), item("Crown"));
    EXPECT_EQ(model->GetSelectedItem(type(1)), item("Ball"));
    EXPECT_EQ(file("Crown"), R"({"IsPurchased":true,"UnlockProgress":100})");
    EXPECT_EQ(
        file("Inventory"),
        R"({"SelectedItems":{"1":{"IsPurchased":true},"2":{"IsPurchased":true,"UnlockProgress":100}}})");
    // The purchase raises the event once, just as a plain selection does.
    EXPECT_EQ(selected, (Names{"Ball", "Hat", "Crown"}));
}

TEST_F(ShopControllerTest, SelectingAnItemThatIsNotOwnedChangesNothing) {
    InventoryModel* model = inventory({{"Ball", 0, 0, true}, unlockable("Red", 1, 100)});
    ShopController* s = shop(model);
    s->SaveSelectedItem(item("Ball"));
    // The Ball's selection is the state that has to survive. Comparing the whole file text
    // afterwards also catches a rewrite with different content.
    const std::string before = file("Inventory");
    int raised = 0;
    engine::Connection listening = model->ItemSelectedEvent.connect([&](ItemModel*) { ++raised; });

    s->IncreaseUnlockProgress(); // unlocked, still not owned
    // Red has full progress, but selection depends on ownership, so neither this call nor the null
    // one may raise the event or touch the file.
    s->SaveSelectedItem(item("Red"));
    s->SaveSelectedItem(nullptr);
    EXPECT_EQ(model->GetSelectedItem(type(0)), item("Ball"));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(file("Inventory"), before);
}

TEST_F(ShopControllerTest, SelectFiltersByTypeAndSortsByOrderKeepingListOrderOnTies) {
    InventoryModel* model = inventory({
        {"a", 0, 20},
        {"b", 0, 10},
        {"hat", 1, 5},
        {"c", 0, 10},
        {"d", 0, -1},
    });
    ShopController* s = shop(model);
    // The keys are -1, 10, 10 and 20. Items b and c tie and keep their list order, although hat
    // stands between them in the inventory.
    EXPECT_EQ(names(s->Select(type(0))), (Names{"d", "b", "c", "a"}));
    EXPECT_EQ(names(s->Select(type(1))), (Names{"hat"}));
    // A type without items gives an empty list, not an error.
    EXPECT_TRUE(s->Select(type(7)).empty());
    // A new list each time: the inventory keeps its order.
    EXPECT_EQ(names(model->Items), (Names{"a", "b", "hat", "c", "d"}));
}

TEST_F(ShopControllerTest, SelectKeepsListOrderOnTiesInALongShelf) {
    // Long enough that an unstable sort would reorder equal keys: Order cycles 2, 1, 0.
    std::vector<std::string> storage;
    // The names are all stored before a pointer to one is taken. Growing the vector later could
    // move the strings and leave the pointers in the item table dangling.
    for (int i = 0; i < 40; ++i) {
        storage.push_back("item" + std::to_string(i));
    }
    std::vector<ItemData> items;
    Names expected[3];
    for (int i = 0; i < 40; ++i) {
        // i = 0, 1, 2, 3 gives 2, 1, 0, 2, so equal keys are spread over the list and the sort has
        // to bring them together.
        const int order = 2 - i % 3;
        items.push_back({storage[static_cast<size_t>(i)].c_str(), 0, order});
        // Filling one bucket per order in list order gives the stable result without calling a
        // sort.
        expected[order].push_back(storage[static_cast<size_t>(i)]);
    }
    ShopController* s = shop(inventory(items));
    // Joining the buckets from order 0 to 2 gives the full shelf: 13, 13 and 14 items.
    Names all = expected[0];
    all.insert(all.end(), expected[1].begin(), expected[1].end());
    all.insert(all.end(), expected[2].begin(), expected[2].end());
    EXPECT_EQ(names(s->Select(type(0))), all);
}

// Leaves the items in different states before the restart: B bought, A unlocked and declined, C
// half way. The same table is then registered afresh, so whatever differs from it in the second
// run has to come from the save files.
TEST_F(ShopControllerTest, ProgressPurchasesAndOffersSurviveARestartButTheSelectionDoesNot) {
    const std::vector<ItemData> items = {
        {"Classic", 0, 0, true},
        unlockable("B", 1, 50),
        unlockable("A", 2, 25),
        unlockable("C", 3, 50, 1),
    };
    {
        // B needs two victories at 50, A four at 25, and C gets one of its two. The inner block
        // ends the use of this controller before restart() destroys it.
        ShopController* s = shop(inventory(items));
        s->IncreaseUnlockProgress();
        s->IncreaseUnlockProgress();
        s->SuggestUnlock(s->GetLastUnlockedItemToShow());
        s->PurchaseItem(item("B"));
        s->IncreaseUnlockProgress();
        s->IncreaseUnlockProgress();
        s->IncreaseUnlockProgress();
        s->IncreaseUnlockProgress();
        s->SuggestUnlock(s->GetLastUnlockedItemToShow()); // A, declined
        s->IncreaseUnlockProgress();                      // C half way
    }
    // Written when B was bought. The later progress on A and C doesn't change it, because only a
    // selection writes this file.
    const std::string selection = file("Inventory");
    EXPECT_EQ(selection,
              R"({"SelectedItems":{"0":{"IsPurchased":true,"UnlockProgress":100,"UnlockSuggested":true}}})");

    restart();
    // New asset objects with the same rules but no progress; shop() then fills in the saved state.
    InventoryModel* model = inventory(items);
    ShopController* s = shop(model);
    EXPECT_TRUE(item("Classic")->IsPurchased);
    EXPECT_TRUE(item("B")->IsPurchased);
    EXPECT_TRUE(item("B")->UnlockSuggested);
    EXPECT_EQ(item("B")->UnlockProgress, 100);
    EXPECT_FALSE(item("A")->IsPurchased);
    EXPECT_TRUE(item("A")->UnlockSuggested);
    EXPECT_TRUE(item("A")->IsUnlocked());
    EXPECT_EQ(item("C")->UnlockProgress, 50);
    EXPECT_EQ(nameOf(s->GetCurrentUnlockableItem()), "C");
    // B is owned, A was already offered and C is still locked, so there is nothing to offer.
    EXPECT_EQ(s->GetLastUnlockedItemToShow(), nullptr);
    // The selection is not read back; the file keeps the old text until the next selection.
    EXPECT_TRUE(model->SelectedItems.empty());
    EXPECT_EQ(file("Inventory"), selection);
    EXPECT_EQ(log.count(LogLevel::Error), 0u) << testing::PrintToString(log.texts());
}

} // namespace
