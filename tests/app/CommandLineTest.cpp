#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, LevelNamesASceneAndGoesWithTheOtherFlags) {
    std::string error;
    auto cl = CommandLine::parse({"--level", "Playground", "--script", "s.txt", "--frames", "5"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->level, "Playground");
    EXPECT_EQ(cl->script, "s.txt");
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 5);

    auto plain = CommandLine::parse({"--headless"}, error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->level, "") << "no level: the saved one plays";
}

TEST(CommandLine, ALevelWithoutANameIsRefused) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--level"}, std::vector<std::string>{"--level", ""}}) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(args, error));
        EXPECT_EQ(error, args.size() == 1 ? "--level needs a value" : "--level needs a scene name");
    }
}

} // namespace
