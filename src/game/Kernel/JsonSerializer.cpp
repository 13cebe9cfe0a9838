/*
 * Turns engine values and objects into compact JSON by walking them recursively and appending to
 * one string. Both Serialize overloads go through serializeDocument, which resets the nesting
 * state; appendValue then picks the form by the type a value holds and passes maps, records and
 * objects to appendMap and appendObject, which call back into it for their contents. GetMembers
 * supplies an object's sorted, cached members. The depth count, the stack of open objects and the
 * cache belong to the writer, so one instance can write only one document at a time.
 */
#include "game/Kernel/JsonSerializer.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/base/Log.h"
#include "engine/core/data/JsonReader.h"
#include "game/Kernel/JsonText.h"

namespace Kernel {

namespace {

using engine::FieldKind;
using engine::Value;
using engine::FieldFlag::Private;
using engine::FieldFlag::Property;
using engine::FieldFlag::SaveMe;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Ordinal comparison ignoring case: ASCII letters fold to upper case (so '_' sorts after the letters),
// every other byte compares as it is.
bool lessIgnoringCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compares as unsigned, so UTF-8 bytes from 0x80 up sort after ASCII whether or not the
        // platform's char is signed.
        const auto x = static_cast<unsigned char>(upper(a[i]));
        const auto y = static_cast<unsigned char>(upper(b[i]));
        if (x != y) {
            return x < y;
        }
    }
    // A name that is a prefix of another comes first: "Gold" before "GoldMax". Names differing
    // only in case give false both ways, which makes them ties for the stable sorts.
    return a.size() < b.size();
}

