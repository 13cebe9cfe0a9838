/*
 * Checks how SaveMeEx writes a model's flagged fields as JSON into the persistent data folder and
 * reads them back, including damaged files, odd names and failed writes. SaveProbe is the model:
 * the tests set its fields, save it, load into the same or a fresh probe of the same name, and
 * compare fields, file text and captured log lines. Loading resets the model first, so a field the
 * file lacks ends at its reset value, not at what it held before. A load that failed or needed
 * repair also affects the next save, which keeps the old file under a .bad name.
 */
#include "game/Kernel/SaveMeEx.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/HyperModel.h"
#include "support/Deadline.h"
#include "support/TempDataFolder.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::FieldFlag::SaveMe;
using engine::FieldFlag::Setting;
using Kernel::SaveMeEx;

// Carries a saved field for each kind of value the tests cover, plus Scratch, which is not saved.
// Ticks and Note reset to values that differ from their initialisers, so a test can tell a reset
// field from an untouched one; keep that difference when changing either.
class SaveProbe : public Kernel::HyperModel {
    ENGINE_TYPE_INLINE(SaveProbe, Kernel::HyperModel)

public:
    int32_t Count = 0;
    bool Flag = false;
    int64_t Ticks = 0;
    double Ratio = 0.0;
    float Scale = 0.0f;
    std::string Note;
    std::map<std::string, int32_t> Tally;
    int32_t Scratch = 0;
    // Lets a test require exactly one Reset per load. It is not described to the type system, so
    // it does not appear in the saved text.
    int resets = 0;

    void Reset() override {
        ++resets;
        Count = 0;
        Flag = false;
        // Zeros are left out of the file, so with a reset value of 0 a dropped zero would look the
        // same as a restored one.
        Ticks = -1;
        Ratio = 0.0;
        Scale = 0.0f;
        Note = "reset";
        Tally.clear();
        Scratch = 0;
    }

    static void describe(engine::TypeBuilder<SaveProbe>& t) {
        const uint32_t persisted = Setting | SaveMe;
        t.field("Count", &SaveProbe::Count, persisted);
        t.field("Flag", &SaveProbe::Flag, persisted);
        t.field("Ticks", &SaveProbe::Ticks, persisted);
        t.field("Ratio", &SaveProbe::Ratio, persisted);
        t.field("Scale", &SaveProbe::Scale, persisted);
        t.field("Note", &SaveProbe::Note, persisted);
        t.field("Tally", &SaveProbe::Tally, persisted);
        // Registered without flags: the type knows the field, but saving skips it. The round trip
        // sets it to 9 and expects no Scratch key in the file.
        t.field("Scratch", &SaveProbe::Scratch);
    }
};

// The name decides the file, so two probes both named Probe share Probe.save. That is how a fresh
// probe picks up what another one saved.
std::unique_ptr<SaveProbe> probe(const std::string& name) {
    auto m = std::make_unique<SaveProbe>();
    m->setName(name);
    return m;
}

class SaveMeExTest : public ::testing::Test {
protected:
    // Being a fixture member, it is built anew for each test, and its destructor restores the
    // earlier data path and removes the files even when an ASSERT returns early.
    testing_support::TempDataFolder folder;
};

} // namespace

TEST_F(SaveMeExTest, PathIsTheAssetNameInThePersistentFolder) {
    auto m = probe("Probe");
    EXPECT_EQ(SaveMeEx::GetSavePath(*m).value_or(""), engine::Files::join(folder.path(), "Probe.save"));
}

