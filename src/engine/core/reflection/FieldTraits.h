/*
 * Converts C++ member types to and from the boxed Value and describes them for the field tables.
 * The compiler picks a FieldTraits specialization by member type, and a type without one does not
 * compile where it is used. Lists, maps and records call the traits of what they hold, so nested
 * types are converted level by level. Each `from` defined here checks first and assigns last: on
 * false the target keeps its old value, and containers rely on this by filling a local copy.
 * describeKinds walks the same traits to fill a FieldInfo, so description and conversion follow
 * the same specialization.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/base/Function.h"
#include "engine/core/objects/BoundEvent.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/reflection/EnumInfo.h"
#include "engine/core/reflection/FieldInfo.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/core/reflection/Value.h"

namespace engine {

// ---- conversion of member types to and from Value ----

template <class M, class = void> struct FieldTraits;

// Strict both ways: a number is not read as a bool here, and numberFromValue does not try bool, so
// 1 and true are never interchanged.
template <> struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static Value to(const bool& v) { return Value(v); }
    static bool from(const Value& v, bool& out) {
        if (auto p = v.tryAs<bool>()) {
            out = *p;
            return true;
        }
        return false;
    }
};

// One number converted to another type only when it fits: an integer within the target's range, a
// floating-point value that is whole and in range for an integer, and finite values within a float's range
// (NaN and infinities pass to floating-point types). What does not fit is refused, never cut or wrapped.
template <class N, class S> bool numberFits(S source, N& out) {
    if constexpr (std::is_integral_v<N> && std::is_integral_v<S>) {
        // Compares by value across signed and unsigned: -1 does not fit uint64_t, where a plain
        // cast would turn it into 18446744073709551615.
        if (!std::in_range<N>(source)) {
            return false;
        }
    } else if constexpr (std::is_integral_v<N>) {
        // Powers of two, exact as doubles: lowest <= source < limit.
        const double lowest = static_cast<double>(std::numeric_limits<N>::min());
        // One past the maximum, excluded by >= below. The maximum itself would not do: for
        // int64_t, 2^63 - 1 rounds up to 2^63 as a double, so a test against it would let 2^63
        // through to an undefined cast. For int32_t, digits is 31 and the limit 2147483648.
        const double limit = std::ldexp(1.0, std::numeric_limits<N>::digits);
        const double d = static_cast<double>(source);
        // NaN and infinities must be refused before the cast, as converting them to an integer is
        // undefined. For int32_t, 3.0 passes, 3.5 fails trunc and 2147483648.0 fails the limit.
        if (!std::isfinite(d) || std::trunc(d) != d || d < lowest || d >= limit) {
            return false;
        }
    } else if constexpr (std::is_floating_point_v<S> && sizeof(N) < sizeof(S)) {
        // Reached when narrowing, as from double to float. Only the range is checked, not
        // precision: 0.1 is rounded to the nearest float, while 1e39 is refused.
        if (std::isfinite(source) && std::abs(source) > static_cast<S>(std::numeric_limits<N>::max())) {
            return false;
        }
    }
    out = static_cast<N>(source);
    return true;
}

// Tries the five number kinds in turn, so a field accepts a number boxed as another type as long
// as numberFits agrees: a double 5.0 sets an int32_t field. Null, bools, strings and other kinds
// return false.
template <class N> bool numberFromValue(const Value& v, N& out) {
    if (auto p = v.tryAs<int32_t>()) {
        return numberFits(*p, out);
    }
    if (auto q = v.tryAs<int64_t>()) {
        return numberFits(*q, out);
    }
    if (auto u = v.tryAs<uint64_t>()) {
        return numberFits(*u, out);
    }
    if (auto f = v.tryAs<float>()) {
        return numberFits(*f, out);
    }
    if (auto d = v.tryAs<double>()) {
        return numberFits(*d, out);
    }
    return false;
}

// Boxing keeps the member's own type, while reading goes through numberFromValue and takes any
// number kind that fits.
#define ENGINE_NUMBER_TRAITS(Type, Kind)                                                                     \
    template <> struct FieldTraits<Type> {                                                                   \
        static constexpr FieldKind kind = FieldKind::Kind;                                                   \
        static Value to(const Type& v) { return Value(v); }                                                  \
        static bool from(const Value& v, Type& out) { return numberFromValue(v, out); }                      \
    };
ENGINE_NUMBER_TRAITS(int32_t, Int32)
ENGINE_NUMBER_TRAITS(int64_t, Int64)
ENGINE_NUMBER_TRAITS(uint64_t, UInt64)
ENGINE_NUMBER_TRAITS(float, Float)
ENGINE_NUMBER_TRAITS(double, Double)
#undef ENGINE_NUMBER_TRAITS

template <class S> struct PlainTraits {
    // Shared by the types that Value stores as they are. Reading needs exactly the type S, with no
    // conversion between similar ones: a glm::vec3 does not set a Color or a glm::vec4. The
    // derived traits add only their kind, which must match the storage type paired with it in
    // ENGINE_FIELD_KINDS.
    static Value to(const S& v) { return Value(v); }
    static bool from(const Value& v, S& out) {
        if (auto p = v.tryAs<S>()) {
            out = *p;
            return true;
        }
        return false;
    }
};
template <> struct FieldTraits<std::string> : PlainTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
};
template <> struct FieldTraits<glm::vec2> : PlainTraits<glm::vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
};
template <> struct FieldTraits<glm::vec3> : PlainTraits<glm::vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
};
template <> struct FieldTraits<Color> : PlainTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
};
template <> struct FieldTraits<glm::vec4> : PlainTraits<glm::vec4> {
    static constexpr FieldKind kind = FieldKind::Vec4;
};
template <> struct FieldTraits<glm::quat> : PlainTraits<glm::quat> {
    static constexpr FieldKind kind = FieldKind::Quat;
};
template <> struct FieldTraits<glm::ivec2> : PlainTraits<glm::ivec2> {
    static constexpr FieldKind kind = FieldKind::IVec2;
};
template <> struct FieldTraits<glm::ivec3> : PlainTraits<glm::ivec3> {
    static constexpr FieldKind kind = FieldKind::IVec3;
};
template <> struct FieldTraits<Curve> : PlainTraits<Curve> {
    static constexpr FieldKind kind = FieldKind::Curve;
};
template <> struct FieldTraits<Gradient> : PlainTraits<Gradient> {
    static constexpr FieldKind kind = FieldKind::Gradient;
};

// The asset kind is part of the member's type, so it is written into the boxed AssetName and
// checked again on reading; the member itself holds just the name.
template <AssetKind K> struct FieldTraits<AssetRef<K>> {
    static constexpr FieldKind kind = FieldKind::AssetRef;
    static constexpr AssetKind assetKind = K;
    static Value to(const AssetRef<K>& v) { return Value(AssetName{K, v.name}); }
    // Only a name of the same kind, or a plain name, and only a well-formed one.
    static bool from(const Value& v, AssetRef<K>& out) {
        // Points into `v` while the source is chosen. It stays null for a value of an unsuitable
        // type and for an AssetName of another kind, which the test below then refuses.
        const std::string* name = nullptr;
        if (auto a = v.tryAs<AssetName>(); a && a->kind == K) {
            name = &a->name;
        } else if (auto s = v.tryAs<std::string>()) {
            name = s;
        } else if (v.isNull()) {
            // A null value clears the reference and counts as success, without going through
            // wellFormed.
            out.name.clear();
            return true;
        }
        if (!name || !AssetName::wellFormed(*name)) {
            return false;
        }
        out.name = *name;
        return true;
    }
};

// Covers scoped and unscoped enumerations alike. Boxing widens the number to int64_t and adds the
// name table, or null when the enumeration is not described.
template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static const EnumInfo* info() {
        if constexpr (DescribedEnum<E>) {
            return &enumInfoOf<E>();
        } else {
            return nullptr;
        }
    }
    static Value to(const E& v) { return Value(EnumValue{static_cast<int64_t>(v), info()}); }
    static bool from(const Value& v, E& out) {
        if (auto p = v.tryAs<EnumValue>()) {
            return fromNumber(p->value, out);
        }
        // Only signed integers are read as enumeration numbers; uint64_t and floating-point values
        // fall through to the refusal, even when whole.
        if (v.is<int32_t>() || v.is<int64_t>()) {
            int64_t n = 0;
            return numberFromValue(v, n) && fromNumber(n, out);
        }
        // Text needs a name table, so an enumeration without one refuses strings. A name that is
        // not found is refused too, and is not tried as a number.
        if (auto s = v.tryAs<std::string>(); s && info()) {
            if (auto found = info()->valueOf(*s)) {
                return fromNumber(*found, out);
            }
        }
        return false;
    }
    // A number names a value (or, for flags, a combination of values) and fits the underlying type.
    static bool fromNumber(int64_t n, E& out) {
        std::underlying_type_t<E> raw{};
        // The width is checked before the names: with a uint8_t underlying type 300 is refused,
        // not wrapped to 44. Without a name table any number that fits the underlying type passes.
        if (!numberFits(n, raw) || (info() && !info()->accepts(n))) {
            return false;
        }
        out = static_cast<E>(raw);
        return true;
    }
};

// Shared by raw pointers and handles. A null value and an ObjectRef without an object both mean
// "no object" and succeed with null, so false is left for a value of another kind or an object of
// the wrong type.
template <class U> bool objectFromValue(const Value& v, U*& out) {
    if (v.isNull()) {
        out = nullptr;
        return true;
    }
    auto p = v.tryAs<ObjectRef>();
    if (!p) {
        return false;
    }
    if (!p->object) {
        out = nullptr;
        return true;
    }
    // The runtime type decides: an object that is neither a U nor derived from it is refused
    // instead of being stored as null, which would look like an empty reference.
    U* cast = dynamic_cast<U*>(p->object);
    if (!cast) {
        return false;
    }
    out = cast;
    return true;
}

template <class U> struct FieldTraits<U*, std::enable_if_t<std::is_base_of_v<Object, U>>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static const TypeInfo* refType() { return &U::staticType(); }
    static Value to(U* const& v) { return Value(ObjectRef{v}); }
    static bool from(const Value& v, U*& out) { return objectFromValue(v, out); }
};

template <class U> struct FieldTraits<Handle<U>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static const TypeInfo* refType() { return &U::staticType(); }
    static Value to(const Handle<U>& v) { return Value(ObjectRef{v.get()}); }
    static bool from(const Value& v, Handle<U>& out) {
        // Read into a plain pointer first, so a refused value leaves the handle as it was. An
        // empty reference succeeds and gives a handle made from null.
        U* p = nullptr;
        if (!objectFromValue(v, p)) {
            return false;
        }
        out = Handle<U>(p);
        return true;
    }
};

// Bound events: the calls as values (BoundEvent.cpp). A target must be a scene object or empty, and a call
// carries at most one argument.
template <> struct FieldTraits<BoundEvent> {
    static constexpr FieldKind kind = FieldKind::BoundEvent;
    static Value to(const BoundEvent& event);
    static bool from(const Value& v, BoundEvent& out);
};

// The element type needs FieldTraits of its own and a default constructor, as reading creates all
// elements before filling them.
template <class X> struct FieldTraits<std::vector<X>> {
    static constexpr FieldKind kind = FieldKind::List;
    static Value to(const std::vector<X>& v) {
        ValueList list;
        list.reserve(v.size());
        for (const auto& e : v) {
            list.push_back(FieldTraits<X>::to(e));
        }
        return Value(std::move(list));
    }
    static bool from(const Value& v, std::vector<X>& out) {
        auto p = v.tryAs<ValueList>();
        if (!p) {
            return false;
        }
        // Filled aside and moved in at the end: if the third of five elements does not fit, the
        // whole list is refused and `out` keeps its former contents. An empty list is valid and
        // empties the target.
        std::vector<X> result(p->size());
        for (size_t i = 0; i < p->size(); ++i) {
            if (!FieldTraits<X>::from((*p)[i], result[i])) {
                return false;
            }
        }
        out = std::move(result);
        return true;
    }
};

// Map keys: strings as they are, enumerations by name (or number when unnamed), integers as decimal.
template <class K> std::string mapKeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        if (auto info = FieldTraits<K>::info()) {
            return info->nameOrNumber(static_cast<int64_t>(key));
        }
        return std::to_string(static_cast<int64_t>(key));
    } else {
        return std::to_string(key);
    }
}

// The reverse of mapKeyText. An enumeration key is tried as a name first and then as a decimal
// number, so both spellings are read even when names exist.
template <class K> bool mapKeyFromText(const std::string& text, K& out) {
    if constexpr (std::is_same_v<K, std::string>) {
        out = text;
        return true;
    } else {
        if constexpr (std::is_enum_v<K>) {
            if (auto info = FieldTraits<K>::info()) {
                if (auto v = info->valueOf(text)) {
                    out = static_cast<K>(*v);
                    return true;
                }
            }
        }
        try {
            size_t used = 0;
            long long n = std::stoll(text, &used);
            // stoll stops at the first character that is not a digit, so the count of characters
            // used must cover the whole text: "12" gives 12, while "12x" uses 2 of 3 and is
            // refused.
            if (used != text.size()) {
                return false;
            }
            if constexpr (std::is_enum_v<K>) {
                return FieldTraits<K>::fromNumber(n, out);
            } else {
                return numberFits(n, out);
            }
        } catch (...) {
            // stoll throws on text without a number, the empty string included, and on numbers
            // beyond long long; both become an ordinary refusal.
            return false;
        }
    }
}

// A ValueMap is a sequence of text and value pairs, written in the map's own key order. The
// comparator C is part of the match, so maps with a custom order are covered too.
template <class K, class V, class C> struct FieldTraits<std::map<K, V, C>> {
    static constexpr FieldKind kind = FieldKind::Map;
    static Value to(const std::map<K, V, C>& m) {
        ValueMap out;
        out.reserve(m.size());
        for (const auto& [k, v] : m) {
            out.emplace_back(mapKeyText(k), FieldTraits<V>::to(v));
        }
        return Value(std::move(out));
    }
    static bool from(const Value& v, std::map<K, V, C>& out) {
        auto p = v.tryAs<ValueMap>();
        if (!p) {
            return false;
        }
        std::map<K, V, C> result;
        for (const auto& [text, value] : *p) {
            K key{};
            V element{};
            if (!mapKeyFromText(text, key) || !FieldTraits<V>::from(value, element)) {
                return false;
            }
            // When two texts give the same key, as "7" and "07" do for integers, the later entry
            // replaces the earlier one.
            result[key] = std::move(element);
        }
        out = std::move(result);
        return true;
    }
};

// ---- records: plain value types with a field table of their own ----

template <class R>
concept EngineRecord = requires {
    R::isEngineRecord;
};

// Typed access to one field of a record; the table's FieldInfo describes it, this reaches it.
template <class R> struct RecordMember {
    std::string name;
    Function<Value(const R&)> get;
    Function<bool(R&, const Value&)> set;
};

// A record type's members, base fields first, each type's in declaration order (filled with its table).
template <class R> std::vector<RecordMember<R>>& recordMembers() {
    // One list per record type for the whole program, created on the first call. Callers get the
    // list itself, so what is added through the reference is seen by every later conversion of R.
    static std::vector<RecordMember<R>> members;
    return members;
}

// Selected for types that have an isEngineRecord member. Boxing writes every member in table
// order, along with the record's type, which `from` uses to tell a derived record from a stranger.
template <class R> struct FieldTraits<R, std::enable_if_t<EngineRecord<R>>> {
    static constexpr FieldKind kind = FieldKind::Record;
    static const TypeInfo* recordType() { return &R::staticType(); }
    static Value to(const R& r) {
        RecordValue out{recordType(), {}};
        for (const auto& m : recordMembers<R>()) {
            out.fields.emplace_back(m.name, m.get(r));
        }
        return Value(std::move(out));
    }
    // Starts from a default record and assigns the fields the value names. A value of a derived record
    // gives its base part; a name the record does not have, or a field that does not fit, refuses it all.
    static bool from(const Value& v, R& out);
};

template <class R> bool FieldTraits<R, std::enable_if_t<EngineRecord<R>>>::from(const Value& v, R& out) {
    auto p = v.tryAs<RecordValue>();
    // A value without a type is accepted and judged by its field names alone; a typed one must be
    // R or derive from it.
    if (!p || (p->type && !p->type->isA(*recordType()))) {
        return false;
    }
    const bool derived = p->type && p->type != recordType();
    const auto& members = recordMembers<R>();
    // Fields the value does not name end up with R's defaults, not with what `out` held before:
    // reading replaces the record and does not merge into it.
    R result{};
    for (const auto& field : p->fields) {
        const std::string& name = field.first;
        const Value& value = field.second;
        auto m = std::find_if(members.begin(), members.end(), [&](const auto& e) { return e.name == name; });
        if (m == members.end()) {
            // A derived record naturally carries fields that R lacks, so these are skipped. For R
            // itself or an untyped value, an unknown name refuses the whole record.
            if (derived) {
                continue;
            }
            return false;
        }
        // A name that appears twice is set twice, and the last value stays.
        if (!m->set(result, value)) {
            return false;
        }
    }
    out = std::move(result);
    return true;
}

// Declared ahead because describeElementKinds and describeKinds call each other, one level of
// nesting at a time.
template <class M> void describeKinds(FieldInfo& f);

// The elements of a list, or the values of a map. A list or map inside gets a description of its own.
template <class X> void describeElementKinds(FieldInfo& f) {
    using Tr = FieldTraits<X>;
    f.elementKind = Tr::kind;
    if constexpr (Tr::kind == FieldKind::List || Tr::kind == FieldKind::Map) {
        auto element = std::make_shared<FieldInfo>();
        // Set before describing the inside, because a deeper list or map copies its name from this
        // description in turn. For a vector of maps from string to float, `f` gets elementKind
        // Map, and `element` has kind Map with elementKind Float.
        element->name = f.name;
        describeKinds<X>(*element);
        f.element = std::move(element);
    }
    if constexpr (Tr::kind == FieldKind::ObjectRef) {
        f.elementRefType = Tr::refType();
    } else if constexpr (Tr::kind == FieldKind::Enum) {
        f.elementEnum = Tr::info();
    } else if constexpr (Tr::kind == FieldKind::Record) {
        // recordType and assetKind serve both a field and its elements; `kind` tells which is
        // meant, and they cannot clash since a field is either a single value or a container.
        f.recordType = Tr::recordType();
    } else if constexpr (Tr::kind == FieldKind::AssetRef) {
        f.assetKind = Tr::assetKind;
    }
}

// Writes only the entries that apply to M's kind and leaves the rest alone, so `f` should come in
// with its defaults; a name already set is kept.
template <class M> void describeKinds(FieldInfo& f) {
    using Tr = FieldTraits<M>;
    f.kind = Tr::kind;
    if constexpr (Tr::kind == FieldKind::ObjectRef) {
        f.refType = Tr::refType();
    } else if constexpr (Tr::kind == FieldKind::Enum) {
        f.enumInfo = Tr::info();
    } else if constexpr (Tr::kind == FieldKind::Record) {
        f.recordType = Tr::recordType();
    } else if constexpr (Tr::kind == FieldKind::AssetRef) {
        f.assetKind = Tr::assetKind;
    } else if constexpr (Tr::kind == FieldKind::List) {
        describeElementKinds<typename M::value_type>(f);
    } else if constexpr (Tr::kind == FieldKind::Map) {
        using K = typename M::key_type;
        describeElementKinds<typename M::mapped_type>(f);
        if constexpr (std::is_enum_v<K>) {
            f.keyEnum = FieldTraits<K>::info();
        }
        // Must follow the keyEnum assignment, which it reads: a described enumeration gives
        // keyEnum and false, an undescribed one null and true, an integer key true, and a string
        // key false.
        f.integerKeys = (std::is_integral_v<K> || std::is_enum_v<K>)&&!f.keyEnum;
    }
}

} // namespace engine
