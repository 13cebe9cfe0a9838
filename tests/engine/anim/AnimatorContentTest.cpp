/*
 * Checks that a scene load refuses an animator whose controller does not fit its clip source, and
 * that clips from a model file move the objects of a loaded scene. The fixture writes two models
 * and four controllers into the test's content. The first test puts each pairing into a small
 * scene and compares the result and the log; the second steps the runtime and follows one joint's
 * rotation through the whole clip.
 */
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/MeshLibrary.h"
#include "engine/core/objects/Transform.h"
#include "support/CoreFixture.h"
#include "support/GlbFile.h"

namespace {

// A content folder with the skinned bar (clip "Bend"), the game's column model, and controllers that fit
// them or not.
class AnimatorContent : public coretest::RuntimeTest {
protected:
    AnimatorContent() {
        // Done before any content is loaded, because the JSON written below and the test scenes
        // refer to the animation types by name.
        engine::AnimationSystem::registerTypes();
        data.write("models/Bar.glb", testing_support::SkinnedBar().file.glb());
        std::string error;
        // This is the model the game itself uses, so the playback test also notices a change to
        // its "Sway" clip. A failed read is reported with its error and an empty file is written
        // in its place, so the constructor can finish.
        const auto column = engine::Files::readText(
            std::string(ROLLBOMB_SOURCE_DIR) + "/assets/models/Column.glb", engine::FileKind::Model, error);
        EXPECT_TRUE(column) << error;
        data.write("models/Column.glb", column.value_or(""));
        data.write("data/Swayer.json", R"({"type": "AnimatorController", "fields": {
            "states": [{"name": "Sway", "clip": "Sway"}, {"name": "Hop", "clip": "Hop"}]}})");
        // Bender fits the bar. Crawler adds a state whose clip the bar lacks, and Twitchy has a
        // condition on a parameter that it does not declare, which makes the asset itself wrong
        // whatever the model.
        data.write("data/Bender.json", R"({"type": "AnimatorController", "fields": {
            "states": [{"name": "Bend", "clip": "Bend"}]}})");
        data.write("data/Crawler.json", R"({"type": "AnimatorController", "fields": {
            "states": [{"name": "Bend", "clip": "Bend"}, {"name": "Crawl", "clip": "Crawl"}]}})");
        data.write("data/Twitchy.json", R"({"type": "AnimatorController", "fields": {
            "states": [{"name": "Bend", "clip": "Bend"}],
            "transitions": [{"anyState": true, "to": "Bend",
                             "conditions": [{"parameter": "Fly", "mode": "Trigger"}]}]}})");
    }
    // The model library is reached through static functions and is not owned by the fixture, so
    // its models are dropped here to keep them out of the next test.
    ~AnimatorContent() override { engine::MeshLibrary::forgetModels(); }

    // Loads a scene with one animator, whose fields are the given text placed between the braces
    // of its JSON object; true when the scene loaded. Clearing the log first means a message found
    // afterwards belongs to this load. The animator sits on a child, so messages have to give the
    // path 'Hero/Body' and not just a name.
    bool loadAnimator(const std::string& fields) {
        log.clear();
        scenes({{"scenes/Checked.json", R"({"objects": [{"name": "Hero", "children": [{"name": "Body",
                 "components": [{"type": "Animator", "fields": {)" +
                                            fields + "}}]}]}]}"}});
        return rt().loadScene(0) != nullptr;
    }
};

} // namespace

