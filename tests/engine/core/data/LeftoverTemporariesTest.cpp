/*
 * Checks the two static calls that deal with temporaries a save can leave behind: a test on a bare
 * file name, and a sweep that deletes matching files from one folder. The name test is driven from
 * a table. The sweep runs on a real temporary folder filled with matching files and near misses,
 * and is judged by its return value, by what is left on disk and by the captured log.
 */
#include "engine/core/data/LeftoverTemporaries.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "support/TempFolder.h"

namespace {

using engine::LeftoverTemporaries;
namespace fs = std::filesystem;

TEST(LeftoverTemporaries, OnlyTheNamesASaveInProgressUses) {
    // name, whether it is a temporary of a ".save" file
    const struct {
        // Together the cases pin down the pattern: a non-empty stem, ".save", ".tmp-", then
        // exactly six letters or digits.
        const char* name;
        bool temporary;
    } cases[] = {
        {"GameModel.save.tmp-a1B2c3", true},
        {"x.save.tmp-ZZZZZZ", true},
        {"GameModel.save", false},
        {"GameModel.save.bad", false},
        {"GameModel.save.tmp-abc12", false},   // five characters
        {"GameModel.save.tmp-abc1234", false}, // seven
        {"GameModel.save.tmp-abc_12", false},
        {"GameModel.save.tmp-abc.12", false},
        {".save.tmp-abcdef", false}, // a file with no name of its own
        {"GameModel.json.tmp-abcdef", false},
        {"GameModel.savetmp-abcdef", false},
        {"analytics-events.jsonl", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeftoverTemporaries::isTemporaryName(c.name, ".save"), c.temporary) << c.name;
    }
}

TEST(LeftoverTemporaries, RemovesRegularFilesOfThoseNamesInTheFolderOnly) {
    testing_support::TempFolder folder;
    testing_support::TempFolder elsewhere;
    const fs::path& dir = folder.path();
    folder.write("GameModel.save", "kept");
    folder.write("GameModel.save.tmp-a1B2c3", "{\"Level\":");
    folder.write("Inventory.save.tmp-000000", "");
    folder.write("GameModel.save.tmp-abc12", "other name");
    folder.write("inner/GameModel.save.tmp-zzzzzz", "below the folder");
    // A directory with a matching name stays, because a name alone is not enough: the entry must
    // be a regular file.
    fs::create_directory(dir / "Folder.save.tmp-qqqqqq");
    // A link of that name is left, and so is what it points to.
    elsewhere.write("target", "someone's file");
    fs::create_symlink(elsewhere.path() / "target", dir / "Link.save.tmp-llllll");
    engine::LogCapture log;

    // The two removed are the a1B2c3 and 000000 files; the second is empty, so size and content
    // play no part.
    EXPECT_EQ(LeftoverTemporaries::removeFrom(dir, ".save"), 2u);
    EXPECT_EQ(folder.entries(),
              (std::vector<std::string>{"Folder.save.tmp-qqqqqq", "GameModel.save",
                                        "GameModel.save.tmp-abc12", "Link.save.tmp-llllll", "inner"}));
    EXPECT_EQ(folder.readOr("inner/GameModel.save.tmp-zzzzzz"), "below the folder");
    EXPECT_EQ(elsewhere.readOr("target"), "someone's file");
    EXPECT_EQ(log.count(engine::LogLevel::Info), 2u);
    EXPECT_TRUE(log.contains((dir / "GameModel.save.tmp-a1B2c3").string()))
        << testing::PrintToString(log.texts());

    // A folder that does not exist counts as nothing to remove.
    EXPECT_EQ(LeftoverTemporaries::removeFrom(dir / "missing", ".save"), 0u);
}

} // namespace
