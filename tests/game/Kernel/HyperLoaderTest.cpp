/*
 * Checks the level loader in two ways. A loader made in code answers catalogue questions: which
 * entry a level index means, which world comes next, and what export and import do with the list.
 * A loader read from a boot scene loads real scene files from a temporary folder, frame by frame.
 * A catalogue entry is found by level index and leads to a scene through its build index, and the
 * two numbers differ. Loads are spread over several frame ends, so tests step the runtime and
 * check flag, callback and loaded scenes at set frames.
 */
#include "game/Kernel/HyperLoader.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/loop/RoutineScheduler.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneHandle.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/GameTypes.h"
#include "game/Kernel/SingletonRegistry.h"
#include "support/TempFolder.h"

namespace {

using engine::Scene;
using Kernel::HyperLoader;
using Kernel::SceneWrapper;
using ::testing::ElementsAre;
using testing_support::TempFolder;

// Sits in every level scene: tells whether the level's components started and how many frames they ran.
class LevelProbe : public engine::Component {
    ENGINE_TYPE_INLINE(LevelProbe, engine::Component)

public:
    int updates = 0;
    void OnUpdate() override { ++updates; }
};

// Build list: 0 Boot, 1..3 Level0..Level2, 4 DayBootCamp (a level with "Boot" inside its path), 5 Broken
// (does not parse), 6 Reboot ("boot" in lower case only).
class HyperLoaderTest : public ::testing::Test {
protected:
    HyperLoaderTest() {
        // Types must be registered before a scene is read, since scene files refer to components
        // by name. LevelProbe belongs to this test and is added separately, while Nope stays
        // unknown and makes Broken fail.
        game::registerGameTypes();
        LevelProbe::staticType();
        // Singletons outlive a test, and the loader is looked up through its Instance, so one left
        // by an earlier test could be found instead.
        Kernel::SingletonRegistry::resetAll();
        // Boot takes build index 0 here, but its file is written later by boot(), because the
        // catalogue differs between tests.
        std::vector<std::string> list = {"scenes/Boot.json"};
        for (const char* name : {"Level0", "Level1", "Level2", "camp/DayBootCamp"}) {
            list.push_back(std::string("scenes/") + name + ".json");
            assets.write(list.back(),
                         R"({"objects": [{"name": "Probe", "components": [{"type": "LevelProbe"}]}]})");
        }
        list.push_back("scenes/Broken.json");
        assets.write("scenes/Broken.json",
                     R"({"objects": [{"name": "B", "components": [{"type": "Nope"}]}]})");
        list.push_back("scenes/Reboot.json");
        assets.write("scenes/Reboot.json", R"({"objects": [{"name": "Reboot"}]})");
        buildList = list;
        rt().setBuildList(list);
    }
    ~HyperLoaderTest() override { runtime.reset(); }

    // A new program run over the same files.
    void restart() {
        // The old runtime must be gone before the new one is made. Assigning alone would build the
        // new one while the old one still exists.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        rt().setBuildList(buildList);
    }

    engine::Runtime& rt() { return *runtime; }

    // Loads a boot scene whose loader has the given catalogue (JSON array of entries).
    HyperLoader& boot(const std::string& levels) {
        // The catalogue text is pasted into the JSON as it is, so it must be a complete array,
        // brackets included.
        assets.write("scenes/Boot.json", R"({"objects": [{"name": "Loader", "components": [
            {"type": "HyperLoader", "fields": {"Levels": )" +
                                             levels + R"(}}]}]})");
        Scene* scene = rt().loadScene(0);
        EXPECT_NE(scene, nullptr) << ::testing::PrintToString(log.texts());
        HyperLoader* loader = HyperLoader::Instance();
        // Makes sure the singleton is the loader of the scene just read and not one from an
        // earlier runtime.
        EXPECT_EQ(&loader->sceneObject(), scene->roots().front()) << "the boot scene's loader";
        return *loader;
    }

    // A loader made in code, for the catalogue's arithmetic.
    HyperLoader& bare() { return *rt().createObject("Loader")->addComponent<HyperLoader>(); }

    // Each entry gets the build index 100 plus its position, so a test can tell from ix which
    // entry was chosen. These numbers are outside the build list, so the entries suit lookups but
    // not loads. Positions in cycling must be below count.
    static std::vector<SceneWrapper> entries(int count, std::vector<int> cycling = {}) {
        std::vector<SceneWrapper> out(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            out[static_cast<size_t>(i)].ix = 100 + i;
        }
        for (int i : cycling) {
            out[static_cast<size_t>(i)].cycle = true;
        }
        return out;
    }

    std::vector<std::string> loadedScenes() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < runtime->loadedSceneCount(); ++i) {
            names.push_back(runtime->loadedScene(i)->name());
        }
        return names;
    }

