/*
 * Checks records, plain structs with a field table, when they serve as the type of a component's
 * fields. CoreCatalogue holds them singly, in a vector, in a map, derived and nested, and the
 * tests follow them through the type tables, conversion to and from Value, scene loading, error
 * messages and cloning. Data enters either as a RecordValue or as scene JSON; in both cases names
 * are matched against the record's table, and fields left out take the record's defaults.
 */
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/reflection/ValueCodec.h"
#include "support/CoreFixture.h"

namespace {

using engine::FieldKind;
using engine::RecordValue;
using engine::SceneObject;
using engine::TypeInfo;
using engine::Value;
using ::testing::ElementsAre;

enum class CoreShade { Light, Dark };
ENGINE_ENUM(CoreShade, {"Light", 0}, {"Dark", 1})

// A plain entry with a little of everything a record may hold, a reference included.
struct CoreEntry {
    ENGINE_RECORD_INLINE(CoreEntry)

    std::string title;
    // The default is not zero, so a test can tell a kept default from a value that was merely
    // cleared.
    int32_t count = 3;
    bool on = false;
    CoreShade shade = CoreShade::Light;
    glm::vec3 offset{0.0f};
    // Written in scene files as an object path, and as an instance ID when a value is turned into
    // JSON directly.
    SceneObject* target = nullptr;
    int32_t scratch = 0; // run state: no setting, so data files cannot name it

    static void describe(engine::TypeBuilder<CoreEntry>& t) {
        // The final 0 gives scratch no flags. It remains in the table and in converted values, but
        // a scene file that names it gets an "unknown field" error.
        t.field("title", &CoreEntry::title)
            .field("count", &CoreEntry::count)
            .field("on", &CoreEntry::on)
            .field("shade", &CoreEntry::shade)
            .field("offset", &CoreEntry::offset)
            .field("target", &CoreEntry::target)
            .field("scratch", &CoreEntry::scratch, 0);
    }
};

struct CoreRankedEntry : CoreEntry {
    ENGINE_RECORD_INLINE_DERIVED(CoreRankedEntry, CoreEntry)

    int32_t rank = 0;
    std::vector<std::string> tags;

    static void describe(engine::TypeBuilder<CoreRankedEntry>& t) {
        // Only the fields added here are listed; those of CoreEntry come through the base named in
        // the macro and precede these in allFields().
        t.field("rank", &CoreRankedEntry::rank).field("tags", &CoreRankedEntry::tags);
    }
};

// A record holding records.
struct CoreShelf {
    ENGINE_RECORD_INLINE(CoreShelf)

    CoreEntry first;
    std::vector<CoreEntry> rest;

    static void describe(engine::TypeBuilder<CoreShelf>& t) {
        t.field("first", &CoreShelf::first).field("rest", &CoreShelf::rest);
    }
};

class CoreCatalogue : public engine::Component {
    ENGINE_TYPE_INLINE(CoreCatalogue, engine::Component)

public:
    // The members cover the ways a record can sit in a component: alone, as vector elements, as
    // map values, with a base record, and as a record holding further records.
    CoreEntry single;
    std::vector<CoreEntry> list;
    std::map<std::string, CoreEntry> byName;
    CoreRankedEntry ranked;
    CoreShelf shelf;

    static void describe(engine::TypeBuilder<CoreCatalogue>& t) {
        t.field("single", &CoreCatalogue::single)
            .field("list", &CoreCatalogue::list)
            .field("byName", &CoreCatalogue::byName)
            .field("ranked", &CoreCatalogue::ranked)
            .field("shelf", &CoreCatalogue::shelf);
    }
};

class RecordFieldTest : public coretest::RuntimeTest {
protected:
    // Scenes name the component only as text, so its table is built here, before a test loads one.
    RecordFieldTest() { CoreCatalogue::staticType(); }

    // Gives null when the object is missing, so that callers can assert on it before use.
    CoreCatalogue* catalogue(const std::string& name) {
        SceneObject* o = rt().findObject(name, true);
        return o ? o->getComponent<CoreCatalogue>() : nullptr;
    }

