/*
 * Checks which items count as owned and unlocked after a reset, and what an item's save file
 * keeps. Reset sets ownership from IsDefault and clears the progress; loading runs that reset
 * first and lays the file's fields over it, so a field missing from the file takes its reset
 * value.
 */
#include "game/Models/ItemModel.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "game/Kernel/SaveMeEx.h"
#include "support/TempDataFolder.h"

namespace {

using Kernel::SaveMeEx;
using Models::ItemModel;

std::unique_ptr<ItemModel> item(const std::string& name, bool isDefault = false) {
    auto m = std::make_unique<ItemModel>();
    m->setName(name);
    m->IsDefault = isDefault;
    return m;
}

TEST(ItemModel, ResetOwnsOnlyDefaultItemsAndIsUnlockedNeedsFullProgressOrDefault) {
    // IsDefault, UnlockProgress set after the reset, expected IsPurchased after the reset, IsUnlocked
    const struct {
        bool isDefault;
        int progress;
        bool purchased;
        bool unlocked;
    } cases[] = {
        {false, 0, false, false}, {false, 99, false, false}, {false, 100, false, true},
        {true, 0, true, true},    {true, 40, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("default " + std::to_string(c.isDefault) + ", progress " + std::to_string(c.progress));
        auto m = item("Item", c.isDefault);
        // Each flag starts opposite to its expected value and the progress at 70, so a Reset that
        // skips a field is noticed.
        m->IsPurchased = !c.purchased;
        m->UnlockSuggested = true;
        m->ViewSelected = true;
        m->UnlockProgress = 70;
        m->Reset();
        EXPECT_EQ(m->IsPurchased, c.purchased);
        EXPECT_FALSE(m->UnlockSuggested);
        EXPECT_FALSE(m->ViewSelected);
        EXPECT_EQ(m->UnlockProgress, 0);
        // Set after the reset, which would clear it. 99 keeps an ordinary item locked and 100
        // unlocks it, while a default item is unlocked even at 0.
        m->UnlockProgress = c.progress;
        EXPECT_EQ(m->IsUnlocked(), c.unlocked);
    }
}

TEST(ItemModel, FileHoldsTheProgressOnlyAndLoadsBackOverTheReset) {
    testing_support::TempDataFolder folder;
    auto saved = item("BallRed");
    saved->IsPurchased = true;
    saved->UnlockProgress = 100;
    // This and the three fields below have non-zero values but must not reach the file.
    saved->ViewSelected = true;
    saved->Order = 4;
    saved->UnlockAmount = 25;
    saved->ItemName = "Red";
    ASSERT_TRUE(SaveMeEx::SaveMe(*saved));
    EXPECT_EQ(folder.readOr("BallRed.save"), R"({"IsPurchased":true,"UnlockProgress":100})");

    // A flag that is false is left out of the file; once true it appears as a third key.
    saved->UnlockSuggested = true;
    ASSERT_TRUE(SaveMeEx::SaveMe(*saved));
    EXPECT_EQ(folder.readOr("BallRed.save"),
              R"({"IsPurchased":true,"UnlockProgress":100,"UnlockSuggested":true})");

    auto loaded = item("BallRed");
    // Not in the file, so the reset in LoadMe turns it off again.
    loaded->ViewSelected = true;
    engine::LogCapture log;
    SaveMeEx::LoadMe(*loaded);
    EXPECT_TRUE(loaded->IsPurchased);
    EXPECT_TRUE(loaded->UnlockSuggested);
    EXPECT_EQ(loaded->UnlockProgress, 100);
    EXPECT_FALSE(loaded->ViewSelected);
    EXPECT_TRUE(log.lines().empty());
}

TEST(ItemModel, DefaultItemStaysOwnedWhenItsFileOmitsThePurchase) {
    // A false IsPurchased is the zero value and never written, so a default item cannot be "unowned" by
    // its file: the reset owns it again on every load.
    testing_support::TempDataFolder folder;
    folder.write("BallClassic.save", R"({"UnlockProgress":30})");
    auto m = item("BallClassic", true);
    SaveMeEx::LoadMe(*m);
    EXPECT_TRUE(m->IsPurchased);
    EXPECT_EQ(m->UnlockProgress, 30);
    EXPECT_TRUE(m->IsUnlocked());
}

} // namespace
