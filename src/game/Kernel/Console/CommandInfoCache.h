#pragma once

#include <optional>
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/core/reflection/Value.h"
#include "game/Kernel/Console/ConsoleCommand.h"

namespace Kernel {

// One command of the console: a marked member of one live component. The base does nothing; the
// subclasses call a method or read and write a property through the owner's field table.
// The owner is held weakly: a command whose component is gone (its level scene unloaded, say) is skipped.
class CommandInfoCache {
public:
    CommandInfoCache(const ConsoleCommand& command, engine::Component& owner);
    virtual ~CommandInfoCache() = default;
    CommandInfoCache(const CommandInfoCache&) = delete;
    CommandInfoCache& operator=(const CommandInfoCache&) = delete;

    std::string Name;
    // The mark, in the owner's type table (tables live for the whole run).
    const ConsoleCommand* Command = nullptr;
    engine::Handle<engine::Component> Owner;

    virtual void Invoke() {}
    virtual engine::Value GetValue() { return {}; }
    virtual void SetValue(const engine::Value& /*value*/) {}
    virtual bool IsLabel() const { return false; }
    // Nothing reads it yet; kept for the caption of a widget that wants its own text.
    virtual std::optional<std::string> GetLabel() const { return std::nullopt; }

    // The owner still exists and is not about to be destroyed.
    bool HasOwner() const { return usableOwner() != nullptr; }

protected:
    engine::Component* usableOwner() const;
    // Logs that the command was skipped because its component is gone.
    void logOwnerGone(const char* what) const;
    // Reading and writing a field-table entry of the owner: null and logged failures, never a throw.
    engine::Value readEntry(const engine::FieldInfo& entry) const;
    void writeEntry(const engine::FieldInfo& entry, const engine::Value& value) const;
};

} // namespace Kernel
