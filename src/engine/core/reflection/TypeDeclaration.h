#pragma once

// What a header needs to declare a described type: the macros that declare its table, and the names of
// the table and its builder. The table itself is built in the type's source file, which includes
// TypeBuilder.h and says ENGINE_DEFINE_TYPE(Type) (or ENGINE_DEFINE_RECORD(Type)); so a header that
// declares a component costs its includers neither the builder nor the field conversions.

namespace engine {
class TypeInfo;
template <class T> class TypeBuilder;
} // namespace engine

// Declares a type's table. Put it first in the class body; add `static void describe(TypeBuilder<T>&)`
// for fields and operations. Data files name the type by its class name; where two classes of one name
// live in different namespaces (a UI Button and a game Button), ENGINE_TYPE_NAMED gives one of them the
// name its data uses: ENGINE_TYPE_NAMED(Button, engine::Component, "MenuButton"). Two types under one
// name are refused when the second registers.
#define ENGINE_TYPE(Type, Base) ENGINE_TYPE_NAMED(Type, Base, #Type)
#define ENGINE_TYPE_NAMED(Type, Base, DataName)                                                              \
    ENGINE_TYPE_HEAD_(Type, Base, DataName)                                                                  \
    static const ::engine::TypeInfo& describedType();                                                        \
    const ::engine::TypeInfo& typeInfo() const override;                                                     \
                                                                                                             \
private:

// Declares a record: a plain value type (default-constructible, copyable, no engine object) whose fields
// are described in `static void describe(TypeBuilder<T>&)` with t.field(...) like a component's. Records
// can be fields, list elements and map values; data files write them as JSON objects of their fields.
// Put it first in the struct body; what follows stays public. ENGINE_RECORD_DERIVED names a base record.
#define ENGINE_RECORD(Type) ENGINE_RECORD_NAMED(Type, Type, #Type)
#define ENGINE_RECORD_DERIVED(Type, Base) ENGINE_RECORD_NAMED(Type, Base, #Type)
#define ENGINE_RECORD_NAMED(Type, Base, DataName)                                                            \
    ENGINE_RECORD_HEAD_(Type, Base, DataName)                                                                \
    static const ::engine::TypeInfo& staticType();

// What every declaration of a type holds, declared only or defined at once (ENGINE_TYPE_INLINE): its
// base, its name in data, and the table's lookup, inline once the table is built (as cheap as a lookup
// was before the builder left the headers). describe() may be private: the table builder reaches it.
#define ENGINE_TYPE_HEAD_(Type, Base, DataName)                                                              \
public:                                                                                                      \
    using BaseType = Base;                                                                                   \
    static constexpr const char* engineTypeName = DataName;                                                  \
    static const ::engine::TypeInfo& staticType() {                                                          \
        return engineTypeCache_ ? *engineTypeCache_ : *(engineTypeCache_ = &describedType());                \
    }                                                                                                        \
    static inline const ::engine::TypeInfo* engineTypeCache_ = nullptr;                                      \
    friend class ::engine::TypeInfo;
#define ENGINE_RECORD_HEAD_(Type, Base, DataName)                                                            \
public:                                                                                                      \
    using BaseType = Base;                                                                                   \
    static constexpr bool isEngineRecord = true;                                                             \
    static constexpr const char* engineTypeName = DataName;                                                  \
    friend class ::engine::TypeInfo;