TEST_F(AnimatorContent, ScenesRefuseAnAnimatorWhoseControllerDoesNotFitItsModel) {
    // Crawler appears twice: alone it loads, as there are no clips to compare with, and with
    // Bar.glb it is refused because "Crawl" is not in that model.
    const struct {
        const char* fields;
        const char* fragment; // "" when the scene loads
    } cases[] = {
        {R"("controller": {"asset": "Bender"}, "clipSource": "Bar.glb")", ""},
        // Clips given in code later, or no controller yet: nothing to check.
        {R"("controller": {"asset": "Crawler"})", ""},
        {R"("clipSource": "Bar.glb")", ""},
        {R"("controller": {"asset": "Crawler"}, "clipSource": "Bar.glb")",
         "Scene: scenes/Checked.json: object 'Hero/Body': component 'Animator': field 'controller': "
         "data/Crawler.json: field 'states': element 1: 'Crawl': clip 'Crawl' is not in 'Bar.glb'"},
        {R"("controller": {"asset": "Bender"}, "clipSource": "Nothing.glb")",
         "object 'Hero/Body': component 'Animator': field 'clipSource': no model 'Nothing.glb' to take "
         "clips from"},
        {R"("controller": {"asset": "Twitchy"}, "clipSource": "Bar.glb")",
         "object 'Hero/Body': component 'Animator': field 'controller': asset 'Twitchy' of type "
         "AnimatorController is refused: data/Twitchy.json: field 'transitions': element 0: condition 0: "
         "unknown parameter 'Fly'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        const bool fine = std::string(c.fragment).empty();
        EXPECT_EQ(loadAnimator(c.fields), fine) << ::testing::PrintToString(log.texts());
        if (!fine) {
            EXPECT_TRUE(log.contains(c.fragment)) << ::testing::PrintToString(log.texts());
        }
        // Every case loads a scene with the same object names, so the object goes at once and the
        // next case starts without it. After a refused load there may be none to remove.
        if (auto* hero = rt().findObject("Hero")) {
            rt().destroyImmediate(hero);
        }
    }
}

// The column's "Sway" turns its middle joint 20 degrees about glTF's +Z at half a second (-Z in our
// mirrored frame), linearly from and back to rest: a quarter second in, it has turned 10.
TEST_F(AnimatorContent, ClipsFromAModelFilePlayOnTheBonesOfALoadedScene) {
    // Added here because this test steps the runtime and needs the clips to play; the test above
    // only loads scenes.
    rt().addSystem<engine::AnimationSystem>();
    scenes({{"scenes/Column.json", R"({"objects": [{"name": "Column", "components": [{"type": "Animator",
        "fields": {"controller": {"asset": "Swayer"}, "clipSource": "Column.glb"}}],
        "children": [{"name": "Base", "children": [{"name": "Middle", "position": [0, 1, 0],
                      "children": [{"name": "Top", "position": [0, 1, 0]}]}]}]}]})"}});
    ASSERT_NE(rt().loadScene(0), nullptr) << ::testing::PrintToString(log.texts());
    // The clip's joint is an ordinary object of the scene, found by its path below the animator's
    // object, and its local rotation is what playback changes.
    engine::Transform* middle = rt().findObject("Column")->transform().find("Base/Middle");
    ASSERT_NE(middle, nullptr);
    // Five steps of 0.05 make 0.25 seconds, so the rows look at 0.25, 0.5, 0.75 and 1 second:
    // halfway up, the peak, halfway back and at rest. The animator is not reset between rows, so
    // their order matters.
    const struct {
        int frames; // of 0.05 s, from the previous row
        float degrees;
    } rows[] = {{5, 10.0f}, {5, 20.0f}, {5, 10.0f}, {5, 0.0f}};
    for (const auto& row : rows) {
        for (int i = 0; i < row.frames; ++i) {
            rt().step(0.05);
        }
        // The minus sign carries the mirrored Z axis: the first row's 10 degrees are expected as
        // -10 about +Z.
        const glm::quat expected = glm::angleAxis(glm::radians(-row.degrees), glm::vec3(0, 0, 1));
        EXPECT_TRUE(coretest::sameRotation(middle->localRotation(), expected, 1e-5f)) << row.degrees;
        // The position no clip moves stays the scene's.
        EXPECT_TRUE(coretest::near(middle->localPosition(), {0, 1, 0}));
    }
}
