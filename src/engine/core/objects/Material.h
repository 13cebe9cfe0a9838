#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/objects/Color.h"
#include "engine/core/objects/DataAsset.h"

namespace engine {

// Surface settings the renderer reads. Colour properties are addressed by name ("_Color", "_Color2", ...).
class Material : public DataAsset {
    ENGINE_TYPE(Material, DataAsset)

public:
    Material() = default;

    bool hasColor(std::string_view property) const;
    // White when the property is not set.
    Color color(std::string_view property = "_Color") const;
    void setColor(std::string_view property, const Color& c);

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

    static void describe(TypeBuilder<Material>& t);

private:
    std::map<std::string, Color, std::less<>> colors_;
};

} // namespace engine