    std::vector<std::string> buildList;
    TempFolder assets{TempFolder::Role::AppData, "loader"};
    TempFolder saves{TempFolder::Role::PersistentData, "loader"};
    engine::LogCapture log;
    // Declared after the folders and the log, so it is created after them and destroyed before
    // them; files and log are still there while its scenes go away.
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

// The three levels of the boot catalogue most tests use: level k is build index k + 1.
const char* kThreeLevels = R"([{"scene": "Level 0", "ix": 1}, {"scene": "Level 1", "world": 1, "ix": 2},
                              {"scene": "Level 2", "world": 1, "bonus": true, "cycle": true, "ix": 3}])";

TEST_F(HyperLoaderTest, LevelIndicesPastTheEndRepeatTheLastCycleCountEntries) {
    HyperLoader& loader = bare();
    struct Case {
        std::vector<SceneWrapper> levels;
        std::vector<std::pair<int, int>> indexToEntry; // level index -> position in the list
    };
    // Only the number of cycle flags counts, not where they are.
    std::vector<SceneWrapper> imported = entries(4);
    const int orders[] = {2, 0, 1, 0}; // sorted: entries 1, 3 (equal orders keep list order), 2, 0
    for (size_t i = 0; i < 4; ++i) {
        imported[i].order = orders[i];
    }
    // With 10 entries and 4 flags, indices from 10 on repeat the last 4 entries: position 6 +
    // (level - 10) % 4, so 15 gives 7, 17 gives 9 and 18 gives 6 again. With 3 flags on 3 entries
    // the whole list repeats. The last case shows that level indices follow the order field and
    // not the list position.
    const Case cases[] = {
        {entries(10, {0, 2, 4, 5}), {{0, 0}, {9, 9}, {10, 6}, {11, 7}, {14, 6}, {15, 7}, {17, 9}, {18, 6}}},
        {entries(3, {0, 1, 2}), {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}}},
        {imported, {{0, 1}, {1, 3}, {2, 2}, {3, 0}}},
    };
    for (const auto& c : cases) {
        loader.Levels = c.levels;
        for (auto [level, position] : c.indexToEntry) {
            auto entry = loader.findSceneByLevelIx(level);
            ASSERT_TRUE(entry) << level;
            EXPECT_EQ(entry->ix, 100 + position) << "level " << level;
        }
    }
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

TEST_F(HyperLoaderTest, CatalogueGapsFallBackToADefinedEntry) {
    HyperLoader& loader = bare();
    // No entry has its cycle flag set, so an index past the end has nothing to repeat and stays on
    // the last entry.
    loader.Levels = entries(3);
    EXPECT_EQ(loader.findSceneByLevelIx(-4)->ix, 100);
    EXPECT_TRUE(log.contains("Loader: level index -4 is negative; using level 0"));
    EXPECT_EQ(loader.findSceneByLevelIx(3)->ix, 102);
    EXPECT_EQ(loader.findSceneByLevelIx(1000)->ix, 102);
    EXPECT_TRUE(
        log.contains("Loader: level index 1000 is past the end of the catalogue (3 entries) and no entry "
                     "cycles; using the last entry"));
    loader.Levels.clear();
    // The one lookup here that yields no entry. A caller has to test the result before using it.
    EXPECT_FALSE(loader.findSceneByLevelIx(0));
    EXPECT_TRUE(log.contains("Loader: the level catalogue is empty"));
}