TEST_F(SaveMeExTest, RoundTripRestoresNumbersAndResetsTheRest) {
    auto saved = probe("Probe");
    saved->Count = -42;
    saved->Flag = true;
    // Lies above 2^53 (9007199254740992), where a double can no longer hold every integer. Passing
    // it through a double on the way would lose the final 1.
    saved->Ticks = 638000000000000001;
    // The sum is not the double nearest to 0.3. It takes 17 significant digits,
    // 0.30000000000000004, to read back the same value, so rounding to fewer digits would fail the
    // comparison below.
    saved->Ratio = 0.1 + 0.2;
    saved->Scale = 1e-7f;
    saved->Note = "text";
    saved->Tally = {{"a", 1}};
    saved->Scratch = 9;
    LogCapture log;
    // Keys are expected in alphabetical order, not in the order describe registers them: Note
    // comes before Ratio although it is registered after Scale. The float is written with its own
    // short digits, 1E-07, not with those of its widened double.
    ASSERT_TRUE(SaveMeEx::SaveMe(*saved));
    // One line of compact JSON, no byte-order mark, no line end.
    EXPECT_EQ(folder.readOr("Probe.save"),
              R"({"Count":-42,"Flag":true,"Note":"text","Ratio":0.30000000000000004,)"
              R"("Scale":1E-07,"Tally":{"a":1},"Ticks":638000000000000001})");

    auto loaded = probe("Probe");
    // Differs from both the saved 9 and the reset 0, so the 0 found after loading can come only
    // from Reset.
    loaded->Scratch = 5;
    SaveMeEx::LoadMe(*loaded);
    EXPECT_EQ(loaded->resets, 1);
    EXPECT_EQ(loaded->Count, -42);
    EXPECT_TRUE(loaded->Flag);
    EXPECT_EQ(loaded->Ticks, 638000000000000001);
    EXPECT_EQ(loaded->Ratio, 0.1 + 0.2);
    EXPECT_EQ(loaded->Scale, 1e-7f);
    // Strings and maps are written but not read back; unsaved fields keep their reset values.
    EXPECT_EQ(loaded->Note, "reset");
    EXPECT_TRUE(loaded->Tally.empty());
    EXPECT_EQ(loaded->Scratch, 0);
    // The streamed text is evaluated only when the check fails, so texts()[0] is not touched while
    // the log is empty.
    EXPECT_TRUE(log.lines().empty()) << log.texts()[0];
}

TEST_F(SaveMeExTest, ZeroIsNotWrittenSoItLoadsAsTheResetValue) {
    auto saved = probe("Probe");
    saved->Ticks = 0;
    saved->Count = 3;
    ASSERT_TRUE(SaveMeEx::SaveMe(*saved));
    auto loaded = probe("Probe");
    SaveMeEx::LoadMe(*loaded);
    EXPECT_EQ(loaded->Count, 3);
    // The saved 0 left no Ticks key behind, so the -1 from Reset stands. A number whose reset
    // value is not zero cannot carry a zero through a save.
    EXPECT_EQ(loaded->Ticks, -1);
}

