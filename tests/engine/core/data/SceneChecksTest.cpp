/*
 * Checks that scenes, templates and data assets are refused when their contents break a rule
 * declared by a component or asset type. The small types at the top declare those rules in
 * describe(): limits on a field, required components, rules across several settings, and demands
 * on a named template's root. The tests write JSON that names these types, load it, and compare
 * both the outcome and the logged message with a table. A scene that breaks a rule gives a null
 * scene and a data asset that does gives a null asset, while adding a component in code without
 * what it requires gives a warning and still succeeds.
 */
#include <string>
#include <vector>

#include "engine/core/data/Assets.h"
#include "engine/core/objects/DataAsset.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TemplateRoot.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "support/CoreFixture.h"

namespace {

using engine::FieldCheck;

// Carries a rule on a single field: mass must be above zero and no more than FieldLimits::mass,
// which the expected message below prints as 1000000. A mass of 0, -1 or 3e38 therefore stops the
// scene from loading.
class CheckBody : public engine::Component {
    ENGINE_TYPE_INLINE(CheckBody, engine::Component)

public:
    float mass = 1;
    static void describe(engine::TypeBuilder<CheckBody>& t) {
        t.field("mass", &CheckBody::mass).attach(FieldCheck::positive(engine::FieldLimits::mass));
    }
};

// A body of another kind: it stands in for the body a joint needs.
class CheckKinematicBody : public CheckBody {
    // It has no describe() of its own and relies on its base for the mass field. Requirements for
    // a CheckBody are met by it because a derived type counts as its base.
    ENGINE_TYPE_INLINE(CheckKinematicBody, CheckBody)
};

// No check is attached to the mesh field, yet an unknown name such as "Teapot" is refused: the
// kind in the AssetRef type is enough for the loader to look the name up. A null mesh is accepted.
class CheckShape : public engine::Component {
    ENGINE_TYPE_INLINE(CheckShape, engine::Component)

public:
    engine::AssetRef<engine::AssetKind::Mesh> mesh;
    static void describe(engine::TypeBuilder<CheckShape>& t) { t.field("mesh", &CheckShape::mesh); }
};

// Requires a CheckBody on the same object. The order of the components in the file does not
// matter, so a joint listed before its body still loads.
class CheckJoint : public engine::Component {
    ENGINE_TYPE_INLINE(CheckJoint, engine::Component)

public:
    static void describe(engine::TypeBuilder<CheckJoint>& t) { t.requireComponent<CheckBody>(); }
};

// Needs a shape of its own, and a body through its base.
class CheckRoller : public CheckJoint {
    ENGINE_TYPE_INLINE(CheckRoller, CheckJoint)

public:
    // This adds to the base's requirement and does not replace it. A roller with a shape alone is
    // refused for lacking a CheckBody, and one with a body alone for lacking a CheckShape.
    static void describe(engine::TypeBuilder<CheckRoller>& t) { t.requireComponent<CheckShape>(); }
};

class CheckTuning : public engine::DataAsset {
    ENGINE_TYPE_INLINE(CheckTuning, engine::DataAsset)

public:
    std::vector<float> radii;
    static void describe(engine::TypeBuilder<CheckTuning>& t) {
        // The rule is attached to a list field and so applies to its elements: [0.5, 1] passes and
        // [0.5, 0] fails because of the second number.
        t.field("radii", &CheckTuning::radii).attach(FieldCheck::positive(engine::FieldLimits::length));
    }
};

// A range whose ends are checked together, and a tuning asset it may refer to.
class CheckRange : public engine::Component {
    ENGINE_TYPE_INLINE(CheckRange, engine::Component)

public:
    float low = 0;
    float high = 1;
    CheckTuning* tuning = nullptr;
    static void describe(engine::TypeBuilder<CheckRange>& t) {
        t.field("low", &CheckRange::low)
            .field("high", &CheckRange::high)
            .field("tuning", &CheckRange::tuning);
        // The rule is run once the single settings have passed their own checks. It returns false
        // to refuse, after writing which setting is at fault into field and the reason into error;
        // the loader puts both into its message.
        t.checkSettings(
            [](const engine::ComponentSettings& settings, std::string& field, std::string& error) {
                // find gives null for a setting that has no value here, so both pointers are
                // tested before use. A file with only "low": 2 loads although the member default
                // of high is 1: defaults are not compared.
                const engine::Value* lowEnd = settings.find("low");
                const engine::Value* highEnd = settings.find("high");
                // The comparison is strict, so a range whose two ends are equal passes. With low 2
                // and high 1 it fails and blames 'high'.
                if (lowEnd && highEnd && highEnd->as<float>() < lowEnd->as<float>()) {
                    field = "high";
                    error = "is below 'low'";
                    return false;
                }
                return true;
            });
    }
};

// Inherits its base's rule and adds one.
class CheckNarrowRange : public CheckRange {
    ENGINE_TYPE_INLINE(CheckNarrowRange, CheckRange)

public:
    static void describe(engine::TypeBuilder<CheckNarrowRange>& t) {
        // The base's rule runs before this one. With low 2, high 1 and a tuning given, the failure
        // reported is still 'high' is below 'low', under the derived component's name.
        t.checkSettings(
            [](const engine::ComponentSettings& settings, std::string& field, std::string& error) {
                const engine::Value* tuning = settings.find("tuning");
                // Both forms of absence are refused: the setting is not there at all, or it is
                // there and refers to no object.
                if (!tuning || !tuning->as<engine::ObjectRef>().object) {
                    field = "tuning";
                    error = "a narrow range needs its tuning";
                    return false;
                }
                return true;
            });
    }
};

// Needs a shape somewhere in its hierarchy.
class CheckRig : public engine::Component {
    ENGINE_TYPE_INLINE(CheckRig, engine::Component)

public:
    // The requirement looks at the component's own object and at everything below it, at any
    // depth, unlike requireComponent, which looks at one object.
    static void describe(engine::TypeBuilder<CheckRig>& t) { t.requireInChildren<CheckShape>(); }
};

// Clones a template that must be a body.
class CheckLauncher : public engine::Component {
    ENGINE_TYPE_INLINE(CheckLauncher, engine::Component)

public:
    engine::AssetRef<engine::AssetKind::Template> projectile;
    static void describe(engine::TypeBuilder<CheckLauncher>& t) {
        // The check follows the template's name to its description and looks at the root object
        // alone. A CheckBody further down does not satisfy it, and a field that names no template
        // is left alone.
        t.field("projectile", &CheckLauncher::projectile).attach(engine::TemplateRoot::with<CheckBody>());
    }
};

class SceneChecksTest : public coretest::RuntimeTest {
protected:
    // The JSON in the tests refers to these types by name as plain strings, so the fixture asks
    // for the type information of all ten before a test loads anything. A type added to this file
    // for use in JSON belongs in this list too.
    SceneChecksTest() {
        CheckBody::staticType();
        CheckKinematicBody::staticType();
        CheckShape::staticType();
        CheckJoint::staticType();
        CheckRoller::staticType();
        CheckTuning::staticType();
        CheckRange::staticType();
        CheckNarrowRange::staticType();
        CheckRig::staticType();
        CheckLauncher::staticType();
    }
    // Loads a scene of one object with these components; true when it loaded.
    bool loadObject(const std::string& components) {
        // The log is cleared first, so that a message found after the call comes from this load
        // and not from an earlier case.
        log.clear();
        // The components text is pasted between the brackets of the array, so it may hold several
        // entries separated by commas. The same path is rewritten for each call and loaded as
        // build index 0.
        scenes({{"scenes/Checked.json",
                 R"({"objects": [{"name": "Ball", "components": [)" + components + "]}]}"}});
        return rt().loadScene(0) != nullptr;
    }
    std::string logText() const { return ::testing::PrintToString(log.texts()); }
};

TEST_F(SceneChecksTest, ScenesRefuseFailingValuesMissingRequirementsUnknownMeshesAndBrokenRules) {
    // This template breaks its own rule, a joint without a body. It is used after the table, by a
    // scene that is otherwise in order.
    data.write("templates/Hinge.json",
               R"({"object": {"name": "Hinge", "components": [{"type": "CheckJoint"}]}})");
    // Wheels holds a radius of 0 and is refused when something refers to it; Rollers is the valid
    // counterpart. The table needs both to tell a refused asset from a missing one.
    data.write("data/Wheels.json", R"({"type": "CheckTuning", "fields": {"radii": [0.5, 0]}})");
    data.write("data/Rollers.json", R"({"type": "CheckTuning", "fields": {"radii": [0.5, 1]}})");
    const struct {
        const char* components;
        const char* fragment; // "" when the scene loads
    } cases[] = {
        {R"({"type": "CheckBody", "fields": {"mass": 2}})", ""},
        {R"({"type": "CheckBody", "fields": {"mass": 0}})",
         "Scene: scenes/Checked.json: object 'Ball': component 'CheckBody': field 'mass': must be positive"},
        {R"({"type": "CheckBody", "fields": {"mass": -1}}, {"type": "CheckJoint"})",
         "field 'mass': must be positive"},
        {R"({"type": "CheckBody", "fields": {"mass": 3e38}})",
         "field 'mass': must be positive and at most 1000000, not 3.0000000054977558e+38"},
        {R"({"type": "CheckJoint"})", "object 'Ball': component 'CheckJoint': requires a CheckBody"},
        {R"({"type": "CheckJoint"}, {"type": "CheckBody"})", ""},
        {R"({"type": "CheckKinematicBody"}, {"type": "CheckJoint"})", ""},
        {R"({"type": "CheckRoller"}, {"type": "CheckShape"})",
         "component 'CheckRoller': requires a CheckBody"},
        {R"({"type": "CheckRoller"}, {"type": "CheckBody"})",
         "component 'CheckRoller': requires a CheckShape"},
        {R"({"type": "CheckRoller"}, {"type": "CheckBody"}, {"type": "CheckShape", "fields": {"mesh": "Cube"}})",
         ""},
        {R"({"type": "CheckShape", "fields": {"mesh": "Teapot"}})",
         "component 'CheckShape': field 'mesh': missing mesh 'Teapot'"},
        {R"({"type": "CheckShape", "fields": {"mesh": null}})", ""},
        // Rules over several settings, once each setting passes on its own.
        {R"({"type": "CheckRange", "fields": {"low": 2, "high": 3}})", ""},
        {R"({"type": "CheckRange", "fields": {"low": 2}})", ""},
        {R"({"type": "CheckRange", "fields": {"low": 2, "high": 1}})",
         "Scene: scenes/Checked.json: object 'Ball': component 'CheckRange': field 'high': is below 'low'"},
        {R"({"type": "CheckRange", "fields": {"low": 2, "high": 1, "tuning": {"asset": "Nothing"}}})",
         "component 'CheckRange': field 'tuning': missing asset 'Nothing' of type CheckTuning"},
        {R"({"type": "CheckNarrowRange", "fields": {"low": 2, "high": 1, "tuning": {"asset": "Rollers"}}})",
         "component 'CheckNarrowRange': field 'high': is below 'low'"},
        {R"({"type": "CheckNarrowRange", "fields": {"low": 2, "high": 3}})",
         "component 'CheckNarrowRange': field 'tuning': a narrow range needs its tuning"},
        {R"({"type": "CheckNarrowRange", "fields": {"tuning": {"asset": "Rollers"}}})", ""},
        // A data asset that is there but refused is named with its reason, not as missing.
        {R"({"type": "CheckRange", "fields": {"tuning": {"asset": "Wheels"}}})",
         "component 'CheckRange': field 'tuning': asset 'Wheels' of type CheckTuning is refused: "
         "data/Wheels.json: field 'radii': must be positive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.components);
        // An empty fragment marks a case that must load, so the one column serves as both the
        // expected outcome and the expected message.
        const bool fine = std::string(c.fragment).empty();
        EXPECT_EQ(loadObject(c.components), fine) << logText();
        if (!fine) {
            EXPECT_TRUE(log.contains(c.fragment)) << logText();
        }
        // A case that loaded leaves its Ball in the runtime. It is destroyed at once so that the
        // next case does not find the object of an earlier one.
        if (auto* ball = rt().findObject("Ball")) {
            rt().destroyImmediate(ball);
        }
    }

    // A template is checked where it is read, and so is every file that uses it.
    log.clear();
    // The scene itself holds no mistake. The message names the template file and the object in it,
    // because that is where the requirement is broken.
    scenes({{"scenes/Hinged.json", R"({"objects": [{"template": "Hinge"}]})"}});
    EXPECT_EQ(rt().loadScene(0), nullptr);
    EXPECT_TRUE(
        log.contains("templates/Hinge.json: object 'Hinge': component 'CheckJoint': requires a CheckBody"))
        << logText();
}

TEST_F(SceneChecksTest, HierarchyRequirementsAndTemplateRootsAreCheckedOnTheWholeDescription) {
    // This Hinge has a body beside its joint, so it passes its own check and can also be named as
    // a projectile.
    data.write(
        "templates/Hinge.json",
        R"({"object": {"name": "Hinge", "components": [{"type": "CheckJoint"}, {"type": "CheckBody"}]}})");
    // The root holds the derived body type, which shows that the template check accepts a
    // CheckKinematicBody where a CheckBody is asked for.
    data.write("templates/Pellet.json",
               R"({"object": {"name": "Pellet", "components": [{"type": "CheckKinematicBody"}]}})");
    // The body is there, but below the root.
    data.write("templates/Cartridge.json",
               R"({"object": {"name": "Cartridge", "children": [{"name": "Core", "components": )"
               R"([{"type": "CheckBody"}]}]}})");
    // Arm serves two cases. Its shape sits on a child, which satisfies a rig that instances it,
    // but its root has no CheckBody, so a launcher that names it is refused.
    data.write("templates/Arm.json", R"({"object": {"name": "Arm", "children": [{"name": "Hand", )"
                                     R"("components": [{"type": "CheckShape"}]}]}})");
    const struct {
        const char* object;   // the scene's one root object
        const char* fragment; // "" when the scene loads
    } cases[] = {
        {R"({"name": "Rig", "components": [{"type": "CheckRig"}]})",
         "Scene: scenes/Checked.json: object 'Rig': component 'CheckRig': requires a CheckShape on its "
         "object "
         "or below it"},
        {R"({"name": "Rig", "components": [{"type": "CheckRig"}, {"type": "CheckShape"}]})", ""},
        // Inactive objects count: they are part of the hierarchy all the same.
        {R"({"name": "Rig", "components": [{"type": "CheckRig"}], "children": [{"name": "A", "children": )"
         R"([{"name": "B", "active": false, "components": [{"type": "CheckShape"}]}]}]})",
         ""},
        {R"({"name": "Rig", "components": [{"type": "CheckRig"}], "children": [{"name": "A"}]})",
         "object 'Rig': component 'CheckRig': requires a CheckShape"},
        // ... and so do a template instance's own objects.
        {R"({"name": "Rig", "components": [{"type": "CheckRig"}], "children": [{"template": "Arm"}]})", ""},
        {R"({"name": "Gun", "components": [{"type": "CheckLauncher", "fields": {"projectile": "Pellet"}}]})",
         ""},
        {R"({"name": "Gun", "components": [{"type": "CheckLauncher", "fields": {"projectile": "Hinge"}}]})",
         ""},
        {R"({"name": "Gun", "components": [{"type": "CheckLauncher", "fields": {"projectile": "Cartridge"}}]})",
         "Scene: scenes/Checked.json: object 'Gun': component 'CheckLauncher': field 'projectile': template "
         "'Cartridge' has no CheckBody on its root object"},
        {R"({"name": "Gun", "components": [{"type": "CheckLauncher", "fields": {"projectile": "Arm"}}]})",
         "field 'projectile': template 'Arm' has no CheckBody on its root object"},
        {R"({"name": "Gun", "components": [{"type": "CheckLauncher", "fields": {"projectile": "Nothing"}}]})",
         "field 'projectile': missing template 'Nothing'"},
        {R"({"name": "Gun", "components": [{"type": "CheckLauncher"}]})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        log.clear();
        // The case supplies the whole root object here, and not just its components, because these
        // rules depend on children and on nested templates.
        scenes({{"scenes/Checked.json", std::string(R"({"objects": [)") + c.object + "]}"}});
        const bool fine = std::string(c.fragment).empty();
        engine::Scene* scene = rt().loadScene(0);
        EXPECT_EQ(scene != nullptr, fine) << logText();
        if (!fine) {
            EXPECT_TRUE(log.contains(c.fragment)) << logText();
        }
        // The roots in the table are named either Rig or Gun. Whichever was built is destroyed
        // before the next case reuses the name.
        for (const char* name : {"Rig", "Gun"}) {
            if (auto* o = rt().findObject(name, true)) {
                rt().destroyImmediate(o);
            }
        }
    }
}

TEST_F(SceneChecksTest, DataAssetsRefuseFailingValuesNamingTheField) {
    data.write("data/Wheels.json", R"({"type": "CheckTuning", "fields": {"radii": [0.5, 0]}})");
    data.write("data/Rollers.json", R"({"type": "CheckTuning", "fields": {"radii": [0.5, 1]}})");
    // The same field check guards an asset loaded directly by name, with no scene involved. The
    // message quotes the whole list, though one element is at fault.
    EXPECT_EQ(rt().assets().load("Wheels"), nullptr);
    EXPECT_TRUE(log.contains(
        "Assets: data/Wheels.json: field 'radii': must be positive and at most 10000, not [0.5,0.0]"))
        << logText();
    EXPECT_NE(rt().assets().load("Rollers"), nullptr);
}

// At run time a missing requirement is only reported: the component is added, nothing else is.
TEST_F(SceneChecksTest, AddingAComponentWithoutWhatItRequiresWarns) {
    // The object starts with no components of its own kind here, so the joint's requirement cannot
    // be met when it is added.
    engine::SceneObject* hinge = rt().createObject("Hinge");
    EXPECT_NE(hinge->addComponent<CheckJoint>(), nullptr);
    EXPECT_TRUE(
        log.contains("Component: CheckJoint on 'Hinge' requires a CheckBody, which the object does not have"))
        << logText();
    EXPECT_EQ(hinge->getComponent<CheckBody>(), nullptr) << "nothing is added for it";

    log.clear();
    engine::SceneObject* ball = rt().createObject("Ball");
    // The required components go on before the roller, since the check happens at the moment of
    // adding. The roller needs the shape itself and the body through CheckJoint, and the kinematic
    // body is good enough for that.
    ball->addComponent<CheckKinematicBody>();
    ball->addComponent<CheckShape>();
    ball->addComponent<CheckRoller>();
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u) << logText();
    // Copying components one after another could look like a missing requirement halfway through,
    // so the count of warnings is checked again after the clone.
    rt().clone(*ball);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u) << "a clone is made whole: " << logText();
}

} // namespace
