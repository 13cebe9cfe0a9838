#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Handle.h"
#include "engine/core/MemberAttribute.h"
#include "engine/core/SharedObject.h"
#include "engine/core/Value.h"

namespace engine {

// The declared type of a field, as data loading, persistence and the console see it.
enum class FieldKind {
    Bool,
    Int32,
    Int64,
    UInt64,
    Float,
    Double,
    String,
    Enum,
    Vec2,
    Vec3,
    Color,
    ObjectRef,
    List,
    Map,
    Record // a plain value type with its own field table (ENGINE_RECORD)
};

namespace FieldFlag {
inline constexpr uint32_t Setting = 1u << 0;  // loaded from scene and asset data
inline constexpr uint32_t SaveMe = 1u << 1;   // written to the model file
inline constexpr uint32_t Console = 1u << 2;  // listed by the debug console
inline constexpr uint32_t Private = 1u << 3;  // not public (the model reader skips it)
inline constexpr uint32_t Property = 1u << 4; // a getter/setter pair rather than a stored field
inline constexpr uint32_t ReadOnly = 1u << 5; // no setter
} // namespace FieldFlag

class TypeInfo;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int32;
    uint32_t flags = 0;
    const TypeInfo* refType = nullptr;        // ObjectRef: the type the reference must have
    const EnumInfo* enumInfo = nullptr;       // Enum
    FieldKind elementKind = FieldKind::Int32; // List and Map values
    const TypeInfo* elementRefType = nullptr;
    const EnumInfo* keyEnum = nullptr;     // Map with enumeration keys
    const EnumInfo* elementEnum = nullptr; // List and Map values of an enumeration
    bool integerKeys = false;              // Map keyed by an integer or an enumeration without names
    const TypeInfo* recordType = nullptr;  // Record, and List and Map values of a record
    std::function<Value(const Object&)> get;
    // Returns false (and leaves the field unchanged) when the value does not fit the field.
    std::function<bool(Object&, const Value&)> set;

    bool has(uint32_t flag) const { return (flags & flag) != 0; }

    // Data attached with TypeBuilder::attach, in order; the first of type A, or null.
    MemberAttributes attributes;
    template <class A> const A* attribute() const { return findAttribute<A>(attributes); }
};

// A parameterless operation of a type (scripted runs and the console invoke it by name). It may return a
// field value (bool, numbers, strings, enumerations, ...) or a shared object (SharedObject).
struct OperationInfo {
    std::string name;
    uint32_t flags = 0;
    std::string key; // console shortcut, may be empty
    // Runs the operation, dropping its result.
    std::function<void(Object&)> invoke;
    // True when the operation has a result (either kind below).
    bool returnsValue = false;
    // Runs the operation; its result as a field value, null when it has none or returns a shared object.
    std::function<Value(Object&)> call;
    // Set only for operations returning a shared object: runs it and hands out the object.
    std::function<std::shared_ptr<const SharedObject>(Object&)> share;
    // Operations with arguments (scripted runs pass them): one description per parameter, for converting
    // text to values, and `callWith`, false when an argument does not fit. `invoke` and `call` are empty
    // for them.
    std::vector<FieldInfo> parameters;
    std::function<bool(Object&, const ValueList&)> callWith;

    MemberAttributes attributes;
    template <class A> const A* attribute() const { return findAttribute<A>(attributes); }
};

// One table per type: name, base, factory, fields and operations. The same table serves scene
// loading, model files, template cloning and the console.
class TypeInfo {
public:
    const std::string& name() const { return name_; }
    const TypeInfo* base() const { return base_; }
    bool isA(const TypeInfo& other) const;

    bool creatable() const { return static_cast<bool>(factory_); }
    std::unique_ptr<Object> create() const { return factory_ ? factory_() : nullptr; }

    // Own fields first searched, then the bases'.
    const FieldInfo* findField(std::string_view name) const;
    // Base fields first, each type's in declaration order.
    std::vector<const FieldInfo*> allFields() const;
    const OperationInfo* findOperation(std::string_view name) const;
    std::vector<const OperationInfo*> allOperations() const;

