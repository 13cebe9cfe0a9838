#pragma once

#include <string_view>
#include <vector>

namespace engine {

class TypeInfo;

// Every described type, by name; data files name types through it.
class TypeRegistry {
public:
    static const TypeInfo* find(std::string_view name);
    static void add(const TypeInfo& type);
    static std::vector<const TypeInfo*> all();
};

} // namespace engine