// The value at which appendObject leaves a member out. Kinds without a case of their own get an
// empty Value, so for them only a null is left out.
Value zeroValue(const engine::FieldInfo& f) {
    switch (f.kind) {
    case FieldKind::Bool:
        return Value(false);
    case FieldKind::Int32:
        return Value(int32_t{0});
    case FieldKind::Int64:
        return Value(int64_t{0});
    case FieldKind::UInt64:
        return Value(uint64_t{0});
    case FieldKind::Float:
        return Value(0.0f);
    case FieldKind::Double:
        return Value(0.0);
    case FieldKind::Enum:
        return Value(engine::EnumValue{0, f.enumInfo});
    case FieldKind::Vec2:
        return Value(glm::vec2(0.0f));
    case FieldKind::Vec3:
        return Value(glm::vec3(0.0f));
    case FieldKind::Color:
        // Alpha is zero too, so opaque black differs from this default and keeps its entry.
        return Value(engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    case FieldKind::Vec4:
        return Value(glm::vec4(0.0f));
    case FieldKind::Quat:
        // All four components are zero, which is not the identity rotation; an identity quaternion
        // therefore counts as set.
        return Value(glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
    case FieldKind::IVec2:
        return Value(glm::ivec2(0));
    case FieldKind::IVec3:
        return Value(glm::ivec3(0));
    case FieldKind::Curve:
    case FieldKind::Gradient:
    case FieldKind::AssetRef:
    case FieldKind::String:
    case FieldKind::ObjectRef:
    case FieldKind::List:
    case FieldKind::Map:
    case FieldKind::Record:
    case FieldKind::BoundEvent:
        break;
    }
    return Value();
}

void appendQuotedRaw(std::string& out, std::string_view text) {
    out += '"';
    out += text;
    out += '"';
}

} // namespace

const std::vector<GetterMember>& JsonSerializer::GetMembers(const engine::TypeInfo& type) {
    auto found = MembersCache.find(&type);
    if (found != MembersCache.end()) {
        return found->second;
    }
    std::vector<GetterMember> members;
    // Properties before stored fields, each the most derived type's first: the order ties keep.
    for (const bool properties : {true, false}) {
        for (const engine::TypeInfo* t = &type; t; t = t->base()) {
            for (const auto& f : t->ownFields()) {
                // Fields without a getter are skipped, since the writer has no other way to read
                // them.
                if (f.has(SaveMe) && !f.has(Private) && f.has(Property) == properties && f.get) {
                    members.push_back({f.name, &f, zeroValue(f)});
                }
            }
        }
    }
    std::stable_sort(members.begin(), members.end(), [](const GetterMember& a, const GetterMember& b) {
        return lessIgnoringCase(a.Name, b.Name);
    });
    // References to unordered_map elements survive rehashing. appendObject relies on this: while
    // it loops over one type's list, a nested object may add another type to the cache.
    return MembersCache.emplace(&type, std::move(members)).first->second;
}

std::string JsonSerializer::Serialize(const Value& value) {
    return serializeDocument(&value, nullptr);
}

std::string JsonSerializer::Serialize(const engine::Object& obj) {
    return serializeDocument(nullptr, &obj);
}

// Expects a non-null obj or a non-null value; obj wins when both are given. writing_ needs no
// reset, because each appendObject removes what it pushed.
std::string JsonSerializer::serializeDocument(const engine::Value* value, const engine::Object* obj) {
    std::string out;
    out.reserve(128);
    depth_ = 0;
    cutLogged_ = false;
    if (obj) {
        appendObject(out, *obj);
    } else {
        appendValue(out, *value);
    }
    return out;
}

bool JsonSerializer::enter(std::string& out) {
    // One level stays free for the leaves written without entering: references ({"instanceID": n}),
    // vectors and colours ({}).
    if (depth_ < engine::JsonReader::kMaxDepth - 1) {
        // Each true result must be matched by one --depth_ once the container is closed. After
        // false the caller writes nothing more, as the null already stands in for the value.
        ++depth_;
        return true;
    }
    if (!cutLogged_) {
        engine::Log::error("JsonSerializer: a value nests deeper than " +
                           std::to_string(engine::JsonReader::kMaxDepth) +
                           " levels; the deeper part is written as null");
        cutLogged_ = true;
    }
    out += "null";
    return false;
}

void JsonSerializer::appendObject(std::string& out, const engine::Object& obj) {
    // Only objects still open count as a cycle. The same object twice in a list is written out
    // twice, because its first entry has been popped by then.
    if (std::find(writing_.begin(), writing_.end(), &obj) != writing_.end()) {
        engine::Log::error("JsonSerializer: " + obj.typeInfo().name() + " '" + obj.name() +
                           "' refers back to itself; written as null");
        out += "null";
        return;
    }
    if (!enter(out)) {
        return;
    }
    writing_.push_back(&obj);
    out += '{';
    for (const GetterMember& m : GetMembers(obj.typeInfo())) {
        const Value value = m.Get(obj);
        // Tested before the default check, so an unset reference still appears, with instanceID 0.
        // Only references held directly by a member take this short form; one inside a list or map
        // reaches appendValue and is written in full.
        if (m.Type() == FieldKind::ObjectRef) {
            // References are always written, by instance id only.
            const auto* ref = value.tryAs<engine::ObjectRef>();
            out += '"';
            out += m.Name;
            out += "\":{\"instanceID\":";
            JsonText::appendInt(out, ref && ref->object ? ref->object->instanceId() : 0);
            out += "},";
            continue;
        }
        if (value.isNull() || value == m.DefaultValue) {
            continue;
        }
        out += '"';
        out += m.Name;
        out += "\":";
        appendValue(out, value);
        out += ',';
    }
    // Every member leaves a trailing comma, so {"A":1, becomes {"A":1 before the brace closes.
    // With no members written the last character is '{' and nothing is removed.
    if (out.back() == ',') {
        out.pop_back();
    }
    out += '}';
    writing_.pop_back();
    --depth_;
}

void JsonSerializer::appendMap(std::string& out, const engine::ValueMap& map) {
    if (!enter(out)) {
        return;
    }
    // Sorts pointers, so neither keys nor nested values are copied. Keys equal but for case keep
    // the map's own order.
    std::vector<const std::pair<std::string, Value>*> entries;
    entries.reserve(map.size());
    for (const auto& entry : map) {
        entries.push_back(&entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto* a, const auto* b) { return lessIgnoringCase(a->first, b->first); });
    out += '{';
    for (const auto* entry : entries) {
        appendQuotedRaw(out, entry->first);
        out += ':';
        appendValue(out, entry->second);
        out += ',';
    }
    if (out.back() == ',') {
        out.pop_back();
    }
    out += '}';
    --depth_;
}

void JsonSerializer::appendValue(std::string& out, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                out += "null";
            } else if constexpr (std::is_same_v<V, engine::ValueList>) {
                if (!enter(out)) {
                    return;
                }
                out += '[';
                for (size_t i = 0; i < v.size(); ++i) {
                    if (i > 0) {
                        out += ',';
                    }
                    appendValue(out, v[i]);
                }
                out += ']';
                --depth_;
            } else if constexpr (std::is_same_v<V, std::string>) {
                JsonText::appendString(out, v);
            } else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t>) {
                JsonText::appendInt(out, v);
            } else if constexpr (std::is_same_v<V, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, float>) {
                // Floats keep their own overload for the shortest digits: 0.1f gives 0.1, while
                // widened to double it would give 0.10000000149011612.
                JsonText::appendFloat(out, v);
            } else if constexpr (std::is_same_v<V, double>) {
                JsonText::appendDouble(out, v);
            } else if constexpr (std::is_same_v<V, engine::EnumValue>) {
                // Enums are always JSON strings: the name if the value has one, otherwise the
                // number in quotes, so an unnamed 7 becomes "7".
                const std::string* name = v.info ? v.info->nameOf(v.value) : nullptr;
                if (name) {
                    JsonText::appendString(out, *name);
                } else {
                    out += '"';
                    JsonText::appendInt(out, v.value);
                    out += '"';
                }
            } else if constexpr (std::is_same_v<V, uint64_t>) {
                // Kept apart from the signed integers, since values above the int64_t maximum
                // would come out negative through appendInt.
                JsonText::appendUInt(out, v);
            } else if constexpr (std::is_same_v<V, engine::ObjectRef>) {
                if (v.object) {
                    appendObject(out, *v.object);
                } else {
                    out += "null";
                }
            } else if constexpr (std::is_same_v<V, engine::AssetName>) {
                JsonText::appendString(out, v.name);
            } else if constexpr (std::is_same_v<V, engine::ValueMap>) {
                appendMap(out, v);
            } else if constexpr (std::is_same_v<V, engine::RecordValue>) {
                // A record is written like a map of its fields, so its members sort like an object's.
                appendMap(out, v.fields);
            } else {
                // Vectors and colours have no SaveMe members of their own.
                out += "{}";
            }
        },
        value.data);
}

} // namespace Kernel
