/*
 * Exercises file writing and reading in private temporary folders, along with the name checks and
 * the movable data folders. An atomic write has to leave either the whole new content or the old
 * file untouched, whatever fails, so the tests compare the content, the folder's full listing and
 * the captured log. The listing is what reveals a forgotten temporary file. Failures are brought
 * about with real obstacles: folders in the way, a file size limit and two threads writing at
 * once.
 */
#include "engine/core/data/Files.h"

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/CoreFixture.h"
#include "support/FileSizeLimit.h"

namespace {

using engine::Files;
namespace fs = std::filesystem;

// Lists the direct entries only, files and folders alike. Directory iteration has no defined
// order, so the names are sorted to let tests expect a fixed list.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        out.push_back(e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class FilesTest : public ::testing::Test {
protected:
    coretest::TempAppData folder; // a private folder, removed afterwards
    engine::LogCapture log;
};

TEST_F(FilesTest, WriteAtomicCreatesFoldersReplacesAndLeavesNoTemporaryBehind) {
    const fs::path target = folder.path() / "a" / "b" / "save.json";
    EXPECT_FALSE(Files::exists(target));
    EXPECT_EQ(Files::readText(target), std::nullopt);
    ASSERT_TRUE(Files::writeAtomic(target, "first"));
    EXPECT_TRUE(Files::exists(target));
    EXPECT_EQ(Files::readText(target), "first");
    // The explicit 18 counts the zero byte, 6 + 1 + 11; without it the string would end at
    // "second". Text has to pass through by length, not up to the first zero.
    ASSERT_TRUE(Files::writeAtomic(target, std::string("second\0with a zero", 18)));
    EXPECT_EQ(Files::readText(target), std::string("second\0with a zero", 18));
    // An empty file reads as an empty string, which differs from the nullopt of a missing file
    // above.
    ASSERT_TRUE(Files::writeAtomic(target, ""));
    EXPECT_EQ(Files::readText(target), "");
    EXPECT_THAT(listing(target.parent_path()), ::testing::ElementsAre("save.json"));
    EXPECT_FALSE(Files::exists(target.parent_path())) << "a folder is not a file";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

TEST_F(FilesTest, WriteAtomicFailsWithoutDamage) {
    const fs::path file = folder.path() / "plain.txt";
    ASSERT_TRUE(Files::writeAtomic(file, "keep"));
    // A folder where the file would go; a file where a folder would have to be.
    fs::create_directories(folder.path() / "taken");
    EXPECT_FALSE(Files::writeAtomic(folder.path() / "taken", "x"));
    EXPECT_TRUE(log.contains("Files: cannot replace"));
    EXPECT_FALSE(Files::writeAtomic(file / "inside.json", "x"));
    EXPECT_TRUE(log.contains("Files: cannot write"));
    EXPECT_EQ(Files::readText(file), "keep");
    EXPECT_THAT(listing(folder.path()), ::testing::ElementsAre("plain.txt", "taken"));
    // Moving a file onto a folder could also put it inside, which the listing of the parent would
    // not show.
    EXPECT_TRUE(fs::is_empty(folder.path() / "taken"));
}

TEST_F(FilesTest, AWriteThatRunsOutOfSpaceLeavesTheOldFileAndNoTemporary) {
    const fs::path file = folder.path() / "save.json";
    ASSERT_TRUE(Files::writeAtomic(file, "old"));
    {
        // The content is ten times the limit, so the failure comes while writing. The block ends
        // the limit before the checks below use the disk again.
        testing_support::FileSizeLimit full(100);
        EXPECT_FALSE(Files::writeAtomic(file, std::string(1000, 'n')));
    }
    EXPECT_TRUE(log.contains("Files: cannot write " + file.string()));
    EXPECT_EQ(Files::readText(file), "old");
    EXPECT_THAT(listing(folder.path()), ::testing::ElementsAre("save.json"));
}

TEST_F(FilesTest, WriteAtomicUsesItsOwnTemporaryBesideTheFile) {
    // What a crashed earlier save may have left: a folder where a fixed temporary name would go.
    const fs::path target = folder.path() / "save.json";
    // The inner folder matters: a folder that is not empty can be neither replaced by a rename nor
    // deleted by a plain remove, so a writer relying on this name would fail.
    fs::create_directories(folder.path() / "save.json.tmp" / "stale");
    ASSERT_TRUE(Files::writeAtomic(target, "new"));
    EXPECT_EQ(Files::readText(target), "new");
    EXPECT_THAT(listing(folder.path()), ::testing::ElementsAre("save.json", "save.json.tmp"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

TEST_F(FilesTest, TwoWritersOfOneFileNeverMixTheirTemporaries) {
    const fs::path target = folder.path() / "shared.json";
    const std::string texts[] = {std::string(4096, 'a'), std::string(4096, 'b')};
    // One flag for each thread. The elements of a plain bool array are separate memory locations,
    // so the threads need no lock; a std::vector<bool> may pack both into one word and would race.
    bool allWritten[2] = {true, true};
    {
        // A jthread joins when destroyed, so leaving the block waits for both writers, and the
        // flags and the file are read only after that.
        std::vector<std::jthread> writers;
        for (int w = 0; w < 2; ++w) {
            // `w` is captured by value because the loop changes it while the first thread is
            // already running.
            writers.emplace_back([&, w] {
                for (int i = 0; i < 40; ++i) {
                    // The write stands on the left of && so that it still runs after an earlier
                    // failure; the other way round, one failure would end the contest between the
                    // threads.
                    allWritten[w] = Files::writeAtomic(target, texts[w]) && allWritten[w];
                }
            });
        }
    }
    EXPECT_TRUE(allWritten[0]);
    EXPECT_TRUE(allWritten[1]);
    const std::string last = Files::readText(target).value_or("");
    // Each text is a single letter repeated, so a mixed or shortened file would equal neither of
    // them.
    EXPECT_TRUE(last == texts[0] || last == texts[1]);
    EXPECT_THAT(listing(folder.path()), ::testing::ElementsAre("shared.json"));
}

TEST_F(FilesTest, ReadTextFailsOnWhatIsNotAReadableFile) {
    fs::create_directories(folder.path() / "a folder");
    EXPECT_EQ(Files::readText(folder.path() / "a folder"), std::nullopt);
    EXPECT_EQ(Files::readText(folder.path() / "missing"), std::nullopt);
    // Lets a caller tell a file that is not there from one that is there but cannot be read:
    // readText gives nullopt for both. A path below a missing folder counts as missing too.
    EXPECT_TRUE(Files::isMissing(folder.path() / "missing"));
    EXPECT_TRUE(Files::isMissing(folder.path() / "missing" / "below"));
    EXPECT_FALSE(Files::isMissing(folder.path() / "a folder"));
}

TEST(Files, SafeFileNamesStayInTheirFolder) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Only the exact names "." and ".." are special, so "..hidden" passes. Both kinds of slash are
    // refused whatever the platform.
    const Case cases[] = {
        {"save.json", true}, {"..hidden", true}, {"a b", true},   {"", false},      {".", false},
        {"..", false},       {"a/b", false},     {"a\\b", false}, {"c:\\x", false}, {"../up", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Files::isSafeFileName(c.name), c.safe) << c.name;
    }
    // Kept out of the table because a `const char*` would end at the zero byte and test just "a".
    EXPECT_FALSE(Files::isSafeFileName(std::string_view("a\0b", 3)));
    EXPECT_EQ(Files::join("/data/saves", "slot1.json"), "/data/saves/slot1.json");
}

TEST(Files, DataFoldersCanBeMoved) {
    // The path is static state shared with other tests, so it is put back by hand below; for the
    // application data folder, TempAppData does that when its block ends.
    const fs::path previous = Files::persistentDataPath();
    Files::setPersistentDataPath("/tmp/elsewhere");
    EXPECT_EQ(Files::persistentDataPath(), fs::path("/tmp/elsewhere"));
    Files::setPersistentDataPath(previous);
    const fs::path appData = Files::appDataPath();
    {
        coretest::TempAppData temp;
        EXPECT_EQ(Files::appDataPath(), temp.path());
    }
    EXPECT_EQ(Files::appDataPath(), appData);
}

} // namespace