    const std::vector<FieldInfo>& ownFields() const { return fields_; }
    const std::vector<OperationInfo>& ownOperations() const { return operations_; }

    // Components: execution order and which lifecycle callbacks the type overrides.
    int executionOrder() const { return executionOrder_; }
    uint32_t callbacks() const { return callbacks_; }

    template <class T> static const TypeInfo& of(const char* name);
    // The table of a record (ENGINE_RECORD): fields only, nothing to create or call.
    template <class T> static const TypeInfo& ofRecord(const char* name);
    bool isRecord() const { return record_; }

    // Adjusted by the owning layer's type-trait hook (see Component::fillTypeTraits).
    int executionOrder_ = 0;
    uint32_t callbacks_ = 0;

private:
    template <class T> friend class TypeBuilder;
    std::string name_;
    const TypeInfo* base_ = nullptr;
    std::function<std::unique_ptr<Object>()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    bool record_ = false;
};

// Every described type, by name; data files name types through it.
class TypeRegistry {
public:
    static const TypeInfo* find(std::string_view name);
    static void add(const TypeInfo& type);
    static std::vector<const TypeInfo*> all();
};

// ---- conversion of member types to and from Value ----

template <class M, class = void> struct FieldTraits;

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

template <class N> bool numberFromValue(const Value& v, N& out) {
    if (auto p = v.tryAs<int32_t>()) {
        out = static_cast<N>(*p);
    } else if (auto q = v.tryAs<int64_t>()) {
        out = static_cast<N>(*q);
    } else if (auto u = v.tryAs<uint64_t>()) {
        out = static_cast<N>(*u);
    } else if (auto f = v.tryAs<float>()) {
        out = static_cast<N>(*f);
    } else if (auto d = v.tryAs<double>()) {
        out = static_cast<N>(*d);
    } else {
        return false;
    }
    return true;
}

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
            out = static_cast<E>(p->value);
            return true;
        }
        int64_t n = 0;
        if (v.is<int32_t>() || v.is<int64_t>()) {
            numberFromValue(v, n);
            out = static_cast<E>(n);
            return true;
        }
        if (auto s = v.tryAs<std::string>(); s && info()) {
            if (auto found = info()->valueOf(*s)) {
                out = static_cast<E>(*found);
                return true;
            }
        }
        return false;
    }
};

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
        U* p = nullptr;
        if (!objectFromValue(v, p)) {
            return false;
        }
        out = Handle<U>(p);
        return true;
    }
};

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
            if (auto n = info->nameOf(static_cast<int64_t>(key))) {
                return *n;
            }
        }
        return std::to_string(static_cast<int64_t>(key));
    } else {
        return std::to_string(key);
    }
}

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
            if (used != text.size()) {
                return false;
            }
            out = static_cast<K>(n);
            return true;
        } catch (...) {
            return false;
        }
    }
}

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
    std::function<Value(const R&)> get;
    std::function<bool(R&, const Value&)> set;
};

// A record type's members, base fields first, each type's in declaration order (filled with its table).
template <class R> std::vector<RecordMember<R>>& recordMembers() {
    static std::vector<RecordMember<R>> members;
    return members;
}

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
    if (!p || (p->type && !p->type->isA(*recordType()))) {
        return false;
    }
    const bool derived = p->type && p->type != recordType();
    const auto& members = recordMembers<R>();
    R result{};
    for (const auto& [name, value] : p->fields) {
        auto m = std::find_if(members.begin(), members.end(), [&](const auto& e) { return e.name == name; });
        if (m == members.end()) {
            if (derived) {
                continue;
            }
            return false;
        }
        if (!m->set(result, value)) {
            return false;
        }
    }
    out = std::move(result);
    return true;
}

