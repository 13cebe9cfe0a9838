#include "engine/core/objects/Material.h"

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
        colors_.emplace(std::string(property), c);
    } else {
        it->second = c;
    }
}

void Material::describe(TypeBuilder<Material>& t) {
    t.field("colors", &Material::colors_);
}

} // namespace engine
