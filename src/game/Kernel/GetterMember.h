#pragma once

#include <string_view>

#include "engine/core/objects/Object.h"
#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/core/reflection/Value.h"

namespace Kernel {

// One persisted member of a type as the model writer sees it. Cheap to build: the name, the declared type
// and the getter stay in the type's field table, which lives for the whole run.
struct GetterMember {
    std::string_view Name;
    // The declared type (kind, enumeration, referenced type) and the accessor.
    const engine::FieldInfo* Field = nullptr;
    // The value that is not written: the zero value of a value type (false, 0, 0.0, zero vector); no
    // value for strings, lists, maps and references, which therefore are always written.
    engine::Value DefaultValue;

    engine::FieldKind Type() const { return Field->kind; }
    engine::Value Get(const engine::Object& obj) const { return Field->get(obj); }
};

} // namespace Kernel
