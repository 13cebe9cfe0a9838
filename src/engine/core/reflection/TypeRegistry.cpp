/*
 * Keeps one process-wide map from type name to table. It stores bare pointers, so a registered
 * table must outlive its use here.
 */
#include "engine/core/reflection/TypeRegistry.h"

#include <map>
#include <string>

#include "engine/core/base/Contract.h"
#include "engine/core/reflection/TypeInfo.h"

namespace engine {

namespace {

// Built on first call, so a registration during static initialisation finds it ready. std::less<>
// allows lookup by string_view without making a string.
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}

} // namespace

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto& types = registry();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

bool TypeRegistry::add(const TypeInfo& type) {
    auto [it, added] = registry().emplace(type.name(), &type);
    // Adding the same table again is no conflict.
    if (added || it->second == &type) {
        return true;
    }
    // The first type keeps the name; data naming it must never reach the other one.
    return ENGINE_CHECK(false, "type name '" + type.name() + "' is taken by " + it->second->cppName() + "; " +
                                   type.cppName() + " needs a name of its own (ENGINE_TYPE_NAMED)");
}

// The map's order makes the result sorted by name.
std::vector<const TypeInfo*> TypeRegistry::all() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, type] : registry()) {
        out.push_back(type);
    }
    return out;
}

} // namespace engine
