/*
 * Drives the runtime through loading, unloading, cloning and instancing of scenes, templates and
 * data assets written as JSON into a temporary data folder. The types at the top provide fields of
 * many kinds, so that parsing and reference lookup can be checked value by value. Recorder
 * components write their callbacks to a shared journal; take() returns the entries gathered so far
 * and empties it, so a test must call it to discard the callbacks it does not want to compare.
 * Asynchronous operations complete inside frame(), which is why their results are checked only
 * after that call. Refusals are checked through null results and the captured log.
 */
#include <map>
#include <string>
#include <vector>

#include "engine/core/data/Assets.h"
#include "engine/core/data/SceneDescription.h"
#include "engine/core/objects/DataAsset.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneHandle.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "support/CoreFixture.h"

namespace {

using coretest::CoreRecorder;
using coretest::journal;
using coretest::near;
using coretest::sameRotation;
using engine::Handle;
using engine::Scene;
using engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class CoreMood { Calm, Angry };
// Ties each value to a name and a number. Files may use either: the key "0" is read as Calm, while
// 7 or "Grumpy" is refused as not being a value of CoreMood.
ENGINE_ENUM(CoreMood, {"Calm", 0}, {"Angry", 1})

class CoreTuning : public engine::DataAsset {
    ENGINE_TYPE_INLINE(CoreTuning, engine::DataAsset)

public:
    float speed = 0;
    std::string title;
    // A reference from one asset to another. It lets the tests check that loading one asset brings
    // in the next, and that an asset naming itself is refused.
    CoreTuning* fallback = nullptr;

    static void describe(engine::TypeBuilder<CoreTuning>& t) {
        t.field("speed", &CoreTuning::speed)
            .field("title", &CoreTuning::title)
            .field("fallback", &CoreTuning::fallback);
    }
};

// Names assets by kind: templates and materials, which the core itself loads.
class CoreSpawner : public engine::Component {
    ENGINE_TYPE_INLINE(CoreSpawner, engine::Component)

public:
    // The reference holds a name, not a loaded object. Naming a template is therefore not the same
    // as instancing it, though the name must still exist when a scene is read.
    engine::AssetRef<engine::AssetKind::Template> spawn;
    std::vector<engine::AssetRef<engine::AssetKind::Material>> skins;

    static void describe(engine::TypeBuilder<CoreSpawner>& t) {
        t.field("spawn", &CoreSpawner::spawn).field("skins", &CoreSpawner::skins);
    }
};

// Has a field for each kind of value the loader must handle: numbers, an enum, a vector,
// references to objects, components and assets, lists, and maps with string, enum and integer
// keys.
class CoreLinker : public engine::Component {
    ENGINE_TYPE_INLINE(CoreLinker, engine::Component)

public:
    float speed = 0;
    int32_t count = 0;
    CoreMood mood = CoreMood::Calm;
    glm::vec3 offset{0.0f};
    SceneObject* target = nullptr;
    CoreLinker* peer = nullptr;
    // A handle in place of a raw pointer. Files and clones fill it in the same way as target and
    // peer.
    Handle<CoreRecorder> recorder;
    CoreTuning* tuning = nullptr;
    std::vector<SceneObject*> targets;
    std::map<std::string, int32_t> scores;
    std::map<CoreMood, int32_t> moods;
    std::vector<CoreMood> moodList;
    std::map<int32_t, int32_t> levels;
    int32_t unsaved = 0; // written to models only: clones and scene files leave it alone
    int32_t found = 0;   // read-only: set by the component itself

    static void describe(engine::TypeBuilder<CoreLinker>& t) {
        // Fields added without a flag can be set from scene files and are copied by clone. The
        // last two differ: unsaved has SaveMe without Setting, and found is a Setting that is also
        // ReadOnly. A scene file that sets either is refused with "unknown field".
        t.field("speed", &CoreLinker::speed)
            .field("count", &CoreLinker::count)
            .field("levels", &CoreLinker::levels)
            .field("moodList", &CoreLinker::moodList)
            .field("mood", &CoreLinker::mood)
            .field("offset", &CoreLinker::offset)
            .field("target", &CoreLinker::target)
            .field("peer", &CoreLinker::peer)
            .field("recorder", &CoreLinker::recorder)
            .field("tuning", &CoreLinker::tuning)
            .field("targets", &CoreLinker::targets)
            .field("scores", &CoreLinker::scores)
            .field("moods", &CoreLinker::moods)
            .field("unsaved", &CoreLinker::unsaved, engine::FieldFlag::SaveMe)
            .field("found", &CoreLinker::found, engine::FieldFlag::Setting | engine::FieldFlag::ReadOnly);
    }
};

class SceneTest : public coretest::RuntimeTest {
protected:
    // Scene and asset files name these types as strings, so their type information is asked for
    // before a test loads anything.
    SceneTest() {
        CoreTuning::staticType();
        CoreLinker::staticType();
        CoreSpawner::staticType();
    }

    // A scene whose one root has a recorder with the given label (and the root's name).
    static std::string recorderScene(const std::string& name) {
        // The label becomes the prefix of the recorder's journal entries. A scene made with "A"
        // therefore produces entries such as "A.OnCreate".
        return R"({"objects": [{"name": ")" + name +
               R"(", "components": [{"type": "CoreRecorder", "fields": {"label": ")" + name + R"("}}]}]})";
    }

    // Finds a linker by a path such as "T1/Barrel": the part before the first slash is looked up
    // among all objects, and the rest is found below it. The result is null when an object on the
    // way, or the component, is missing.
    CoreLinker* linker(const std::string& path) {
        // Without a slash, find returns npos and substr keeps the whole string, so root equals
        // path and the search below it is skipped.
        std::string root = path.substr(0, path.find('/'));
        SceneObject* o = rt().findObject(root, true);
        if (o && root != path) {
            engine::Transform* t = o->transform().find(path.substr(root.size() + 1));
            o = t ? &t->sceneObject() : nullptr;
        }
        return o ? o->getComponent<CoreLinker>() : nullptr;
    }
};

