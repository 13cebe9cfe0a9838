#pragma once

#include <memory>

#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"
#include "game/Kernel/Console/CommandInfoCache.h"
#include "game/Kernel/Console/ISelectorList.h"

namespace Kernel {

// A slider or selector command: a property (getter and setter) of the owner's table.
class PropertyInfoCache : public CommandInfoCache {
public:
    PropertyInfoCache(const engine::FieldInfo& property, const ConsoleCommand& command,
                      engine::Component& owner);

    const engine::FieldInfo* Property = nullptr;

    engine::Value GetValue() override { return readEntry(*Property); }
    // Values that do not fit the property (or a read-only one) are refused and logged.
    void SetValue(const engine::Value& value) override { writeEntry(*Property, value); }

    // The choices of a selector: runs the owner's operation named by Command->Selector() and returns its
    // result when it is an ISelectorList. Null (and logged) when there is no such operation or it returns
    // something else.
    std::shared_ptr<const ISelectorList> GetSelectorValues() const;
};

} // namespace Kernel
