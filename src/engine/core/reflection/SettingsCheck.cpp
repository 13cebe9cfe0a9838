/*
 * Finds a component's setting by field name, scanning in the order added, so the first match wins.
 */
#include "engine/core/reflection/SettingsCheck.h"

#include "engine/core/reflection/FieldInfo.h"

namespace engine {

const Value* ComponentSettings::find(std::string_view field) const {
    for (const auto& [info, value] : values_) {
        if (info->name == field) {
            return &value;
        }
    }
    return nullptr;
}

} // namespace engine
