/*
 * Runs ContentValidator on small asset folders written to disk and checks the texts it returns. A
 * test writes a build list, scenes and at times templates or data, then calls run, which reads the
 * scenes first and the templates and data files after them. Direct findings and error lines from
 * the log come back in one list without repeats, so a test can match fragments and also pin the
 * list's size. The size matters because it shows that one fault brings no follow-up reports. Two
 * tests go through tables of cases, with a folder for each case.
 */
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentValidator.h"
#include "engine/core/data/MeshLibrary.h"
#include "support/GlbFile.h"
#include "support/TempFolder.h"

namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;

// A level scene as small as the level checks allow: its referee and an agent.
constexpr const char* kPlayableLevel = R"({"objects": [{"name": "LevelController", "components":
    [{"type": "LevelController"}]}, {"name": "Agent", "components": [{"type": "AgentController"}]}]})";

// googletest builds a new fixture, and with it a new TempFolder, for each test, so a test must
// write every file it needs, build.json included.
class ContentValidatorTest : public ::testing::Test {
protected:
    testing_support::TempFolder assets_{testing_support::TempFolder::Role::Plain, "content"};
    void write(const std::string& relative, const std::string& text) { assets_.write(relative, text); }
};

// A single run has to get past each fault to the next file: after the missing scene it still reads
// Level.json, then the templates, then the data.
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

    // The counters go up before a file is read, so Missing.json counts as a scene, and the broken
    // template and data file are counted as well.
    EXPECT_EQ(validator.scenesChecked(), 3);
    EXPECT_EQ(validator.templatesChecked(), 2);
    EXPECT_EQ(validator.assetsChecked(), 2);
    EXPECT_THAT(problems, Contains(HasSubstr("cannot read scenes/Missing.json")));
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("scenes/Level.json"), HasSubstr("object 'A'"),
                                         HasSubstr("component 'NoSuchType'"))));
    EXPECT_THAT(problems,
                Contains(AllOf(HasSubstr("templates/Bad.json"), HasSubstr("field 'InterstitialPeriodSec'"))));
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("data/Broken.json"), HasSubstr("field 'WinMul'"))));
    EXPECT_THAT(problems, Contains(HasSubstr("the boot scene has no GameController")));
    EXPECT_THAT(problems, Contains(HasSubstr("the boot scene has no level loader")));
    // One problem for the missing scene, one for NoSuchType, one each for Bad.json and
    // Broken.json, and two for the boot scene. Level.json also lacks a LevelController and an
    // AgentController, but a scene with read errors yields no description here, and the level
    // check is skipped without one.
    EXPECT_EQ(problems.size(), 6u) << ::testing::PrintToString(problems);
}

// The first entry is well formed and the third leaves out "world", which is allowed; the second
// holds a string where a number belongs. Elements are counted from 0 in the message, so "element
// 1" is the entry for Level 2.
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
    // This boot scene has no GameController, and its entries name indexes 1 to 3 in a build list
    // of one scene, yet neither is reported: both checks need a description, and the bad fields
    // leave none.
    EXPECT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
}

// Buttons' calls are checked against the components and operations of the objects they name.
TEST_F(ContentValidatorTest, ChecksTheCallsBoundToButtons) {
    // The first call of Start is valid, so the report on call 2 shows that checking goes on along
    // the list. Calls are counted from 1, unlike the elements of record lists, which start at 0.
    write("build.json", R"({"scenes": ["scenes/Boot.json"]})");
    write("scenes/Boot.json", R"({"objects": [
        {"name": "Game", "components": [{"type": "GameController"}, {"type": "HyperLoader"}]},
        {"name": "Start", "components": [{"type": "UiButton", "fields": {"onClick": [
            {"object": "Game", "component": "GameController", "operation": "BeginGame"},
            {"object": "Game", "component": "GameController", "operation": "BeginGam"}]}}]},
        {"name": "Win", "components": [{"type": "UiButton", "fields": {"onClick": [
            {"object": "Game", "component": "GameController", "operation": "FinishLevel"}]}}]}]})");

    auto problems = ContentValidator(assets_.path()).run();

    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("scenes/Boot.json: object 'Start': component 'UiButton'"),
                                         HasSubstr("field 'onClick': call 2: GameController has no operation "
                                                   "'BeginGam'"))));
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("object 'Win'"),
                                         HasSubstr("call 1: GameController.FinishLevel takes 2 arguments"))));
    // Game holds both components the boot check asks for, and its HyperLoader has no Levels to
    // examine, so the boot checks have nothing to add to the two bad calls.
    EXPECT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
}

