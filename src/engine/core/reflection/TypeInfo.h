#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/base/Function.h"
#include "engine/core/objects/Object.h"
#include "engine/core/reflection/FieldInfo.h"
#include "engine/core/reflection/SettingsCheck.h"

namespace engine {

// One table per type: name, base, factory, fields and operations. The same table serves scene
// loading, model files, template cloning and the console.
class TypeInfo {
public:
    // The name data files use; the C++ class name unless the type was declared with another.
    const std::string& name() const { return name_; }
    // The C++ type, readable, for messages about the table itself.
    const std::string& cppName() const { return cppName_; }
    // The data name after "a" or "an", for messages: "a RigidBody", "an Animator".
    std::string nameWithArticle() const;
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

    // Components: the component types that must be on the same object (TypeBuilder::requireComponent),
    // the bases' first, each once.
    std::vector<const TypeInfo*> requiredComponents() const;
    // The first required type that none of `present` is (or derives from), or null.
    template <class Range> const TypeInfo* firstMissing(const Range& present) const {
        for (const TypeInfo* required : requiredComponents()) {
            bool found = false;
            for (const TypeInfo* p : present) {
                found = found || (p && p->isA(*required));
            }
            if (!found) {
                return required;
            }
        }
        return nullptr;
    }

    // Components: the component types that must be on the same object or one below it
    // (TypeBuilder::requireInChildren), the bases' first, each once.
    std::vector<const TypeInfo*> requiredInChildren() const;

    // Components: the rules that join several of the type's settings (TypeBuilder::checkSettings), the
    // bases' first.
    std::vector<const SettingsCheck*> settingsChecks() const;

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
    static std::string readableName(const std::type_info& type);

    std::string name_;
    std::string cppName_;
    const TypeInfo* base_ = nullptr;
    Function<std::unique_ptr<Object>()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    std::vector<const TypeInfo*> required_;
    std::vector<const TypeInfo*> requiredBelow_;
    std::vector<SettingsCheck> settingsChecks_;
    bool record_ = false;
};

} // namespace engine
