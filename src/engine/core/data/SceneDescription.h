#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class TypeInfo;
struct FieldInfo;
class Assets;

struct ObjectDescription;

// One field value as written in the file, checked against the field's kind when parsed. Shared: copies of
// a description (template instances) never change it.
struct FieldSetting {
    const FieldInfo* field = nullptr;
    std::shared_ptr<const nlohmann::json> value;
    // Object paths in the value are relative to this template root (null: the file's roots).
    const ObjectDescription* scope = nullptr;
};

struct ComponentDescription {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldSetting> fields;
};

// One object of a scene or template file, with its children; template instances are already expanded.
struct ObjectDescription {
    std::string name = "Object";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f}; // Euler degrees
    glm::vec3 scale{1.0f};
    std::vector<ComponentDescription> components;
    std::vector<std::unique_ptr<ObjectDescription>> children;

    std::unique_ptr<ObjectDescription> copy() const;
};

// A parsed and fully checked scene file: every type, field, value, reference and asset it names exists.
// Parsing never builds objects, so a bad file never leaves a half-built scene.
class SceneDescription {
public:
    // The most levels of objects a file may hold (a root is level 1), counting what template instances
    // bring. Building and copying descriptions recurse per level; 100 levels of objects also keep a
    // file within JsonReader's nesting limit, so a deep file is refused with the object named.
    static constexpr int kMaxHierarchyDepth = 100;

    // The file's roots; a template file has exactly one.
    std::vector<std::unique_ptr<ObjectDescription>> roots;
    std::string file;

    // Reads and checks a scene file ({"objects": [...]}); errors are collected, each naming the file,
    // object, component and field.
    static std::unique_ptr<SceneDescription> parseScene(const std::string& file, const nlohmann::json& json,
                                                        Assets& assets, std::vector<std::string>& errors);
    // A template file ({"object": {...}}).
    static std::unique_ptr<ObjectDescription> parseTemplate(const std::string& file,
                                                            const nlohmann::json& json, Assets& assets,
                                                            std::vector<std::string>& errors);
    // The same from the file's text, read with JsonReader's limits; text that is refused is an error.
    static std::unique_ptr<SceneDescription> readScene(const std::string& file, std::string_view text,
                                                       Assets& assets, std::vector<std::string>& errors);
    static std::unique_ptr<ObjectDescription> readTemplate(const std::string& file, std::string_view text,
                                                           Assets& assets, std::vector<std::string>& errors);

    // Looks an object up by a '/'-separated path among the roots, or below `scope` when given
    // ("" names the scope itself).
    static const ObjectDescription* findPath(const std::vector<std::unique_ptr<ObjectDescription>>& roots,
                                             const ObjectDescription* scope, const std::string& path);
};

} // namespace engine