TEST_F(SaveMeExTest, SpecialFloatingValuesSurviveTheRoundTrip) {
    auto saved = probe("Probe");
    saved->Ratio = std::numeric_limits<double>::quiet_NaN();
    saved->Scale = -std::numeric_limits<float>::infinity();
    saved->Count = 1;
    ASSERT_TRUE(SaveMeEx::SaveMe(*saved));
    auto loaded = probe("Probe");
    LogCapture log;
    SaveMeEx::LoadMe(*loaded);
    // NaN compares unequal to itself, so an equality check would fail even on a correct load.
    EXPECT_TRUE(std::isnan(loaded->Ratio));
    EXPECT_EQ(loaded->Scale, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(loaded->Count, 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SaveMeExTest, MissingFileLeavesTheResetValuesQuietly) {
    auto m = probe("Probe");
    m->Count = 8;
    m->Ticks = 8;
    LogCapture log;
    SaveMeEx::LoadMe(*m);
    EXPECT_EQ(m->resets, 1);
    EXPECT_EQ(m->Count, 0);
    EXPECT_EQ(m->Ticks, -1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(SaveMeExTest, UnparsableFileLeavesTheResetValuesAndSaysWhy) {
    // "[{\"Count\":5}]" and "5" are valid JSON, but their top value is not an object, so they
    // count as failures too. The last entry needs its explicit length of 3: it begins with a zero
    // byte, and without the length it would shrink to a repeat of the empty case.
    const std::string contents[] = {
        "",
        "{",
        "{\"Count\":5",
        "{\"Count\":5,}",
        "[{\"Count\":5}]",
        "5",
        "Count=5",
        std::string("\0\x01\xFF", 3),
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        folder.write("Probe.save", content);
        auto m = probe("Probe");
        // Neither the reset value nor the 5 in the files. Ending at 0 shows that Reset ran and
        // that nothing was taken from a broken file, even where a complete Count comes before the
        // error.
        m->Count = 8;
        LogCapture log;
        SaveMeEx::LoadMe(*m);
        EXPECT_EQ(m->Count, 0);
        EXPECT_EQ(m->Ticks, -1);
        ASSERT_EQ(log.count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.contains(folder.path().string() + "/Probe.save")) << log.texts()[0];
        // The bad file stays where it is until a save sets it aside.
        EXPECT_EQ(folder.readOr("Probe.save"), content);
    }
}

TEST_F(SaveMeExTest, AFileThatFailedToLoadIsSetAsideAtTheNextSave) {
    namespace fs = std::filesystem;
    // How the model file was spoiled: its text, a folder in its place (reads fail) or a FIFO, which
    // must neither block the load nor be read.
    enum class Spoiled { Text, Folder, Fifo };
    struct Case {
        const char* what;
        Spoiled how;
        const char* reason; // logged with the file's name; null: the parser's own words
    };
    const Case cases[] = {{"corrupt", Spoiled::Text, nullptr},
                          {"unreadable", Spoiled::Folder, "(not a regular file (a folder))"},
                          {"a named pipe", Spoiled::Fifo, "(not a regular file (a named pipe))"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous pass leaves both names behind, possibly as a folder with content.
        // remove_all handles files, folders and missing paths alike.
        fs::remove_all(folder.path() / "Probe.save");
        fs::remove_all(folder.path() / "Probe.save.bad");
        // The .bad name is already taken, so setting aside has to replace what is there. The
        // entries check at the end of the pass rules out a third name.
        folder.write("Probe.save.bad", "an older bad file");
        if (c.how == Spoiled::Folder) {
            // Writing below Probe.save makes that name a folder, so reading it as a file cannot
            // work.
            folder.write("Probe.save/progress", "old progress");
        } else if (c.how == Spoiled::Fifo) {
            testing_support::makeFifo(folder.path() / "Probe.save");
        } else {
            folder.write("Probe.save", "{\"Count\":41,");
        }
        auto m = probe("Probe");
        LogCapture log;
        {
            // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
            // The inner scope limits the deadline to the load itself.
            testing_support::Deadline deadline(5);
            SaveMeEx::LoadMe(*m);
        }
        EXPECT_EQ(m->Count, 0);
        EXPECT_EQ(log.count(LogLevel::Error), 1u);
        if (c.reason) {
            EXPECT_TRUE(log.contains("LoadMe: cannot read " + (folder.path() / "Probe.save").string() + " " +
                                     c.reason))
                << testing::PrintToString(log.texts());
        }

        m->Count = 1;
        ASSERT_TRUE(SaveMeEx::SaveMe(*m));
        // Flag, Ratio and Scale are missing because they are false or zero, while the empty Tally
        // is still written: leaving out defaults does not extend to maps.
        EXPECT_EQ(folder.readOr("Probe.save"), R"({"Count":1,"Note":"reset","Tally":{},"Ticks":-1})");
        const std::string kept = c.how == Spoiled::Folder ? "Probe.save.bad/progress" : "Probe.save.bad";
        const std::string old = c.how == Spoiled::Folder ? "old progress" : "{\"Count\":41,";
        const auto keptAsItWas = [&] {
            // A FIFO has no stored content to compare, and reading it would wait for a writer, so
            // only its type is checked.
            return c.how == Spoiled::Fifo ? fs::is_fifo(folder.path() / kept) : folder.readOr(kept) == old;
        };
        EXPECT_TRUE(keptAsItWas());
        EXPECT_TRUE(log.contains("Probe.save.bad")) << testing::PrintToString(log.texts());

        // Only the first save after the failed load sets the file aside.
        m->Count = 2;
        // If the first save did not clear the mark left by the failed load, this one would move
        // the good file with Count 1 over the kept one, and keptAsItWas would turn false.
        ASSERT_TRUE(SaveMeEx::SaveMe(*m));
        EXPECT_TRUE(keptAsItWas());
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"Probe.save", "Probe.save.bad"}));
    }
}

TEST_F(SaveMeExTest, ALoadThatWorksAgainSavesWithoutSettingAside) {
    // A file that could not be loaded, and one that needed repair.
    for (const char* first : {"{", R"({"Count":1.5})"}) {
        SCOPED_TRACE(first);
        folder.write("Probe.save", first);
        auto m = probe("Probe");
        SaveMeEx::LoadMe(*m);
        // The second load now succeeds and must clear what the first one left. Otherwise the save
        // would set a good file aside and the folder would list two names.
        folder.write("Probe.save", R"({"Count":7})");
        SaveMeEx::LoadMe(*m);
        EXPECT_EQ(m->Count, 7);
        ASSERT_TRUE(SaveMeEx::SaveMe(*m));
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"Probe.save"});
    }
}

