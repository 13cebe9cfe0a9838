#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The names of an enumeration's values, for data files, persistence and the console.
// An enumeration without names (values only) has an empty list.
struct EnumInfo {
    std::string typeName;
    std::vector<std::pair<std::string, int64_t>> values;

    const std::string* nameOf(int64_t value) const {
        for (const auto& [n, v] : values) {
            if (v == value) {
                return &n;
            }
        }
        return nullptr;
    }
    // The value's name, or its decimal number when it has none.
    std::string nameOrNumber(int64_t value) const {
        const std::string* name = nameOf(value);
        return name ? *name : std::to_string(value);
    }
    std::optional<int64_t> valueOf(std::string_view name) const {
        for (const auto& [n, v] : values) {
            if (n == name) {
                return v;
            }
        }
        return std::nullopt;
    }
};

// An enumeration E is described by a function found through argument-dependent lookup:
//     const engine::EnumInfo& describeEnum(E*);
// ENGINE_ENUM declares and defines it next to the enumeration.
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E* e) {
    { describeEnum(e) } -> std::same_as<const EnumInfo&>;
};

template <DescribedEnum E> const EnumInfo& enumInfoOf() {
    return describeEnum(static_cast<E*>(nullptr));
}

} // namespace engine

// Usage (at namespace scope of the enumeration): ENGINE_ENUM(GameState, {"Loading", 0}, {"StartMenu", 1})
#define ENGINE_ENUM(Type, ...)                                                                               \
    inline const ::engine::EnumInfo& describeEnum(Type*) {                                                   \
        static const ::engine::EnumInfo info{#Type, {__VA_ARGS__}};                                          \
        return info;                                                                                         \
    }
