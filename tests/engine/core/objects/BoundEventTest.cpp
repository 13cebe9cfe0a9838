#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/objects/BoundEvent.h"
#include "engine/core/objects/BoundSignature.h"
#include "support/CoreFixture.h"

namespace {

using engine::BoundArgument;
using engine::BoundSignature;
using engine::SceneObject;
using engine::Value;

// What the probes heard, as "<object>.<operation>(<argument>)".
std::vector<std::string>& heard() {
    static std::vector<std::string> lines;
    return lines;
}

class BoundProbe : public engine::Component {
    ENGINE_TYPE(BoundProbe, engine::Component)

public:
    void Ping() { note("Ping", ""); }
    void Take(float v) { note("Take", std::to_string(v)); }
    void Pick(int32_t i) { note("Pick", std::to_string(i)); }
    void Flag(bool b) { note("Flag", b ? "true" : "false"); }
    void Say(std::string s) { note("Say", s); }
    void Place(int32_t x, int32_t y) { note("Place", std::to_string(x) + "," + std::to_string(y)); }
    void Boom() {
        note("Boom", "");
        throw std::runtime_error("boom");
    }
    int32_t Count() {
        note("Count", "");
        return 3;
    }

    static void describe(engine::TypeBuilder<BoundProbe>& t) {
        t.operation("Ping", &BoundProbe::Ping);
        t.operation("Take", &BoundProbe::Take);
        t.operation("Pick", &BoundProbe::Pick);
        t.operation("Flag", &BoundProbe::Flag);
        t.operation("Say", &BoundProbe::Say);
        t.operation("Place", &BoundProbe::Place);
        t.operation("Boom", &BoundProbe::Boom);
        t.operation("Count", &BoundProbe::Count);
    }

private:
    void note(const std::string& op, const std::string& argument) {
        heard().push_back(sceneObject().name() + "." + op + "(" + argument + ")");
    }
};

// Found through the base type's name, and by its own.
class BoundProbeDerived : public BoundProbe {
    ENGINE_TYPE(BoundProbeDerived, BoundProbe)
};

// The events of a button, a slider, a page list and a text box.
class BoundSource : public engine::Component {
    ENGINE_TYPE(BoundSource, engine::Component)

public:
    engine::BoundEvent onClick;
    engine::BoundEvent onValue;
    engine::BoundEvent onPage;
    engine::BoundEvent onToggle;
    engine::BoundEvent onText;

    static void describe(engine::TypeBuilder<BoundSource>& t) {
        t.field("onClick", &BoundSource::onClick);
        t.field("onValue", &BoundSource::onValue).attach(BoundSignature(BoundArgument::Float));
        t.field("onPage", &BoundSource::onPage).attach(BoundSignature(BoundArgument::Int));
        t.field("onToggle", &BoundSource::onToggle).attach(BoundSignature(BoundArgument::Bool));
        t.field("onText", &BoundSource::onText).attach(BoundSignature(BoundArgument::String));
    }
};

class BoundEventTest : public coretest::RuntimeTest {
protected:
    BoundEventTest() {
        heard().clear();
        BoundProbe::staticType();
        BoundProbeDerived::staticType();
        BoundSource::staticType();
    }

    // A scene of a source object "UI/Button" with these fields, and the probes "UI/Victory" and
    // "UI/Shop" (a derived probe); true when it loaded.
    bool load(const std::string& fields) {
        log.clear();
        scenes({{"scenes/Bound.json", R"({"objects": [{"name": "UI", "children": [
            {"name": "Button", "components": [{"type": "BoundSource", "fields": )" +
                                          fields + R"(}]},
            {"name": "Victory", "components": [{"type": "BoundProbe"}]},
            {"name": "Shop", "components": [{"type": "BoundProbeDerived"}]}]}]})"}});
        return rt().loadScene(0) != nullptr;
    }
    BoundSource& source() { return *rt().findObject("Button")->getComponent<BoundSource>(); }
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

    source().onClick.raise();
    source().onClick.raise();
    EXPECT_THAT(take(),
                ::testing::ElementsAre("Victory.Ping()", "Shop.Pick(2)", "Shop.Say(hi)", "Victory.Count()",
                                       "Victory.Ping()", "Shop.Pick(2)", "Shop.Say(hi)", "Victory.Count()"));

    source().onValue.raise(Value(0.5f));
    source().onPage.raise(Value(int32_t{7}));
    source().onToggle.raise(Value(true));
    source().onText.raise(Value(std::string("page")));
    EXPECT_THAT(take(),
                ::testing::ElementsAre("Victory.Take(0.500000)", "Victory.Ping()", "Shop.Take(4.000000)",
                                       "Shop.Take(7.000000)", "Shop.Flag(true)", "Shop.Say(page)"));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u) << logText();
}

} // namespace
