#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentValidator.h"
#include "support/TempFolder.h"

namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;

class ContentValidatorTest : public ::testing::Test {
protected:
    testing_support::TempFolder assets_{testing_support::TempFolder::Role::Plain, "content"};
    void write(const std::string& relative, const std::string& text) { assets_.write(relative, text); }
};

TEST_F(ContentValidatorTest, ReportsEveryBrokenFileWithoutRunningAnything) {
    write("build.json", R"({"scenes": ["scenes/Boot.json", "scenes/Missing.json", "scenes/Level.json"]})");
    write("scenes/Boot.json",
          R"({"objects": [{"name": "Boot", "components": [{"type": "HyperRewarded"}]}]})");
    write("scenes/Level.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]},
                                               {"template": "Crate", "name": "C"}]})");
    write("templates/Crate.json", R"({"object": {"name": "Crate", "children": [{"name": "Lid"}]}})");
    write("templates/Bad.json", R"({"object": {"name": "Bad", "components": [{"type": "Rewarded",
                                    "fields": {"InterstitialPeriodSec": "one"}}]}})");
    write("data/GameModel.json", R"({"type": "GameModel", "fields": {"Money": 5}})");
    write("data/Broken.json", R"({"type": "GlobalsModel", "fields": {"WinMul": true}})");

    ContentValidator validator(assets_.path());
    auto problems = validator.run();

    EXPECT_EQ(validator.scenesChecked(), 3);
    EXPECT_EQ(validator.templatesChecked(), 2);
    EXPECT_EQ(validator.assetsChecked(), 2);
    EXPECT_THAT(problems, Contains(HasSubstr("cannot read scenes/Missing.json")));
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("scenes/Level.json"), HasSubstr("object 'A'"),
                                         HasSubstr("component 'NoSuchType'"))));
    EXPECT_THAT(problems,
                Contains(AllOf(HasSubstr("templates/Bad.json"), HasSubstr("field 'InterstitialPeriodSec'"))));
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("data/Broken.json"), HasSubstr("field 'WinMul'"))));
    EXPECT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
}

TEST_F(ContentValidatorTest, ChecksEveryFieldOfRecordsInLists) {
    write("build.json", R"({"scenes": ["scenes/Boot.json"]})");
    write("scenes/Boot.json", R"({"objects": [{"name": "Loader", "components": [{"type": "HyperLoader",
        "fields": {"Levels": [{"scene": "Level 1", "world": 0, "ix": 1},
                              {"scene": "Level 2", "world": "two", "ix": 2},
                              {"scene": "Level 3", "ix": 3}],
                   "CurrentLevel": {"scene": "Level 3", "order": 2}}}]}]})");

    auto problems = ContentValidator(assets_.path()).run();

    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("scenes/Boot.json"), HasSubstr("object 'Loader'"),
                                         HasSubstr("component 'HyperLoader'"), HasSubstr("field 'Levels'"),
                                         HasSubstr("element 1: field 'world': expected an integer"))));
    // The sort key of an entry is never stored, so data cannot set it.
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("field 'CurrentLevel'"),
                                         HasSubstr("unknown field 'order' of SceneWrapper"))));
    EXPECT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
}

} // namespace
