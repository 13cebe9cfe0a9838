#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/base/Function.h"
#include "engine/core/reflection/Value.h"

namespace engine {

struct FieldInfo;

// The settings a scene or template file gives one component, read and checked field by field: each set
// field's value as loading would set it (references to data assets hold the loaded asset). Fields the
// file leaves out are absent.
class ComponentSettings {
public:
    void add(const FieldInfo& field, Value value) { values_.emplace_back(&field, std::move(value)); }
    // The value the file sets for the field of this name; null when it sets none.
    const Value* find(std::string_view field) const;

private:
    std::vector<std::pair<const FieldInfo*, Value>> values_;
};

// A rule that joins several settings of one component type, which no single field's check can see (an
// animator's controller must name only clips the model it takes clips from has). Registered with
// TypeBuilder::checkSettings; scene and template files (and so the content validator) refuse a component
// whose settings fail it, once every field on its own has passed. False with `field` (the setting to
// name in the message) and `error` set refuses.
using SettingsCheck =
    Function<bool(const ComponentSettings& settings, std::string& field, std::string& error)>;

} // namespace engine
