#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The kinds of asset a field can name.
enum class AssetKind : uint8_t { Mesh, Material, Texture, Clip, Template, Sound };

inline const char* assetKindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Mesh:
        return "mesh";
    case AssetKind::Material:
        return "material";
    case AssetKind::Texture:
        return "texture";
    case AssetKind::Clip:
        return "clip";
    case AssetKind::Template:
        return "template";
    case AssetKind::Sound:
        return "sound";
    }
    return "asset";
}

// An asset named by its kind and name, as a boxed field value holds it; an empty name names none.
struct AssetName {
    AssetKind kind = AssetKind::Mesh;
    std::string name;
    bool operator==(const AssetName&) const = default;

    // A usable name: letters, digits, spaces and "_-./", no "..", not absolute. Empty is fine (none).
    static bool wellFormed(const std::string& name) {
        if (name.empty()) {
            return true;
        }
        if (name.front() == '/' || name.find("..") != std::string::npos) {
            return false;
        }
        for (char c : name) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == ' ' || c == '_' || c == '-' || c == '.' || c == '/';
            if (!plain) {
                return false;
            }
        }
        return true;
    }
};

// A field naming an asset of one kind: `AssetRef<AssetKind::Mesh> Body;`. The field table writes it as the
// asset's name in data; the layer that owns the kind loads it by that name.
template <AssetKind K> struct AssetRef {
    static constexpr AssetKind kind = K;
    std::string name;
    bool operator==(const AssetRef&) const = default;
    bool empty() const { return name.empty(); }
};

} // namespace engine