TEST_F(SaveMeExTest, AFileThatNeededRepairLoadsWhatItCanAndIsSetAsideAtTheNextSave) {
    // The file, and the field the reader could not take as stored; Ticks 37 is good in each.
    const struct {
        const char* text;
        const char* repaired;
    } cases[] = {
        {R"({"Count":9223372036854775808,"Ticks":37})", "Count"},
        {R"({"Count":"many","Ticks":37})", "Count"},
        {R"({"Count":2.5,"Ticks":37})", "Count"},
        {R"({"Ticks":37,"Retired":4})", "Retired"},
        {R"({"Count":3,"Ticks":37,"Count":4})", "Count"},
    };
    // 9223372036854775808 is 2^63, one more than an int64 can hold; 2.5 has a fraction; Retired
    // matches no field; the last text names Count twice. Ticks must load whether it stands before
    // or after the fault.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A .bad file from the previous pass would otherwise show up in the entries check, which
        // expects that loading alone sets nothing aside.
        std::filesystem::remove(folder.path() / "Probe.save.bad");
        folder.write("Probe.save", c.text);
        auto m = probe("Probe");
        LogCapture log;
        SaveMeEx::LoadMe(*m);
        EXPECT_EQ(m->Ticks, 37);
        const std::string path = *SaveMeEx::GetSavePath(*m);
        EXPECT_TRUE(log.contains("Files: " + path + " needed repair on load (" + c.repaired + ")"))
            << testing::PrintToString(log.texts());
        // A run that only reads leaves the file where it is.
        SaveMeEx::LoadMe(*m);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"Probe.save"});

        ASSERT_TRUE(SaveMeEx::SaveMe(*m));
        EXPECT_EQ(folder.readOr("Probe.save.bad"), c.text);
        EXPECT_TRUE(log.contains(path + " needed repair on load (" + std::string(c.repaired) + "); kept as " +
                                 path + ".bad"));
        ASSERT_TRUE(SaveMeEx::SaveMe(*m));
        EXPECT_EQ(folder.readOr("Probe.save.bad"), c.text) << "only the first save sets it aside";
    }
}

TEST_F(SaveMeExTest, WrongTypedValueIsSkippedAndTheRestLoads) {
    folder.write("Probe.save", R"({"Count":"many","Flag":true,"Ticks":12})");
    auto m = probe("Probe");
    LogCapture log;
    SaveMeEx::LoadMe(*m);
    EXPECT_EQ(m->Count, 0);
    EXPECT_TRUE(m->Flag);
    // Ticks stands after the bad Count in the text, so reading must go on past the mismatch.
    EXPECT_EQ(m->Ticks, 12);
    // The skipped field, then the file that keeps it until the next save.
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
}

TEST_F(SaveMeExTest, SaveReplacesTheWholeFileAndLeavesNoTemporary) {
    auto m = probe("Probe");
    // Far longer than the new text, so overwriting in place without shortening the file would
    // leave a tail of x. No load has seen this content, so it is simply replaced and no .bad file
    // appears, although it cannot be parsed.
    folder.write("Probe.save", std::string(500, 'x'));
    m->Count = 123456;
    m->Flag = true;
    ASSERT_TRUE(SaveMeEx::SaveMe(*m));
    // Neither a load nor Reset has run on this probe, so Ticks is still 0 and is left out, while
    // the empty Note is written.
    EXPECT_EQ(folder.readOr("Probe.save"), R"({"Count":123456,"Flag":true,"Note":"","Tally":{}})");

    m->Count = 1;
    m->Flag = false;
    ASSERT_TRUE(SaveMeEx::SaveMe(*m));
    const std::string second = folder.readOr("Probe.save");
    EXPECT_EQ(second, R"({"Count":1,"Note":"","Tally":{}})");
    ASSERT_TRUE(SaveMeEx::SaveMe(*m));
    EXPECT_EQ(folder.readOr("Probe.save"), second);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"Probe.save"});
}

