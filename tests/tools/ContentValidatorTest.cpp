#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentValidator.h"

namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;

class ContentValidatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("rollbomb-content-" + std::to_string(std::random_device{}()));
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void write(const std::string& relative, const std::string& text) {
        auto path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::filesystem::path dir_;
};

TEST_F(ContentValidatorTest, ReportsEveryBrokenFileWithoutRunningAnything) {
    write("build.json", R"({"scenes": ["scenes/Boot.json", "scenes/Missing.json", "scenes/Level.json"]})");
    write("scenes/Boot.json",
          R"({"objects": [{"name": "Boot", "components": [{"type": "LevelSceneStarter"}]}]})");
    write("scenes/Level.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]},
                                               {"template": "Crate", "name": "C"}]})");
    write("templates/Crate.json", R"({"object": {"name": "Crate", "children": [{"name": "Lid"}]}})");
    write("templates/Bad.json", R"({"object": {"name": "Bad", "components": [{"type": "LevelSceneStarter",
                                    "fields": {"LevelBuildIndex": "one"}}]}})");
    write("data/GameModel.json", R"({"type": "GameModel", "fields": {"Money": 5}})");
    write("data/Broken.json", R"({"type": "GlobalsModel", "fields": {"WinMul": true}})");

    ContentValidator validator(dir_);
    auto problems = validator.run();

    EXPECT_EQ(validator.scenesChecked(), 3);
    EXPECT_EQ(validator.templatesChecked(), 2);
    EXPECT_EQ(validator.assetsChecked(), 2);
    EXPECT_THAT(problems, Contains(HasSubstr("cannot read scenes/Missing.json")));
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("scenes/Level.json"), HasSubstr("object 'A'"),
                                         HasSubstr("component 'NoSuchType'"))));
    EXPECT_THAT(problems,
                Contains(AllOf(HasSubstr("templates/Bad.json"), HasSubstr("field 'LevelBuildIndex'"))));
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("data/Broken.json"), HasSubstr("field 'WinMul'"))));
    EXPECT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
}

} // namespace
