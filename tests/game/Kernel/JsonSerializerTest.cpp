/*
 * Pins the exact text that JsonSerializer produces by comparing whole output strings for bare
 * values, reflected models, containers and object graphs. The model types register their members
 * in describe(), and the flags given there decide what reaches the text; the tests then create
 * instances, change fields and serialize again. The two serialize() helpers build a new serializer
 * for each call, so nothing carries over between those comparisons. The cases on cycles and depth
 * also capture the log, because cutting the output short is reported as an error.
 */
#include "game/Kernel/JsonSerializer.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/JsonReader.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/HyperModel.h"
#include "game/Models/GameModel.h"
#include "support/NonFinite.h"

namespace {

using engine::Value;
using engine::FieldFlag::Private;
using engine::FieldFlag::SaveMe;
using engine::FieldFlag::Setting;
using Kernel::JsonSerializer;

enum class SerHue { Red, Green, Blue };
// The registered names are what gets printed: value 1 comes out as "Green", while a number without
// an entry, such as 7, falls back to the quoted number "7".
ENGINE_ENUM(SerHue, {"Red", 0}, {"Green", 1}, {"Blue", 2})

// Like the item type of the shop: numbered groups without names.
enum class SerSlot : int32_t {};

// Small model that serves both as a nested object and as the target of references. With Count = 2
// it gives {"Count":2}: On is false and skipped as a zero, and NotSaved stays out although it
// holds 7, because it is registered without SaveMe.
class SerPart : public Kernel::HyperModel {
    ENGINE_TYPE_INLINE(SerPart, Kernel::HyperModel)

public:
    int32_t Count = 0;
    bool On = false;
    int32_t NotSaved = 7;
    static void describe(engine::TypeBuilder<SerPart>& t) {
        t.field("Count", &SerPart::Count, Setting | SaveMe);
        t.field("On", &SerPart::On, Setting | SaveMe);
        t.field("NotSaved", &SerPart::NotSaved);
    }
};

// Every kind of member with its zero value at construction.
class SerKinds : public Kernel::HyperModel {
    ENGINE_TYPE_INLINE(SerKinds, Kernel::HyperModel)

public:
    bool Flag = false;
    int32_t Int = 0;
    int64_t Long = 0;
    uint64_t ULong = 0;
    float Single = 0.0f;
    double Real = 0.0;
    SerHue Hue = SerHue::Red;
    glm::vec3 Where{0.0f};
    std::string Text;
    std::vector<int32_t> Ints;
    std::map<std::string, int32_t> Counts;
    // A pointer that is itself a member is written as an instance id, with id 0 for null. Pointers
    // inside a list or map are written as nested objects instead, see SerNode and
    // SerInventoryModel.
    SerPart* Ref = nullptr;
    // Written in the same form as Ref, so an empty handle also gives id 0.
    engine::Handle<SerPart> Held;
    static void describe(engine::TypeBuilder<SerKinds>& t) {
        t.field("Flag", &SerKinds::Flag, SaveMe);
        t.field("Int", &SerKinds::Int, SaveMe);
        t.field("Long", &SerKinds::Long, SaveMe);
        t.field("ULong", &SerKinds::ULong, SaveMe);
        t.field("Single", &SerKinds::Single, SaveMe);
        t.field("Real", &SerKinds::Real, SaveMe);
        t.field("Hue", &SerKinds::Hue, SaveMe);
        t.field("Where", &SerKinds::Where, SaveMe);
        t.field("Text", &SerKinds::Text, SaveMe);
        t.field("Ints", &SerKinds::Ints, SaveMe);
        t.field("Counts", &SerKinds::Counts, SaveMe);
        t.field("Ref", &SerKinds::Ref, SaveMe);
        t.field("Held", &SerKinds::Held, SaveMe);
    }
};

// Base half of the ordering test. Mid has to be found through the derived type and sorted in among
// its members, between "k" and "Prop", not grouped by class.
class SerOrderBase : public Kernel::HyperModel {
    ENGINE_TYPE_INLINE(SerOrderBase, Kernel::HyperModel)

public:
    int32_t Mid = 1;
    int32_t BaseNotSaved = 1;
    static void describe(engine::TypeBuilder<SerOrderBase>& t) {
        t.field("Mid", &SerOrderBase::Mid, SaveMe);
        t.field("BaseNotSaved", &SerOrderBase::BaseNotSaved);
    }
};

// Names chosen so that case folding decides: upper-case folding puts '_' (0x5F) after every letter.
class SerOrder : public SerOrderBase {
    ENGINE_TYPE_INLINE(SerOrder, SerOrderBase)

public:
    // Hidden and NotSaved hold 1 like the others, so their absence from the text comes from their
    // flags and not from the skipping of zeros.
    int32_t b = 1, A_ = 1, Ab = 1, a = 1, k = 1, Hidden = 1, NotSaved = 1;
    // Returns 2 where the field k holds 1, so the text shows which of the two members came first.
    int32_t upperK() const { return 2; }
    int32_t prop() const { return 3; }
    static void describe(engine::TypeBuilder<SerOrder>& t) {
        t.field("b", &SerOrder::b, SaveMe);
        t.field("A_", &SerOrder::A_, SaveMe);
        t.field("Ab", &SerOrder::Ab, SaveMe);
        t.field("k", &SerOrder::k, SaveMe);
        // Registered with a getter alone; a value that can only be read is still written when
        // SaveMe is set.
        t.property<int32_t>("Prop", &SerOrder::prop, nullptr, SaveMe);
        t.field("a", &SerOrder::a, SaveMe);
        // Private keeps a member out even when SaveMe is set with it.
        t.field("Hidden", &SerOrder::Hidden, SaveMe | Private);
        // Setting without SaveMe is not enough to have a member written.
        t.field("NotSaved", &SerOrder::NotSaved, Setting);
        // Same name as "k" but for case: properties come first, and the sort keeps ties in place.
        t.property<int32_t>("K", &SerOrder::upperK, nullptr, SaveMe);
    }
};

// Children are held through the base type: a table cannot name its own type while it is being built.
class SerNode : public Kernel::HyperModel {
    ENGINE_TYPE_INLINE(SerNode, Kernel::HyperModel)

public:
    // List elements are written as full nested objects, which is what lets this type form the
    // cycle and the deep chain tested further down.
    std::vector<Kernel::HyperModel*> Children;
    static void describe(engine::TypeBuilder<SerNode>& t) { t.field("Children", &SerNode::Children, SaveMe); }
};

// Stand-ins with the persisted fields of the shop's and the analytics' models.
class SerItemModel : public Kernel::HyperModel {
    ENGINE_TYPE_INLINE(SerItemModel, Kernel::HyperModel)

public:
    std::string ItemName;
    SerSlot Type{};
    int32_t Cost = 0;
    bool IsDefault = false;
    bool IsPurchased = false;
    bool UnlockSuggested = false;
    int32_t UnlockProgress = 0;
    bool ViewSelected = false;
    static void describe(engine::TypeBuilder<SerItemModel>& t) {
        // ItemName, Type, Cost, IsDefault and ViewSelected are registered without flags and stay
        // out of the text even when set; the purchase and unlock state is what gets written.
        t.field("ItemName", &SerItemModel::ItemName);
        t.field("Type", &SerItemModel::Type);
        t.field("Cost", &SerItemModel::Cost);
        t.field("IsDefault", &SerItemModel::IsDefault);
        t.field("IsPurchased", &SerItemModel::IsPurchased, Setting | SaveMe);
        t.field("UnlockSuggested", &SerItemModel::UnlockSuggested, Setting | SaveMe);
        t.field("UnlockProgress", &SerItemModel::UnlockProgress, Setting | SaveMe);
        t.field("ViewSelected", &SerItemModel::ViewSelected);
    }
};

class SerInventoryModel : public Kernel::HyperModel {
    ENGINE_TYPE_INLINE(SerInventoryModel, Kernel::HyperModel)

public:
    std::vector<SerItemModel*> Items;
    // The key type has no registered names, so a slot is written under its number as text: slot 12
    // becomes the key "12".
    std::map<SerSlot, SerItemModel*> SelectedItems;
    static void describe(engine::TypeBuilder<SerInventoryModel>& t) {
        // Has no flags, so filling Items changes nothing in the text. An item gets there through
        // SelectedItems.
        t.field("Items", &SerInventoryModel::Items);
        t.field("SelectedItems", &SerInventoryModel::SelectedItems, Setting | SaveMe);
    }
};

class SerAnalyticsModel : public Kernel::HyperModel {
    ENGINE_TYPE_INLINE(SerAnalyticsModel, Kernel::HyperModel)

public:
    bool GameLauched = false;
    int64_t GameLauchedTime = 0;
    int64_t LastOnlineTime = 0;
    int32_t NumSessions = 0;
    // Starts at -1, which is not zero, so by the zero rule even an untouched model writes this
    // member.
    int64_t SessionStartTime = -1;
    bool CurrentLevelStarted = false;
    int64_t CurrentLevelStartTime = 0;
    double CurrentLevelTotalPlaytime = 0.0;
    bool FirstTakenRewardedEver = false;
    static void describe(engine::TypeBuilder<SerAnalyticsModel>& t) {
        const uint32_t persisted = Setting | SaveMe;
        t.field("GameLauched", &SerAnalyticsModel::GameLauched, persisted);
        t.field("GameLauchedTime", &SerAnalyticsModel::GameLauchedTime, persisted);
        t.field("LastOnlineTime", &SerAnalyticsModel::LastOnlineTime, persisted);
        t.field("NumSessions", &SerAnalyticsModel::NumSessions, persisted);
        t.field("SessionStartTime", &SerAnalyticsModel::SessionStartTime, persisted);
        t.field("CurrentLevelStarted", &SerAnalyticsModel::CurrentLevelStarted, persisted);
        t.field("CurrentLevelStartTime", &SerAnalyticsModel::CurrentLevelStartTime, persisted);
        t.field("CurrentLevelTotalPlaytime", &SerAnalyticsModel::CurrentLevelTotalPlaytime, persisted);
        t.field("FirstTakenRewardedEver", &SerAnalyticsModel::FirstTakenRewardedEver, persisted);
    }
};

std::string serialize(const Value& v) {
    return JsonSerializer().Serialize(v);
}
std::string serialize(const engine::Object& o) {
    return JsonSerializer().Serialize(o);
}

// An EnumValue carries a pointer to this info next to its number; without the pointer there is no
// name to look up and the number is quoted.
const engine::EnumInfo& hueInfo() {
    return engine::enumInfoOf<SerHue>();
}

} // namespace