// An animator is checked against the model it takes its clips from, with the words scene loading uses.
TEST_F(ContentValidatorTest, ChecksAnimatorsAgainstTheClipsOfTheirModel) {
    write("build.json", R"({"scenes": ["scenes/Boot.json", "scenes/Level.json"]})");
    write("scenes/Boot.json", R"({"objects": [
        {"name": "Game", "components": [{"type": "GameController"}, {"type": "HyperLoader"}]}]})");
    write("scenes/Level.json", R"({"objects": [{"name": "Enemy", "components": [{"type": "Animator",
        "fields": {"controller": {"asset": "Enemy"}, "clipSource": "Bar.glb"}}]}]})");
    // Idle plays Bend, which this model has, and passes; Aim names a clip it lacks. The mismatch
    // shows only through the scene, because clipSource is set on the Animator and not in the
    // controller's data file.
    write("models/Bar.glb", testing_support::SkinnedBar().file.glb());
    write("data/Enemy.json", R"({"type": "AnimatorController", "fields": {
        "states": [{"name": "Idle", "clip": "Bend"}, {"name": "Aim", "clip": "Aim"}]}})");

    // The call is static, so what it drops is shared beyond one validator. It runs before the
    // check so that a Bar.glb read elsewhere cannot stand in for this folder's file, and after it
    // so that this model is not left for later tests.
    engine::MeshLibrary::forgetModels();
    auto problems = ContentValidator(assets_.path()).run();
    engine::MeshLibrary::forgetModels();

    // Contains with a plain string looks for an equal element, not a fragment, so this fixes the
    // whole message, from the scene down through the field and the data file to the state.
    EXPECT_THAT(problems, Contains("Scene: scenes/Level.json: object 'Enemy': component 'Animator': field "
                                   "'controller': data/Enemy.json: field 'states': element 1: 'Aim': clip "
                                   "'Aim' is not in 'Bar.glb'"));
    // The level also has no referee or agent, but the animator's error stops the level check.
    // Loading data/Enemy.json by itself in the later data pass adds no problem.
    EXPECT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
}

// The project's layer names are read before the scenes, as the game reads them.
TEST_F(ContentValidatorTest, ScenesNameTheProjectsLayers) {
    write("build.json", R"({"scenes": ["scenes/Boot.json"]})");
    // A name's position in the list, from 0, is its layer: Default 0, Ground 1, Player 2. The
    // second Player, at position 3, clashes with the first, hence the 2 in the expected message.
    write("data/LayerSettings.json",
          R"({"type": "LayerSettings", "fields": {"layers": ["Default", "Ground", "Player", "Player"]}})");
    write("scenes/Boot.json",
          R"({"objects": [{"name": "Floor", "layer": "Ground"}, {"name": "Hero", "layer": "Hero"},
        {"name": "Game", "components": [{"type": "GameController"}, {"type": "HyperLoader"}]}]})");

    auto problems = ContentValidator(assets_.path()).run();
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("data/LayerSettings.json"), HasSubstr("field 'layers'"),
                                         HasSubstr("'Player' names layer 2 already"))));
    // Refused settings leave only the default names.
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("object 'Floor'"), HasSubstr("unknown layer 'Ground'"))));

    // The same file without the duplicate. Ground is now a known name and Hero is the one fault
    // left, so this run can pin the size.
    write("data/LayerSettings.json",
          R"({"type": "LayerSettings", "fields": {"layers": ["Default", "Ground", "Player"]}})");
    // Uses a new validator because run does not reset the counters; a second run on the same one
    // would add to the first run's counts.
    problems = ContentValidator(assets_.path()).run();
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("object 'Hero'"), HasSubstr("field 'layer'"),
                                         HasSubstr("unknown layer 'Hero'"))));
    EXPECT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
}

} // namespace