TEST_F(HyperLoaderTest, NextWorldFollowsTheCyclingWorldsAndWraps) {
    HyperLoader& loader = bare();
    loader.Levels = entries(6, {0, 1, 2, 3, 4});
    // Cycling worlds are 0, 1 and 2, some listed twice and out of order. The next world is the
    // next higher number among them, then the lowest again, so 2 leads to 0. World 5 has nothing
    // above it and also leads to 0.
    const int worlds[] = {2, 0, 1, 1, 0, 5}; // world 5 does not cycle
    for (size_t i = 0; i < 6; ++i) {
        loader.Levels[i].world = worlds[i];
    }
    EXPECT_EQ(loader.findNextWorldIx(0), 1);
    EXPECT_EQ(loader.findNextWorldIx(1), 2);
    EXPECT_EQ(loader.findNextWorldIx(2), 0);
    EXPECT_EQ(loader.findNextWorldIx(5), 0);
    loader.Levels = entries(2);
    // With no cycling entry the given world comes back unchanged, so the caller stays where it is.
    EXPECT_EQ(loader.findNextWorldIx(3), 3);
    EXPECT_TRUE(log.contains("Loader: no catalogue entry cycles"));
}

TEST_F(HyperLoaderTest, LoadLevelReplacesTheLevelAndCallsBackAfterFiveFrameEnds) {
    HyperLoader& loader = boot(kThreeLevels);
    // Loaded through the runtime and not the loader, which shows that a load also clears away
    // level scenes the loader did not load itself. The handle turns false once its scene is gone.
    engine::SceneHandle previous = rt().loadScene(1);
    rt().setActiveScene(previous.get());
    rt().step();

    int calls = 0;
    Scene* activeAtCallback = nullptr;
    int probeUpdatesAtCallback = -1;
    bool probeStarted = false;
    loader.LoadLevel(1, [&] {
        ++calls;
        activeAtCallback = rt().activeScene();
        auto* probe = rt().find<LevelProbe>();
        probeStarted = probe && probe->started();
        probeUpdatesAtCallback = probe ? probe->updates : -1;
    });
    // Set inside the call, before any frame has run, so a caller can see at once that a load is
    // under way.
    EXPECT_TRUE(loader.InProcess);
    // Frame ends counted from the call: the load starts at the first, the callback comes at the fifth.
    const bool inProcessAfter[] = {true, true, true, false, false};
    for (int frame = 1; frame <= 5; ++frame) {
        EXPECT_EQ(calls, 0) << "before frame " << frame;
        rt().step();
        EXPECT_EQ(loader.InProcess, inProcessAfter[frame - 1]) << "after frame " << frame;
    }
    ASSERT_EQ(calls, 1);
    // Extra frames after the callback show that it is not repeated.
    rt().runFrames(3);
    EXPECT_EQ(calls, 1);

    engine::SceneHandle level = loader.GetLoadedLevelScene();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->name(), "Level1");
    EXPECT_EQ(activeAtCallback, level);
    EXPECT_TRUE(probeStarted);
    // The scene is loaded at the end of the first frame and the callback runs at the end of the
    // fifth, so frames two to five have updated the probe.
    EXPECT_EQ(probeUpdatesAtCallback, 4) << "the level's components have had four frames";
    EXPECT_FALSE(previous) << "unloaded, its record freed";
    EXPECT_THAT(loadedScenes(), ElementsAre("Boot", "Level1"));
    EXPECT_EQ(loader.CurrentLevel.scene, "Level 1");
    // This is the index into the catalogue. Its entry has build index 2, which is the scene file
    // Level1.
    EXPECT_EQ(loader.GetLoadedLevel(), 1);

    // Restart loads the same level again in a fresh scene.
    loader.Restart();
    rt().runFrames(5);
    EXPECT_NE(loader.GetLoadedLevelScene(), level);
    // The old scene has really been unloaded and replaced; a restart that kept it and only reset
    // it would leave this handle valid.
    EXPECT_FALSE(level);
    EXPECT_THAT(loadedScenes(), ElementsAre("Boot", "Level1"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.texts());
}

