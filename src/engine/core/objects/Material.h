#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/objects/AssetName.h"
#include "engine/core/objects/Color.h"
#include "engine/core/objects/DataAsset.h"
#include "engine/core/reflection/EnumInfo.h"

namespace engine {

// When a surface is drawn: opaque ones first (front to back), then transparent ones (back to front,
// blended over what is there).
enum class RenderQueue : int32_t { Opaque = 0, Transparent = 1 };
ENGINE_ENUM(RenderQueue, {"Opaque", 0}, {"Transparent", 1})

// Surface settings the renderer reads: the shader by name ("Lit", the default, or "Unlit"), colour
// properties by name ("_Color", "_Color2", ...), number and texture properties by name, and the queue it
// is drawn in.
class Material : public DataAsset {
    ENGINE_TYPE(Material, DataAsset)

public:
    Material() = default;

    bool hasColor(std::string_view property) const;
    // White when the property is not set.
    Color color(std::string_view property = "_Color") const;
    void setColor(std::string_view property, const Color& c);
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

    bool hasFloat(std::string_view property) const;
    // `otherwise` when the property is not set.
    float floatValue(std::string_view property, float otherwise = 0.0f) const;
    void setFloat(std::string_view property, float value);
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

    // Texture properties by name ("_MainTex" is the one drawn): a picture's name relative to the game's
    // content folder, e.g. "textures/Items/Coin.png". Empty when the property is not set.
    bool hasTexture(std::string_view property) const;
    const std::string& texture(std::string_view property = "_MainTex") const;
    void setTexture(std::string_view property, std::string name);
    const std::map<std::string, AssetRef<AssetKind::Texture>, std::less<>>& textures() const {
        return textures_;
    }

    const std::string& shader() const { return shader_; }
    void setShader(std::string name) { shader_ = std::move(name); }
    RenderQueue renderQueue() const { return queue_; }
    void setRenderQueue(RenderQueue queue) { queue_ = queue; }

    // Takes every setting of `other` (not its name): what a per-renderer copy starts from.
    void copySettingsFrom(const Material& other);

    static void describe(TypeBuilder<Material>& t);

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, AssetRef<AssetKind::Texture>, std::less<>> textures_;
    std::string shader_ = "Lit";
    RenderQueue queue_ = RenderQueue::Opaque;
};

} // namespace engine
