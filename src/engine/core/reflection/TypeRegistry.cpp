#include "engine/core/reflection/TypeRegistry.h"

#include <map>
#include <string>

#include "engine/core/reflection/TypeInfo.h"

namespace engine {

namespace {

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

void TypeRegistry::add(const TypeInfo& type) {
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