TEST_F(HyperLoaderTest, DevLevelReplacesTheCataloguesChoiceButNotTheRequestedIndex) {
    HyperLoader& loader = boot(kThreeLevels);
    loader.LoadDevLevel = true;
    // A build index, not a level index: 3 is the scene of the catalogue entry Level 2, so that
    // entry becomes the current level.
    loader.DevLevel = 3;
    for (int level : {0, 7}) {
        loader.LoadLevelByIndex(level);
        rt().runFrames(5);
        EXPECT_EQ(loader.CurrentLevel.scene, "Level 2");
        EXPECT_EQ(loader.GetLoadedLevelScene()->name(), "Level2");
        // The loader reports the index that was asked for, even 7, which is past the end of the
        // three entries. Progress that counts on this number is not disturbed by the dev level.
        EXPECT_EQ(loader.GetLoadedLevel(), level);
    }
    // A scene of the build list without a catalogue entry plays as an entry of its own.
    loader.DevLevel = 4;
    loader.LoadLevelByIndex(1);
    rt().runFrames(5);
    EXPECT_EQ(loader.GetLoadedLevelScene()->name(), "DayBootCamp");
    EXPECT_EQ(loader.CurrentLevel.scene, "DayBootCamp");
    EXPECT_EQ(loader.CurrentLevel.ix, 4);
    EXPECT_EQ(loader.CurrentLevel.world, 0);
    EXPECT_FALSE(loader.CurrentLevel.cycle || loader.CurrentLevel.bonus);
    // Checked before the next part, which uses a build index that does not exist and is expected
    // to log.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.texts());
    // A build index outside the build list: the catalogue decides, and says so.
    loader.DevLevel = 9;
    loader.LoadLevelByIndex(1);
    rt().runFrames(5);
    EXPECT_TRUE(log.contains("Loader: the dev level's build index 9 is not in the build list; loading the "
                             "catalogue's choice"));
    EXPECT_EQ(loader.GetLoadedLevelScene()->name(), "Level1");
}

