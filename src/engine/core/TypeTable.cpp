/*
 * Walks the base_ chain to answer type, field and operation queries, and keeps the name map that
 * TypeInfo::of and ofRecord fill as their last step. A type can thus be found by name only after
 * its staticType() has first run. Returned member pointers aim into the tables' vectors, so adding
 * members later could invalidate them.
 */
#include "engine/core/TypeTable.h"

#include <map>

namespace engine {

namespace {

std::map<std::string, const TypeInfo*, std::less<>>& registry() {
    // Built on first call, so add() also works during static initialization of another source
    // file.
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}

} // namespace

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        // Compares addresses, not names; a type is also its own kind.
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

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    // Base fields a, b and own c give a, b, c; a redeclared name appears twice, though findField
    // returns the derived one.
    std::vector<const FieldInfo*> out = base_ ? base_->allFields() : std::vector<const FieldInfo*>{};
    for (const auto& f : fields_) {
        out.push_back(&f);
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

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto& types = registry();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

void TypeRegistry::add(const TypeInfo& type) {
    // A repeated name replaces the earlier entry.
    registry()[type.name()] = &type;
}

std::vector<const TypeInfo*> TypeRegistry::all() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, type] : registry()) {
        out.push_back(type);
    }
    return out;
}

} // namespace engine