template <class M> void describeKinds(FieldInfo& f) {
    using Tr = FieldTraits<M>;
    f.kind = Tr::kind;
    if constexpr (Tr::kind == FieldKind::ObjectRef) {
        f.refType = Tr::refType();
    } else if constexpr (Tr::kind == FieldKind::Enum) {
        f.enumInfo = Tr::info();
    } else if constexpr (Tr::kind == FieldKind::Record) {
        f.recordType = Tr::recordType();
    } else if constexpr (Tr::kind == FieldKind::List) {
        using X = typename M::value_type;
        f.elementKind = FieldTraits<X>::kind;
        if constexpr (FieldTraits<X>::kind == FieldKind::ObjectRef) {
            f.elementRefType = FieldTraits<X>::refType();
        } else if constexpr (FieldTraits<X>::kind == FieldKind::Enum) {
            f.elementEnum = FieldTraits<X>::info();
        } else if constexpr (FieldTraits<X>::kind == FieldKind::Record) {
            f.recordType = FieldTraits<X>::recordType();
        }
    } else if constexpr (Tr::kind == FieldKind::Map) {
        using K = typename M::key_type;
        using V = typename M::mapped_type;
        f.elementKind = FieldTraits<V>::kind;
        if constexpr (FieldTraits<V>::kind == FieldKind::ObjectRef) {
            f.elementRefType = FieldTraits<V>::refType();
        } else if constexpr (FieldTraits<V>::kind == FieldKind::Enum) {
            f.elementEnum = FieldTraits<V>::info();
        } else if constexpr (FieldTraits<V>::kind == FieldKind::Record) {
            f.recordType = FieldTraits<V>::recordType();
        }
        if constexpr (std::is_enum_v<K>) {
            f.keyEnum = FieldTraits<K>::info();
        }
        f.integerKeys = (std::is_integral_v<K> || std::is_enum_v<K>)&&!f.keyEnum;
    }
}