    // fields is pasted in as it stands and must be a complete JSON object, braces included. Door
    // is there as a second root object for references to point at.
    std::string catalogueScene(const std::string& fields) {
        return R"({"objects": [{"name": "Shop", "components": [{"type": "CoreCatalogue", "fields": )" +
               fields + R"(}]}, {"name": "Door"}]})";
    }
};

TEST_F(RecordFieldTest, RecordTablesDescribeFieldsAndCreateNothing) {
    const TypeInfo& entry = CoreEntry::staticType();
    const TypeInfo& ranked = CoreRankedEntry::staticType();
    EXPECT_TRUE(entry.isRecord());
    EXPECT_FALSE(entry.creatable());
    EXPECT_EQ(engine::TypeRegistry::find("CoreRankedEntry"), &ranked);
    EXPECT_EQ(ranked.base(), &entry);
    std::vector<std::string> names;
    for (const auto* f : ranked.allFields()) {
        names.push_back(f->name);
        // Neither accessor may be set, which is what separates a record's table entries from those
        // used to reach fields on an object.
        EXPECT_FALSE(f->get || f->set) << "a record is reached through its value, not as an object";
    }
    // The order is part of the check: the base record's fields come first, then the derived
    // record's own, both as declared.
    EXPECT_THAT(names,
                ElementsAre("title", "count", "on", "shade", "offset", "target", "scratch", "rank", "tags"));

    const TypeInfo& owner = CoreCatalogue::staticType();
    // For a plain field the record shows in kind; for the vector and the map it shows in
    // elementKind. recordType names the record in either case.
    EXPECT_EQ(owner.findField("single")->kind, FieldKind::Record);
    EXPECT_EQ(owner.findField("single")->recordType, &entry);
    EXPECT_EQ(owner.findField("list")->elementKind, FieldKind::Record);
    EXPECT_EQ(owner.findField("list")->recordType, &entry);
    EXPECT_EQ(owner.findField("byName")->elementKind, FieldKind::Record);
    EXPECT_EQ(owner.findField("ranked")->recordType, &ranked);
}

TEST_F(RecordFieldTest, ValuesAssignNamedFieldsOverDefaults) {
    CoreRankedEntry r;
    r.title = "a";
    r.rank = 2;
    r.tags = {"x"};
    Value v = engine::FieldTraits<CoreRankedEntry>::to(r);
    // The JSON library sorts object keys, so the expected text is alphabetical and not in order of
    // declaration. The null target appears as instance ID 0, and scratch is present because this
    // conversion does not leave out fields without flags.
    EXPECT_EQ(engine::ValueCodec::toJson(v).dump(),
              R"({"count":3,"offset":[0.0,0.0,0.0],"on":false,"rank":2,"scratch":0,"shade":"Light",)"
              R"("tags":["x"],"target":{"instanceID":0},"title":"a"})");

    // A partial value keeps the defaults of what it leaves out, whatever the target held before.
    CoreEntry e;
    e.count = 99;
    e.on = true;
    ASSERT_TRUE(engine::FieldTraits<CoreEntry>::from(
        Value(RecordValue{&CoreEntry::staticType(), {{"title", Value(std::string("t"))}}}), e));
    EXPECT_EQ(e.title, "t");
    // Only title was given, so count goes from 99 back to 3 and not to 0: the value is laid over a
    // fresh record, not over what e held.
    EXPECT_EQ(e.count, 3);
    EXPECT_FALSE(e.on);

    // A derived record's value gives its base part.
    ASSERT_TRUE(engine::FieldTraits<CoreEntry>::from(v, e));
    // v also carries rank and tags, which CoreEntry does not have; they are passed over because
    // v's type derives from CoreEntry.
    EXPECT_EQ(e.title, "a");

    // Refused as a whole, leaving the target as it was.
    struct Case {
        const char* what;
        Value value;
    };
    // The base value lists no fields at all, so its type alone must cause the refusal: a derived
    // value fits a base record, but not the other way round.
    const Case refused[] = {
        {"unknown name", Value(RecordValue{&CoreEntry::staticType(), {{"nope", Value(1)}}})},
        {"wrong kind", Value(RecordValue{&CoreEntry::staticType(), {{"title", Value(true)}}})},
        {"another record type", engine::FieldTraits<CoreShelf>::to(CoreShelf{})},
        {"a base value for a derived record", Value(RecordValue{&CoreEntry::staticType(), {}})},
        {"not a record", Value(std::string("x"))},
    };
    for (const auto& c : refused) {
        CoreRankedEntry target;
        // 7 differs from the default 0, so a target that was reset before the refusal would show
        // up as well as one that was partly assigned.
        target.rank = 7;
        EXPECT_FALSE(engine::FieldTraits<CoreRankedEntry>::from(c.value, target)) << c.what;
        EXPECT_EQ(target.rank, 7) << c.what;
    }
}

TEST_F(RecordFieldTest, SceneFilesWriteRecordsAsObjectsOfTheirFields) {
    // The data mixes the accepted spellings: shade is given by name in single and by number in
    // byName, the second list entry is empty, and the third refers to the object that owns the
    // component.
    scenes({{"scenes/Shop.json", catalogueScene(R"({
        "single": {"title": "one", "count": 5, "on": true, "shade": "Dark", "offset": [1, 2, 3], "target": {"object": "Door"}},
        "list": [{"title": "a"}, {}, {"count": -1, "target": {"object": "Shop"}}],
        "byName": {"k": {"title": "mapped", "shade": 1}},
        "ranked": {"title": "r", "rank": 4, "tags": ["p", "q"]},
        "shelf": {"first": {"title": "inner"}, "rest": [{"count": 8}]}})")}});
    ASSERT_NE(rt().loadScene(0), nullptr) << ::testing::PrintToString(log.texts());
    CoreCatalogue* c = catalogue("Shop");
    ASSERT_NE(c, nullptr);
    // Door is fetched from the loaded scene, so the comparison below proves that the path became a
    // pointer to that very object.
    SceneObject* door = rt().findObject("Door");
    EXPECT_EQ(c->single.title, "one");
    EXPECT_EQ(c->single.count, 5);
    EXPECT_TRUE(c->single.on);
    EXPECT_EQ(c->single.shade, CoreShade::Dark);
    EXPECT_TRUE(coretest::near(c->single.offset, {1, 2, 3}));
    EXPECT_EQ(c->single.target, door);
    ASSERT_EQ(c->list.size(), 3u);
    EXPECT_EQ(c->list[0].title, "a");
    EXPECT_EQ(c->list[0].count, 3) << "keys left out keep the record's default";
    // This is the empty entry: {} still adds an element, made up entirely of defaults.
    EXPECT_EQ(c->list[1].count, 3);
    EXPECT_EQ(c->list[2].count, -1);
    EXPECT_EQ(c->list[2].target, &c->sceneObject());
    EXPECT_EQ(c->byName.at("k").title, "mapped");
    EXPECT_EQ(c->byName.at("k").shade, CoreShade::Dark);
    EXPECT_EQ(c->ranked.title, "r");
    EXPECT_EQ(c->ranked.rank, 4);
    EXPECT_THAT(c->ranked.tags, ElementsAre("p", "q"));
    EXPECT_EQ(c->shelf.first.title, "inner");
    ASSERT_EQ(c->shelf.rest.size(), 1u);
    EXPECT_EQ(c->shelf.rest[0].count, 8);
}

TEST_F(RecordFieldTest, BadRecordsAreRefusedNamingWhereTheyAre) {
    struct Case {
        const char* fields;                 // the catalogue's "fields" object
        std::vector<const char*> fragments; // all of them appear in one logged error
    };
    // Messages lead from the outer field to the inner one, with list positions counted from 0 and
    // map entries given by key. For [{"title": "ok"}, {"on": 1}] the fault is in the second entry,
    // hence "element 1: field 'on'". The Ghost row is well formed and fails only because its
    // object does not exist, which is still enough to refuse the whole scene.
    const Case cases[] = {
        {R"({"single": {"titel": "x"}})", {"field 'single'", "unknown field 'titel' of CoreEntry"}},
        {R"({"single": {"scratch": 1}})", {"field 'single'", "unknown field 'scratch' of CoreEntry"}},
        {R"({"single": {"count": "many"}})", {"field 'single'", "field 'count': expected an integer"}},
        {R"({"single": {"shade": "Pink"}})", {"field 'shade'", "'Pink' is not a value of CoreShade"}},
        {R"({"single": [1, 2]})", {"field 'single'", "expected an object of the fields of CoreEntry"}},
        {R"({"list": [{"title": "ok"}, {"on": 1}]})",
         {"field 'list'", "element 1: field 'on': expected true or false"}},
        {R"({"byName": {"k": {"count": 1.5}}})",
         {"field 'byName'", "key 'k': field 'count': expected an integer"}},
        {R"({"ranked": {"rank": 1, "tags": [3]}})",
         {"field 'ranked'", "field 'tags': element 0: expected a string"}},
        {R"({"shelf": {"rest": [{"nope": 0}]}})",
         {"field 'shelf'", "field 'rest': element 0: unknown field 'nope'"}},
        {R"({"single": {"target": {"object": "Ghost"}}})",
         {"field 'single'", "field 'target': missing reference to object 'Ghost'"}},
    };
    for (const auto& c : cases) {
        // Without this, a line logged for an earlier case could satisfy the search for the current
        // one.
        log.clear();
        scenes({{"scenes/Shop.json", catalogueScene(c.fields)}});
        EXPECT_EQ(rt().loadScene(0), nullptr) << c.fields;
        bool found = false;
        for (const auto& line : log.lines()) {
            // The fragments count only if they share one line with the scene, object and
            // component; spread over several lines they would not tell a reader where the error
            // is.
            bool all = line.text.find("Scene: scenes/Shop.json: object 'Shop': component 'CoreCatalogue'") !=
                       std::string::npos;
            for (const char* f : c.fragments) {
                all = all && line.text.find(f) != std::string::npos;
            }
            found = found || all;
        }
        EXPECT_TRUE(found) << c.fields << "\n" << ::testing::PrintToString(log.texts());
    }
    // A record is not a component.
    log.clear();
    // CoreEntry does have a type table, but a record cannot be created as a component, so the
    // loader reports its name as unknown.
    scenes({{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "CoreEntry"}]}]})"}});
    EXPECT_EQ(rt().loadScene(0), nullptr);
    EXPECT_TRUE(log.contains("component 'CoreEntry': unknown component type"));
}

