#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/core/reflection/Value.h"

namespace engine {

// The binary form of one record (ENGINE_RECORD), for saves that only this program reads.
//
//   magic "RREC", format version (u16), the record's type name, field count (u32), then per field:
//   name, kind (u8, FieldKind), byte length of the value (u32), value.
//
// Integers are little-endian; texts are a u32 byte length and the bytes; floats their IEEE bits. A list
// is its element kind (u8), a count (u32) and the elements; a map the same with a key text before each
// value; a nested record its type name, field count and fields as above. Enumerations are stored as
// 64-bit numbers; references to engine objects cannot be stored. A list or map inside a list or map is
// stored like any other element. Vectors and quaternions (x, y, z, w) are their floats or 32-bit integers;
// a curve is a key count and (time, value, in, out) per key; a gradient a count and (time, r, g, b, a)
// per colour key, then a count and (time, alpha) per alpha key; an asset name its kind (u8) and name.
//
// Reading trusts nothing: every length is checked against the bytes left, the stored type name must be
// the one asked for, each stored kind must be the kind its field is declared with, and the result is
// only values, to be assigned to a record the caller made. Fields the table no longer has are skipped (and
// named, so that the caller can keep the file before a save drops them).
class BinaryRecord {
public:
    static constexpr uint16_t formatVersion = 1;

    // Nothing (and `error` set) when a field cannot be stored.
    static std::optional<std::string> encode(const RecordValue& record, std::string& error);
    // The fields of a record of type `expected`; nothing (and `error` set) for anything else. With
    // `skipped`, the names of the stored fields the tables no longer have (in nested records too) are
    // added to it.
    static std::optional<RecordValue> decode(std::string_view bytes, const TypeInfo& expected,
                                             std::string& error, std::vector<std::string>* skipped = nullptr);
};

} // namespace engine