namespace {

// Scenes the validator cannot walk through blindly: no file may crash it, and each is reported.
TEST_F(ContentValidatorTest, SurvivesAndReportsHostileFiles) {
    write("build.json", R"({"scenes": ["scenes/Boot.json", "scenes/Deep.json", "scenes/Typo.json"]})");
    // The boot scene places an instance of Self, and Self holds an instance of itself, so
    // expanding it without a cycle check would never end.
    write("scenes/Boot.json", R"({"objects": [{"name": "Game", "components": [{"type": "GameController"},
        {"type": "HyperLoader", "fields": {"Levels": [{"scene": "Level 1", "ix": 1}]}}]},
        {"template": "Self"}]})");
    // Opens 100000 nested objects and closes as many, so the brackets balance and depth is the
    // fault under test. A reader that recursed once per level without a limit could exhaust the
    // stack.
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 100000; ++i) {
        deep += R"({"name": "A", "children": [)";
    }
    for (int i = 0; i < 100000; ++i) {
        deep += "]}";
    }
    write("scenes/Deep.json", deep + "]}");
    // Far longer than the 2500 characters a problem must stay below, so a message that quoted the
    // whole name or key would fail the loop at the end.
    const std::string huge(100000, 'x');
    // Object T has two misspelled keys, one of its own and one in its component. Both are
    // expected, so the first must not end the reading of the file. The second object brings the
    // long name and the long field key.
    write("scenes/Typo.json", R"({"objects": [{"name": "T", "postion": [0, 1, 0],
        "components": [{"type": "HyperCore", "fileds": {}}]},
        {"name": ")" + huge + R"(", "components": [{"type": "HyperCore", "fields": {")" +
                                  huge + R"(": 1}}]}]})");
    write("templates/Self.json", R"({"object": {"name": "Self", "children": [{"template": "Self"}]}})");

    auto problems = ContentValidator(assets_.path()).run();

    EXPECT_THAT(problems,
                Contains(AllOf(HasSubstr("scenes/Deep.json"), HasSubstr("nested deeper than 256"))));
    EXPECT_THAT(problems, Contains(HasSubstr("Template: cycle Self -> Self")));
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("scenes/Typo.json: object 'T'"),
                                         HasSubstr("unknown key 'postion'"))));
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("scenes/Typo.json: object 'T': component 'HyperCore'"),
                                         HasSubstr("unknown key 'fileds'"))));
    // Names and keys from the file are quoted cut short.
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("object 'xxxx"), HasSubstr("unknown field"))));
    // The failure text shows just the first 200 characters, as p may be huge when this fails.
    for (const std::string& p : problems) {
        EXPECT_LT(p.size(), 2500u) << p.substr(0, 200);
    }
}

// What the game refuses at boot or when it loads a level, the validator refuses too.
TEST_F(ContentValidatorTest, RefusesContentTheGameCannotRun) {
    const std::string controller = R"({"name": "Game", "components": [{"type": "GameController"}]})";
    // Takes the text of the Levels array, so a case can change the catalogue and keep the rest of
    // the loader as it is.
    auto loader = [](const std::string& levels) {
        return R"({"name": "Loader", "components": [{"type": "HyperLoader", "fields": {"Levels": )" + levels +
               "}}]}";
    };
    const std::string goodLevels = R"([{"scene": "Level 1", "ix": 1}, {"scene": "Level 2", "ix": 2}])";
    // Catalogue indexes are positions in this list: 0 is Boot, 1 is L1 and 2 is L2, so goodLevels,
    // with 1 and 2, names levels and not the boot scene.
    const std::string twoLevels = R"({"scenes": ["scenes/Boot.json", "scenes/L1.json", "scenes/L2.json"]})";
    struct Case {
        const char* what;
        std::string buildList;
        std::string bootObjects; // the roots of scenes/Boot.json
        const char* fragment;    // null: no problem at all
    };
    // Each faulty case expects exactly one problem. The list has three scenes, so 3 is the first
    // index past its end; a missing "ix" is read as 0, which is the boot scene. In the case with a
    // level first, Boot.json stands at index 1, which goodLevels names, but a catalogue is checked
    // only when its boot scene is at index 0, so just the wrong first scene is reported.
    const Case cases[] = {
        {"sound content", twoLevels, controller + "," + loader(goodLevels), nullptr},
        {"empty build list", R"({"scenes": []})", controller + "," + loader(goodLevels),
         "Rollbomb: build.json: no scenes to run"},
        {"a level first", R"({"scenes": ["scenes/L1.json", "scenes/Boot.json", "scenes/L2.json"]})",
         controller + "," + loader(goodLevels),
         "the first scene of the build list, 'scenes/L1.json', is not a boot scene"},
        {"no controller", twoLevels, loader(goodLevels),
         "Game: scenes/Boot.json: the boot scene has no GameController"},
        {"no loader", twoLevels, controller, "Game: scenes/Boot.json: the boot scene has no level loader"},
        {"index past the build list", twoLevels, controller + "," + loader(R"([{"ix": 1}, {"ix": 3}])"),
         "Loader: scenes/Boot.json: object 'Loader': catalogue entry 1 names build index 3, which is not in "
         "the "
         "build list"},
        {"negative index", twoLevels, controller + "," + loader(R"([{"ix": -1}])"),
         "catalogue entry 0 names build index -1, which is not in the build list"},
        {"the boot scene as a level", twoLevels, controller + "," + loader(R"([{"ix": 2}, {"ix": 0}])"),
         "catalogue entry 1 names build index 0, which is the boot scene scenes/Boot.json"},
        {"an entry without an index", twoLevels, controller + "," + loader(R"([{"scene": "Level 1"}])"),
         "catalogue entry 0 names build index 0, which is the boot scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that a case starts from its own folder and sees no files of
        // the case before.
        testing_support::TempFolder folder{testing_support::TempFolder::Role::Plain, "content"};
        folder.write("build.json", c.buildList);
        folder.write("scenes/Boot.json", R"({"objects": [)" + c.bootObjects + "]}");
        folder.write("scenes/L1.json", kPlayableLevel);
        folder.write("scenes/L2.json", kPlayableLevel);

        auto problems = ContentValidator(folder.path()).run();

        // Must leave before HasSubstr below, since a string cannot be built from a null pointer.
        if (!c.fragment) {
            EXPECT_THAT(problems, ::testing::IsEmpty());
            continue;
        }
        EXPECT_THAT(problems, Contains(HasSubstr(c.fragment)));
        EXPECT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    }
}

} // namespace

