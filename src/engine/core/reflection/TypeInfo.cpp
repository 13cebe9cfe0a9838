/*
 * Answers questions about a type by following the chain of base tables. A lookup by name starts at
 * the type itself and stops at the first match, so a derived entry hides a base entry of the same
 * name. The collecting methods recurse into the base first and then append their own. Pointers to
 * fields, checks and operations point into the tables' vectors, so a table must not gain entries
 * while they are held.
 */
#include "engine/core/reflection/TypeInfo.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace engine {

std::string TypeInfo::readableName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. On failure
    // the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeInfo::nameWithArticle() const {
    const bool vowel =
        !name_.empty() && std::string_view("AEIOU").find(name_.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + name_;
}

// Tables are compared by address, so a type must have a single table. A type counts as being
// itself.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

const FieldInfo* TypeInfo::findField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const auto& f : t->fields_) {
            if (f.name == name) {
                return &f;
            }
        }
    }
    return nullptr;
}

// Nothing is merged here: a name declared in both base and derived type appears twice, while
// findField gives the derived one.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const FieldInfo*> out = base_ ? base_->allFields() : std::vector<const FieldInfo*>{};
    for (const auto& f : fields_) {
        out.push_back(&f);
    }
    return out;
}

std::vector<const TypeInfo*> TypeInfo::requiredComponents() const {
    std::vector<const TypeInfo*> out = base_ ? base_->requiredComponents() : std::vector<const TypeInfo*>{};
    for (const TypeInfo* r : required_) {
        // A type that the base already requires keeps its earlier place.
        if (std::find(out.begin(), out.end(), r) == out.end()) {
            out.push_back(r);
        }
    }
    return out;
}

std::vector<const TypeInfo*> TypeInfo::requiredInChildren() const {
    std::vector<const TypeInfo*> out = base_ ? base_->requiredInChildren() : std::vector<const TypeInfo*>{};
    for (const TypeInfo* r : requiredBelow_) {
        if (std::find(out.begin(), out.end(), r) == out.end()) {
            out.push_back(r);
        }
    }
    return out;
}

std::vector<const SettingsCheck*> TypeInfo::settingsChecks() const {
    std::vector<const SettingsCheck*> out =
        base_ ? base_->settingsChecks() : std::vector<const SettingsCheck*>{};
    for (const SettingsCheck& check : settingsChecks_) {
        out.push_back(&check);
    }
    return out;
}

const OperationInfo* TypeInfo::findOperation(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const auto& op : t->operations_) {
            if (op.name == name) {
                return &op;
            }
        }
    }
    return nullptr;
}

std::vector<const OperationInfo*> TypeInfo::allOperations() const {
    std::vector<const OperationInfo*> out =
        base_ ? base_->allOperations() : std::vector<const OperationInfo*>{};
    for (const auto& op : operations_) {
        out.push_back(&op);
    }
    return out;
}

} // namespace engine
