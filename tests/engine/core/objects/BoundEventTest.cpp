/*
 * Checks events whose calls are written in scene data: a call names an object, a component type,
 * an operation and perhaps a fixed argument, and raise() runs the calls in order. load() places
 * the wanted fields in a small scene, where a BoundSource holds the events and two probes are the
 * targets. The probes' operations report through note() to the list behind heard(), which take()
 * returns and empties. Calls are checked against the operations and the event's signature while
 * the scene loads, so a bad one fails the load and not the raise. Later tests follow the calls
 * through templates, clones, destruction and writing back as data.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/objects/BoundEvent.h"
#include "engine/core/objects/BoundSignature.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/reflection/ValueCodec.h"
#include "support/CoreFixture.h"

namespace {

using engine::BoundArgument;
using engine::BoundSignature;
using engine::SceneObject;
using engine::Value;

// What the probes heard, as "<object>.<operation>(<argument>)".
std::vector<std::string>& heard() {
    // One list for all probes, so that the order of calls across different objects can be
    // compared. It outlives a test, which is why the fixture's constructor clears it.
    static std::vector<std::string> lines;
    return lines;
}

// What a record-handing event hands: a note with a text and a count.
struct ProbeNote {
    ENGINE_RECORD_INLINE(ProbeNote)
    std::string text;
    int32_t count = 0;
    // The described fields let FieldTraits turn a note into a Value for raise(), and the operation
    // Read gets them back as a ProbeNote.
    static void describe(engine::TypeBuilder<ProbeNote>& t) {
        t.field("text", &ProbeNote::text).field("count", &ProbeNote::count);
    }
};

// A target with one operation for each kind of parameter a call can meet, including some that a
// call must be refused for. The operations do nothing but report what they received, so the
// argument text in heard() shows the value after any conversion.
class BoundProbe : public engine::Component {
    ENGINE_TYPE_INLINE(BoundProbe, engine::Component)

public:
    void Ping() { note("Ping", ""); }
    // std::to_string writes six decimals, so 0.5 is heard as "0.500000" and an integer 7 converted
    // to float as "7.000000".
    void Take(float v) { note("Take", std::to_string(v)); }
    void Pick(int32_t i) { note("Pick", std::to_string(i)); }
    void Flag(bool b) { note("Flag", b ? "true" : "false"); }
    void Say(std::string s) { note("Say", s); }
    // Two parameters can be registered as an operation but not bound: a call hands over at most
    // one argument, so loading refuses it.
    void Place(int32_t x, int32_t y) { note("Place", std::to_string(x) + "," + std::to_string(y)); }
    // Takes the probe type itself, which is what onProbe hands. Touch takes a base of it and is
    // accepted too, while Visit takes a SceneObject, which a component is not, and is refused.
    void Hold(BoundProbe* p) { note("Hold", p ? p->sceneObject().name() : "null"); }
    void Touch(engine::Component* c) { note("Touch", c ? c->sceneObject().name() : "null"); }
    void Visit(SceneObject* o) { note("Visit", o ? o->name() : "null"); }
    void Read(ProbeNote n) { note("Read", n.text + "," + std::to_string(n.count)); }
    void Boom() {
        // Noted before the throw, so the list shows that the call arrived although it failed.
        note("Boom", "");
        throw std::runtime_error("boom");
    }
    // Has a result, to show that an operation that returns something can be bound like the others;
    // raising the event yields no use of the 3.
    int32_t Count() {
        note("Count", "");
        return 3;
    }
    // The probe that heard the last call.
    static inline const BoundProbe* last = nullptr;

    // Calls in the data find operations by these strings, and the load errors quote them, as in
    // "BoundProbe.Pick takes one argument (Int32)".
    static void describe(engine::TypeBuilder<BoundProbe>& t) {
        t.operation("Ping", &BoundProbe::Ping);
        t.operation("Take", &BoundProbe::Take);
        t.operation("Pick", &BoundProbe::Pick);
        t.operation("Flag", &BoundProbe::Flag);
        t.operation("Say", &BoundProbe::Say);
        t.operation("Place", &BoundProbe::Place);
        t.operation("Hold", &BoundProbe::Hold);
        t.operation("Touch", &BoundProbe::Touch);
        t.operation("Visit", &BoundProbe::Visit);
        t.operation("Read", &BoundProbe::Read);
        t.operation("Boom", &BoundProbe::Boom);
        t.operation("Count", &BoundProbe::Count);
    }

private:
    void note(const std::string& op, const std::string& argument) {
        // The object's name is read at the time of the call. A clone that keeps its original's
        // name is therefore heard under the same text, and only the pointer stored next tells the
        // two apart.
        heard().push_back(sceneObject().name() + "." + op + "(" + argument + ")");
        last = this;
    }
};

// Found through the base type's name, and by its own.
class BoundProbeDerived : public BoundProbe {
    // Adds no operations of its own: a call that names this type, such as the "Say" on UI/Shop
    // below, has to find the inherited one.
    ENGINE_TYPE_INLINE(BoundProbeDerived, BoundProbe)
};

// The events of a button, a slider, a page list, a text box, a relay handing a probe and one handing a
// note.
class BoundSource : public engine::Component {
    ENGINE_TYPE_INLINE(BoundSource, engine::Component)

public:
    engine::BoundEvent onClick;
    engine::BoundEvent onValue;
    engine::BoundEvent onPage;
    engine::BoundEvent onToggle;
    engine::BoundEvent onText;
    engine::BoundEvent onProbe;
    engine::BoundEvent onNote;

    // The attached signature states what an event hands to its calls, and loading compares it with
    // the operation's parameter. onClick has none and hands nothing, so an operation with a
    // parameter needs a fixed argument there.
    static void describe(engine::TypeBuilder<BoundSource>& t) {
        t.field("onClick", &BoundSource::onClick);
        t.field("onValue", &BoundSource::onValue).attach(BoundSignature(BoundArgument::Float));
        t.field("onPage", &BoundSource::onPage).attach(BoundSignature(BoundArgument::Int));
        t.field("onToggle", &BoundSource::onToggle).attach(BoundSignature(BoundArgument::Bool));
        t.field("onText", &BoundSource::onText).attach(BoundSignature(BoundArgument::String));
        // For objects and records the kind alone is not enough: the signature also carries the
        // type, so that a probe can be accepted for a base reference and refused for a
        // SceneObject.
        t.field("onProbe", &BoundSource::onProbe)
            .attach(BoundSignature(BoundArgument::Object, &BoundProbe::staticType()));
        t.field("onNote", &BoundSource::onNote)
            .attach(BoundSignature(BoundArgument::Record, &ProbeNote::staticType()));
    }
};

class BoundEventTest : public coretest::RuntimeTest {
protected:
    // The scene files name the component types only as strings, so the types are asked for here,
    // before the first load.
    BoundEventTest() {
        heard().clear();
        BoundProbe::staticType();
        BoundProbeDerived::staticType();
        BoundSource::staticType();
        ProbeNote::staticType();
    }

    // A scene of a source object "UI/Button" with these fields, and the probes "UI/Victory" and
    // "UI/Shop" (a derived probe); true when it loaded.
    bool load(const std::string& fields) {
        // Cleared so that the log checks after a load see the messages of that load alone.
        log.clear();
        // The button stands before both probes in the file, so its calls refer to objects that
        // come later and can only be resolved once those exist.
        scenes({{"scenes/Bound.json", R"({"objects": [{"name": "UI", "children": [
            {"name": "Button", "components": [{"type": "BoundSource", "fields": )" +
                                          fields + R"(}]},
            {"name": "Victory", "components": [{"type": "BoundProbe"}]},
            {"name": "Shop", "components": [{"type": "BoundProbeDerived"}]}]}]})"}});
        return rt().loadScene(0) != nullptr;
    }
    // Dereferences without a check, as does probe(), so a test must have made sure that load()
    // succeeded.
    BoundSource& source() { return *rt().findObject("Button")->getComponent<BoundSource>(); }
    // The second argument lets the lookup find Victory after a test has deactivated it. Asking for
    // BoundProbe also finds the derived probe on Shop.
    BoundProbe& probe(const char* name) { return *rt().findObject(name, true)->getComponent<BoundProbe>(); }
    // Returns the list and leaves an empty one behind, so the next check starts afresh.
    std::vector<std::string> take() { return std::exchange(heard(), {}); }
    std::string logText() const { return ::testing::PrintToString(log.texts()); }
};

TEST_F(BoundEventTest, RaisesTheCallsInOrderWithNoneAFixedOrTheEventsArgument) {
    ASSERT_TRUE(load(R"({
        "onClick": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Ping"},
                    {"object": "UI/Shop", "component": "BoundProbe", "operation": "Pick", "argument": 2},
                    {"object": "UI/Shop", "component": "BoundProbeDerived", "operation": "Say",
                     "argument": "hi"},
                    {"object": "UI/Victory", "component": "BoundProbe", "operation": "Count"}],
        "onValue": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Take"},
                    {"object": "UI/Victory", "component": "BoundProbe", "operation": "Ping"},
                    {"object": "UI/Shop", "component": "BoundProbe", "operation": "Take", "argument": 4}],
        "onPage": [{"object": "UI/Shop", "component": "BoundProbe", "operation": "Take"}],
        "onToggle": [{"object": "UI/Shop", "component": "BoundProbe", "operation": "Flag"}],
        "onText": [{"object": "UI/Shop", "component": "BoundProbe", "operation": "Say"}]})"))
        << logText();

    // Raised twice to show that raising does not use up the calls: the same four run again in the
    // same order.
    source().onClick.raise();
    source().onClick.raise();
    EXPECT_THAT(take(),
                ::testing::ElementsAre("Victory.Ping()", "Shop.Pick(2)", "Shop.Say(hi)", "Victory.Count()",
                                       "Victory.Ping()", "Shop.Pick(2)", "Shop.Say(hi)", "Victory.Count()"));

    // One raise shows three ways to treat the event's value: Take receives the 0.5, Ping has no
    // parameter and ignores it, and the last call's fixed 4 replaces it.
    source().onValue.raise(Value(0.5f));
    // The event hands an integer to an operation that takes a float, a conversion that is
    // accepted. The other way round, a float for Pick, is refused at load.
    source().onPage.raise(Value(int32_t{7}));
    source().onToggle.raise(Value(true));
    source().onText.raise(Value(std::string("page")));
    EXPECT_THAT(take(),
                ::testing::ElementsAre("Victory.Take(0.500000)", "Victory.Ping()", "Shop.Take(4.000000)",
                                       "Shop.Take(7.000000)", "Shop.Flag(true)", "Shop.Say(page)"));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u) << logText();
}

TEST_F(BoundEventTest, HandsObjectsAndRecordsToOperationsThatTakeThem) {
    ASSERT_TRUE(load(R"({
        "onProbe": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Hold"},
                    {"object": "UI/Victory", "component": "BoundProbe", "operation": "Touch"},
                    {"object": "UI/Victory", "component": "BoundProbe", "operation": "Ping"}],
        "onNote": [{"object": "UI/Shop", "component": "BoundProbe", "operation": "Read"},
                   {"object": "UI/Shop", "component": "BoundProbe", "operation": "Ping"}]})"))
        << logText();

    // The object handed over is Shop's derived probe, while the signature says BoundProbe. It
    // reaches Hold as a BoundProbe and Touch as a plain Component, and both report the name Shop.
    source().onProbe.raise(Value(engine::ObjectRef{&probe("Shop")}));
    source().onNote.raise(engine::FieldTraits<ProbeNote>::to(ProbeNote{"coin", 3}));
    EXPECT_THAT(take(), ::testing::ElementsAre("Victory.Hold(Shop)", "Victory.Touch(Shop)", "Victory.Ping()",
                                               "Shop.Read(coin,3)", "Shop.Ping()"));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u) << logText();
}

TEST_F(BoundEventTest, RefusesCallsThatCannotRunNamingFileObjectFieldAndCall) {
    // A valid call used in two rows: ahead of a bad one, to show that errors count calls from 1
    // and name the second, and without the surrounding array, to show that a lone call is not
    // accepted.
    const char* ping = R"({"object": "UI/Victory", "component": "BoundProbe", "operation": "Ping"})";
    // Each row is the fields of the BoundSource and the message its load must log. The file,
    // object and component in front are the same for all rows, so the loop adds them.
    const struct {
        std::string fields;
        const char* error; // after "<file>: object 'UI/Button': component 'BoundSource': "; "" loads
    } cases[] = {
        {R"({"onClick": [{"object": "UI/Victor", "component": "BoundProbe", "operation": "Ping"}]})",
         "field 'onClick': call 1: missing reference to object 'UI/Victor'"},
        {R"({"onClick": [{"object": "UI/Victory", "component": "Nope", "operation": "Ping"}]})",
         "field 'onClick': call 1: unknown component type 'Nope'"},
        {R"({"onClick": [{"object": "UI/Victory", "component": "BoundProbeDerived", "operation": "Ping"}]})",
         "field 'onClick': call 1: object 'UI/Victory' has no BoundProbeDerived"},
        {std::string(R"({"onClick": [)") + ping +
             R"(, {"object": "UI/Shop", "component": "BoundProbe", "operation": "Pong"}]})",
         "field 'onClick': call 2: BoundProbe has no operation 'Pong'"},
        {R"({"onClick": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Ping", "argument": 1}]})",
         "field 'onClick': call 1: BoundProbe.Ping takes no argument"},
        {R"({"onClick": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Pick"}]})",
         "field 'onClick': call 1: BoundProbe.Pick takes one argument (Int32) and the event hands it "
         "nothing"},
        {R"({"onValue": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Pick"}]})",
         "field 'onValue': call 1: BoundProbe.Pick takes one argument (Int32) and the event hands it a "
         "Float"},
        {R"({"onToggle": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Say"}]})",
         "field 'onToggle': call 1: BoundProbe.Say takes one argument (String) and the event hands it a "
         "Bool"},
        // An object goes to a reference of its type or a base of it, a record to its own record type.
        {R"({"onProbe": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Take"}]})",
         "field 'onProbe': call 1: BoundProbe.Take takes one argument (Float) and the event hands it a "
         "BoundProbe"},
        {R"({"onProbe": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Visit"}]})",
         "field 'onProbe': call 1: BoundProbe.Visit takes one argument (ObjectRef to SceneObject) and the "
         "event hands it a BoundProbe"},
        {R"({"onNote": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Hold"}]})",
         "field 'onNote': call 1: BoundProbe.Hold takes one argument (ObjectRef to BoundProbe) and the "
         "event hands it a ProbeNote record"},
        {R"({"onValue": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Read"}]})",
         "field 'onValue': call 1: BoundProbe.Read takes one argument (Record ProbeNote) and the event "
         "hands it a Float"},
        {R"({"onClick": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Pick", "argument": "two"}]})",
         "field 'onClick': call 1: argument \"two\" does not fit BoundProbe.Pick: expected an integer"},
        {R"({"onClick": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Pick", "argument": 2.5}]})",
         "field 'onClick': call 1: argument 2.5 does not fit BoundProbe.Pick: expected an integer, found a "
         "fraction"},
        {R"({"onValue": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Place"}]})",
         "field 'onValue': call 1: BoundProbe.Place takes 2 arguments; a call hands it at most one"},
        {R"({"onClick": [{"object": "UI/Victory", "component": "BoundProbe"}]})",
         "field 'onClick': call 1: \"operation\": expected a name"},
        {R"({"onClick": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Ping", "argumnet": 1}]})",
         "field 'onClick': call 1: unknown key 'argumnet'"},
        {R"({"onClick": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Pick", "argument": [1]}]})",
         "field 'onClick': call 1: \"argument\": expected a number, true or false, or a string"},
        {std::string(R"({"onClick": )") + ping + "}", "field 'onClick': expected an array of calls"},
        // What loads: integers to a float, a parameterless operation on an event with an argument, an
        // operation of a base type on a derived component, a fixed argument over the event's.
        {R"({"onPage": [{"object": "UI/Shop", "component": "BoundProbe", "operation": "Take"}],
             "onValue": [{"object": "UI/Shop", "component": "BoundProbe", "operation": "Ping"},
                         {"object": "UI/Shop", "component": "BoundProbe", "operation": "Say", "argument": "x"}],
             "onClick": [],
             "onProbe": [{"object": "UI/Shop", "component": "BoundProbe", "operation": "Hold"},
                         {"object": "UI/Shop", "component": "BoundProbe", "operation": "Touch"},
                         {"object": "UI/Shop", "component": "BoundProbe", "operation": "Ping"}],
             "onNote": [{"object": "UI/Shop", "component": "BoundProbe", "operation": "Read"}]})",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        const bool fine = std::string(c.error).empty();
        // One bad call is enough to fail the whole scene: the row with "Pong" has a valid first
        // call and still does not load.
        EXPECT_EQ(load(c.fields), fine) << logText();
        if (!fine) {
            EXPECT_TRUE(log.contains(std::string("Scene: scenes/Bound.json: object 'UI/Button': component "
                                                 "'BoundSource': ") +
                                     c.error))
                << logText();
        }
        // Removes the loaded hierarchy, so that the next row does not run beside a second "UI"
        // with the same names. After a failed load there may be nothing to find, hence the check.
        if (auto* ui = rt().findObject("UI")) {
            rt().destroyImmediate(ui);
        }
    }
}

TEST_F(BoundEventTest, TemplateInstancesAndClonesCallTheirOwnCopies) {
    // The button calls the template's root and a child of it; an instance's override calls the scene.
    data.write("templates/Panel.json", R"({"object": {"name": "Panel", "components": [{"type": "BoundProbe"}],
        "children": [{"name": "Button", "components": [{"type": "BoundSource", "fields": {"onClick": [
                         {"object": "", "component": "BoundProbe", "operation": "Ping"},
                         {"object": "Label", "component": "BoundProbe", "operation": "Ping"}]}}]},
                     {"name": "Label", "components": [{"type": "BoundProbe"}]}]}})");
    // Paths inside the template are resolved within the instance, so A's button reaches A's own
    // Label. The override in B replaces the whole list of calls and does not add to it, and its
    // path leads to an object of the scene outside the instance.
    scenes(
        {{"scenes/Panels.json", R"({"objects": [{"name": "Outside", "components": [{"type": "BoundProbe"}]},
        {"template": "Panel", "name": "A"},
        {"template": "Panel", "name": "B", "overrides": {"Button": {"BoundSource": {"onClick": [
            {"object": "Outside", "component": "BoundProbe", "operation": "Ping"}]}}}}]})"}});
    ASSERT_NE(rt().loadScene(0), nullptr) << logText();
    auto button = [&](const char* root) {
        // Goes through the root because both instances have a child named "Button", and a search
        // by that name could not choose between them. Child 0 is the button and child 1 the label.
        return rt().findObject(root)->transform().child(0)->sceneObject().getComponent<BoundSource>();
    };

    button("A")->onClick.raise();
    button("B")->onClick.raise();
    // The template's root goes by the instance's name, so its Ping is heard as "A". B contributes
    // only the overriding call, with no "B.Ping()".
    EXPECT_THAT(take(), ::testing::ElementsAre("A.Ping()", "Label.Ping()", "Outside.Ping()"));

    // A clone's calls reach the clone's probes; calls to objects outside it still reach those.
    SceneObject* copyOfA = rt().clone(*rt().findObject("A"));
    // The clones are kept by pointer because they share their originals' names, so a search for
    // "A" or "B" would no longer be clear.
    SceneObject* copyOfB = rt().clone(*rt().findObject("B"));
    copyOfA->transform().child(0)->sceneObject().getComponent<BoundSource>()->onClick.raise();
    EXPECT_THAT(take(), ::testing::ElementsAre("A.Ping()", "Label.Ping()"));
    // The text is the same whether the original or the clone was called, so this compares the
    // probe itself. Label is called last, and the clone's Label is its child 1.
    EXPECT_EQ(BoundProbe::last, copyOfA->transform().child(1)->sceneObject().getComponent<BoundProbe>());
    copyOfB->transform().child(0)->sceneObject().getComponent<BoundSource>()->onClick.raise();
    EXPECT_THAT(take(), ::testing::ElementsAre("Outside.Ping()"));
    // Outside is not part of the cloned hierarchy, so the clone's call keeps the original target.
    EXPECT_EQ(BoundProbe::last, &probe("Outside"));

    // An instance made at run time calls its own root.
    SceneObject* made = rt().instantiate("Panel");
    made->transform().child(0)->sceneObject().getComponent<BoundSource>()->onClick.raise();
    // Two calls are expected, the root's and then Label's. Which Label it was is checked next,
    // since those of the other instances are heard under the same name.
    ASSERT_EQ(take().size(), 2u);
    EXPECT_EQ(BoundProbe::last, made->transform().child(1)->sceneObject().getComponent<BoundProbe>());
}

TEST_F(BoundEventTest, CallsInactiveTargetsSkipsDestroyedOnesAndGoesOnAfterAThrow) {
    ASSERT_TRUE(load(R"({"onClick": [
        {"object": "UI/Victory", "component": "BoundProbe", "operation": "Boom"},
        {"object": "UI/Shop", "component": "BoundProbe", "operation": "Ping"},
        {"object": "UI/Victory", "component": "BoundProbe", "operation": "Ping"}]})"))
        << logText();

    // The first call throws, and the two after it still run. The exception does not leave raise()
    // but goes to the log with the operation, component and object.
    source().onClick.raise();
    EXPECT_THAT(take(), ::testing::ElementsAre("Victory.Boom()", "Shop.Ping()", "Victory.Ping()"));
    EXPECT_TRUE(log.contains("Boom: BoundProbe on 'Victory' threw: boom")) << logText();

    // Views hide themselves: a call still reaches an inactive object and a disabled component.
    rt().findObject("Victory")->setActive(false);
    // Shop's object stays active here and only its component is switched off, so the raise below
    // covers both ways of being inactive.
    probe("Shop").setEnabled(false);
    source().onClick.raise();
    EXPECT_THAT(take(), ::testing::ElementsAre("Victory.Boom()", "Shop.Ping()", "Victory.Ping()"));

    // Pending destruction already stops the calls, and so does the destruction itself.
    rt().destroy(rt().findObject("Shop"));
    // Shop is only marked for destruction at this point, as no frame has run since, yet its call
    // is already skipped.
    source().onClick.raise();
    EXPECT_THAT(take(), ::testing::ElementsAre("Victory.Boom()", "Victory.Ping()"));
    // Ends the frame and so carries out the destruction. Next only the component on Victory is
    // destroyed, while its object stays, to show that the call depends on the component.
    frame();
    rt().destroy(&probe("Victory"));
    frame();
    // Drops the earlier messages, so that the check for warnings below speaks only for the last
    // raise.
    log.clear();
    source().onClick.raise();
    EXPECT_TRUE(take().empty());
    // All three targets are gone. Such calls are passed over silently, so a button that outlives
    // its targets does not fill the log.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u) << logText();
}

TEST_F(BoundEventTest, WritesTheCallsBackAsDataAndTextReadsThemAgain) {
    ASSERT_TRUE(load(R"({"onClick": [{"object": "UI/Victory", "component": "BoundProbe", "operation": "Ping"},
        {"object": "UI/Shop", "component": "BoundProbe", "operation": "Pick", "argument": 2}]})"))
        << logText();
    const engine::FieldInfo* field = BoundSource::staticType().findField("onClick");
    // The value holds the calls with their targets already resolved, not the paths from the file.
    // That is why it can be given to a source elsewhere in the scene further down.
    const Value value = field->get(source());
    // In text a target is written by its plain name, not by the "UI/..." path it was loaded from,
    // and a call without a fixed argument has no "argument" key.
    EXPECT_EQ(engine::ValueCodec::toText(value),
              R"([{"component":"BoundProbe","object":"Victory","operation":"Ping"},)"
              R"({"argument":2,"component":"BoundProbe","object":"Shop","operation":"Pick"}])");
    // The JSON form identifies the object by its instance id instead, which stays unambiguous
    // where several objects share a name.
    EXPECT_EQ(engine::ValueCodec::toJson(value)[1]["object"]["instanceID"],
              rt().findObject("Shop")->instanceId());

    // Assigned through the table (clones, the console): the same calls, raised afresh.
    BoundSource& other = *rt().createObject("Other")->addComponent<BoundSource>();
    // Other lies outside "UI" and never loaded these calls from a file. After the assignment its
    // event reaches the same two probes, the fixed 2 included.
    ASSERT_TRUE(field->set(other, value));
    other.onClick.raise();
    EXPECT_THAT(take(), ::testing::ElementsAre("Victory.Ping()", "Shop.Pick(2)"));
    // A call aimed at something other than a scene object, or with two arguments, is refused.
    engine::BoundCallList bad = value.as<engine::BoundCallList>();
    // bad is a copy, so value keeps its valid calls. The argument is a list that may hold one
    // entry at most, and two make the call invalid.
    bad[0].argument = {Value(1), Value(2)};
    EXPECT_FALSE(field->set(other, Value(bad)));
    // A refused assignment changes nothing: the two calls set before are still there, and the
    // valid second call of the bad list was not taken over on its own.
    EXPECT_EQ(other.onClick.calls.size(), 2u);
}

} // namespace