// Follows a build list from reading to loading by index, then checks that a list which cannot be
// read leaves the previous one in force.
TEST_F(SceneTest, BuildListNamesTheScenesByIndex) {
    data.write("build.json", R"({"scenes": ["scenes/Boot.json", "scenes/Level.json"]})");
    data.write("scenes/Boot.json", recorderScene("Boot"));
    data.write("scenes/Level.json", recorderScene("Level"));
    ASSERT_TRUE(rt().loadBuildList());
    EXPECT_THAT(rt().buildList(), ElementsAre("scenes/Boot.json", "scenes/Level.json"));
    // The index counts from 0 in the order of the list, so 1 is Level. The scene's name is its
    // file name without folder and extension.
    Scene* level = rt().loadScene(1);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "Level");
    EXPECT_EQ(level->path(), "scenes/Level.json");
    EXPECT_EQ(level->buildIndex(), 1);
    EXPECT_TRUE(level->isLoaded());
    EXPECT_EQ(rt().sceneByBuildIndex(1), level);
    // Boot is in the build list but has not been loaded, and the lookup answers for loaded scenes.
    EXPECT_EQ(rt().sceneByBuildIndex(0), nullptr);
    // Loading is additive: a second copy of the same scene is another loaded scene.
    Scene* again = rt().loadScene(1);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, level);
    EXPECT_EQ(rt().loadedSceneCount(), 2u);

    // Three ways to fail: valid JSON without the "scenes" key, a NUL byte after a complete list,
    // and brackets nested 100000 deep. The second string is given its length, 32, made of 14
    // characters, the NUL and 17 more; without it the string would end at the NUL and look valid.
    const std::string unreadable[] = {
        R"({"levels": []})",
        std::string("{\"scenes\": []}\0{\"scenes\": [\"x\"]}", 32),
        "{\"scenes\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
    };
    for (const std::string& text : unreadable) {
        data.write("build.json", text);
        EXPECT_FALSE(rt().loadBuildList()) << text.substr(0, 20);
    }
    EXPECT_TRUE(log.contains("build.json: not valid JSON: a NUL byte"));
    EXPECT_TRUE(log.contains("build.json: refused: nested deeper than 256 levels"));
    // With the file gone the failure is a different one: it cannot be read at all.
    std::filesystem::remove(data.path() / "build.json");
    EXPECT_FALSE(rt().loadBuildList());
    EXPECT_TRUE(log.contains("Scene: cannot read the build list"));
    // Four failed reads have gone by, and the list is still the one from the first, successful
    // read. A new list must be accepted in full before it replaces the old one.
    EXPECT_THAT(rt().buildList(), ElementsAre("scenes/Boot.json", "scenes/Level.json"));
}

