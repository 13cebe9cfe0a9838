#pragma once

#include <cstdint>

namespace engine {

// Every kind of field value, once, with the type a boxed Value holds it as. FieldKind and Value's storage
// are made from this list, and every codec (data-file JSON, the JSON writer, the binary record store, the
// model writer, the text of scripts and the console, which reads through the JSON codec) handles each kind
// in a switch without a default, compiled with -Wswitch as an error: a kind added here without its codecs
// does not compile. The binary record store writes kinds by number: new kinds go at the end.
#define ENGINE_FIELD_KINDS(X)                                                                                \
    X(Bool, bool)                                                                                            \
    X(Int32, int32_t)                                                                                        \
    X(Int64, int64_t)                                                                                        \
    X(UInt64, uint64_t)                                                                                      \
    X(Float, float)                                                                                          \
    X(Double, double)                                                                                        \
    X(String, std::string)                                                                                   \
    X(Enum, EnumValue)                                                                                       \
    X(Vec2, glm::vec2)                                                                                       \
    X(Vec3, glm::vec3)                                                                                       \
    X(Color, Color)                                                                                          \
    X(ObjectRef, ObjectRef)                                                                                  \
    X(List, ValueList)                                                                                       \
    X(Map, ValueMap)                                                                                         \
    X(Record, RecordValue) /* a plain value type with its own field table (ENGINE_RECORD) */                 \
    X(Vec4, glm::vec4)                                                                                       \
    X(Quat, glm::quat)                                                                                       \
    X(IVec2, glm::ivec2)                                                                                     \
    X(IVec3, glm::ivec3)                                                                                     \
    X(Curve, Curve)                                                                                          \
    X(Gradient, Gradient)                                                                                    \
    X(AssetRef, AssetName)                                                                                   \
    X(BoundEvent, BoundCallList) /* calls of operations by name, wired in data (BoundEvent) */

// The declared type of a field, as data loading, persistence and the console see it.
enum class FieldKind : uint8_t {
#define ENGINE_FIELD_KIND_ENUMERATOR(Kind, Storage) Kind,
    ENGINE_FIELD_KINDS(ENGINE_FIELD_KIND_ENUMERATOR)
#undef ENGINE_FIELD_KIND_ENUMERATOR
};

// The kind's name, for messages.
inline const char* kindName(FieldKind kind) {
    switch (kind) {
#define ENGINE_FIELD_KIND_NAME(Kind, Storage)                                                                \
    case FieldKind::Kind:                                                                                    \
        return #Kind;
        ENGINE_FIELD_KINDS(ENGINE_FIELD_KIND_NAME)
#undef ENGINE_FIELD_KIND_NAME
    }
    return "unknown";
}

} // namespace engine
