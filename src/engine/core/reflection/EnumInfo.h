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
// An enumeration without names (values only) has an empty list. A flags enumeration's values are bits
// that combine.
struct EnumInfo {
    std::string typeName;
    std::vector<std::pair<std::string, int64_t>> values;
    bool flags = false;

    // Whether a number is a value of the enumeration: one of its values, or for flags any combination of
    // them (none set included). An enumeration without names accepts any number.
    bool accepts(int64_t value) const {
        if (values.empty()) {
            return true;
        }
        if (!flags) {
            return nameOf(value) != nullptr;
        }
        uint64_t known = 0;
        for (const auto& [n, v] : values) {
            known |= static_cast<uint64_t>(v);
        }
        return (static_cast<uint64_t>(value) & ~known) == 0;
    }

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

// A flags enumeration: its values are bits, and a field of it holds any combination of them.
//     ENGINE_FLAGS_ENUM(Side, {"Left", 1}, {"Right", 2})
#define ENGINE_FLAGS_ENUM(Type, ...)                                                                         \
    inline const ::engine::EnumInfo& describeEnum(Type*) {                                                   \
        static const ::engine::EnumInfo info{#Type, {__VA_ARGS__}, true};                                    \
        return info;                                                                                         \
    }
