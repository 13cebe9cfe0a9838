#pragma once

#include <string_view>
#include <vector>

namespace engine {

class TypeInfo;

// Every described type, by name; data files name types through it.
class TypeRegistry {
public:
    static const TypeInfo* find(std::string_view name);
    // Registers a type under its name. A second type under a name already taken is a programmer error:
    // the check fails naming both C++ types, and the first keeps the name (false).
    static bool add(const TypeInfo& type);
    static std::vector<const TypeInfo*> all();
};

} // namespace engine
