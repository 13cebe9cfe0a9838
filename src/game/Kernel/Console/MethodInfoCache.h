#pragma once

#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"
#include "game/Kernel/Console/CommandInfoCache.h"

namespace Kernel {

// A button command: a parameterless operation of the owner's table. When the operation has a result,
// the button shows it as its caption.
class MethodInfoCache : public CommandInfoCache {
public:
    MethodInfoCache(const engine::OperationInfo& method, const ConsoleCommand& command,
                    engine::Component& owner);

    const engine::OperationInfo* Method = nullptr;

    void Invoke() override;
    // Runs the method (again) and returns its result; null for a method without one.
    engine::Value GetValue() override;
    bool IsLabel() const override { return Method->returnsValue; }
};

} // namespace Kernel
