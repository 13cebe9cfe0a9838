#pragma once

#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"
#include "game/Kernel/Console/CommandInfoCache.h"

namespace Kernel {

// A command over a stored field of the owner. The console's scan never makes one (fields are not
// listed); it is here for code that wants to drive a marked field directly.
class FieldInfoCache : public CommandInfoCache {
public:
    FieldInfoCache(const engine::FieldInfo& field, const ConsoleCommand& command, engine::Component& owner);

    const engine::FieldInfo* Field = nullptr;

    engine::Value GetValue() override { return readEntry(*Field); }
    void SetValue(const engine::Value& value) override { writeEntry(*Field, value); }
};

} // namespace Kernel