namespace {

// Every scene of the build list but the boot scene and the test ground is a level, and a level needs its
// referee and an agent, active when the level starts; an "Agent" template instance brings its own.
TEST_F(ContentValidatorTest, RefusesLevelScenesThatCannotBePlayedToTheirEnd) {
    const std::string referee = R"({"name": "LevelController", "components": [{"type": "LevelController"}]})";
    const std::string agent = R"({"name": "Agent", "components": [{"type": "AgentController"}]})";
    struct Case {
        const char* what;
        std::string scene;      // the roots of scenes/Level3.json
        const char* file;       // its name in the build list
        const char* fragment;   // null: no problem at all
        const char* secondPart; // a second problem expected, or null
    };
    // The nested and template cases pass because the search goes down through children of active
    // objects. It does not enter an inactive object, so the agent below an inactive Actors counts
    // as absent although it is active itself. A scene with just Ground lacks both parts and gives
    // two problems, while the same scene named Playground.json gives none, because the file's stem
    // exempts it from the level check.
    const Case cases[] = {
        {"referee and agent", referee + "," + agent, "scenes/Level3.json", nullptr, nullptr},
        {"an Agent template instance", referee + R"(, {"template": "Agent", "name": "Hero"})",
         "scenes/Level3.json", nullptr, nullptr},
        {"the agent nested", referee + R"(, {"name": "Actors", "children": [)" + agent + "]}",
         "scenes/Level3.json", nullptr, nullptr},
        {"no referee", agent, "scenes/Level3.json",
         "Level: scenes/Level3.json: the level scene has no active LevelController", nullptr},
        {"no agent", referee, "scenes/Level3.json",
         "Level: scenes/Level3.json: the level scene has no active AgentController", nullptr},
        {"neither", R"({"name": "Ground"})", "scenes/Level3.json", "has no active LevelController",
         "has no active AgentController"},
        {"the agent under an inactive parent",
         referee + R"(, {"name": "Actors", "active": false, "children": [)" + agent + "]}",
         "scenes/Level3.json", "has no active AgentController", nullptr},
        {"the test ground", R"({"name": "Ground"})", "scenes/Playground.json", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder folder{testing_support::TempFolder::Role::Plain, "content"};
        // Boot.json stays first and its loader lists no Levels, so the boot checks report nothing
        // and the outcome rests on c.file.
        folder.write("build.json", std::string(R"({"scenes": ["scenes/Boot.json", ")") + c.file + R"("]})");
        folder.write("scenes/Boot.json", R"({"objects": [{"name": "Game", "components":
            [{"type": "GameController"}, {"type": "HyperLoader"}]}]})");
        folder.write(c.file, R"({"objects": [)" + c.scene + "]}");
        // The AgentController sits on a child, so the instance case passes only if the template is
        // expanded and its children are searched. The template pass loads this file in every case,
        // so it must be valid itself.
        folder.write("templates/Agent.json", R"({"object": {"name": "Agent", "children":
            [{"name": "Controller", "components": [{"type": "AgentController"}]}]}})");

        auto problems = ContentValidator(folder.path()).run();

        if (!c.fragment) {
            EXPECT_THAT(problems, ::testing::IsEmpty());
            continue;
        }
        EXPECT_THAT(problems, Contains(HasSubstr(c.fragment)));
        if (c.secondPart) {
            EXPECT_THAT(problems, Contains(HasSubstr(c.secondPart)));
        }
        // The exact size also shows that a scene missing one part is not reported for the other.
        EXPECT_EQ(problems.size(), c.secondPart ? 2u : 1u) << ::testing::PrintToString(problems);
    }
}

} // namespace
