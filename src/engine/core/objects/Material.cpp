/*
 * Keeps a surface's settings in three maps keyed by property name, beside a shader name and a
 * queue. Reads search by string view and fall back to a default without inserting, so looking a
 * property up leaves the material unchanged. The same five members are listed in copySettingsFrom
 * and in describe, so a new setting needs a line in both to be copied and to appear in the field
 * table.
 */
#include "engine/core/objects/Material.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

bool Material::hasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

Color Material::color(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{} : it->second;
}

void Material::setColor(std::string_view property, const Color& c) {
    auto it = colors_.find(property);
    if (it == colors_.end()) {
        // Searching works with the view alone; a new entry needs a key that owns its text.
        colors_.emplace(std::string(property), c);
    } else {
        it->second = c;
    }
}

bool Material::hasFloat(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}

float Material::floatValue(std::string_view property, float otherwise) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? otherwise : it->second;
}

void Material::setFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end()) {
        floats_.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
}

bool Material::hasTexture(std::string_view property) const {
    return textures_.find(property) != textures_.end();
}

const std::string& Material::texture(std::string_view property) const {
    // Static because a reference is returned and must outlive the call.
    static const std::string none;
    auto it = textures_.find(property);
    return it == textures_.end() ? none : it->second.name;
}

void Material::setTexture(std::string_view property, std::string name) {
    auto it = textures_.find(property);
    if (it == textures_.end()) {
        textures_.emplace(std::string(property), AssetRef<AssetKind::Texture>{std::move(name)});
    } else {
        it->second.name = std::move(name);
    }
}

// The maps are replaced whole, not merged: a property set here but absent from the other material
// is unset afterwards.
void Material::copySettingsFrom(const Material& other) {
    colors_ = other.colors_;
    floats_ = other.floats_;
    textures_ = other.textures_;
    shader_ = other.shader_;
    queue_ = other.queue_;
}

ENGINE_DEFINE_TYPE(Material)

void Material::describe(TypeBuilder<Material>& t) {
    t.field("colors", &Material::colors_);
    t.field("floats", &Material::floats_);
    t.field("textures", &Material::textures_);
    t.field("shader", &Material::shader_);
    t.field("renderQueue", &Material::queue_);
}

} // namespace engine