TEST_F(SaveMeExTest, SaveCreatesAMissingFolderAndReportsAFailedWrite) {
    engine::Files::setPersistentDataPath(folder.path() / "new" / "inner");
    auto m = probe("Probe");
    m->Count = 2;
    EXPECT_TRUE(SaveMeEx::SaveMe(*m));
    EXPECT_EQ(folder.readOr("new/inner/Probe.save"), R"({"Count":2,"Note":"","Tally":{}})");

    // A plain file where the folder should be: nothing can be written.
    folder.write("blocker", "x");
    engine::Files::setPersistentDataPath(folder.path() / "blocker");
    LogCapture log;
    EXPECT_FALSE(SaveMeEx::SaveMe(*m));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_EQ(folder.readOr("blocker"), "x");
}

TEST_F(SaveMeExTest, UnsafeNamesNeverReachOutsideTheFolder) {
    // The persistent folder is one level down, so "../Outside" would name a real file beside it.
    const std::filesystem::path inner = folder.path() / "inner";
    std::filesystem::create_directories(inner);
    engine::Files::setPersistentDataPath(inner);
    // From inner, "../Outside" with .save added is exactly this file. An escaping load would bring
    // in its 9, and an escaping save would change its text.
    folder.write("Outside.save", R"({"Count":9})");

    // Backslash and colon are refused although POSIX allows them in file names. The last name
    // needs its length: cut at the zero byte it would become "a", a plain name.
    const std::string names[] = {"",    ".",    "..",  "../Outside",          "inner/../../Outside",
                                 "a/b", "a\\b", "c:d", std::string("a\0b", 3)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto m = probe(name);
        m->Count = 4;
        LogCapture log;
        EXPECT_FALSE(SaveMeEx::GetSavePath(*m).has_value());
        EXPECT_FALSE(SaveMeEx::SaveMe(*m));
        SaveMeEx::LoadMe(*m);
        // Loading still resets (it always comes first) but reads nothing.
        EXPECT_EQ(m->resets, 1);
        EXPECT_EQ(m->Count, 0);
        // One error from each of the three calls: GetSavePath, SaveMe and LoadMe each report the
        // refused name.
        EXPECT_EQ(log.count(LogLevel::Error), 3u);
        EXPECT_TRUE(log.contains("not a plain file name"));
    }
    EXPECT_TRUE(std::filesystem::is_empty(inner));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"Outside.save", "inner"}));
    EXPECT_EQ(folder.readOr("Outside.save"), R"({"Count":9})");
}

TEST_F(SaveMeExTest, EditorActionsLogThePathAndGenerateIdMakesAGuid) {
    auto m = probe("Probe");
    const std::string path = *SaveMeEx::GetSavePath(*m);
    m->Count = 6;
    LogCapture log;
    // Operations are looked up by their label, so renaming one shows up when this test runs, not
    // when it is compiled.
    m->typeInfo().findOperation("Save Me")->invoke(*m);
    // Changed after the save, so the 6 expected below has to come from the file.
    m->Count = 1;
    m->typeInfo().findOperation("Load Me")->invoke(*m);
    EXPECT_EQ(m->Count, 6);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Saving scriptable object to " + path,
                                                     "Loading scriptable object from " + path}));

    m->typeInfo().findOperation("Generate Id")->invoke(*m);
    const std::string first = m->Id;
    m->GenerateId();
    EXPECT_NE(m->Id, first);
    for (const std::string& id : {first, m->Id}) {
        ASSERT_EQ(id.size(), 36u) << id;
        for (size_t i = 0; i < id.size(); ++i) {
            // Groups of 8-4-4-4-12 characters put the dashes at 8, 8+1+4=13, 18 and 23; 32 hex
            // digits and 4 dashes make the 36 checked above.
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                EXPECT_EQ(id[i], '-') << id;
            } else {
                // isxdigit is undefined for negative values, which a plain char may hold, hence
                // the cast.
                EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[i]))) << id;
            }
        }
        // The first digit of the third group is the GUID's version; 4 means randomly generated.
        EXPECT_EQ(id[14], '4') << id;
    }
    // The id is neither persisted nor read back.
    EXPECT_EQ(folder.readOr("Probe.save").find("Id"), std::string::npos);
}
