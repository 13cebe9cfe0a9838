/*
 * Builds reflection tables for two small component types and checks what can be read, written and
 * called through them. Each type lists its members in describe(); holderType() and
 * describedField() fetch the resulting entries, and the tests compare their kinds, flags and
 * lookup order. Values then travel through an entry's set and get, and JSON through ValueCodec,
 * which takes the same FieldInfo entries to decide what fits. The reference test needs live
 * objects and so runs on a runtime fixture; the others use a plain local instance or the table
 * alone.
 */
#include "engine/core/reflection/Reflection.h"

#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/objects/Material.h"
#include "engine/core/reflection/ValueCodec.h"
#include "support/CoreFixture.h"

namespace {

using engine::EnumValue;
using engine::FieldInfo;
using engine::FieldKind;
using engine::ObjectRef;
using engine::Value;
using engine::ValueList;
using engine::ValueMap;
using ::testing::ElementsAre;
namespace flag = engine::FieldFlag;

// The values differ from the positions in the list, so reading 5 for Large shows that the value
// itself is stored and not an index.
enum class CoreSize { Small = 1, Large = 5 };
ENGINE_ENUM(CoreSize, {"Small", 1}, {"Large", 5})
enum class CoreBare { A, B }; // no names

// Base of the holder, with one field and one operation. Both carry the Console flag, which the
// holder's own entries lack, so a test can tell from the flags which class an entry came from.
class CoreFieldBase : public engine::Component {
    ENGINE_TYPE_INLINE(CoreFieldBase, engine::Component)

public:
    int32_t baseValue = 1;
    // Writes 0 while the field starts at 1, so a test can see that the operation really ran.
    void reset() { baseValue = 0; }

    static void describe(engine::TypeBuilder<CoreFieldBase>& t) {
        // Flags given here replace the default, so Setting has to be repeated to keep it. The last
        // argument of operation() comes back as the key of its OperationInfo.
        t.field("baseValue", &CoreFieldBase::baseValue, flag::Setting | flag::Console)
            .operation("reset", &CoreFieldBase::reset, flag::Console, "r");
    }
};

// Has members of many field kinds, each described under the name the tests look up. It also reuses
// the base's name "baseValue" for a member of its own, to test shadowing.
class CoreFieldHolder : public CoreFieldBase {
    ENGINE_TYPE_INLINE(CoreFieldHolder, CoreFieldBase)

public:
    bool flagValue = false;
    int64_t big = 0;
    uint64_t ubig = 0;
    float f = 0;
    double d = 0;
    std::string s;
    CoreSize size = CoreSize::Small;
    CoreBare bare = CoreBare::A;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    engine::Color color;
    // A raw pointer and a Handle both become the kind ObjectRef; only the refType of their entries
    // tells which type they accept.
    engine::SceneObject* ref = nullptr;
    engine::Handle<CoreFieldBase> handle;
    std::vector<float> list;
    std::map<std::string, int32_t> byName;
    std::map<CoreSize, float> bySize;
    std::map<int32_t, std::string> byNumber;
    // Described as "baseValue", so a lookup by that name on the holder finds this member and not
    // the inherited one.
    int32_t shadow = 0;
    int32_t secret = 0;
    int32_t stored = 0;
    int bumps = 0;

    // The property has no member of its own: both accessors work on stored. Setting 10 stores 5
    // and reads back as 10; an odd 11 would also store 5 and read back as 10, so the tests use an
    // even number.
    int32_t doubled() const { return stored * 2; }
    void setDoubled(int32_t v) { stored = v / 2; }
    std::string title() const { return "holder"; }
    void bump() { ++bumps; }

    // The order of the calls is part of what is tested: "flag" must stay the first entry after the
    // base's field and "title" the last. Entries without explicit flags get Setting, while a
    // property with a null setter is marked ReadOnly.
    static void describe(engine::TypeBuilder<CoreFieldHolder>& t) {
        t.field("flag", &CoreFieldHolder::flagValue)
            .field("big", &CoreFieldHolder::big)
            .field("ubig", &CoreFieldHolder::ubig)
            .field("f", &CoreFieldHolder::f)
            .field("d", &CoreFieldHolder::d)
            .field("s", &CoreFieldHolder::s)
            .field("size", &CoreFieldHolder::size)
            .field("bare", &CoreFieldHolder::bare)
            .field("v2", &CoreFieldHolder::v2)
            .field("v3", &CoreFieldHolder::v3)
            .field("color", &CoreFieldHolder::color)
            .field("ref", &CoreFieldHolder::ref)
            .field("handle", &CoreFieldHolder::handle)
            .field("list", &CoreFieldHolder::list)
            .field("byName", &CoreFieldHolder::byName)
            .field("bySize", &CoreFieldHolder::bySize)
            .field("byNumber", &CoreFieldHolder::byNumber)
            .field("baseValue", &CoreFieldHolder::shadow)
            .field("secret", &CoreFieldHolder::secret, flag::SaveMe | flag::Private)
            .property("doubled", &CoreFieldHolder::doubled, &CoreFieldHolder::setDoubled, flag::Setting)
            .property<std::string>("title", &CoreFieldHolder::title, nullptr)
            .operation("bump", &CoreFieldHolder::bump);
    }
};

const engine::TypeInfo& holderType() {
    return CoreFieldHolder::staticType();
}
// Only for names that are in the table, since the result is dereferenced. A lookup that is meant
// to fail calls findField directly.
const FieldInfo& describedField(const char* name) {
    const FieldInfo* f = holderType().findField(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
}

TEST(TypeInfo, FieldsKnowTheirKindFlagsAndTargets) {
    struct Case {
        const char* name;
        FieldKind kind;
        uint32_t flags;
    };
    // Flags are compared for equality, so a surplus flag fails as well as a missing one. "secret"
    // shows that explicit flags drop the default Setting, and "doubled" that property() adds
    // Property to the flags it is given.
    const Case cases[] = {
        {"flag", FieldKind::Bool, flag::Setting},
        {"big", FieldKind::Int64, flag::Setting},
        {"ubig", FieldKind::UInt64, flag::Setting},
        {"f", FieldKind::Float, flag::Setting},
        {"d", FieldKind::Double, flag::Setting},
        {"s", FieldKind::String, flag::Setting},
        {"size", FieldKind::Enum, flag::Setting},
        {"v2", FieldKind::Vec2, flag::Setting},
        {"v3", FieldKind::Vec3, flag::Setting},
        {"color", FieldKind::Color, flag::Setting},
        {"ref", FieldKind::ObjectRef, flag::Setting},
        {"handle", FieldKind::ObjectRef, flag::Setting},
        {"list", FieldKind::List, flag::Setting},
        {"bySize", FieldKind::Map, flag::Setting},
        {"secret", FieldKind::Int32, flag::SaveMe | flag::Private},
        {"doubled", FieldKind::Int32, flag::Setting | flag::Property},
        {"title", FieldKind::String, flag::Property | flag::ReadOnly},
    };
    for (const Case& c : cases) {
        const FieldInfo& f = describedField(c.name);
        EXPECT_EQ(f.kind, c.kind) << c.name;
        EXPECT_EQ(f.flags, c.flags) << c.name;
    }
    // The reference type is the one pointed to, not the pointer or the Handle around it.
    EXPECT_EQ(describedField("ref").refType, &engine::SceneObject::staticType());
    EXPECT_EQ(describedField("handle").refType, &CoreFieldBase::staticType());
    EXPECT_EQ(describedField("list").elementKind, FieldKind::Float);
    // For a map, elementKind describes the values; the string keys do not show up here.
    EXPECT_EQ(describedField("byName").elementKind, FieldKind::Int32);
    ASSERT_NE(describedField("size").enumInfo, nullptr);
    EXPECT_EQ(describedField("size").enumInfo->typeName, "CoreSize");
    EXPECT_EQ(*describedField("size").enumInfo->nameOf(5), "Large");
    EXPECT_EQ(describedField("size").enumInfo->valueOf("Small"), 1);
    EXPECT_EQ(describedField("size").enumInfo->valueOf("Medium"), std::nullopt);
    EXPECT_EQ(describedField("bare").enumInfo, nullptr);
    // Compares addresses: the map's keys and the plain field share one table of names for the
    // enumeration.
    EXPECT_EQ(describedField("bySize").keyEnum, describedField("size").enumInfo);
    // A null setter leaves set empty, so code that writes through the table has to test it before
    // calling.
    EXPECT_FALSE(describedField("title").set);
    EXPECT_EQ(holderType().findField("nothing"), nullptr);
}

// The two ways of asking differ: findField prefers the type's own entry, while allFields starts
// with the base's entries. With "baseValue" in both classes, the flags show which entry was
// returned.
TEST(TypeInfo, OwnFieldsShadowBaseFieldsAndListsGoBaseFirst) {
    const FieldInfo* own = holderType().findField("baseValue");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->flags, flag::Setting) << "the holder's own field, not the base's";
    std::vector<std::string> names;
    for (const FieldInfo* f : holderType().allFields()) {
        names.push_back(f->name);
    }
    // Stops the test before the indexing below could run past the end of a short list.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "baseValue");
    // Console is set only on the base's entry, so this first "baseValue" is the inherited one.
    EXPECT_EQ(holderType().allFields()[0]->flags, flag::Setting | flag::Console);
    EXPECT_EQ(names[1], "flag");
    EXPECT_EQ(names.back(), "title");
    EXPECT_EQ(holderType().base(), &CoreFieldBase::staticType());
    // isA follows the bases over more than one level, here holder, CoreFieldBase, Component, and
    // does not hold in the other direction.
    EXPECT_TRUE(holderType().isA(engine::Component::staticType()));
    EXPECT_FALSE(CoreFieldBase::staticType().isA(holderType()));
}

TEST(TypeInfo, OperationsByName) {
    CoreFieldHolder h;
    const engine::OperationInfo* reset = holderType().findOperation("reset");
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->key, "r");
    EXPECT_EQ(reset->flags, flag::Console);
    // An operation described on the base runs on an instance of the derived type and changes the
    // inherited member from 1 to 0.
    reset->invoke(h);
    EXPECT_EQ(h.baseValue, 0);
    holderType().findOperation("bump")->invoke(h);
    EXPECT_EQ(h.bumps, 1);
    EXPECT_EQ(holderType().findOperation("jump"), nullptr);
    std::vector<std::string> names;
    for (const auto* op : holderType().allOperations()) {
        names.push_back(op->name);
    }
    // Same order as for fields: the base's operations come before the type's own.
    EXPECT_THAT(names, ElementsAre("reset", "bump"));
}

