/*
 * Tests saving and loading through SaveManager and directly through ObjectSerializer, using real
 * files in a temporary folder. The fixture runs on a manual clock, so dates can be compared as
 * exact tick counts, and captures the log, where failed loads are reported while the caller
 * receives a fresh record. The serializer returns a record as stored; the manager adds a cached
 * record and stamps the launch date on top. Several tests damage or replace a file on disk between
 * a save and a load to see what is kept.
 */
#include "game/Kernel/SaveManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/loop/Runtime.h"
#include "game/GameTypes.h"
#include "game/Kernel/ObjectSerializer.h"
#include "game/Kernel/SaveData.h"
#include "game/Kernel/SingletonRegistry.h"
#include "support/TempFolder.h"

namespace {

using engine::WallClock;
using Kernel::ObjectSerializer;
using Kernel::SaveData;
using Kernel::SaveDataBase;
using Kernel::SaveManager;
using ::testing::ElementsAre;
using testing_support::TempFolder;

// A fixed instant 1.7 billion seconds after the Unix epoch, in ticks. The LL suffix makes the
// product 64-bit, as it is far beyond the 32-bit range.
constexpr int64_t kStart = WallClock::unixEpochTicks + 1'700'000'000LL * WallClock::ticksPerSecond;

class SaveManagerTest : public ::testing::Test {
protected:
    SaveManagerTest() {
        game::registerGameTypes();
        Kernel::SingletonRegistry::resetAll();
        WallClock::useManual(kStart);
    }
    ~SaveManagerTest() override {
        // Ends the runtime while the save folder and log capture still exist, since members are
        // destroyed only after this body, and before the clock goes back to system time.
        runtime.reset();
        WallClock::useSystem();
    }

    // Records hold their dates as tick counts in text form, so at(60) is the string a record
    // stamped one minute after kStart must contain.
    static std::string at(double seconds) {
        return std::to_string(kStart + static_cast<int64_t>(seconds * WallClock::ticksPerSecond));
    }

    // Every field set here differs from its default, so a lost one shows up as 0 or empty.
    static SaveData sample() {
        SaveData d;
        d.startDate = "123";
        d.lastLaunchDate = "456";
        d.level = 7;
        d.coins = 250;
        d.guns = {"pistol", "rocket"};
        return d;
    }