// Each row serializes one hand-made Value without a model around it. Null, false and zero are
// written out here, because skipping zeros applies to the members of a model and not to values,
// list elements or map entries.
TEST(JsonSerializer, ValueRules) {
    SerPart part;
    part.Count = 2;
    // value, expected JSON
    const struct {
        // The stored type matters as well as the number: 1e7f gives 1E+07 but 1e7 gives 10000000,
        // since float goes over to exponent form from a precision of 7 digits and double from 15.
        Value value;
        // NaN and the infinities are expected as bare words, which standard JSON does not have, so
        // a strict parser refuses such a text.
        std::string_view json;
    } cases[] = {
        {Value(), "null"},
        {Value(engine::ValueList{}), "[]"},
        {Value(engine::ValueList{Value(int32_t{1}), Value(std::string("a")), Value(true), Value()}),
         R"([1,"a",true,null])"},
        {Value(engine::ValueList{Value(engine::ValueList{Value(int32_t{1})}), Value(engine::ValueList{})}),
         "[[1],[]]"},
        {Value(std::string("")), R"("")"},
        {Value(std::string("a\"b\\c\x0B\n\xC3\xA9")), R"("a\"b\\c\u000B\n)"
                                                      "\xC3\xA9\""},
        {Value(int32_t{-5}), "-5"},
        {Value(std::numeric_limits<int32_t>::min()), "-2147483648"},
        {Value(true), "true"},
        {Value(false), "false"},
        // Floats keep their own shortest digits; doubles theirs.
        {Value(0.1f), "0.1"},
        {Value(0.1), "0.1"},
        {Value(1e7f), "1E+07"},
        {Value(1e7), "10000000"},
        {Value(1e15), "1E+15"},
        {Value(1.5e-5), "1.5E-05"},
        {Value(-2.5f), "-2.5"},
        {Value(kNaN), "NaN"},
        {Value(kInf), "Infinity"},
        {Value(-std::numeric_limits<float>::infinity()), "-Infinity"},
        {Value(engine::EnumValue{1, &hueInfo()}), R"("Green")"},
        {Value(engine::EnumValue{7, &hueInfo()}), R"("7")"},
        {Value(engine::EnumValue{-3, nullptr}), R"("-3")"},
        {Value(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Value(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {Value(engine::ObjectRef{}), "null"},
        {Value(engine::ObjectRef{&part}), R"({"Count":2})"},
        {Value(engine::ValueMap{}), "{}"},
        {Value(engine::ValueMap{{"x", Value()}, {"q\"", Value(int32_t{0})}}), R"({"q"":0,"x":null})"},
        // A record is an object of its fields, sorted like a map.
        {Value(engine::RecordValue{nullptr, {{"b", Value(int32_t{1})}, {"A", Value(true)}}}),
         R"({"A":true,"b":1})"},
        {Value(glm::vec3(1.0f, 2.0f, 3.0f)), "{}"},
        {Value(engine::Color{}), "{}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(serialize(c.value), c.json);
    }
}

// Names are compared character by character and not as numbers, so "10" comes before "9". "k" and
// "K" fold to the same name, yet both entries are kept, in the order they had in the map: 3, then
// 5.
TEST(JsonSerializer, MapKeysSortOrdinallyIgnoringCaseAndKeepTies) {
    const engine::ValueMap map = {
        {"b", Value(int32_t{1})},  {"A_", Value(int32_t{2})}, {"k", Value(int32_t{3})},
        {"Ab", Value(int32_t{4})}, {"K", Value(int32_t{5})},  {"a", Value(int32_t{6})},
        {"10", Value(int32_t{7})}, {"9", Value(int32_t{8})},
    };
    EXPECT_EQ(serialize(Value(map)), R"({"10":7,"9":8,"a":6,"Ab":4,"A_":2,"b":1,"k":3,"K":5})");
}

TEST(JsonSerializer, MembersAreSaveMeFieldsAndPropertiesOfTheTypeAndItsBases) {
    JsonSerializer serializer;
    std::vector<std::string> names;
    for (const auto& m : serializer.GetMembers(SerOrder::staticType())) {
        names.emplace_back(m.Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "Ab", "A_", "b", "K", "k", "Mid", "Prop"}));
    // The order must be that of the member list above. The values 2 and 3 come from calling the
    // getters, on a temporary object that lives through the call.
    EXPECT_EQ(serializer.Serialize(SerOrder{}),
              R"({"a":1,"Ab":1,"A_":1,"b":1,"K":2,"k":1,"Mid":1,"Prop":3})");
}

// An untouched model still writes its empty string, list and map and its null references. False,
// zero numbers, the enumerator with value 0 and the zero vector are left out.
TEST(JsonSerializer, ZeroValuesAreSkippedButReferencesAndContainersAlwaysWritten) {
    SerKinds kinds;
    EXPECT_EQ(serialize(kinds),
              R"({"Counts":{},"Held":{"instanceID":0},"Ints":[],"Ref":{"instanceID":0},"Text":""})");

    // Negative zero equals zero, so it is not written either.
    kinds.Real = -0.0;
    kinds.Single = -0.0f;
    EXPECT_EQ(serialize(kinds),
              R"({"Counts":{},"Held":{"instanceID":0},"Ints":[],"Ref":{"instanceID":0},"Text":""})");

    SerPart part;
    SerPart held;
    kinds.Flag = true;
    kinds.Int = -1;
    kinds.Long = 1;
    kinds.ULong = 2;
    kinds.Single = 0.25f;
    // NaN compares unequal to zero, so it counts as a value to write.
    kinds.Real = kNaN;
    kinds.Hue = SerHue::Blue;
    // One non-zero component is enough to have the vector written, but its form is an empty
    // object: "Where":{} shows none of the components.
    kinds.Where = glm::vec3(0.0f, 1.0f, 0.0f);
    kinds.Text = "t";
    // The 0 in this list and the 0 under "z" below must both survive, since the zero rule stops at
    // the model's own members.
    kinds.Ints = {0, 3};
    kinds.Counts = {{"z", 0}, {"Y", 1}};
    kinds.Ref = &part;
    kinds.Held = engine::Handle<SerPart>(&held);
    // The ids are read from the two objects, so the expectation does not depend on which numbers
    // they were given.
    const std::string expected =
        R"({"Counts":{"Y":1,"z":0},"Flag":true,"Held":{"instanceID":)" + std::to_string(held.instanceId()) +
        R"(},"Hue":"Blue","Int":-1,"Ints":[0,3],"Long":1,"Real":NaN,"Ref":{"instanceID":)" +
        std::to_string(part.instanceId()) + R"(},"Single":0.25,"Text":"t","ULong":2,"Where":{}})";
    EXPECT_EQ(serialize(kinds), expected);
}

TEST(JsonSerializer, ModelExampleFiles) {
    Models::GameModel game;
    EXPECT_EQ(serialize(game), "{}");
    game.Money = 120;
    game.Level = 3;
    game.Score = 9;
    game.LevelMoney = 4;
    // Score, LevelMoney and State now differ from their defaults, yet the text below must show
    // Level and Money alone.
    game.State = Models::GameState::Game;
    EXPECT_EQ(serialize(game), R"({"Level":3,"Money":120})");
    // A negative number is not zero, so it is written.
    game.BestScore = -2;
    EXPECT_EQ(serialize(game), R"({"BestScore":-2,"Level":3,"Money":120})");

    SerItemModel item;
    item.ItemName = "Cap";
    item.Cost = 50;
    item.IsPurchased = true;
    item.UnlockProgress = 100;
    item.ViewSelected = true;
    EXPECT_EQ(serialize(item), R"({"IsPurchased":true,"UnlockProgress":100})");

    SerInventoryModel inventory;
    EXPECT_EQ(serialize(inventory), R"({"SelectedItems":{}})");
    inventory.Items = {&item};
    // The map stores a pointer, and the item behind it is written in full by the item's own rules:
    // just its non-zero SaveMe members.
    inventory.SelectedItems[SerSlot{0}] = &item;
    EXPECT_EQ(serialize(inventory), R"({"SelectedItems":{"0":{"IsPurchased":true,"UnlockProgress":100}}})");
    SerItemModel other;
    inventory.SelectedItems[SerSlot{12}] = &other;
    inventory.SelectedItems[SerSlot{3}] = nullptr;
    // Keys sort as text, so "12" comes before "3" although the map itself holds slot 3 first. An
    // item whose saved members are all zero gives {}, which stays distinct from the null of an
    // empty slot.
    EXPECT_EQ(serialize(inventory),
              R"({"SelectedItems":{"0":{"IsPurchased":true,"UnlockProgress":100},"12":{},"3":null}})");

    SerAnalyticsModel analytics;
    analytics.GameLauched = analytics.CurrentLevelStarted = analytics.FirstTakenRewardedEver = true;
    // These 18-digit values lie above 2^53 and must go through the integer writer; by the double
    // layout this one would come out as 6.38E+17.
    analytics.GameLauchedTime = 638000000000000000;
    analytics.LastOnlineTime = 638000000010000000;
    analytics.SessionStartTime = 638000000020000000;
    analytics.CurrentLevelStartTime = 638000000030000000;
    analytics.CurrentLevelTotalPlaytime = 12.5;
    analytics.NumSessions = 3;
    // CurrentLevelStarted comes before CurrentLevelStartTime only because case is folded: 'E' is
    // below 'T', whereas an unfolded 'e' (0x65) would sort after 'T' (0x54).
    EXPECT_EQ(serialize(analytics),
              "{\"CurrentLevelStarted\":true,\"CurrentLevelStartTime\":638000000030000000,"
              "\"CurrentLevelTotalPlaytime\":12.5,\"FirstTakenRewardedEver\":true,"
              "\"GameLauched\":true,\"GameLauchedTime\":638000000000000000,"
              "\"LastOnlineTime\":638000000010000000,\"NumSessions\":3,"
              "\"SessionStartTime\":638000000020000000}");
}

TEST(JsonSerializer, SharedObjectsAreWrittenEachTimeButACycleStops) {
    SerNode root;
    SerNode leaf;
    // The same leaf twice in one list is sharing, not a cycle. Both places get the full object, so
    // having met an object before is no reason to cut; it must still be open on the current path.
    root.Children = {&leaf, &leaf};
    EXPECT_EQ(serialize(root), R"({"Children":[{"Children":[]},{"Children":[]}]})");

    // Now root leads to leaf and leaf back to root. While leaf's children are written, root is
    // still being written itself, so null takes its place. Leaf appears twice under root, which
    // gives two nulls and two logged errors.
    leaf.Children = {&root};
    engine::LogCapture log;
    EXPECT_EQ(serialize(root), R"({"Children":[{"Children":[null]},{"Children":[null]}]})");
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2u);
}

// A model file is only useful if it can be read back: a chain of models deeper than the reader takes is
// cut, and the rest of the file stays readable.
TEST(JsonSerializer, NestingIsCutWhereTheReaderWouldRefuseTheFile) {
    // Each node will point at the next element, so the vector must not be resized once the links
    // are set. 300 nodes pass the limit of 256 even if a model counted as a single level.
    std::vector<SerNode> chain(300);
    // The condition stops one short of the end, so the last node stays without children and the
    // chain is no cycle.
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        chain[i].Children = {&chain[i + 1]};
    }
    engine::LogCapture log;
    const std::string text = serialize(chain[0]);
    nlohmann::json parsed;
    std::string error;
    EXPECT_TRUE(engine::JsonReader::parse(text, parsed, error)) << error;
    // A chain has one path, so it is cut in one place and reported once.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("nests deeper than 256 levels"));
    // The cut leaves null where the next model would have been, which keeps the brackets balanced.
    EXPECT_NE(text.find("null"), std::string::npos);
}

// Compares a second call on the same serializer and a call on a new one with the first text, so
// anything a serializer keeps between calls must not show in its output.
TEST(JsonSerializer, SameModelGivesSameText) {
    Models::GameModel game;
    game.Money = 7;
    game.BestScore = 1;
    JsonSerializer serializer;
    const std::string first = serializer.Serialize(game);
    EXPECT_EQ(serializer.Serialize(game), first);
    EXPECT_EQ(JsonSerializer().Serialize(game), first);
}