// Filled by a type's static describe(TypeBuilder<T>&).
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member, uint32_t flags = FieldFlag::Setting) {
        FieldInfo f;
        f.name = std::move(name);
        f.flags = flags;
        describeKinds<M>(f);
        if constexpr (EngineRecord<T>) {
            // A record is no object: its fields are reached through the record, never through get/set.
            recordMembers<T>().push_back(
                {f.name, [member](const T& r) { return FieldTraits<M>::to(r.*member); },
                 [member](T& r, const Value& v) { return FieldTraits<M>::from(v, r.*member); }});
        } else {
            f.get = [member](const Object& o) {
                return FieldTraits<M>::to(static_cast<const T&>(o).*member);
            };
            f.set = [member](Object& o, const Value& v) {
                return FieldTraits<M>::from(v, static_cast<T&>(o).*member);
            };
        }
        info_.fields_.push_back(std::move(f));
        last_ = Last::Field;
        return *this;
    }

    // A getter/setter pair; pass a null setter for a read-only property.
    template <class M>
    TypeBuilder& property(std::string name, M (T::*getter)() const, void (T::*setter)(M),
                          uint32_t flags = 0) {
        FieldInfo f;
        f.name = std::move(name);
        f.flags = flags | FieldFlag::Property | (setter ? 0u : FieldFlag::ReadOnly);
        describeKinds<std::remove_cvref_t<M>>(f);
        f.get = [getter](const Object& o) {
            return FieldTraits<std::remove_cvref_t<M>>::to((static_cast<const T&>(o).*getter)());
        };
        if (setter) {
            f.set = [setter](Object& o, const Value& v) {
                std::remove_cvref_t<M> value{};
                if (!FieldTraits<std::remove_cvref_t<M>>::from(v, value)) {
                    return false;
                }
                (static_cast<T&>(o).*setter)(value);
                return true;
            };
        }
        info_.fields_.push_back(std::move(f));
        last_ = Last::Field;
        return *this;
    }

    TypeBuilder& operation(std::string name, void (T::*fn)(), uint32_t flags = 0, std::string key = {}) {
        OperationInfo op;
        op.name = std::move(name);
        op.flags = flags;
        op.key = std::move(key);
        op.invoke = [fn](Object& o) { (static_cast<T&>(o).*fn)(); };
        op.call = [fn](Object& o) {
            (static_cast<T&>(o).*fn)();
            return Value();
        };
        info_.operations_.push_back(std::move(op));
        last_ = Last::Operation;
        return *this;
    }

    // A method with arguments of field-table types, without a result:
    //     t.operation("NextLevel", &GameController::NextLevel, {"showInterstitial"});
    template <class... A>
    requires(sizeof...(A) > 0) TypeBuilder& operation(std::string name, void (T::*fn)(A...),
                                                      std::vector<std::string> parameterNames = {}) {
        OperationInfo op;
        op.name = std::move(name);
        size_t i = 0;
        (op.parameters.push_back(parameter<std::remove_cvref_t<A>>(parameterNames, i++)), ...);
        op.callWith = [fn](Object& o, const ValueList& args) {
            return callWithArguments(static_cast<T&>(o), fn, args, std::index_sequence_for<A...>{});
        };
        info_.operations_.push_back(std::move(op));
        last_ = Last::Operation;
        return *this;
    }

    // A parameterless method with a result (const or not): a field value, or a shared pointer to a
    // SharedObject, which `share` hands out.
    template <class Fn>
    requires std::is_member_function_pointer_v<Fn> && std::is_invocable_v<Fn, T&> &&
        (!std::is_void_v<std::invoke_result_t<Fn, T&>>)TypeBuilder& operation(std::string name, Fn fn,
                                                                              uint32_t flags = 0,
                                                                              std::string key = {}) {
        using R = std::remove_cvref_t<std::invoke_result_t<Fn, T&>>;
        OperationInfo op;
        op.name = std::move(name);
        op.flags = flags;
        op.key = std::move(key);
        op.returnsValue = true;
        op.invoke = [fn](Object& o) { (void)(static_cast<T&>(o).*fn)(); };
        if constexpr (SharedResult<R>::value) {
            op.call = [fn](Object& o) {
                (void)(static_cast<T&>(o).*fn)();
                return Value();
            };
            op.share = [fn](Object& o) -> std::shared_ptr<const SharedObject> {
                return (static_cast<T&>(o).*fn)();
            };
        } else {
            static_assert(
                requires { FieldTraits<R>::kind; },
                "an operation returns a field value or a std::shared_ptr to a SharedObject");
            op.call = [fn](Object& o) { return FieldTraits<R>::to((static_cast<T&>(o).*fn)()); };
        }
        info_.operations_.push_back(std::move(op));
        last_ = Last::Operation;
        return *this;
    }

    // Attaches data to the member declared just before (field, property or operation):
    //     t.operation("Jump", &Probe::Jump).attach(SomeMark("Jump"));
    // At most one attribute of each type per member.
    TypeBuilder& attach(std::shared_ptr<const MemberAttribute> attribute) {
        assert(attribute && "attach needs an attribute");
        assert(last_ != Last::None && "attach follows the member it belongs to");
        if (!attribute || last_ == Last::None) {
            return *this;
        }
        MemberAttributes& list =
            last_ == Last::Field ? info_.fields_.back().attributes : info_.operations_.back().attributes;
        for ([[maybe_unused]] const auto& existing : list) {
            assert(typeid(*existing) != typeid(*attribute) && "one attribute of a type per member");
        }
        list.push_back(std::move(attribute));
        return *this;
    }
    template <class A>
    requires std::is_base_of_v<MemberAttribute, A> TypeBuilder& attach(A attribute) {
        return attach(std::make_shared<const A>(std::move(attribute)));
    }

    TypeInfo& info() { return info_; }

private:
    template <class P> static FieldInfo parameter(const std::vector<std::string>& names, size_t index) {
        FieldInfo f;
        f.name = index < names.size() ? names[index] : "arg" + std::to_string(index + 1);
        describeKinds<P>(f);
        return f;
    }
    template <class... A, size_t... I>
    static bool callWithArguments(T& target, void (T::*fn)(A...), const ValueList& args,
                                  std::index_sequence<I...>) {
        if (args.size() != sizeof...(A)) {
            return false;
        }
        std::tuple<std::remove_cvref_t<A>...> values;
        if (!(FieldTraits<std::remove_cvref_t<A>>::from(args[I], std::get<I>(values)) && ...)) {
            return false;
        }
        (target.*fn)(std::get<I>(values)...);
        return true;
    }
    template <class R> struct SharedResult : std::false_type {};
    template <class X> struct SharedResult<std::shared_ptr<X>> : std::is_base_of<SharedObject, X> {};
    enum class Last { None, Field, Operation };

    TypeInfo& info_;
    Last last_ = Last::None;
};