    // Members are initialised in the order of declaration: folder and log capture come first, then
    // the runtime, and the manager is looked up last. Keep this order.
    TempFolder saves{TempFolder::Role::PersistentData, "saves"};
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    // Bound once for the whole test. A test that replaces the runtime has to ask Instance() again,
    // as the scene test does.
    SaveManager& manager = *SaveManager::Instance();
};

TEST_F(SaveManagerTest, SavesThroughTheBaseKeepTheWholeRecord) {
    EXPECT_EQ(manager.GetSavePath(), (saves.path() / "game.save").string());
    const SaveData d = sample();
    // Saving through the base reference must still write the record's real type; writing the base
    // part alone would lose level, coins and guns.
    const SaveDataBase& asBase = d;
    EXPECT_TRUE(manager.SaveGame(asBase));
    EXPECT_THAT(saves.entries(), ElementsAre("game.save")) << "written beside and renamed, nothing left over";

    // LoadGame replaces the stored launch date "456" with the current time, 60 seconds after the
    // start, and leaves the start date "123" alone.
    WallClock::advanceSeconds(60);
    SaveData back = manager.LoadGame<SaveData>();
    EXPECT_EQ(back.startDate, "123");
    EXPECT_EQ(back.lastLaunchDate, at(60));
    EXPECT_EQ(back.level, 7);
    EXPECT_EQ(back.coins, 250);
    EXPECT_THAT(back.guns, ElementsAre("pistol", "rocket"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

TEST_F(SaveManagerTest, GetReadsOnceAndClearSavesStartsAfresh) {
    ASSERT_TRUE(manager.SaveGame(sample()));
    SaveData* first = manager.Get<SaveData>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->level, 7);
    SaveData changed = sample();
    changed.level = 9;
    ASSERT_TRUE(manager.SaveGame(changed));
    // Saving another record does not refresh the cache: the file now holds level 9, but Get
    // returns the same object with level 7.
    EXPECT_EQ(manager.Get<SaveData>(), first);
    EXPECT_EQ(manager.Get<SaveData>()->level, 7) << "the file is read once";
    EXPECT_EQ(manager.Get<SaveDataBase>(), first) << "a SaveData is a SaveDataBase";

    WallClock::advanceSeconds(5);
    manager.ClearSaves();
    EXPECT_TRUE(saves.entries().empty());
    SaveData* fresh = manager.Get<SaveData>();
    ASSERT_NE(fresh, nullptr);
    // An absent file leaves the start date empty, whereas an unreadable one gives a record started
    // now; the launch date is stamped in both cases.
    EXPECT_EQ(fresh->startDate, "") << "no file: a new record that never started";
    EXPECT_EQ(fresh->lastLaunchDate, at(5));
    EXPECT_EQ(fresh->level, 0);
    EXPECT_TRUE(fresh->guns.empty());

    // The first Get after clearing decides the cached type. Asking for the base caches a plain
    // SaveDataBase, and a later request for SaveData gets null instead of another read.
    manager.ClearSaves();
    EXPECT_NE(manager.Get<SaveDataBase>(), nullptr);
    EXPECT_EQ(manager.Get<SaveData>(), nullptr) << "the cache holds another record type";
}

TEST_F(SaveManagerTest, UnreadableSavesGiveAFreshRecordStartedNow) {
    ASSERT_TRUE(manager.SaveGame(sample()));
    const std::string good = saves.readOr("game.save");
    std::string otherType;
    {
        // Saved under a different name to obtain well-formed bytes of another record type, which
        // are then planted in game.save.
        SaveDataBase base;
        base.startDate = "1";
        ASSERT_TRUE(ObjectSerializer::Save("other", base));
        otherType = saves.readOr("other.save");
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"corrupt", "\x01\x02garbage\xff"},
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"another record type", otherType},
        {"JSON", R"({"level": 3})"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the message checked below cannot come from an earlier one.
        log.clear();
        saves.write("game.save", c.bytes);
        // Moves the clock on so that dates left over from the previous case would not match.
        WallClock::advanceSeconds(1);
        SaveData back = manager.LoadGame<SaveData>();
        const std::string now = SaveManager::Now();
        EXPECT_EQ(back.startDate, now) << c.what;
        EXPECT_EQ(back.lastLaunchDate, now) << c.what;
        EXPECT_EQ(back.level, 0) << c.what;
        EXPECT_TRUE(back.guns.empty()) << c.what;
        EXPECT_TRUE(log.contains("ObjectSerializer: " + manager.GetSavePath().value())) << c.what;
    }
}

TEST_F(SaveManagerTest, ASaveThatFailedToLoadIsSetAsideBeforeItIsReplaced) {
    // Through the manager and through the serializer alone; a folder in place of the file stands for
    // one whose reads fail.
    saves.write("game.save", "\x01\x02garbage\xff");
    // This failed read is what makes the next save move the old file to game.save.bad instead of
    // overwriting it.
    ASSERT_NE(manager.Get<SaveData>(), nullptr);
    ASSERT_TRUE(manager.SaveGame(sample()));
    EXPECT_EQ(saves.readOr("game.save.bad"), "\x01\x02garbage\xff");
    EXPECT_EQ(manager.LoadGame<SaveData>().coins, 250);
    EXPECT_TRUE(log.contains("game.save.bad"));

    saves.write("slot.save/progress", "old progress");
    EXPECT_TRUE(ObjectSerializer::Load<SaveData>("slot").guns.empty());
    // The rename has to work for a folder too, taking its content along.
    ASSERT_TRUE(ObjectSerializer::Save("slot", sample()));
    EXPECT_EQ(saves.readOr("slot.save.bad/progress"), "old progress");
    EXPECT_EQ(ObjectSerializer::Load<SaveData>("slot").coins, 250);
    EXPECT_THAT(saves.entries(), ElementsAre("game.save", "game.save.bad", "slot.save", "slot.save.bad"));
}

TEST_F(SaveManagerTest, ASaveWithAFieldTheRecordNoLongerHasLoadsTheRestAndIsSetAside) {
    ASSERT_TRUE(manager.SaveGame(sample()));
    std::string bytes = saves.readOr("game.save");
    // The new name is as long as the old one, so lengths and positions elsewhere in the file stay
    // valid and just the field name is unknown.
    bytes.replace(bytes.find("coins"), 5, "cones"); // what an older version called a field
    saves.write("game.save", bytes);
    const SaveData back = manager.LoadGame<SaveData>();
    EXPECT_EQ(back.level, 7);
    EXPECT_EQ(back.coins, 0);
    EXPECT_TRUE(log.contains("game.save needed repair on load (cones)"))
        << testing::PrintToString(log.texts());
    // Loading by itself sets nothing aside; the .bad copy appears with the next save.
    EXPECT_THAT(saves.entries(), ElementsAre("game.save"));
    ASSERT_TRUE(manager.SaveGame(back));
    EXPECT_EQ(saves.readOr("game.save.bad"), bytes);
    EXPECT_EQ(manager.LoadGame<SaveData>().level, 7);
    // The file replaced here loaded without repair, so it must not push out the damaged bytes kept
    // earlier.
    ASSERT_TRUE(manager.SaveGame(back));
    EXPECT_EQ(saves.readOr("game.save.bad"), bytes);
}

TEST_F(SaveManagerTest, AFailedDeleteIsLoggedAndTheCacheStillGoes) {
    // A folder with content cannot be deleted like a single file, which forces the failure.
    std::filesystem::create_directories(saves.path() / "game.save" / "inside");
    EXPECT_NE(manager.Get<SaveData>(), nullptr);
    manager.ClearSaves();
    EXPECT_TRUE(log.contains("SaveManager: cannot delete " + manager.GetSavePath().value()));
    EXPECT_NE(manager.Get<SaveDataBase>(), nullptr) << "read again: the cache was forgotten";
}

TEST_F(SaveManagerTest, TheManagersObjectOutlivesSceneLoads) {
    TempFolder assets{TempFolder::Role::AppData, "saves"};
    assets.write("scenes/Saves.json",
                 R"({"objects": [{"name": "Store", "components": [{"type": "SaveManager"}]}]})");
    // The fixture's runtime goes and the registry is reset before a new runtime starts, so the
    // manager comes from the scene file.
    runtime.reset();
    Kernel::SingletonRegistry::resetAll();
    runtime = std::make_unique<engine::Runtime>();
    runtime->setBuildList({"scenes/Saves.json"});
    engine::Scene* scene = runtime->loadScene(0);
    ASSERT_NE(scene, nullptr);
    // Checked again after the unload, where it would be empty if the object had gone with its
    // scene.
    engine::Handle<SaveManager> placed(SaveManager::Instance());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->sceneObject().scene(), runtime->keptAliveScene());
    runtime->unloadSceneAsync(scene);
    // The unload is asynchronous, so a step has to run before the checks mean anything.
    runtime->step();
    EXPECT_TRUE(placed);
    EXPECT_EQ(SaveManager::Instance(), placed.get());
}

TEST_F(SaveManagerTest, ObjectSerializerKeepsNamesInsideTheSaveFolder) {
    SaveData d = sample();
    EXPECT_EQ(ObjectSerializer::GetSavePath("slot1"), (saves.path() / "slot1.save").string());
    ASSERT_TRUE(ObjectSerializer::Save("slot1", d));
    SaveData back = ObjectSerializer::Load<SaveData>("slot1");
    EXPECT_EQ(back.startDate, "123") << "loading as it is, dates untouched";
    EXPECT_EQ(back.lastLaunchDate, "456");
    EXPECT_THAT(back.guns, ElementsAre("pistol", "rocket"));

    EXPECT_EQ(ObjectSerializer::Load<SaveData>("missing").level, 0);
    saves.write("bad.save", "nonsense");
    EXPECT_EQ(ObjectSerializer::Load<SaveData>("bad").level, 0);
    EXPECT_EQ(ObjectSerializer::Load<SaveDataBase>("slot1").startDate, "") << "a SaveData is another type";

    // An empty name, a parent folder, separators and a colon are each refused by all three calls:
    // no path, a failed save and a default record.
    for (const char* name : {"", "..", "../escape", "a/b", "c:d"}) {
        log.clear();
        EXPECT_FALSE(ObjectSerializer::GetSavePath(name)) << name;
        EXPECT_FALSE(ObjectSerializer::Save(name, d)) << name;
        EXPECT_EQ(ObjectSerializer::Load<SaveData>(name).level, 0) << name;
        EXPECT_TRUE(log.contains("is not a plain file name; refused")) << name;
    }
    // This is where "../escape" would have landed had it been joined to the save folder.
    EXPECT_FALSE(std::filesystem::exists(saves.path().parent_path() / "escape.save"));
    // bad.save is still there without a .bad copy, because no save followed its failed load.
    EXPECT_THAT(saves.entries(), ElementsAre("bad.save", "slot1.save"));
}

} // namespace
