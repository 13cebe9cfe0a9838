/*
 * Runs Files against a real file system: atomic writes, reads limited by kind, link resolution,
 * file name checks and movable data folders. Tests that touch files work in a private folder, and
 * after a write they look at the returned result, the content read back, the folder listing that
 * would betray a leftover temporary, and often the captured log. The failing cases are set up with
 * real obstacles, such as a folder in the way, a size limit or a pipe.
 */
#include "engine/core/data/Files.h"

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "support/CoreFixture.h"
#include "support/Deadline.h"
#include "support/FileSizeLimit.h"

namespace {

using engine::FileKind;
using engine::Files;
namespace fs = std::filesystem;

// Drops the reason, so nothing means any refusal, a missing file included, while an empty file
// gives an empty string.
std::optional<std::string> readData(const fs::path& path) {
    std::string error;
    return Files::readText(path, FileKind::Data, error);
}

// Sorted because directory_iterator promises no order and ElementsAre compares by position.
// Folders are listed as well, but not what is in them.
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
    // The fixture is built anew for each test, so messages are matched against what that test
    // caused.
    engine::LogCapture log;
};

TEST_F(FilesTest, WriteAtomicCreatesFoldersReplacesAndLeavesNoTemporaryBehind) {
    // Neither "a" nor "b" exists yet, so the first write has to create both.
    const fs::path target = folder.path() / "a" / "b" / "save.json";
    EXPECT_FALSE(Files::exists(target));
    EXPECT_EQ(readData(target), std::nullopt);
    ASSERT_TRUE(Files::writeAtomic(target, "first"));
    EXPECT_TRUE(Files::exists(target));
    EXPECT_EQ(readData(target), "first");
    // 6 + 1 + 11 = 18 bytes; without the length the string would end at the zero and only "second"
    // would be written.
    ASSERT_TRUE(Files::writeAtomic(target, std::string("second\0with a zero", 18)));
    EXPECT_EQ(readData(target), std::string("second\0with a zero", 18));
    ASSERT_TRUE(Files::writeAtomic(target, ""));
    EXPECT_EQ(readData(target), "");
    EXPECT_THAT(listing(target.parent_path()), ::testing::ElementsAre("save.json"));
    EXPECT_FALSE(Files::exists(target.parent_path())) << "a folder is not a file";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

TEST_F(FilesTest, WriteAtomicFailsWithoutDamage) {
    const fs::path file = folder.path() / "plain.txt";
    ASSERT_TRUE(Files::writeAtomic(file, "keep"));
    // A folder where the file would go; a file where a folder would have to be.
    fs::create_directories(folder.path() / "taken");
    // The two failures come at different steps, as the messages show: here the finished text
    // cannot take the place of a folder, while below plain.txt is a file and so cannot hold
    // "inside.json".
    EXPECT_FALSE(Files::writeAtomic(folder.path() / "taken", "x"));
    EXPECT_TRUE(log.contains("Files: cannot replace"));
    EXPECT_FALSE(Files::writeAtomic(file / "inside.json", "x"));
    EXPECT_TRUE(log.contains("Files: cannot write"));
    EXPECT_EQ(readData(file), "keep");
    EXPECT_THAT(listing(folder.path()), ::testing::ElementsAre("plain.txt", "taken"));
    EXPECT_TRUE(fs::is_empty(folder.path() / "taken"));
}

TEST_F(FilesTest, AWriteThatRunsOutOfSpaceLeavesTheOldFileAndNoTemporary) {
    const fs::path file = folder.path() / "save.json";
    ASSERT_TRUE(Files::writeAtomic(file, "old"));
    {
        // The old text is written before the limit exists, and the inner block ends the limit
        // before the checks. 1000 characters against a limit of 100 make the new write fail.
        testing_support::FileSizeLimit full(100);
        EXPECT_FALSE(Files::writeAtomic(file, std::string(1000, 'n')));
    }
    EXPECT_TRUE(log.contains("Files: cannot write " + file.string()));
    EXPECT_EQ(readData(file), "old");
    EXPECT_THAT(listing(folder.path()), ::testing::ElementsAre("save.json"));
}

TEST_F(FilesTest, WriteAtomicUsesItsOwnTemporaryBesideTheFile) {
    // What a crashed earlier save may have left: a folder where a fixed temporary name would go.
    const fs::path target = folder.path() / "save.json";
    // The inner folder keeps "save.json.tmp" from being empty, so neither a plain remove nor a
    // rename over it could clear the way. The listing below expects it to be still there: the
    // write must neither need that name nor tidy it up.
    fs::create_directories(folder.path() / "save.json.tmp" / "stale");
    ASSERT_TRUE(Files::writeAtomic(target, "new"));
    EXPECT_EQ(readData(target), "new");
    EXPECT_THAT(listing(folder.path()), ::testing::ElementsAre("save.json", "save.json.tmp"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

TEST_F(FilesTest, TwoWritersOfOneFileNeverMixTheirTemporaries) {
    const fs::path target = folder.path() / "shared.json";
    const std::string texts[] = {std::string(4096, 'a'), std::string(4096, 'b')};
    // Each thread writes only its own element. Elements of a plain array are separate memory
    // locations, so this needs no lock; a std::vector<bool> would pack them together and race.
    bool allWritten[2] = {true, true};
    {
        // The jthreads join when this block ends, so the results and the file are looked at only
        // after both writers are done.
        std::vector<std::jthread> writers;
        for (int w = 0; w < 2; ++w) {
            // The index is captured by value, since the loop changes w while the thread runs.
            writers.emplace_back([&, w] {
                for (int i = 0; i < 40; ++i) {
                    // The write stands left of &&, so all 40 writes happen even after one has
                    // failed; the other way round the first failure would end them.
                    allWritten[w] = Files::writeAtomic(target, texts[w]) && allWritten[w];
                }
            });
        }
    }
    EXPECT_TRUE(allWritten[0]);
    EXPECT_TRUE(allWritten[1]);
    // A mixed or cut file matches neither text, and neither does the empty string that stands in
    // for a failed read.
    const std::string last = readData(target).value_or("");
    EXPECT_TRUE(last == texts[0] || last == texts[1]);
    EXPECT_THAT(listing(folder.path()), ::testing::ElementsAre("shared.json"));
}

// Only a regular file is read, and only up to its kind's limit; anything else is refused with the
// reason, and nothing blocks or reads without end (the deadline fails the test if it would).
TEST_F(FilesTest, ReadTextReadsOnlyRegularFilesWithinTheirKindsLimit) {
    const fs::path at = folder.path();
    const size_t limit = engine::maxFileBytes(FileKind::Save);
    ASSERT_TRUE(Files::writeAtomic(at / "plain.save", "saved"));
    fs::create_directories(at / "a folder");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so the kind
    // of file has to be found out without such a wait.
    testing_support::makeFifo(at / "pipe.save");
    // This device never reaches an end, so reading until the end would not finish. It is reached
    // through a link, which shows that the target is judged and not the link; link.save is the
    // accepted counterpart.
    fs::create_symlink("/dev/zero", at / "zero.save");
    fs::create_symlink(at / "plain.save", at / "link.save");
    // Sparse files: the size is there without writing the bytes.
    for (const auto& [name, size] : {std::pair{"full.save", limit}, std::pair{"over.save", limit + 1}}) {
        ASSERT_TRUE(Files::writeAtomic(at / name, ""));
        fs::resize_file(at / name, size);
    }
    struct Case {
        const char* name;
        std::optional<size_t> size; // of what is read; nothing: refused
        const char* reason;         // a fragment of the refusal
    };
    const Case cases[] = {
        {"plain.save", 5, nullptr},
        {"link.save", 5, nullptr},
        {"full.save", limit, nullptr},
        {"over.save", std::nullopt, "larger than 4 MiB"},
        {"missing.save", std::nullopt, "No such file or directory"},
        {"a folder", std::nullopt, "not a regular file (a folder)"},
        {"pipe.save", std::nullopt, "not a regular file (a named pipe)"},
        {"zero.save", std::nullopt, "not a regular file (a device)"},
    };
    // Started after the setup and alive until the test ends, so it covers the whole loop of reads.
    testing_support::Deadline deadline(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<std::string> text = Files::readText(at / c.name, FileKind::Save, error);
        if (c.size) {
            // An assertion rather than an expectation, because the next line dereferences the
            // text.
            ASSERT_TRUE(text) << error;
            EXPECT_EQ(text->size(), *c.size);
            EXPECT_TRUE(error.empty()) << error;
        } else {
            EXPECT_FALSE(text);
            EXPECT_THAT(error, ::testing::HasSubstr(c.reason));
        }
    }
    // A path whose parent folder does not exist counts as missing too, while a folder is there
    // even though it cannot be read as a file.
    EXPECT_TRUE(Files::isMissing(at / "missing.save"));
    EXPECT_TRUE(Files::isMissing(at / "missing" / "below"));
    EXPECT_FALSE(Files::isMissing(at / "a folder"));
}

// Links are followed before a name is judged: one to a folder or a file outside leads out, one that
// stays inside does not, and neither does a content folder that is itself reached through a link.
TEST_F(FilesTest, ResolvesInsideFollowsLinks) {
    const fs::path content = folder.path() / "content";
    const fs::path outside = folder.path() / "outside";
    ASSERT_TRUE(Files::writeAtomic(outside / "secret.bin", "secret"));
    ASSERT_TRUE(Files::writeAtomic(content / "models" / "own.bin", "own"));
    fs::create_directory_symlink(outside, content / "models" / "away");
    fs::create_symlink(outside / "secret.bin", content / "models" / "secret.bin");
    fs::create_symlink(content / "models" / "own.bin", content / "models" / "alias.bin");
    fs::create_directory_symlink(content, folder.path() / "linked");
    struct Case {
        fs::path path;
        fs::path root;
        bool inside;
    };
    // The case with ".." begins with the content path as text, yet climbs from models to content
    // to the test's folder and down into outside, so comparing prefixes would wrongly accept it. A
    // file not yet written still gets an answer, but a root that does not exist contains nothing.
    const Case cases[] = {
        {content / "models" / "own.bin", content, true},
        {content / "models" / "alias.bin", content, true},
        {content / "models" / "not yet written.bin", content, true},
        {folder.path() / "linked" / "models" / "own.bin", folder.path() / "linked", true},
        {content / "models" / "away" / "secret.bin", content, false},
        {content / "models" / "secret.bin", content, false},
        {content / "models" / ".." / ".." / "outside" / "secret.bin", content, false},
        {content / "models" / "own.bin", folder.path() / "no such folder", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Files::resolvesInside(c.path, c.root), c.inside) << c.path << " in " << c.root;
    }
}

TEST(Files, SafeFileNamesStayInTheirFolder) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Only the whole names "." and ".." are refused, not leading dots, so "..hidden" passes.
    // Backslashes are refused on every platform, even where they are ordinary characters.
    const Case cases[] = {
        {"save.json", true}, {"..hidden", true}, {"a b", true},   {"", false},      {".", false},
        {"..", false},       {"a/b", false},     {"a\\b", false}, {"c:\\x", false}, {"../up", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Files::isSafeFileName(c.name), c.safe) << c.name;
    }
    // Kept out of the table because its names are plain C strings, which would end at the zero and
    // be judged as "a".
    EXPECT_FALSE(Files::isSafeFileName(std::string_view("a\0b", 3)));
    EXPECT_EQ(Files::join("/data/saves", "slot1.json"), "/data/saves/slot1.json");
}

TEST(Files, DataFoldersCanBeMoved) {
    // The path outlives this test, so it is remembered and put back; the check in between does not
    // return on failure, so the restore is always reached.
    const fs::path previous = Files::persistentDataPath();
    Files::setPersistentDataPath("/tmp/elsewhere");
    EXPECT_EQ(Files::persistentDataPath(), fs::path("/tmp/elsewhere"));
    Files::setPersistentDataPath(previous);
    const fs::path appData = Files::appDataPath();
    {
        // TempAppData redirects the application data path while it lives, and the check after the
        // block shows that the earlier path returns with its end.
        coretest::TempAppData temp;
        EXPECT_EQ(Files::appDataPath(), temp.path());
    }
    EXPECT_EQ(Files::appDataPath(), appData);
}

} // namespace