// Loads one scene that uses nearly every feature of the format, then checks the order of the
// callbacks, the objects and the linker's fields in turn.
TEST_F(SceneTest, SceneFileSetsPoseFlagsAndFieldsBeforeCreatingInExecutionOrder) {
    scenes({{"scenes/Main.json", R"({"objects": [
        {"name": "Root", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [
            {"type": "CoreRecorder", "fields": {"label": "late"}},
            {"type": "CoreLinker", "fields": {"speed": 2.5, "count": 7, "mood": "Angry", "offset": [1, 0, -1],
                "target": {"object": "Root/Child"}, "peer": {"object": "Other"}, "recorder": {"object": "Root"},
                "targets": [{"object": "Other"}, null, {"object": "Root"}], "scores": {"a": 1, "b": 2}, "moods": {"Angry": 2, "0": 1}, "moodList": ["Angry", "Calm"], "levels": {"3": 30}}}],
         "children": [{"name": "Child", "position": [1, 0, 0],
            "components": [{"type": "CoreEarlyRecorder", "fields": {"label": "early"}}]}]},
        {"name": "Other", "active": false, "components": [{"type": "CoreLinker"}, {"type": "CoreRecorder"}]},
        {"name": "Off", "components": [{"type": "CoreRecorder", "enabled": false}]}
    ]})"}});
    // Late and early refer to the execution order of the two recorder types, not to their place in
    // the file.
    Scene* scene = rt().loadScene(0);
    ASSERT_NE(scene, nullptr);
    // Fields (the labels) were set before any OnCreate; the early type goes first though it is on a child.
    EXPECT_THAT(take(), ElementsAre("early.OnCreate", "early.OnEnable", "late.OnCreate", "late.OnEnable",
                                    "Off.OnCreate"));

    ASSERT_EQ(scene->roots().size(), 3u);
    SceneObject* root = scene->roots()[0];
    EXPECT_EQ(root->name(), "Root");
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_TRUE(root->compareTag("Player"));
    EXPECT_EQ(root->layer(), 3);
    EXPECT_EQ(root->scene(), scene);
    EXPECT_TRUE(near(root->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(sameRotation(root->transform().rotation(), engine::Rotation::fromEuler({0, 90, 0})));
    // Child 0 is the Child object from the file, parented before any callback ran.
    SceneObject& child = root->transform().child(0)->sceneObject();
    // The local position (1, 0, 0) is doubled by the parent's scale to (2, 0, 0), turned 90
    // degrees about Y to (0, 0, -2), and moved by (1, 2, 3), which gives (1, 2, 1).
    EXPECT_TRUE(near(child.transform().position(), {1, 2, 1}));
    EXPECT_EQ(child.scene(), scene);
    EXPECT_EQ(child.tag(), "Untagged");

    SceneObject* other = scene->roots()[1];
    EXPECT_FALSE(other->activeSelf());
    // Components on an inactive object are built with their fields but not created, so the journal
    // above has no entry for Other.
    EXPECT_FALSE(other->getComponent<CoreRecorder>()->created());
    // A disabled component on an active object is created but not enabled, which is why the
    // journal holds Off.OnCreate without Off.OnEnable.
    EXPECT_FALSE(scene->roots()[2]->getComponent<CoreRecorder>()->enabled());

    CoreLinker* l = root->getComponent<CoreLinker>();
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->speed, 2.5f);
    EXPECT_EQ(l->count, 7);
    EXPECT_EQ(l->mood, CoreMood::Angry);
    EXPECT_TRUE(near(l->offset, {1, 0, -1}));
    // Child and Other both come after this component in the file. References can point forwards
    // because they are resolved once all the objects exist.
    EXPECT_EQ(l->target, &child);
    EXPECT_EQ(l->peer, other->getComponent<CoreLinker>());
    EXPECT_EQ(l->recorder.get(), root->getComponent<CoreRecorder>());
    // A null in the list keeps its place, so the positions of the elements after it do not shift.
    EXPECT_THAT(l->targets, ElementsAre(other, nullptr, root));
    EXPECT_EQ(l->scores, (std::map<std::string, int32_t>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(l->moodList, (std::vector<CoreMood>{CoreMood::Angry, CoreMood::Calm}));
    EXPECT_EQ(l->levels, (std::map<int32_t, int32_t>{{3, 30}}));
    // The file gives one key by name, "Angry", and one by number, "0", which is Calm.
    EXPECT_EQ(l->moods, (std::map<CoreMood, int32_t>{{CoreMood::Calm, 1}, {CoreMood::Angry, 2}}));
}

TEST_F(SceneTest, LoadSceneAsyncCompletesOnTheNextFrame) {
    scenes({{"scenes/A.json", recorderScene("A")}});
    // The call only queues the work. Until the next frame there is no scene and no object, as the
    // checks before frame() confirm.
    auto op = rt().loadSceneAsync(0);
    int completions = 0;
    // The callback receives the operation itself and runs after the scene has been built, so it
    // may look up objects from the scene.
    op->onCompleted([&](engine::SceneOperation& done) {
        ++completions;
        EXPECT_TRUE(done.succeeded());
        EXPECT_NE(rt().findObject("A"), nullptr) << "the scene is built when its callbacks run";
    });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    EXPECT_EQ(rt().loadedSceneCount(), 0u);
    EXPECT_EQ(rt().findObject("A"), nullptr);

    frame();
    // Built at the start of the frame: its components start and update in that same frame.
    EXPECT_THAT(take(), ElementsAre("A.OnCreate", "A.OnEnable", "A.OnStart", "A.OnPhysicsStep", "A.OnUpdate",
                                    "A.OnLateUpdate"));
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(op->progress(), 1.0f);
    ASSERT_NE(op->scene(), nullptr);
    EXPECT_TRUE(op->scene()->isLoaded());
    EXPECT_EQ(op->scene()->name(), "A");
    bool late = false;
    // Waiting for a completion that has already happened would leave the callback unused, so it is
    // called inside onCompleted itself.
    op->onCompleted([&](engine::SceneOperation&) { late = true; });
    EXPECT_TRUE(late) << "a callback added after completion runs at once";

    // Only index 0 exists. A wrong index is not reported by the call but through the operation,
    // which finishes on the next frame without success and without a scene.
    auto bad = rt().loadSceneAsync(5);
    frame();
    EXPECT_TRUE(bad->isDone());
    EXPECT_FALSE(bad->succeeded());
    EXPECT_EQ(bad->scene(), nullptr);
    EXPECT_TRUE(log.contains("Scene: no scene with build index 5"));
}

TEST_F(SceneTest, UnloadSceneAsyncDestroysItsObjectsOnTheNextFrame) {
    scenes({{"scenes/A.json", R"({"objects": [{"name": "A", "components": [{"type": "CoreRecorder"}],
                                   "children": [{"name": "A1", "components": [{"type": "CoreRecorder"}]}]}]})"}});
    Scene* scene = rt().loadScene(0);
    ASSERT_NE(scene, nullptr);
    // A handle reads empty once its object is destroyed, so it can be tested after the unload,
    // where a raw pointer could not be used.
    Handle<SceneObject> a(rt().findObject("A"));
    // Lets the start and update callbacks run, and then throws them away, so that the next take()
    // holds nothing but the effects of the unload.
    frame();
    take();

    engine::SceneHandle handle(scene);
    // Unloading accepts a build index or a scene pointer; this test uses both, aimed at the same
    // scene.
    auto op = rt().unloadSceneAsync(scene->buildIndex());
    // Asked twice in one frame: the second finds the scene gone.
    auto twice = rt().unloadSceneAsync(scene);
    bool sawUnloadedScene = false;
    // The callback runs between two steps: the objects are gone and the scene is marked as
    // unloaded, but its record still exists. Code that needs the scene pointer must use it here,
    // since it is no longer available after the frame.
    op->onCompleted([&](engine::SceneOperation& done) {
        sawUnloadedScene = done.scene() == scene && !scene->isLoaded() && scene->roots().empty();
    });
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(a);
    frame();
    // The child goes before its parent, and each gets OnDisable before OnDestroy. No update
    // callbacks appear, because the unload happens at the start of the frame.
    EXPECT_THAT(take(), ElementsAre("A1.OnDisable", "A1.OnDestroy", "A.OnDisable", "A.OnDestroy"));
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_TRUE(sawUnloadedScene) << "the callbacks still see the unloaded scene";
    // Then its record is freed: handles and the operation read empty, so no record outlives its scene.
    EXPECT_FALSE(handle);
    // The operation outlives the scene it worked on, so it must not hand out a pointer to the
    // freed record.
    EXPECT_EQ(op->scene(), nullptr);
    EXPECT_EQ(rt().loadedSceneCount(), 0u);
    EXPECT_FALSE(a);
    // Both requests are dealt with in the same frame, in the order they were made, and the later
    // one fails.
    EXPECT_TRUE(twice->isDone());
    EXPECT_FALSE(twice->succeeded());

    // The kept-alive scene, no scene, or no scene of that build index: refused, logged, nothing else.
    std::vector<std::shared_ptr<engine::SceneOperation>> refused = {
        rt().unloadSceneAsync(rt().keptAliveScene()), rt().unloadSceneAsync(nullptr),
        rt().unloadSceneAsync(7)};
    frame();
    for (const auto& r : refused) {
        EXPECT_TRUE(r->isDone());
        EXPECT_FALSE(r->succeeded());
    }
    EXPECT_TRUE(log.contains("Scene: cannot unload 'KeptAlive': it is not a loaded scene"));
    // One error comes from the second request for the same scene and three from the refused calls.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 4u);
}

// Follows the active scene through loads, an explicit change, unloads and the creation of a scene
// on demand, and records each announced change as "previous>now".
TEST_F(SceneTest, TheActiveSceneAndItsChanges) {
    scenes({{"scenes/A.json", recorderScene("A")}, {"scenes/B.json", recorderScene("B")}});
    std::vector<std::string> changes;
    // Either pointer may be null, since there may be no active scene before or after the change.
    engine::Connection listening = rt().activeSceneChanged.connect([&](Scene* previous, Scene* now) {
        changes.push_back((previous ? previous->name() : "none") + ">" + (now ? now->name() : "none"));
    });
    Scene* a = rt().loadScene(0);
    Scene* b = rt().loadScene(1);
    EXPECT_EQ(rt().activeScene(), a) << "the first loaded scene";
    // An object made in code belongs to whichever scene is active at that moment; after the switch
    // below, the same call puts it in b.
    EXPECT_EQ(rt().createObject("made")->scene(), a);

    EXPECT_TRUE(rt().setActiveScene(b));
    // Setting the scene that is already active succeeds but announces nothing, so "A>B" appears
    // once in the list at the end.
    EXPECT_TRUE(rt().setActiveScene(b));
    // The kept-alive scene cannot become the active one, and neither can null. Both calls leave
    // the active scene as it was.
    EXPECT_FALSE(rt().setActiveScene(rt().keptAliveScene()));
    EXPECT_FALSE(rt().setActiveScene(nullptr));
    EXPECT_EQ(rt().activeScene(), b);
    EXPECT_EQ(rt().createObject("made")->scene(), b);

    engine::SceneHandle unloaded(b);
    rt().unloadSceneAsync(b);
    frame();
    EXPECT_EQ(rt().activeScene(), a) << "the first remaining loaded scene";
    EXPECT_FALSE(unloaded) << "its record is freed";
    // get() on an emptied handle is a null pointer, so this is refused like the nullptr above.
    EXPECT_FALSE(rt().setActiveScene(unloaded.get()));
    rt().unloadSceneAsync(a);
    frame();
    EXPECT_EQ(rt().activeScene(), nullptr);
    // With no scene left, creating an object makes a scene named "Untitled" and activates it, so
    // that the object has somewhere to belong.
    Scene* untitled = rt().createObject("late")->scene();
    EXPECT_EQ(untitled->name(), "Untitled");
    EXPECT_EQ(rt().activeScene(), untitled);
    // Losing the last scene is not announced: there is no "A>none" between "B>A" and
    // "none>Untitled".
    EXPECT_THAT(changes, ElementsAre("none>A", "A>B", "B>A", "none>Untitled"));
}

// An object made from OnCreate, while loadScene is still running, must find the new scene already
// active.
TEST_F(SceneTest, ObjectsMadeWhileTheFirstSceneLoadsBelongToIt) {
    scenes({{"scenes/Boot.json", recorderScene("Spawner")}});
    SceneObject* spawned = nullptr;
    // The journal calls react for the callbacks of the recorders, which gives the test a way to
    // run code in the middle of the load.
    journal().react = [&](CoreRecorder& r, std::string_view cb) {
        if (r.who() == "Spawner" && cb == "OnCreate") {
            spawned = rt().createObject("Spawned");
        }
    };
    Scene* boot = rt().loadScene(0);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(rt().activeScene(), boot);
    EXPECT_EQ(spawned->scene(), boot);
    // A count of 2 would mean that an "Untitled" scene had been made for the spawned object before
    // Boot became active.
    EXPECT_EQ(rt().loadedSceneCount(), 1u);
}

// Moves objects into the kept-alive scene in three ways, as a root, as a child that has to be
// detached, and by parenting, and then unloads their first scene twice over.
TEST_F(SceneTest, KeptAliveObjectsSurviveUnloads) {
    scenes({{"scenes/A.json", R"({"objects": [
        {"name": "Keeper", "position": [1, 0, 0], "components": [{"type": "CoreRecorder"}],
         "children": [{"name": "Inner", "position": [0, 1, 0]}]},
        {"name": "Holder", "position": [0, 0, 5], "children": [{"name": "Nested", "position": [0, 0, 1]}]},
        {"name": "Moved"},
        {"name": "Gone", "components": [{"type": "CoreRecorder"}]}]})"}});
    Scene* a = rt().loadScene(0);
    ASSERT_NE(a, nullptr);
    SceneObject* keeper = rt().findObject("Keeper");
    SceneObject* nested = rt().findObject("Nested");
    SceneObject* moved = rt().findObject("Moved");
    Scene* kept = rt().keptAliveScene();
    // Handles are taken before anything moves. They tell later whether an object survived, without
    // touching one that may be gone.
    Handle<SceneObject> hInner(rt().findObject("Inner"));
    Handle<SceneObject> hNested(nested);
    Handle<SceneObject> hMoved(moved);
    Handle<SceneObject> hGone(rt().findObject("Gone"));

    // The whole hierarchy moves with its root, so Inner changes scene along with Keeper.
    rt().keepAlive(keeper);
    EXPECT_EQ(keeper->scene(), kept);
    EXPECT_EQ(hInner->scene(), kept);
    EXPECT_THAT(kept->roots(), ElementsAre(keeper));
    // Only roots are kept alive; a child is detached first, keeping its world pose.
    rt().keepAlive(nested);
    EXPECT_TRUE(log.contains("only root objects can be kept alive"));
    EXPECT_EQ(nested->transform().parent(), nullptr);
    // Holder stands at z 5 and Nested at z 1 below it, so the world position kept on detaching is
    // z 6.
    EXPECT_TRUE(near(nested->transform().position(), {0, 0, 6}));
    EXPECT_EQ(nested->scene(), kept);
    // Parenting under a kept-alive object moves an object to that scene too.
    moved->transform().setParent(&keeper->transform());
    EXPECT_EQ(moved->scene(), kept);

    rt().unloadSceneAsync(a);
    frame();
    EXPECT_FALSE(hGone);
    EXPECT_TRUE(hInner && hNested && hMoved);
    // Gone had the other recorder and went with its scene, so the search can find no recorder but
    // Keeper's.
    EXPECT_EQ(rt().find<CoreRecorder>(), keeper->getComponent<CoreRecorder>());
    EXPECT_FALSE(rt().setActiveScene(kept));
    // A fresh copy of the scene is loaded and becomes active, as no other scene is loaded.
    // Unloading it as well shows that the kept objects do not depend on the scene they came from,
    // nor on a later copy of it.
    rt().loadScene(0);
    rt().unloadSceneAsync(rt().activeScene());
    frame();
    EXPECT_TRUE(hInner && hNested && hMoved);
    // The two roots are Keeper and Nested. Moved is below Keeper, and the second copy's objects
    // were not kept.
    EXPECT_EQ(kept->roots().size(), 2u);
}

// Records the exact callback order when a second scene joins a running one and when the first one
// then leaves.
TEST_F(SceneTest, AdditiveLoadAndUnloadSequences) {
    scenes({{"scenes/A.json", R"({"objects": [{"name": "A", "components": [{"type": "CoreRecorder"}],
                                   "children": [{"name": "A1", "components": [{"type": "CoreRecorder"}]}]}]})"},
            {"scenes/B.json", R"({"objects": [{"name": "B", "components": [
                                   {"type": "CoreRecorder"}, {"type": "CoreEarlyRecorder", "fields": {"label": "BE"}}]}]})"}});
    Scene* a = rt().loadScene(0);
    // Within one scene, and for components of the same execution order, a parent comes before its
    // child and an object is enabled directly after it is created.
    EXPECT_THAT(take(), ElementsAre("A.OnCreate", "A.OnEnable", "A1.OnCreate", "A1.OnEnable"));
    // This frame starts and updates A. Its entries are dropped so that the next comparison begins
    // with B's arrival.
    frame();
    take();
    // The expected order shows two rules at work. The early recorder BE runs ahead of the others
    // in each phase, though its scene came last, and recorders of equal order keep the order they
    // were made in: A, A1, B. Each phase finishes for all components before the next begins.
    rt().loadSceneAsync(1);
    frame();
    EXPECT_THAT(take(),
                ElementsAre("BE.OnCreate", "BE.OnEnable", "B.OnCreate", "B.OnEnable", "BE.OnStart",
                            "B.OnStart", "BE.OnPhysicsStep", "A.OnPhysicsStep", "A1.OnPhysicsStep",
                            "B.OnPhysicsStep", "BE.OnUpdate", "A.OnUpdate", "A1.OnUpdate", "B.OnUpdate",
                            "BE.OnLateUpdate", "A.OnLateUpdate", "A1.OnLateUpdate", "B.OnLateUpdate"));
    // The unload comes first in the frame, so A and A1 get no further updates while B and BE go on
    // as usual.
    rt().unloadSceneAsync(a);
    frame();
    EXPECT_THAT(take(), ElementsAre("A1.OnDisable", "A1.OnDestroy", "A.OnDisable", "A.OnDestroy",
                                    "BE.OnPhysicsStep", "B.OnPhysicsStep", "BE.OnUpdate", "B.OnUpdate",
                                    "BE.OnLateUpdate", "B.OnLateUpdate"));
}