template <class T> const TypeInfo& TypeInfo::of(const char* name) {
    // Published before the fields are described, so a table may refer to its own type (a node holding a
    // list of nodes) or to a type that refers back; such a reference only keeps the pointer.
    static TypeInfo* info = nullptr;
    if (info) {
        return *info;
    }
    info = new TypeInfo();
    info->name_ = name;
    if constexpr (!std::is_same_v<typename T::BaseType, T>) {
        info->base_ = &T::BaseType::staticType();
    }
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info->factory_ = [] { return std::unique_ptr<Object>(new T()); };
    }
    T::template fillTypeTraits<T>(*info);
    if constexpr (requires(TypeBuilder<T> & b) { T::describe(b); }) {
        TypeBuilder<T> builder(*info);
        T::describe(builder);
    }
    TypeRegistry::add(*info);
    return *info;
}

template <class T> const TypeInfo& TypeInfo::ofRecord(const char* name) {
    static TypeInfo* info = nullptr;
    if (info) {
        return *info;
    }
    static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                  "a record is a plain value: default-constructible and copyable");
    info = new TypeInfo();
    info->name_ = name;
    info->record_ = true;
    if constexpr (!std::is_same_v<typename T::BaseType, T>) {
        using B = typename T::BaseType;
        static_assert(EngineRecord<B> && std::is_base_of_v<B, T>, "a record derives only from a record");
        info->base_ = &B::staticType();
        // The base's members, reached through the base part of the derived record.
        for (const auto& m : recordMembers<B>()) {
            recordMembers<T>().push_back(
                {m.name, [get = m.get](const T& r) { return get(static_cast<const B&>(r)); },
                 [set = m.set](T& r, const Value& v) { return set(static_cast<B&>(r), v); }});
        }
    }
    if constexpr (requires(TypeBuilder<T> & b) { T::describe(b); }) {
        TypeBuilder<T> builder(*info);
        T::describe(builder);
    }
    TypeRegistry::add(*info);
    return *info;
}

} // namespace engine

// Declares a record: a plain value type (default-constructible, copyable, no engine object) whose fields
// are described in `static void describe(TypeBuilder<T>&)` with t.field(...) like a component's. Records
// can be fields, list elements and map values; data files write them as JSON objects of their fields.
// Put it first in the struct body; what follows stays public. ENGINE_RECORD_DERIVED names a base record.
#define ENGINE_RECORD(Type) ENGINE_RECORD_DERIVED(Type, Type)
#define ENGINE_RECORD_DERIVED(Type, Base)                                                                    \
public:                                                                                                      \
    using BaseType = Base;                                                                                   \
    static constexpr bool isEngineRecord = true;                                                             \
    static const ::engine::TypeInfo& staticType() {                                                          \
        return ::engine::TypeInfo::ofRecord<Type>(#Type);                                                    \
    }                                                                                                        \
    friend class ::engine::TypeInfo;

// Declares a type's table. Put it first in the class body; add `static void describe(TypeBuilder<T>&)`
// for fields and operations.
#define ENGINE_TYPE(Type, Base)                                                                              \
public:                                                                                                      \
    using BaseType = Base;                                                                                   \
    static const ::engine::TypeInfo& staticType() {                                                          \
        return ::engine::TypeInfo::of<Type>(#Type);                                                          \
    }                                                                                                        \
    const ::engine::TypeInfo& typeInfo() const override {                                                    \
        return staticType();                                                                                 \
    }                                                                                                        \
    /* describe() may be private: the table builder reaches it */                                            \
    friend class ::engine::TypeInfo;                                                                         \
                                                                                                             \
private:
