#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/objects/SharedObject.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/FieldInfo.h"
#include "engine/core/reflection/FieldTraits.h"
#include "engine/core/reflection/MemberAttribute.h"
#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/core/reflection/TypeRegistry.h"
#include "engine/core/reflection/Value.h"

namespace engine {

// A property's getter: a member function (or anything invocable) on a const object giving the value.
template <class G, class T>
concept PropertyGetter =
    std::is_invocable_v<G, const T&> && !std::is_void_v<std::invoke_result_t<G, const T&>>;

// The value type of a property: the one given, else what the getter returns without const or reference.
template <class M, class G, class T>
using PropertyValue =
    std::conditional_t<std::is_void_v<M>, std::remove_cvref_t<std::invoke_result_t<G, const T&>>, M>;

// A property's setter: nullptr for a read-only property, or invocable with the object and the value.
template <class S, class T, class V>
concept PropertySetter = std::is_null_pointer_v<S> || std::is_invocable_v<S, T&, V&&>;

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
            // Read-only: the game sets it in code; data, clones, the console and scripts only read it.
            if (!f.has(FieldFlag::ReadOnly)) {
                f.set = [member](Object& o, const Value& v) {
                    return FieldTraits<M>::from(v, static_cast<T&>(o).*member);
                };
            }
        }
        info_.fields_.push_back(std::move(f));
        last_ = Last::Field;
        return *this;
    }

    // A getter/setter pair. The getter returns the value or a reference to it; the setter takes it by
    // value or by reference, and may return bool to refuse a value. Pass nullptr as the setter (or leave
    // it out) for a read-only property. The value type comes from the getter unless given first:
    //     t.property("Velocity", &Body::velocity, &Body::setVelocity);
    //     t.property<Models::GameModel*>("GameModel", &GameController::GameModel, nullptr);
    template <class M = void, class G, class S>
    requires PropertyGetter<G, T> && PropertySetter<S, T, PropertyValue<M, G, T>> TypeBuilder&
    property(std::string name, G getter, S setter, uint32_t flags = 0) {
        using V = PropertyValue<M, G, T>;
        FieldInfo f;
        f.name = std::move(name);
        f.flags = flags | FieldFlag::Property;
        describeKinds<V>(f);
        f.get = [getter](const Object& o) {
            return FieldTraits<V>::to(std::invoke(getter, static_cast<const T&>(o)));
        };
        if constexpr (std::is_null_pointer_v<S>) {
            f.flags |= FieldFlag::ReadOnly;
        } else {
            f.set = [setter](Object& o, const Value& v) {
                V value{};
                if (!FieldTraits<V>::from(v, value)) {
                    return false;
                }
                if constexpr (std::is_same_v<std::invoke_result_t<S, T&, V&&>, bool>) {
                    return std::invoke(setter, static_cast<T&>(o), std::move(value));
                } else {
                    std::invoke(setter, static_cast<T&>(o), std::move(value));
                    return true;
                }
            };
        }
        info_.fields_.push_back(std::move(f));
        last_ = Last::Field;
        return *this;
    }
    // A read-only property: a getter only.
    template <class M = void, class G>
    requires PropertyGetter<G, T> TypeBuilder& property(std::string name, G getter, uint32_t flags = 0) {
        return property<M>(std::move(name), getter, nullptr, flags);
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
        [[maybe_unused]] const MemberAttribute& added = *attribute;
        for ([[maybe_unused]] const auto& existing : list) {
            [[maybe_unused]] const MemberAttribute& present = *existing;
            assert(typeid(present) != typeid(added) && "one attribute of a type per member");
        }
        // A value check guards the setter too, so every path that sets through the table refuses a value
        // that fails it (the data readers also report why, through ValueCodec).
        if (auto check = std::dynamic_pointer_cast<const FieldCheck>(attribute);
            check && last_ == Last::Field) {
            FieldInfo& f = info_.fields_.back();
            if (f.set) {
                f.set = [inner = std::move(f.set), check](Object& o, const Value& v) {
                    std::string why;
                    return check->admits(v, why) && inner(o, v);
                };
            }
        }
        list.push_back(std::move(attribute));
        return *this;
    }

    // Components: one of type C (or derived from it) must be on the same object. Scene and template files
    // refuse an object with this component but without C; adding it at run time without C logs a warning
    // (C is not added). Inherited by derived types.
    template <class C> TypeBuilder& requireComponent() {
        info_.required_.push_back(&C::staticType());
        return *this;
    }
    // Components: one of type C (or derived from it) must be on the same object or on one of its
    // descendants, active or not. Scene and template files refuse an object with this component and no
    // C in its hierarchy; nothing is checked for objects built in code. Inherited by derived types.
    template <class C> TypeBuilder& requireInChildren() {
        info_.requiredBelow_.push_back(&C::staticType());
        return *this;
    }
    // Components: a rule over several of the type's settings, checked when scene and template files are
    // read (see SettingsCheck). Inherited by derived types.
    TypeBuilder& checkSettings(SettingsCheck check) {
        info_.settingsChecks_.push_back(std::move(check));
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
    info->cppName_ = readableName(typeid(T));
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
    info->cppName_ = readableName(typeid(T));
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

// Defines, in the type's source file, the table a header declared with ENGINE_TYPE (or ENGINE_RECORD):
//     ENGINE_DEFINE_TYPE(LevelController)          inside the type's namespace
//     ENGINE_DEFINE_RECORD(AnimatorController::State)
#define ENGINE_DEFINE_TYPE(Type)                                                                             \
    const ::engine::TypeInfo& Type::describedType() {                                                        \
        return ::engine::TypeInfo::of<Type>(Type::engineTypeName);                                           \
    }                                                                                                        \
    const ::engine::TypeInfo& Type::typeInfo() const {                                                       \
        return staticType();                                                                                 \
    }
#define ENGINE_DEFINE_RECORD(Type)                                                                           \
    const ::engine::TypeInfo& Type::staticType() {                                                           \
        return ::engine::TypeInfo::ofRecord<Type>(Type::engineTypeName);                                     \
    }

// Declares and defines at once, for a type that lives in one source file (a test's, a tool's) and so
// has no header to keep light.
#define ENGINE_TYPE_INLINE(Type, Base) ENGINE_TYPE_INLINE_NAMED(Type, Base, #Type)
#define ENGINE_TYPE_INLINE_NAMED(Type, Base, DataName)                                                       \
    ENGINE_TYPE_HEAD_(Type, Base, DataName)                                                                  \
    static const ::engine::TypeInfo& describedType() {                                                       \
        return ::engine::TypeInfo::of<Type>(engineTypeName);                                                 \
    }                                                                                                        \
    const ::engine::TypeInfo& typeInfo() const override {                                                    \
        return staticType();                                                                                 \
    }                                                                                                        \
                                                                                                             \
private:
#define ENGINE_RECORD_INLINE(Type) ENGINE_RECORD_INLINE_NAMED(Type, Type, #Type)
#define ENGINE_RECORD_INLINE_DERIVED(Type, Base) ENGINE_RECORD_INLINE_NAMED(Type, Base, #Type)
#define ENGINE_RECORD_INLINE_NAMED(Type, Base, DataName)                                                     \
    ENGINE_RECORD_HEAD_(Type, Base, DataName)                                                                \
    static const ::engine::TypeInfo& staticType() {                                                          \
        return ::engine::TypeInfo::ofRecord<Type>(engineTypeName);                                           \
    }