// A table of faulty objects, each loaded next to a good one. Nothing of the scene may appear, and
// the log must say where the fault is: file, object path, component, field and list element as far
// as they apply.
TEST_F(SceneTest, BadDataIsRefusedAsAWholeWithErrorsNamingWhereItIs) {
    // Crate and Red are valid and serve cases where the fault lies elsewhere. Far has a position
    // beyond the range of a float, and Broken misspells a field, so these two are refused as
    // templates wherever they are used.
    data.write("templates/Crate.json",
               R"({"object": {"name": "Crate", "components": [{"type": "CoreLinker"}]}})");
    data.write("data/Red.json", R"({"type": "Material"})");
    data.write("templates/Far.json", R"({"object": {"name": "Far", "position": [0, 0, 1e39]}})");
    data.write(
        "templates/Broken.json",
        R"({"object": {"name": "Broken", "components": [{"type": "CoreLinker", "fields": {"sped": 1}}]}})");
    struct Case {
        const char* bad;                    // the offending object entry, next to a good one
        std::vector<const char*> fragments; // all of them appear in the log
    };
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "NoSuchType"}]})",
         {"object 'A'", "component 'NoSuchType'", "unknown component type"}},
        {R"({"name": "Holder", "children": [{"name": "Inner", "components": [{"type": "CoreLinker", "fields": {"nope": 1}}]}]})",
         {"object 'Holder/Inner'", "component 'CoreLinker'", "field 'nope'", "unknown field"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"speed": "fast"}}]})",
         {"object 'A'", "component 'CoreLinker'", "field 'speed'", "expected a number"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"mood": "Grumpy"}}]})",
         {"field 'mood'", "'Grumpy' is not a value of CoreMood"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"moods": {"Grumpy": 1}}}]})",
         {"field 'moods'", "key 'Grumpy' is not a value of CoreMood"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"moodList": ["Angry", "Grumpy"]}}]})",
         {"field 'moodList'", "element 1: 'Grumpy' is not a value of CoreMood"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"levels": {"3": 1, "three": 2}}}]})",
         {"field 'levels'", "key 'three' is not a whole number"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "enabled": "yes"}]})",
         {"component 'CoreLinker'", "field 'enabled'", "expected true or false"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"unsaved": 1}}]})",
         {"field 'unsaved'", "unknown field"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"found": 1}}]})",
         {"field 'found'", "unknown field"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"speed": 1e300}}]})",
         {"field 'speed'", "number out of range"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"count": 2.5}}]})",
         {"field 'count'", "expected an integer, found a fraction"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"mood": 7}}]})",
         {"field 'mood'", "7 is not a value of CoreMood"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"moods": {"7": 1}}}]})",
         {"field 'moods'", "key '7' is not a value of CoreMood"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"target": {"object": "Ghost"}}}]})",
         {"object 'A'", "component 'CoreLinker'", "field 'target'", "missing reference to object 'Ghost'"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"targets": [{"object": "Fine"}, {"object": "Fine/X"}]}}]})",
         {"field 'targets'", "element 1", "missing reference to object 'Fine/X'"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"peer": {"object": "Fine"}}}]})",
         {"field 'peer'", "object 'Fine' has no CoreLinker"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fields": {"tuning": {"asset": "NoSuchAsset"}}}]})",
         {"object 'A'", "component 'CoreLinker'", "field 'tuning'", "missing asset 'NoSuchAsset'"}},
        {R"({"name": ["A"], "components": [{"type": "CoreLinker"}]})", {"field 'name'", "expected a string"}},
        {R"({"template": "Crate", "name": 7})", {"field 'name'", "expected a string"}},
        {R"({"template": "NoSuchTemplate", "name": "T"})",
         {"object 'T'", "missing template 'NoSuchTemplate'"}},
        {R"({"template": "Broken", "name": "T"})",
         {"templates/Broken.json: object 'Broken': component 'CoreLinker': field 'sped': unknown field",
          "missing template 'Broken'"}},
        {R"({"template": "Crate", "name": "T", "overrides": {"Lid": {"CoreLinker": {"speed": 1}}}})",
         {"object 'T/Lid'", "override names no object of the template"}},
        {R"({"template": "Crate", "name": "T", "overrides": {"": {"CoreLinker": {"speed": "x"}}}})",
         {"object 'T'", "component 'CoreLinker'", "field 'speed'", "expected a number"}},
        // A pose past its bound (or past a float's range, which would make it infinite).
        {R"({"name": "A", "position": [0, 1e39, 0]})",
         {"object 'A': field 'position': must be within -100000..100000, not [0,1e+39,0]"}},
        {R"({"name": "A", "rotation": [-1e39, 0, 0]})",
         {"object 'A': field 'rotation': must be within -36000..36000"}},
        {R"({"name": "Holder", "children": [{"name": "Inner", "scale": [1, 2e4, 1]}]})",
         {"object 'Holder/Inner': field 'scale': must be within -10000..10000"}},
        {R"({"template": "Crate", "name": "T", "position": [2e5, 0, 0]})", {"object 'T': field 'position'"}},
        {R"({"template": "Far", "name": "T"})",
         {"templates/Far.json: object 'Far': field 'position': must be within", "missing template 'Far'"}},
        // Misspelt keys would leave their values out without a word.
        {R"({"name": "A", "postion": [1, 2, 3]})", {"object 'A': unknown key 'postion'"}},
        {R"({"name": "Holder", "children": [{"name": "Inner", "component": []}]})",
         {"object 'Holder/Inner': unknown key 'component'"}},
        {R"({"name": "A", "components": [{"type": "CoreLinker", "fileds": {"speed": 1}}]})",
         {"object 'A': component 'CoreLinker': unknown key 'fileds'"}},
        {R"({"template": "Crate", "name": "T", "overides": {}})", {"object 'T': unknown key 'overides'"}},
        {R"({"name": 5})", {"field 'name'", "expected a string"}},
        // Named templates and materials must exist, like referenced data assets.
        {R"({"name": "S", "components": [{"type": "CoreSpawner", "fields": {"spawn": "NoSuchTemplate"}}]})",
         {"object 'S'", "component 'CoreSpawner'", "field 'spawn'", "missing template 'NoSuchTemplate'"}},
        {R"({"name": "S", "components": [{"type": "CoreSpawner", "fields": {"skins": ["Red", "Blue"]}}]})",
         {"field 'skins'", "missing material 'Blue'"}},
    };
    for (const Case& c : cases) {
        log.clear();
        // The good object comes first, so it would already have been built if objects were created
        // as they are read. Some cases also refer to it: it has no child X and no CoreLinker.
        scenes({{"scenes/Bad.json",
                 std::string(R"({"objects": [{"name": "Fine", "components": [{"type": "CoreRecorder"}]}, )") +
                     c.bad + "]}"}});
        EXPECT_EQ(rt().loadScene(0), nullptr) << c.bad;
        EXPECT_EQ(rt().loadedSceneCount(), 0u) << c.bad;
        // The second argument makes the search cover inactive objects, so that a half-built Fine
        // cannot go unnoticed.
        EXPECT_EQ(rt().findObject("Fine", true), nullptr) << c.bad;
        // An empty journal shows that no component was created and then taken back.
        EXPECT_THAT(take(), IsEmpty()) << c.bad;
        EXPECT_TRUE(log.contains("Scene: scenes/Bad.json: ")) << c.bad;
        // Besides the line for the fault itself there is a closing line saying that the scene as a
        // whole was not loaded.
        EXPECT_TRUE(log.contains("Scene: scenes/Bad.json was not loaded")) << c.bad;
        for (const char* f : c.fragments) {
            EXPECT_TRUE(log.contains(f))
                << c.bad << "\nmissing: " << f << "\nlog: " << ::testing::PrintToString(log.texts());
        }
    }

    // Whole-file problems.
    const std::pair<std::string, const char*> files[] = {
        {"{not json", "not valid JSON"},
        {R"({"things": []})", R"(expected {"objects": [...]})"},
        {std::string("{\"objects\": []}\0garbage", 23), "a NUL byte at offset 15"},
        {"{\"objects\": []} []", "not valid JSON"},
    };
    // The NUL case is 23 bytes long: 15 characters of complete JSON, the NUL at offset 15, and 7
    // letters. Its length is passed explicitly, because the literal would otherwise be cut at the
    // NUL and load as an empty scene.
    for (const auto& [text, fragment] : files) {
        log.clear();
        scenes({{"scenes/Bad.json", text}});
        EXPECT_EQ(rt().loadScene(0), nullptr) << text;
        EXPECT_TRUE(log.contains(fragment)) << text << ": " << ::testing::PrintToString(log.texts());
    }
    // The build list can name a file that does not exist; this is noticed when the scene is
    // loaded.
    rt().setBuildList({"scenes/Missing.json"});
    EXPECT_EQ(rt().loadScene(0), nullptr);
    EXPECT_TRUE(log.contains("Scene: cannot read"));
    // A negative index is refused like one that is too large.
    EXPECT_EQ(rt().loadScene(-1), nullptr);
    EXPECT_EQ(rt().loadedSceneCount(), 0u);
}

// `depth` levels of objects named A, each the only child of the one above.
std::string nestedObjects(int depth) {
    std::string text;
    // Opens depth - 1 objects with a children array; the innermost object has none, and the second
    // loop closes the same number. A depth of 3 gives two openings, one plain object and two
    // closings.
    for (int i = 1; i < depth; ++i) {
        text += R"({"name": "A", "children": [)";
    }
    text += R"({"name": "A"})";
    for (int i = 1; i < depth; ++i) {
        text += "]}";
    }
    return text;
}

std::string pathOfNested(int depth) {
    // The path has one name for each level, so a depth of 3 gives "A/A/A". It matches the
    // innermost object of nestedObjects with the same depth.
    std::string path = "A";
    for (int i = 1; i < depth; ++i) {
        path += "/A";
    }
    return path;
}

// The counterpart to the refusals above: names that do exist are accepted and stored as written.
TEST_F(SceneTest, NamedTemplatesAndMaterialsThatExistAreTaken) {
    // A template may name itself (what it spawns): naming is not instancing, so no cycle.
    data.write(
        "templates/Splitter.json",
        R"({"object": {"name": "Splitter", "components": [{"type": "CoreSpawner", "fields": {"spawn": "Splitter"}}]}})");
    data.write("templates/Crate.json", R"({"object": {"name": "Crate"}})");
    data.write("data/Red.json", R"({"type": "Material"})");
    scenes({{"scenes/Spawn.json",
             R"({"objects": [{"name": "S", "components": [{"type": "CoreSpawner", "fields": )"
             R"({"spawn": "Crate", "skins": ["Red", ""]}}]}]})"}});
    ASSERT_NE(rt().loadScene(0), nullptr) << testing::PrintToString(log.texts());
    auto* spawner = rt().findObject("S")->getComponent<CoreSpawner>();
    EXPECT_EQ(spawner->spawn.name, "Crate");
    // The second entry names no material. It stays in the list as an empty reference and is not
    // reported as missing.
    ASSERT_EQ(spawner->skins.size(), 2u);
    EXPECT_EQ(spawner->skins[0].name, "Red");
    EXPECT_TRUE(spawner->skins[1].empty());
    // Building the template does not build another Splitter from the name it holds, so this call
    // ends.
    SceneObject* splitter = rt().instantiate("Splitter");
    ASSERT_NE(splitter, nullptr) << testing::PrintToString(log.texts());
    EXPECT_EQ(splitter->getComponent<CoreSpawner>()->spawn.name, "Splitter");
}

TEST_F(SceneTest, HierarchiesDeeperThanTheLimitAreRefusedNamingTheObject) {
    // Two limits are at work. The hierarchy may be 100 objects deep, and the JSON 256 levels. An
    // object and its children array take two levels, so 100 objects in a scene need 201 and 101
    // need 203: the hierarchy limit is met well before the JSON one.
    const int limit = engine::SceneDescription::kMaxHierarchyDepth;
    // Tall uses up the whole limit by itself. It loads as a root but not below Base, where the
    // depth would be 101. The object named is then the instance, Base/T, and not the deepest one
    // inside the template.
    data.write("templates/Tall.json", R"({"object": )" + nestedObjects(limit) + "}");
    struct Case {
        std::string objects;  // the file's roots
        const char* fragment; // null: the scene loads
        std::string where;    // the object named, when refused
    };
    const Case cases[] = {
        {nestedObjects(limit), nullptr, ""},
        {R"({"template": "Tall"})", nullptr, ""},
        {nestedObjects(limit + 1), "the hierarchy is deeper than 100 objects", pathOfNested(limit + 1)},
        {R"({"name": "Base", "children": [{"template": "Tall", "name": "T"}]})",
         "with template 'Tall' the hierarchy is deeper than 100 objects", "Base/T"},
        // Too deep even to be read: the file is refused before any object is looked at.
        {nestedObjects(100000), "scenes/Deep.json: refused: nested deeper than 256 levels", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects.substr(0, 40));
        log.clear();
        scenes({{"scenes/Deep.json", R"({"objects": [)" + c.objects + "]}"}});
        engine::Scene* scene = rt().loadScene(0);
        // A null fragment marks the cases that must load; the checks for a refusal below are
        // skipped for them.
        if (!c.fragment) {
            EXPECT_NE(scene, nullptr) << ::testing::PrintToString(log.texts());
            continue;
        }
        EXPECT_EQ(scene, nullptr);
        EXPECT_TRUE(log.contains(c.fragment)) << ::testing::PrintToString(log.texts());
        // The file that is too deep to read has no object to name, so this check is left out for
        // it.
        if (!c.where.empty()) {
            EXPECT_TRUE(log.contains("object '" + c.where + "'"));
        }
    }
}

// Covers a template that holds itself and a pair that hold each other. Without the refusal,
// building either would not end.
TEST_F(SceneTest, TemplatesThatInstanceThemselvesAreRefusedNamingTheCycle) {
    data.write("templates/Self.json", R"({"object": {"name": "Self", "children": [{"template": "Self"}]}})");
    data.write("templates/A.json", R"({"object": {"name": "A", "children": [{"template": "B"}]}})");
    data.write("templates/B.json", R"({"object": {"name": "B", "children": [{"template": "A"}]}})");
    // The same two files give a different message depending on which is used first, since the
    // chain is written from the template the scene names.
    const std::pair<const char*, const char*> cases[] = {
        {"Self", "Template: cycle Self -> Self"},
        {"A", "Template: cycle A -> B -> A"},
        {"B", "Template: cycle B -> A -> B"},
    };
    for (const auto& [name, fragment] : cases) {
        log.clear();
        scenes({{"scenes/Loop.json", std::string(R"({"objects": [{"template": ")") + name + R"("}]})"}});
        EXPECT_EQ(rt().loadScene(0), nullptr) << name;
        EXPECT_TRUE(log.contains(fragment)) << name << ": " << ::testing::PrintToString(log.texts());
        EXPECT_TRUE(log.contains("Scene: scenes/Loop.json was not loaded")) << name;
    }
}

// References inside a template are paths from its root: "Barrel" is the child, and the empty path
// the root itself. The two linkers refer to each other, which shows whether an instance's
// references stay within that instance.
constexpr const char* turretTemplate = R"({"object": {"name": "Turret", "components": [
    {"type": "CoreLinker", "fields": {"speed": 1, "target": {"object": "Barrel"}}}],
    "children": [{"name": "Barrel", "components": [{"type": "CoreLinker", "fields": {"peer": {"object": ""}, "count": 3}}]}]}})";

// Two instances of one template in one scene, the first with overrides and the second with an
// added child. Differences between them show that nothing is shared.
TEST_F(SceneTest, TemplateInstancesGetTheirOwnReferencesAndOverrides) {
    data.write("templates/Turret.json", turretTemplate);
    // Overrides are grouped by object path within the template, then by component type, then by
    // field.
    scenes({{"scenes/A.json", R"({"objects": [
        {"name": "Base"},
        {"template": "Turret", "name": "T1", "position": [1, 0, 0],
         "overrides": {"": {"CoreLinker": {"speed": 5}}, "Barrel": {"CoreLinker": {"target": {"object": "Base"}}}}},
        {"template": "Turret", "name": "T2", "children": [{"name": "Extra"}]}]})"}});
    ASSERT_NE(rt().loadScene(0), nullptr);
    SceneObject* base = rt().findObject("Base");
    CoreLinker* t1 = linker("T1");
    CoreLinker* t2 = linker("T2");
    ASSERT_TRUE(t1 && t2);
    // The override replaces the template's speed of 1 for the first instance and leaves the second
    // as it was.
    EXPECT_FLOAT_EQ(t1->speed, 5.0f);
    EXPECT_FLOAT_EQ(t2->speed, 1.0f);
    // Each instance points to its own Barrel, though both read the same path from the template.
    EXPECT_EQ(t1->target, &linker("T1/Barrel")->sceneObject());
    EXPECT_EQ(t2->target, &linker("T2/Barrel")->sceneObject());
    EXPECT_EQ(linker("T1/Barrel")->peer, t1);
    EXPECT_EQ(linker("T2/Barrel")->peer, t2);
    EXPECT_EQ(linker("T1/Barrel")->target, base)
        << "override paths are relative to the file using the template";
    EXPECT_EQ(linker("T2/Barrel")->target, nullptr);
    // The override on this Barrel sets target alone. Fields it does not mention keep the
    // template's values.
    EXPECT_EQ(linker("T1/Barrel")->count, 3);
    EXPECT_TRUE(near(t1->transform().position(), {1, 0, 0}));
    // A child given in the scene is added after the template's own, so Barrel is child 0 and Extra
    // child 1.
    EXPECT_EQ(t2->transform().childCount(), 2u);
    EXPECT_EQ(t2->transform().child(1)->sceneObject().name(), "Extra");
}

// Builds a template from code, with and without a parent, and checks that the parsed description
// is reused.
TEST_F(SceneTest, InstantiateBuildsATemplateAtRunTime) {
    data.write("templates/Turret.json", turretTemplate);
    SceneObject* first = rt().instantiate("Turret");
    ASSERT_NE(first, nullptr);
    SceneObject* parent = rt().createObject("Parent");
    SceneObject* second = rt().instantiate("Turret", &parent->transform());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->transform().parent(), &parent->transform());
    // An instance without a parent goes to the active scene, like an object made with
    // createObject.
    EXPECT_EQ(first->scene(), rt().activeScene());
    for (SceneObject* o : {first, second}) {
        auto* top = o->getComponent<CoreLinker>();
        auto* barrel = o->transform().find("Barrel")->sceneObject().getComponent<CoreLinker>();
        // The references are looked up within each new hierarchy. This matters for the second
        // instance, whose objects have the same names as the first one's.
        EXPECT_EQ(top->target, &barrel->sceneObject());
        EXPECT_EQ(barrel->peer, top);
        EXPECT_TRUE(top->created());
    }
    // Parsed once: later changes to the file do not reach this run.
    data.write("templates/Turret.json", R"({"object": {"name": "Changed"}})");
    EXPECT_EQ(rt().instantiate("Turret")->name(), "Turret");
    EXPECT_EQ(rt().instantiate("NoSuchTemplate"), nullptr);
    EXPECT_TRUE(log.contains("Assets: missing template templates/NoSuchTemplate.json"));
    // A name that steps out of the folder gives null, as an unknown name does.
    EXPECT_EQ(rt().instantiate("../Turret"), nullptr);
}

// Sets up references within a hierarchy and out of it, clones the hierarchy, and checks that the
// inner ones point into the copy while the outer ones stay the same.
TEST_F(SceneTest, CloneRemapsInternalReferencesAndKeepsExternalOnes) {
    SceneObject* r = rt().createObject("R");
    SceneObject* c = rt().createObject("C");
    SceneObject* e = rt().createObject("E");
    c->transform().setParent(&r->transform());
    c->transform().setLocalPosition({0, 1, 0});
    r->addComponent<CoreRecorder>()->label = "Orig";
    auto* lr = r->addComponent<CoreLinker>();
    auto* lc = c->addComponent<CoreLinker>();
    auto* le = e->addComponent<CoreLinker>();
    // R and C form the hierarchy to be cloned and E stands outside. The list mixes both kinds, and
    // C's peer is on E, so each kind of reference is tested at both levels.
    lr->target = c;
    lr->peer = lc;
    lr->targets = {c, e, r};
    lr->recorder = r->getComponent<CoreRecorder>();
    lr->speed = 4;
    lr->unsaved = 9;
    lc->target = r;
    lc->peer = le;
    // Drops the callbacks of the original, so that the next take() shows the clone's alone.
    take();

    // The original lives in the kept-alive scene; the clone goes to the active scene.
    rt().keepAlive(r);
    SceneObject* copy = rt().clone(*r);
    ASSERT_NE(copy, nullptr);
    // The label "Orig" in these entries was copied from the original, which could not show if the
    // fields were set after OnCreate.
    EXPECT_THAT(take(), ElementsAre("Orig.OnCreate", "Orig.OnEnable")) << "fields are copied before OnCreate";
    EXPECT_EQ(copy->scene(), rt().activeScene());
    EXPECT_EQ(copy->name(), "R");
    ASSERT_EQ(copy->transform().childCount(), 1u);
    SceneObject* cc = &copy->transform().child(0)->sceneObject();
    EXPECT_TRUE(near(cc->transform().localPosition(), {0, 1, 0}));
    auto* lr2 = copy->getComponent<CoreLinker>();
    auto* lc2 = cc->getComponent<CoreLinker>();
    ASSERT_TRUE(lr2 && lc2);
    EXPECT_NE(lr2, lr);
    EXPECT_EQ(lr2->target, cc);
    EXPECT_EQ(lr2->peer, lc2);
    // List elements are remapped one by one: C and R become their copies, and E stays.
    EXPECT_THAT(lr2->targets, ElementsAre(cc, e, copy));
    EXPECT_EQ(lr2->recorder.get(), copy->getComponent<CoreRecorder>());
    EXPECT_FLOAT_EQ(lr2->speed, 4.0f);
    // The original holds 9. The field is marked SaveMe and not Setting, so the copy keeps the
    // member's default.
    EXPECT_EQ(lr2->unsaved, 0) << "only Setting fields are copied";
    EXPECT_EQ(lc2->target, copy);
    EXPECT_EQ(lc2->peer, le) << "outside the copied hierarchy: kept";
    // The original is untouched.
    EXPECT_EQ(lr->target, c);
    // Remapping must write to the copy alone, so the original's references still point to the
    // original objects.
    EXPECT_EQ(lc->target, r);

    // Under a parent, into the parent's scene; an inactive original makes an inactive copy.
    SceneObject* holder = rt().createObject("Holder");
    r->setActive(false);
    // Deactivating the original produces callbacks of its own; they are dropped here.
    take();
    SceneObject* second = rt().clone(*r, &holder->transform());
    EXPECT_EQ(second->transform().parent(), &holder->transform());
    EXPECT_EQ(second->scene(), holder->scene());
    EXPECT_FALSE(second->activeSelf());
    // The copy is inactive from the start, so its components are not yet created. Activating it
    // below brings OnCreate and OnEnable together.
    EXPECT_THAT(take(), IsEmpty());
    second->setActive(true);
    EXPECT_THAT(take(), ElementsAre("Orig.OnCreate", "Orig.OnEnable"));
}

