#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The shaders the renderer has. Materials name them; Fallback is what a surface whose shader is unknown
// or broken is drawn with: flat magenta, so the fault is seen at once. Sky draws only as a scene's skybox.
// Fallback stays last.
enum class ShaderKind : uint8_t { Lit, Unlit, Sky, Fallback };
inline constexpr int shaderKindCount = 4;

inline const char* shaderName(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Lit:
        return "Lit";
    case ShaderKind::Unlit:
        return "Unlit";
    case ShaderKind::Sky:
        return "Sky";
    case ShaderKind::Fallback:
        return "Fallback";
    }
    return "Fallback";
}

// The shader a material's name means; nothing for a name no shader has (Fallback is not a name to use).
inline std::optional<ShaderKind> shaderByName(std::string_view name) {
    if (name == "Lit") {
        return ShaderKind::Lit;
    }
    if (name == "Unlit") {
        return ShaderKind::Unlit;
    }
    if (name == "Sky") {
        return ShaderKind::Sky;
    }
    return std::nullopt;
}

} // namespace engine