TEST_F(RecordFieldTest, ClonesCopyRecordsByValueAndRemapTheirReferences) {
    // Shop/Sign lies inside the object to be cloned and Door outside it. That gives references of
    // both sorts, held in a single record, a list and a map.
    scenes({{"scenes/Shop.json", R"({"objects": [
        {"name": "Shop", "components": [{"type": "CoreCatalogue", "fields": {
            "single": {"title": "one", "target": {"object": "Shop/Sign"}},
            "list": [{"title": "out", "target": {"object": "Door"}}],
            "byName": {"k": {"target": {"object": "Shop/Sign"}}}}}],
         "children": [{"name": "Sign"}]},
        {"name": "Door"}]})"}});
    ASSERT_NE(rt().loadScene(0), nullptr);
    CoreCatalogue* original = catalogue("Shop");
    SceneObject* copy = rt().clone(original->sceneObject());
    auto* c = copy->getComponent<CoreCatalogue>();
    ASSERT_NE(c, nullptr);
    // Reached by position under the copy, so that the original's child of the same name cannot be
    // taken for it.
    SceneObject* copiedSign = &copy->transform().child(0)->sceneObject();

    EXPECT_EQ(c->single.title, "one");
    EXPECT_EQ(c->single.target, copiedSign) << "a reference inside the copy follows it";
    EXPECT_EQ(c->byName.at("k").target, copiedSign);
    EXPECT_EQ(c->list[0].target, rt().findObject("Door")) << "a reference outside is kept";

    // The original is changed only after cloning; if the copy shared its records or its list
    // storage, the new titles would show up there too.
    original->single.title = "changed";
    original->list[0].title = "changed";
    EXPECT_EQ(c->single.title, "one");
    EXPECT_EQ(c->list[0].title, "out");
}

} // namespace