// Two objects name the same asset and must share one instance, which a direct load by name returns
// as well.
TEST_F(SceneTest, DataAssetsAreLoadedOnceByNameAndShared) {
    data.write(
        "data/Tuning.json",
        R"({"type": "CoreTuning", "fields": {"speed": 2.5, "title": "Hard", "fallback": {"asset": "Easy"}}})");
    data.write("data/Easy.json", R"({"type": "CoreTuning", "fields": {"title": "Easy"}})");
    scenes({{"scenes/A.json", R"({"objects": [
        {"name": "One", "components": [{"type": "CoreLinker", "fields": {"tuning": {"asset": "Tuning"}}}]},
        {"name": "Two", "components": [{"type": "CoreLinker", "fields": {"tuning": {"asset": "Tuning"}}}]}]})"}});
    ASSERT_NE(rt().loadScene(0), nullptr);
    CoreTuning* tuning = linker("One")->tuning;
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(linker("Two")->tuning, tuning);
    EXPECT_EQ(rt().assets().load<CoreTuning>("Tuning"), tuning);
    EXPECT_EQ(tuning->name(), "Tuning");
    EXPECT_FLOAT_EQ(tuning->speed, 2.5f);
    EXPECT_EQ(tuning->title, "Hard");
    ASSERT_NE(tuning->fallback, nullptr);
    // Easy was named by no scene object. It was loaded because Tuning's fallback field refers to
    // it.
    EXPECT_EQ(tuning->fallback, rt().assets().findLoaded("Easy"));
    EXPECT_EQ(tuning->fallback->title, "Easy");
    // Easy counts as loaded before Tuning, since the reference to it has to be resolved before
    // Tuning is complete.
    EXPECT_EQ(rt().assets().findLoadedOfType(CoreTuning::staticType()), tuning->fallback) << "first loaded";

    // Changing the file later changes nothing: the asset is already loaded.
    data.write("data/Tuning.json", R"({"type": "CoreTuning", "fields": {"speed": 9}})");
    // The values come from the instance already in memory, so the speed is still 2.5 and not the 9
    // now in the file.
    EXPECT_FLOAT_EQ(rt().assets().load<CoreTuning>("Tuning")->speed, 2.5f);
}

// One file for each way an asset can be wrong, with the message each must produce. Tuning is the
// valid one, used to ask for the wrong type.
TEST_F(SceneTest, BadDataAssetsAreRefusedAndLogged) {
    data.write("data/Tuning.json", R"({"type": "CoreTuning"})");
    data.write("data/Loop.json", R"({"type": "CoreTuning", "fields": {"fallback": {"asset": "Loop"}}})");
    data.write("data/Typo.json", R"({"type": "CoreTuning", "fields": {"sped": 1}})");
    data.write("data/Wrong.json", R"({"type": "CoreTuning", "fields": {"speed": "fast"}})");
    data.write("data/Alien.json", R"({"type": "NoSuchType"})");
    data.write("data/Scene.json", R"({"type": "CoreTuning", "fields": {"fallback": {"object": "Root"}}})");
    data.write("data/Fileds.json", R"({"type": "CoreTuning", "fileds": {"speed": 1}})");
    data.write("data/Numbered.json", R"({"type": 5})");
    // The deep nesting sits inside a field's value, which shows that the limit covers the whole
    // file and not just its outer structure.
    data.write("data/Deep.json", R"({"type": "CoreTuning", "fields": {"title": )" + std::string(100000, '[') +
                                     std::string(100000, ']') + "}}");
    // 22 characters of complete JSON and one NUL, kept by giving the length 23. A NUL is refused
    // even as the very last byte.
    data.write("data/Cut.json", std::string("{\"type\": \"CoreTuning\"}\0", 23));
    struct Case {
        const char* name;
        const engine::TypeInfo* expected;
        const char* fragment;
    };
    // The expected type is null where any type would do, so those cases fail for the file's or the
    // name's own reasons. In Numbered the type is not a string, and it is reported as an empty
    // type name.
    const Case cases[] = {
        {"Tuning", &engine::Material::staticType(), "Assets: 'Tuning' is a CoreTuning, not a Material"},
        {"Missing", nullptr, "Assets: missing asset data/Missing.json"},
        {"../Tuning", nullptr, "is not a valid asset name"},
        {"Loop", nullptr, "data/Loop.json refers to itself"},
        {"Typo", nullptr, "field 'sped': unknown field of CoreTuning"},
        {"Wrong", nullptr, "field 'speed': expected a number"},
        {"Alien", nullptr, "unknown asset type 'NoSuchType'"},
        {"Scene", nullptr, "an asset can only refer to other assets"},
        {"Fileds", nullptr, "data/Fileds.json: unknown key 'fileds'"},
        {"Numbered", nullptr, "unknown asset type ''"},
        {"Deep", nullptr, "data/Deep.json: refused: nested deeper than 256 levels"},
        {"Cut", nullptr, "data/Cut.json: not valid JSON: a NUL byte"},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(rt().assets().load(c.name, c.expected), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.fragment)) << c.name << ": " << ::testing::PrintToString(log.texts());
    }
    // A refused asset must not be found later as if it had loaded.
    EXPECT_EQ(rt().assets().findLoaded("Typo"), nullptr) << "a refused asset is not kept";
    // Asking for Tuning as a Material failed earlier, but that did no harm to the asset: with the
    // right type it loads.
    EXPECT_NE(rt().assets().load<CoreTuning>("Tuning"), nullptr);
}

} // namespace