TEST(TypeInfo, RegistryAndFactories) {
    // Touches the type before the registry is asked for it by name, so that the lookup does not
    // rest on another test having run first.
    holderType();
    EXPECT_EQ(engine::TypeRegistry::find("CoreFieldHolder"), &holderType());
    EXPECT_EQ(engine::TypeRegistry::find("NoSuchType"), nullptr);
    auto all = engine::TypeRegistry::all();
    EXPECT_NE(std::find(all.begin(), all.end(), &holderType()), all.end());

    auto made = holderType().create();
    ASSERT_NE(made, nullptr);
    // Asks the new object itself, through the pointer create() returned, so it must report the
    // derived type and not a base.
    EXPECT_EQ(&made->typeInfo(), &holderType());
    EXPECT_NE(dynamic_cast<CoreFieldHolder*>(made.get()), nullptr);
    EXPECT_TRUE(engine::Material::staticType().creatable());
    EXPECT_FALSE(engine::Component::staticType().creatable());
    EXPECT_FALSE(engine::SceneObject::staticType().creatable());
}

// Setting through the table: false (and the field unchanged) whenever the value does not fit.
TEST(TypeInfo, ValuesConvertThroughTheTable) {
    CoreFieldHolder h;
    // Both helpers go through the table entry and never touch the member directly; the
    // expectations on h then show what really reached the field.
    auto set = [&h](const char* name, Value v) { return describedField(name).set(h, v); };
    auto get = [&h](const char* name) { return describedField(name).get(h); };

    EXPECT_TRUE(set("f", Value(int32_t{3})));
    EXPECT_EQ(h.f, 3.0f);
    EXPECT_FALSE(set("big", Value(2.9))) << "a fraction is refused, never cut";
    // A double fits an integer field when it has no fraction: 2.0 becomes 2, where 2.9 above was
    // refused.
    EXPECT_TRUE(set("big", Value(2.0)));
    EXPECT_EQ(h.big, 2);
    // Numbers are not turned into text, nor into true or false, even where the meaning might seem
    // obvious.
    EXPECT_FALSE(set("s", Value(int32_t{5})));
    EXPECT_FALSE(set("flag", Value(int32_t{1})));
    EXPECT_TRUE(set("s", Value(std::string("text"))));
    EXPECT_EQ(get("s"), Value(std::string("text")));

    EXPECT_TRUE(set("size", Value(std::string("Large"))));
    EXPECT_EQ(h.size, CoreSize::Large);
    // An EnumValue without a table of names is accepted, as its number 1 is enough to give Small.
    EXPECT_TRUE(set("size", Value(EnumValue{1, nullptr})));
    EXPECT_EQ(h.size, CoreSize::Small);
    EXPECT_FALSE(set("size", Value(std::string("Huge"))));
    EXPECT_EQ(h.size, CoreSize::Small);
    EXPECT_FALSE(set("bare", Value(std::string("B")))) << "no names to read";
    EXPECT_TRUE(set("bare", Value(int32_t{1})));
    EXPECT_EQ(h.bare, CoreBare::B);
    EXPECT_EQ(engine::ValueCodec::toText(get("size")), "Small");
    EXPECT_EQ(engine::ValueCodec::toText(get("bare")), "1");

    // Each element is converted to the list's element type, so the integer 2 arrives as 2.0f and
    // also reads back as a float.
    EXPECT_TRUE(set("list", Value(ValueList{Value(1.5f), Value(int32_t{2})})));
    EXPECT_THAT(h.list, ElementsAre(1.5f, 2.0f));
    // The first element fits and the second does not. The list keeps both old elements, so a
    // refused value must not leave a half-written list behind.
    EXPECT_FALSE(set("list", Value(ValueList{Value(1.0f), Value(std::string("x"))})));
    EXPECT_THAT(h.list, ElementsAre(1.5f, 2.0f));
    EXPECT_EQ(get("list"), Value(ValueList{Value(1.5f), Value(2.0f)}));

    EXPECT_TRUE(set("byName", Value(ValueMap{{"b", Value(int32_t{2})}, {"a", Value(int32_t{1})}})));
    EXPECT_EQ(h.byName, (std::map<std::string, int32_t>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(get("byName"), Value(ValueMap{{"a", Value(int32_t{1})}, {"b", Value(int32_t{2})}}));

    // Enumeration keys by name, or by number.
    EXPECT_TRUE(set("bySize", Value(ValueMap{{"Large", Value(2.5f)}, {"1", Value(0.5f)}})));
    // The key "1" was read as the number of Small. Reading the map back gives names for both keys,
    // however they were written.
    EXPECT_EQ(h.bySize, (std::map<CoreSize, float>{{CoreSize::Small, 0.5f}, {CoreSize::Large, 2.5f}}));
    EXPECT_EQ(get("bySize"), Value(ValueMap{{"Small", Value(0.5f)}, {"Large", Value(2.5f)}}));
    EXPECT_FALSE(set("bySize", Value(ValueMap{{"Huge", Value(1.0f)}})));
    EXPECT_EQ(h.bySize.size(), 2u);

    EXPECT_TRUE(set("byNumber",
                    Value(ValueMap{{"12", Value(std::string("twelve"))}, {"-3", Value(std::string("m"))}})));
    EXPECT_EQ(h.byNumber, (std::map<int32_t, std::string>{{-3, "m"}, {12, "twelve"}}));
    // The whole key must be a number: "12x" is refused although it starts with digits, and the two
    // entries set before stay.
    EXPECT_FALSE(set("byNumber", Value(ValueMap{{"12x", Value(std::string("bad"))}})));
    EXPECT_FALSE(set("byNumber", Value(ValueMap{{"x", Value(std::string("bad"))}})));
    EXPECT_EQ(h.byNumber.size(), 2u);

    // Runs through setDoubled, which stores 10 / 2 = 5; the get below returns 5 * 2 = 10.
    EXPECT_TRUE(set("doubled", Value(int32_t{10})));
    EXPECT_EQ(h.stored, 5);
    EXPECT_EQ(get("doubled"), Value(int32_t{10}));
    EXPECT_EQ(get("title"), Value(std::string("holder")));
    EXPECT_EQ(get("color"), Value(engine::Color{}));
}

using TypeInfoRefs = coretest::RuntimeTest;

TEST_F(TypeInfoRefs, ReferencesMustHaveTheFieldsType) {
    engine::SceneObject* o = rt().createObject("O");
    auto* holder = o->addComponent<CoreFieldHolder>();
    // A component that is neither a SceneObject nor a CoreFieldBase, so it is the wrong type for
    // both reference fields.
    auto* recorder = o->addComponent<coretest::CoreRecorder>();
    const FieldInfo& ref = describedField("ref");
    const FieldInfo& handle = describedField("handle");

    EXPECT_TRUE(ref.set(*holder, Value(ObjectRef{o})));
    EXPECT_EQ(holder->ref, o);
    EXPECT_FALSE(ref.set(*holder, Value(ObjectRef{recorder})));
    EXPECT_EQ(holder->ref, o);
    EXPECT_FALSE(ref.set(*holder, Value(int32_t{1})));
    // An empty Value clears the reference, unlike the integer above, which is refused.
    EXPECT_TRUE(ref.set(*holder, Value()));
    EXPECT_EQ(holder->ref, nullptr);

    // The field asks for a CoreFieldBase, and the holder derives from it: a derived type is
    // accepted.
    EXPECT_TRUE(handle.set(*holder, Value(ObjectRef{holder})));
    EXPECT_EQ(holder->handle.get(), holder);
    EXPECT_FALSE(handle.set(*holder, Value(ObjectRef{recorder})));
    EXPECT_EQ(handle.get(*holder), Value(ObjectRef{holder}));
    EXPECT_EQ(engine::ValueCodec::toJson(handle.get(*holder)),
              nlohmann::json({{"instanceID", holder->instanceId()}}));
    EXPECT_EQ(engine::ValueCodec::toText(Value(ObjectRef{o})), "O");
    EXPECT_EQ(engine::ValueCodec::toText(Value(ObjectRef{})), "null");

    // Only component types can be added.
    EXPECT_EQ(o->addComponent(engine::SceneObject::staticType()), nullptr);
    // Material can be created through its type, as the factory test shows, but being creatable
    // does not make a type a component.
    EXPECT_EQ(o->addComponent(engine::Material::staticType()), nullptr);
    EXPECT_EQ(o->addComponent(engine::Component::staticType()), nullptr);
    EXPECT_TRUE(log.contains("'Material' is not a component type that can be added (object 'O')"));
    // Only the holder and the recorder: the three refused additions left nothing on the object.
    EXPECT_EQ(o->components().size(), 2u);
}

TEST(ValueCodec, JsonIsCheckedAgainstTheFieldKind) {
    // Stands in for a real lookup of references: null and any JSON object give an empty reference,
    // the type asked for is ignored, and all else fails with a text of its own. The case "ref"
    // with 3 checks that this text reaches the caller.
    engine::RefResolver anyRef = [](const nlohmann::json& j, const engine::TypeInfo*,
                                    std::string& error) -> std::optional<ObjectRef> {
        if (j.is_null() || j.is_object()) {
            return ObjectRef{};
        }
        error = "not a reference";
        return std::nullopt;
    };
    struct Case {
        const char* field;
        const char* json;
        std::optional<Value> expected; // none: refused, with the error containing `error`
        const char* error;
    };
    // Cases sit at the edges: 3.0 is a whole number and fits, 3000000000 exceeds the int32 maximum
    // of 2147483647, and the largest uint64 would not survive a detour through a signed integer or
    // a double. A colour of three numbers gets alpha 1, and the hex digits 80 give 128 / 255.
    const Case cases[] = {
        {"flag", "true", Value(true), ""},
        {"flag", "1", std::nullopt, "expected true or false"},
        {"baseValue", "3.0", Value(int32_t{3}), ""},
        {"baseValue", "3.5", std::nullopt, "expected an integer"},
        {"baseValue", "3000000000", std::nullopt, "integer out of range"},
        {"baseValue", "-2147483648", Value(int32_t{-2147483647 - 1}), ""},
        {"big", "-9000000000", Value(int64_t{-9000000000}), ""},
        {"ubig", "18446744073709551615", Value(uint64_t{18446744073709551615u}), ""},
        {"ubig", "-1", std::nullopt, "integer out of range"},
        {"f", "2", Value(2.0f), ""},
        {"f", "\"x\"", std::nullopt, "expected a number"},
        {"d", "0.25", Value(0.25), ""},
        {"s", "5", std::nullopt, "expected a string"},
        {"size", "\"Large\"", Value(EnumValue{5, nullptr}), ""},
        {"size", "5", Value(EnumValue{5, nullptr}), ""},
        {"size", "\"Huge\"", std::nullopt, "'Huge' is not a value of CoreSize"},
        {"v2", "[1, 2]", Value(glm::vec2(1, 2)), ""},
        {"v2", "[1]", std::nullopt, "expected an array of 2 numbers"},
        {"v3", "[1, 2, \"3\"]", std::nullopt, "expected an array of 3 numbers"},
        {"color", "[1, 0, 0]", Value(engine::Color{1, 0, 0, 1}), ""},
        {"color", "\"#ff000080\"", Value(engine::Color{1, 0, 0, 128.0f / 255.0f}), ""},
        {"color", "\"#00ff00\"", Value(engine::Color{0, 1, 0, 1}), ""},
        {"color", "\"#zz0000\"", std::nullopt, "expected a colour"},
        {"color", "[1, 0, 0, 0.5, 1]", std::nullopt, "expected a colour"},
        {"ref", "null", Value(ObjectRef{}), ""},
        {"ref", "3", std::nullopt, "not a reference"},
        {"list", "[1, 2.5]", Value(ValueList{Value(1.0f), Value(2.5f)}), ""},
        {"list", "[1, \"x\"]", std::nullopt, "element 1: expected a number"},
        {"list", "{}", std::nullopt, "expected an array"},
        {"byName", "{\"a\": 1}", Value(ValueMap{{"a", Value(int32_t{1})}}), ""},
        {"byName", "{\"a\": \"x\"}", std::nullopt, "key 'a': expected an integer"},
        {"byName", "[]", std::nullopt, "expected an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto v = engine::ValueCodec::fromJson(describedField(c.field), nlohmann::json::parse(c.json), anyRef,
                                              error);
        if (c.expected) {
            ASSERT_TRUE(v.has_value()) << c.field << " " << c.json << ": " << error;
            EXPECT_EQ(*v, *c.expected) << c.field << " " << c.json;
        } else {
            EXPECT_FALSE(v.has_value()) << c.field << " " << c.json;
            // Looks for a part of the message, so a case may name just the piece that matters.
            // Element positions in these messages count from zero: in [1, "x"] the bad one is
            // element 1.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.field << " " << c.json << ": " << error;
        }
    }
}

TEST(ValueCodec, JsonAndTextOfValues) {
    const auto& sizes = engine::enumInfoOf<CoreSize>();
    using nlohmann::json;
    EXPECT_EQ(engine::ValueCodec::toJson(Value(EnumValue{5, &sizes})), json("Large"));
    // 7 has no name in the table, so the number is written instead and the value is not lost.
    EXPECT_EQ(engine::ValueCodec::toJson(Value(EnumValue{7, &sizes})), json(7)) << "unnamed value";
    EXPECT_EQ(engine::ValueCodec::toJson(Value(glm::vec3(1, 2, 3))), json::parse("[1.0, 2.0, 3.0]"));
    EXPECT_EQ(engine::ValueCodec::toJson(Value()), json(nullptr));
    EXPECT_EQ(engine::ValueCodec::toJson(Value(ValueMap{{"k", Value(ValueList{Value(true)})}})),
              json::parse(R"({"k": [true]})"));
    // Text shows a string without the quotes that JSON would put around it; the list below comes
    // out in JSON's form without spaces.
    EXPECT_EQ(engine::ValueCodec::toText(Value(std::string("plain"))), "plain");
    EXPECT_EQ(engine::ValueCodec::toText(Value(false)), "false");
    EXPECT_EQ(engine::ValueCodec::toText(Value(EnumValue{1, &sizes})), "Small");
    EXPECT_EQ(engine::ValueCodec::toText(Value(ValueList{Value(int32_t{1}), Value(int32_t{2})})), "[1,2]");
}

} // namespace