TEST_F(HyperLoaderTest, LoadsThatCannotHappenEndInADefinedState) {
    struct Case {
        const char* what;
        const char* levels;
        int level;
        const char* logged;
        // A bad index or an empty catalogue is noticed at the first frame end, before anything is
        // unloaded. A broken file is noticed only when it is read, one frame later, and by then
        // the old level is gone.
        int frameEndsToCallback;
        bool previousKept; // nothing is unloaded unless something can be loaded in its place
    };
    // The entry for build index 1 (where there is one) names the level the loader has loaded before.
    const Case cases[] = {
        {"empty catalogue", "[]", 0, "Loader: the level catalogue is empty", 1, true},
        {"build index outside the build list", R"([{"ix": 9}, {"scene": "Level 0", "ix": 1}])", 0,
         "Loader: level 0 names build index 9, which is not in the build list; nothing was loaded", 1, true},
        {"scene that does not parse", R"([{"ix": 5}, {"scene": "Level 0", "ix": 1}])", 0,
         "Loader: the scene with build index 5 could not be loaded", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new runtime for each case, so scenes and loader state from the case before cannot
        // affect this one.
        restart();
        HyperLoader& loader = boot(c.levels);
        // Takes a build index, so it works even with the empty catalogue and gives each case a
        // level that could be lost. Four frames are enough for it to finish.
        loader.startRoutine(loader.LoadLevelByIx(1));
        rt().runFrames(4);
        engine::SceneHandle previous = loader.GetLoadedLevelScene();
        ASSERT_TRUE(previous);
        // A copy, because a failed load that unloaded the old level also clears CurrentLevel.
        const SceneWrapper previousEntry = loader.CurrentLevel;
        int calls = 0;
        loader.LoadLevel(c.level, [&] { ++calls; });
        // Stops one frame short of the expected callback, so the check below proves that it does
        // not come early. For a count of 1 no frame runs here.
        rt().runFrames(c.frameEndsToCallback - 1);
        EXPECT_EQ(calls, 0);
        rt().step();
        EXPECT_EQ(calls, 1) << "the callback comes, so a caller waiting for it is never stuck";
        EXPECT_FALSE(loader.InProcess);
        EXPECT_TRUE(log.contains(c.logged)) << ::testing::PrintToString(log.texts());
        EXPECT_EQ(static_cast<bool>(previous), c.previousKept);
        // The loader keeps pointing at the level it kept, and lets go of the one it unloaded.
        EXPECT_EQ(loader.GetLoadedLevelScene(), c.previousKept ? previous.get() : nullptr);
        EXPECT_EQ(loader.CurrentLevel.scene, c.previousKept ? previousEntry.scene : "");
        EXPECT_EQ(loader.CurrentLevel.ix, c.previousKept ? previousEntry.ix : 0);
        // More frames than a full load takes, so a late second callback would be seen.
        rt().runFrames(5);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(HyperLoaderTest, UnloadingKeepsEverySceneWithBootInItsPath) {
    HyperLoader& loader = boot(kThreeLevels);
    // The path decides, and case matters: DayBootCamp contains Boot and stays, while Reboot has
    // only a small b and is unloaded like the levels.
    rt().loadScene(4);
    rt().loadScene(1);
    rt().loadScene(6);
    rt().loadScene(2);
    loader.UnloadActiveLevels();
    EXPECT_THAT(loadedScenes(), ElementsAre("Boot", "DayBootCamp", "Level0", "Reboot", "Level1"))
        << "unloading does not happen at once";
    // The scenes go at the end of this frame. Code that calls UnloadActiveLevels must not expect
    // them to be gone before that.
    rt().step();
    EXPECT_THAT(loadedScenes(), ElementsAre("Boot", "DayBootCamp"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

TEST_F(HyperLoaderTest, BuildIndexAndBonusLoadsRunAsRoutines) {
    HyperLoader& loader = boot(kThreeLevels);
    loader.startRoutine(loader.LoadLevelByIx(4));
    EXPECT_TRUE(loader.InProcess);
    // For a load by build index this returns the build index itself and not a position in the
    // catalogue.
    EXPECT_EQ(loader.GetLoadedLevel(), 4);
    // This path is one frame shorter than LoadLevel: the flag drops after three frame ends and the
    // routine finishes at the fourth.
    rt().runFrames(3);
    EXPECT_FALSE(loader.InProcess);
    EXPECT_EQ(rt().routines().count(), 1u) << "one more frame end to go";
    rt().step();
    EXPECT_EQ(rt().routines().count(), 0u);
    EXPECT_EQ(loader.GetLoadedLevelScene()->name(), "DayBootCamp");
    EXPECT_EQ(rt().activeScene(), loader.GetLoadedLevelScene());
    EXPECT_EQ(loader.CurrentLevel.scene, "") << "build index 4 has no catalogue entry";

    // The argument is a world. In world 1 only the entry Level 2 has the bonus flag, so that scene
    // is loaded.
    loader.startRoutine(loader.LoadBonusLevel(1));
    rt().runFrames(4);
    EXPECT_EQ(rt().routines().count(), 0u);
    EXPECT_EQ(loader.CurrentLevel.scene, "Level 2");
    EXPECT_THAT(loadedScenes(), ElementsAre("Boot", "DayBootCamp", "Level2"))
        << "DayBootCamp is never unloaded";

    // World 0 holds only Level 0, which is not a bonus level. The message is there before any
    // frame runs, because the routine starts at once.
    loader.startRoutine(loader.LoadBonusLevel(0));
    EXPECT_TRUE(log.contains("Loader: world 0 has no bonus level; nothing was loaded"));
    loader.startRoutine(loader.LoadLevelByIx(-1));
    EXPECT_TRUE(log.contains("Loader: no scene has build index -1; nothing was loaded"));
    // As many frames as a load needs, so an unchanged scene list means that neither call loaded
    // anything.
    rt().runFrames(4);
    EXPECT_THAT(loadedScenes(), ElementsAre("Boot", "DayBootCamp", "Level2"));
    EXPECT_FALSE(loader.InProcess);
}

TEST_F(HyperLoaderTest, ExportWritesTheStoredKeysInTableOrder) {
    HyperLoader& loader = bare();
    loader.Levels = entries(2);
    // The values follow the order scene, world, cycle, bonus, boss, tutorial, ix, order. The
    // orders 5 and 0 would put Boss first when sorted, yet the file keeps the list position and
    // has no order key.
    loader.Levels[0] = {"Level \"1\"", 0, false, true, false, true, 1, 5};
    loader.Levels[1] = {"Boss", 2, true, false, true, false, 3, 0};
    loader.saveLevelList();
    EXPECT_EQ(assets.readOr("Resources/levels.json"), R"({
    "Items": [
        {
            "scene": "Level \"1\"",
            "world": 0,
            "cycle": false,
            "bonus": true,
            "boss": false,
            "tutorial": true,
            "ix": 1
        },
        {
            "scene": "Boss",
            "world": 2,
            "cycle": true,
            "bonus": false,
            "boss": true,
            "tutorial": false,
            "ix": 3
        }
    ]
})");

    // What the export wrote, the import reads back, with the positions as orders.
    loader.Levels.clear();
    loader.loadLevelList();
    ASSERT_EQ(loader.Levels.size(), 2u);
    EXPECT_EQ(loader.Levels[0].scene, "Level \"1\"");
    EXPECT_TRUE(loader.Levels[0].tutorial);
    // The order was 5 before the export. After a round trip the list position is the order, so
    // entries sorted differently before will now play in list order.
    EXPECT_EQ(loader.Levels[0].order, 0);
    EXPECT_EQ(loader.Levels[1].world, 2);
    EXPECT_EQ(loader.Levels[1].order, 1);

    loader.Levels.clear();
    loader.saveLevelList();
    // An empty list still writes a complete object, which differs from having no file at all.
    EXPECT_EQ(assets.readOr("Resources/levels.json"), "{\n    \"Items\": []\n}");
}

TEST_F(HyperLoaderTest, ImportNumbersEntriesInFileOrderAndKeepsTheCatalogueOnBadFiles) {
    HyperLoader& loader = bare();
    loader.Levels = entries(1);
    loader.loadLevelList();
    EXPECT_EQ(loader.Levels.size(), 1u) << "no file: nothing changes";

    // The orders 7, 0 and -2 in the file are ignored and replaced by 0, 1 and 2. If they counted,
    // b would be level 0 instead of c. Unknown keys such as extra do no harm.
    assets.write("Resources/levels.json", R"({"Items": [{"scene": "c", "ix": 3, "order": 7},
        {"scene": "a", "order": 0, "extra": "ignored"}, {"scene": "b", "world": 4, "order": -2}]})");
    loader.loadLevelList();
    ASSERT_EQ(loader.Levels.size(), 3u);
    std::vector<std::pair<std::string, int>> read;
    for (const auto& e : loader.Levels) {
        read.emplace_back(e.scene, e.order);
    }
    EXPECT_THAT(read, ElementsAre(std::pair<std::string, int>{"c", 0}, std::pair<std::string, int>{"a", 1},
                                  std::pair<std::string, int>{"b", 2}));
    EXPECT_EQ(loader.findSceneByLevelIx(0)->scene, "c");

    // Each text fails at a different stage: syntax, the outer object, a single entry, a field's
    // type, a stray NUL and the nesting limit. In the fourth, a good entry stands before the bad
    // one, and still nothing of the file is taken. The NUL case needs its length of 23, since a
    // plain literal would end after the 13 characters that are valid JSON on their own.
    const std::pair<std::string, const char*> bad[] = {
        {"not json", "not valid JSON"},
        {R"({"Levels": []})", "expected {\"Items\": [...]}"},
        {R"({"Items": {}})", "expected {\"Items\": [...]}"},
        {R"({"Items": [{"ix": 1}, 3]})", "entry 1"},
        {R"({"Items": [{"ix": "one"}]})", "entry 0: field 'ix': expected an integer"},
        {std::string("{\"Items\": []}\0 trailing", 23),
         "levels.json: not valid JSON: a NUL byte at offset 13"},
        {R"({"Items": [{"scene": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}",
         "levels.json: refused: nested deeper than 256 levels"},
    };
    for (const auto& [text, fragment] : bad) {
        // Cut short because the last text has 200,000 brackets, which would flood a failure
        // message.
        SCOPED_TRACE(text.substr(0, 30));
        // Messages from the file before would otherwise satisfy the checks for this one.
        log.clear();
        assets.write("Resources/levels.json", text);
        loader.loadLevelList();
        // The three entries of the good import above are still there, so a failed import neither
        // empties nor partly replaces the catalogue.
        EXPECT_EQ(loader.Levels.size(), 3u);
        EXPECT_TRUE(log.contains("the catalogue is unchanged"));
        EXPECT_TRUE(log.contains(fragment)) << ::testing::PrintToString(log.texts());
    }
}

} // namespace
