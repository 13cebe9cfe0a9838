/*
 * Turns the text of scene and template files into trees of object descriptions and refuses a file
 * with a list of errors when something in it does not hold. The text is parsed as JSON, then a
 * parser builds the tree recursively, copying a template's tree wherever an entry names one and
 * laying the entry's own settings over it. Field values stay JSON at that stage, each stored with
 * the object its paths start from, since a path may name an object that is read later. A second
 * walk over the finished tree converts the values again and checks references, assets, bound calls
 * and rules over several settings. Errors gather in a list the caller owns, and the tree is handed
 * out only if that list did not grow.
 */
#include "engine/core/data/SceneDescription.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/data/Assets.h"
#include "engine/core/data/JsonReader.h"
#include "engine/core/data/MeshLibrary.h"
#include "engine/core/objects/BoundSignature.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/LayerNames.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/FieldTraits.h"
#include "engine/core/reflection/Reflection.h"
#include "engine/core/reflection/TemplateRoot.h"
#include "engine/core/reflection/ValueCodec.h"

namespace engine {

using nlohmann::json;

// Works in two passes over the tree: the first clones objects and records which copy stands for
// which source, the second redirects the scopes. Each setting is cloned with its old scope, so
// without the second pass a copy's paths would be looked up in the source tree.
std::unique_ptr<ObjectDescription> ObjectDescription::copy() const {
    // Settings whose paths were relative to an object of the copied tree point at its copy.
    std::map<const ObjectDescription*, const ObjectDescription*> remap;
    std::function<std::unique_ptr<ObjectDescription>(const ObjectDescription&)> clone =
        [&](const ObjectDescription& src) {
            auto out = std::make_unique<ObjectDescription>();
            // Recorded before the children are cloned, and for every object rather than just the
            // root: a template placed inside another one leaves settings scoped to an object in
            // the middle of the tree.
            remap[&src] = out.get();
            out->name = src.name;
            out->tag = src.tag;
            out->layer = src.layer;
            out->active = src.active;
            out->position = src.position;
            out->rotation = src.rotation;
            out->scale = src.scale;
            out->components = src.components;
            for (const auto& child : src.children) {
                out->children.push_back(clone(*child));
            }
            return out;
        };
    auto root = clone(*this);
    std::function<void(ObjectDescription&)> rescope = [&](ObjectDescription& o) {
        for (auto& c : o.components) {
            for (auto& f : c.fields) {
                // A scope that is not in the map is kept: null, which stands for a path that
                // starts at the scene's roots, or an object outside the copied tree.
                if (auto it = remap.find(f.scope); it != remap.end()) {
                    f.scope = it->second;
                }
            }
        }
        for (auto& child : o.children) {
            rescope(*child);
        }
    };
    rescope(*root);
    return root;
}

namespace {

// The keys an object entry and a component entry may have; anything else is a typo the file's author
// would never find, since the value would be left out silently.
constexpr std::string_view kObjectKeys[] = {"name",     "tag",      "layer",    "active",
                                            "position", "rotation", "scale",    "components",
                                            "children", "template", "overrides"};
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};

// The array is taken by reference so that its length N is deduced, and a key added to either table
// needs no count changed elsewhere.
template <std::size_t N> bool isOneOf(std::string_view key, const std::string_view (&keys)[N]) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// The string under `key`, or `fallback` when there is none or it is not a string.
std::string textOr(const json& j, const char* key, std::string fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

// How many levels of objects a description holds, itself included. Descriptions are only made by the
// parser, which keeps them within the hierarchy limit, so this recursion is bounded.
int height(const ObjectDescription& o) {
    // An object without children has height 1; a root with a child that has a child of its own has
    // 3. instance() adds this to the level where a template is placed.
    int below = 0;
    for (const auto& child : o.children) {
        below = std::max(below, height(*child));
    }
    return below + 1;
}

// Whether a component of `type` (or derived from it) is on `o` or on an object below it.
bool holdsBelow(const ObjectDescription& o, const TypeInfo& type) {
    // The object itself is looked at before its children, and a derived type counts. The walk
    // stops at the first match.
    for (const auto& c : o.components) {
        if (c.type->isA(type)) {
            return true;
        }
    }
    for (const auto& child : o.children) {
        if (holdsBelow(*child, type)) {
            return true;
        }
    }
    return false;
}

// The most characters of an object path and of a reason in an error line: room for a path of plain
// names at the deepest level a hierarchy may have, and for a reason naming a few nested fields.
constexpr std::size_t kMaxPath = 1500;
constexpr std::size_t kMaxSceneReason = 400;

// Reads one file's objects, collecting errors; references are checked once the whole tree exists.
class Parser {
public:
    // Keeps references to the file name, the assets and the error list, so all three must outlive
    // the parser. The list may already hold errors of other files; the parser only appends to it.
    Parser(const std::string& file, Assets& assets, std::vector<std::string>& errors)
        : file_(file), assets_(assets), errors_(errors) {}

    // `depth` is the entry's level in the file's hierarchy, 1 for a root.
    std::unique_ptr<ObjectDescription> object(const json& j, const std::string& parentPath, int depth) {
        // Four things make an entry yield null: it is no JSON object, its name is no string, it
        // lies too deep, or its template cannot be placed. Whatever else is wrong is recorded and
        // reading goes on, so that one run reports as much as it can; parseScene and parseTemplate
        // refuse the result afterwards by the number of errors.
        if (!j.is_object()) {
            fail(parentPath, "", "", "an object entry must be a JSON object");
            return nullptr;
        }
        // Tested before textOr, which would take a name of another type for one that was left out
        // and quietly use the fallback.
        if (j.contains("name") && !j["name"].is_string()) {
            fail(parentPath, "", "name", "expected a string");
            return nullptr;
        }
        std::unique_ptr<ObjectDescription> out;
        std::string name = textOr(j, "name", "");
        // Stops the recursion through "children" before a template is loaded for the entry. The
        // object has no description yet, so the message takes its name from the entry, else from
        // the template it names, else "Object".
        if (depth > SceneDescription::kMaxHierarchyDepth) {
            fail(parentPath + "/" + (name.empty() ? textOr(j, "template", "Object") : name), "", "",
                 "the hierarchy is deeper than " + std::to_string(SceneDescription::kMaxHierarchyDepth) +
                     " objects");
            return nullptr;
        }
        // An instance starts as a full copy of its template. What follows writes over that copy,
        // so a key the entry leaves out keeps the template's value.
        if (j.contains("template")) {
            out = instance(j, parentPath, depth);
            if (!out) {
                return nullptr;
            }
        } else {
            out = std::make_unique<ObjectDescription>();
        }
        // An empty name counts as none. An instance without a name keeps the one its template's
        // root has.
        if (!name.empty()) {
            out->name = name;
        } else if (!j.contains("template")) {
            out->name = "Object";
        }
        std::string path = parentPath.empty() ? out->name : parentPath + "/" + out->name;
        // An unknown key is recorded without dropping the object, so its other keys and its
        // children are still read.
        for (const auto& [key, value] : j.items()) {
            if (!isOneOf(key, kObjectKeys)) {
                fail(path, "", "", "unknown key '" + JsonReader::excerpt(key) + "'");
            }
        }
        readPose(j, *out, path);
        if (j.contains("components")) {
            if (!j["components"].is_array()) {
                fail(path, "", "", "'components' must be an array");
            } else {
                // Added behind the components a template brought, not in place of them. Changing
                // one that the template already has is the work of "overrides".
                for (const auto& c : j["components"]) {
                    component(c, *out, path);
                }
            }
        }
        // Runs once all components of the entry are in, so their order in the file does not matter
        // and one from the template can meet the need of one the entry adds.
        checkRequirements(*out, path);
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                fail(path, "", "", "'children' must be an array");
            } else {
                for (const auto& c : j["children"]) {
                    // A child that yields null has already recorded why, so it is just left out
                    // and its siblings are still read.
                    if (auto child = object(c, path, depth + 1)) {
                        out->children.push_back(std::move(child));
                    }
                }
            }
        }
        // Comes after "components" and "children", so an override's path can also reach what this
        // same entry has added to the instance.
        if (j.contains("overrides")) {
            overrides(j["overrides"], *out, path);
        }
        // Has to wait for the children, because a required type may sit anywhere below. Each child
        // has been through the same check in its own call to object().
        checkHierarchyRequirements(*out, path);
        return out;
    }

    // Call it only when every root has been read: a path in the first root may lead into the last
    // one. Each root's name begins the path shown in messages.
    void checkReferences(const std::vector<std::unique_ptr<ObjectDescription>>& roots) {
        for (const auto& r : roots) {
            checkReferences(roots, *r, r->name);
        }
    }

private:
    // Names, keys and values in the message come from the file: each part is cut to a bounded length,
    // so a line stays readable whatever the file holds.
    void fail(const std::string& objectPath, const std::string& component, const std::string& field,
              const std::string& what) {
        std::string msg = "Scene: " + file_;
        if (!objectPath.empty()) {
            msg += ": object '" + JsonReader::excerpt(objectPath, kMaxPath) + "'";
        }
        if (!component.empty()) {
            msg += ": component '" + JsonReader::excerpt(component) + "'";
        }
        if (!field.empty()) {
            msg += ": field '" + JsonReader::excerpt(field) + "'";
        }
        errors_.push_back(msg + ": " + JsonReader::excerpt(what, kMaxSceneReason));
    }

    // A key that is not there leaves what the object already holds, a template's value or the
    // default. A bad value is recorded and changes nothing either.
    void readPose(const json& j, ObjectDescription& o, const std::string& path) {
        // Each number is held to its rule before it is narrowed to a float, which a value past the
        // float's range would turn into infinity.
        auto vec = [&](const char* key, const FieldCheck& rule, glm::vec3& out) {
            // The lookup must come first: operator[] on a const json needs the key to exist and
            // does not create it.
            if (!j.contains(key)) {
                return;
            }
            const json& v = j[key];
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
                !v[2].is_number()) {
                fail(path, "", key, "expected an array of 3 numbers");
                return;
            }
            const glm::dvec3 d(v[0].get<double>(), v[1].get<double>(), v[2].get<double>());
            if (!rule.admits(d.x) || !rule.admits(d.y) || !rule.admits(d.z)) {
                fail(path, "", key, rule.rule() + ", not " + JsonReader::excerptOf(v));
                return;
            }
            out = glm::vec3(d);
        };
        // The three ranges are symmetric about zero, so a negative scale, which mirrors an object,
        // falls within its range as well.
        vec("position", FieldCheck::range(-FieldLimits::position, FieldLimits::position), o.position);
        vec("rotation", FieldCheck::range(-FieldLimits::turn, FieldLimits::turn), o.rotation);
        vec("scale", FieldCheck::range(-FieldLimits::scale, FieldLimits::scale), o.scale);
        if (j.contains("tag")) {
            if (j["tag"].is_string()) {
                o.tag = j["tag"].get<std::string>();
            } else {
                fail(path, "", "tag", "expected a string");
            }
        }
        if (j.contains("layer")) {
            readLayer(j["layer"], o, path);
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean()) {
                o.active = j["active"].get<bool>();
            } else {
                fail(path, "", "active", "expected true or false");
            }
        }
    }

    // Every component's required components are on the object too.
    void checkRequirements(const ObjectDescription& o, const std::string& path) {
        // The types are gathered before any component is judged, so one can require another that
        // stands after it. For each component one missing type is named, not the whole list.
        std::vector<const TypeInfo*> present;
        for (const auto& c : o.components) {
            present.push_back(c.type);
        }
        for (const auto& c : o.components) {
            if (const TypeInfo* missing = c.type->firstMissing(present)) {
                fail(path, c.type->name(), "", "requires " + missing->nameWithArticle());
            }
        }
    }

    // Every component's types required in its hierarchy are on the object or below it.
    void checkHierarchyRequirements(const ObjectDescription& o, const std::string& path) {
        // Unlike checkRequirements, this reports each type that is not found, and looks through
        // the whole subtree for each of them.
        for (const auto& c : o.components) {
            for (const TypeInfo* required : c.type->requiredInChildren()) {
                if (!holdsBelow(o, *required)) {
                    fail(path, c.type->name(), "",
                         "requires " + required->nameWithArticle() + " on its object or below it");
                }
            }
        }
    }

    // A layer's name (as the project's layer settings give it) or its number, 0..31.
    void readLayer(const json& v, ObjectDescription& o, const std::string& path) {
        // A string is always taken as a name, so "3" in quotes means a layer called 3 and not
        // layer number 3.
        if (v.is_string()) {
            const int index = LayerNames::indexOf(v.get<std::string>());
            if (index < 0) {
                fail(path, "", "layer", "unknown layer '" + JsonReader::excerpt(v.get<std::string>()) + "'");
            } else {
                o.layer = index;
            }
            return;
        }
        // Each number is read as the type the JSON library stored it in. Unsigned is asked first
        // because is_number_integer() is true for unsigned values too, and reading a huge one as
        // int64_t would wrap it. So 3 goes through uint64_t, -1 through int64_t and is then
        // refused by n < 0, and 2.5 through double.
        int64_t n = 0;
        const bool whole = v.is_number_unsigned()  ? numberFits(v.get<uint64_t>(), n)
                           : v.is_number_integer() ? numberFits(v.get<int64_t>(), n)
                           : v.is_number()         ? numberFits(v.get<double>(), n)
                                                   : false;
        if (!v.is_number()) {
            fail(path, "", "layer",
                 "expected a layer name or a number 0.." + std::to_string(kLayerCount - 1));
        } else if (!whole || n < 0 || n >= kLayerCount) {
            fail(path, "", "layer",
                 "layer " + JsonReader::excerptOf(v) + " is not a whole number 0.." +
                     std::to_string(kLayerCount - 1));
        } else {
            // The range was checked on the 64-bit value, so narrowing it to int loses nothing.
            o.layer = static_cast<int>(n);
        }
    }

    // An entry without a usable type adds nothing to the object. With a known type the component
    // is added even if its "enabled" or some of its fields are refused, so that the later checks
    // still see it on the object.
    void component(const json& c, ObjectDescription& o, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            fail(path, "", "", "a component needs a \"type\" string");
            return;
        }
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::find(typeName);
        // A name that is not registered, a registered type that is no component and one that
        // cannot be created are all reported alike.
        if (!type || !type->isA(Component::staticType()) || !type->creatable()) {
            fail(path, typeName, "", "unknown component type");
            return;
        }
        for (const auto& [key, value] : c.items()) {
            if (!isOneOf(key, kComponentKeys)) {
                fail(path, typeName, "", "unknown key '" + JsonReader::excerpt(key) + "'");
            }
        }
        ComponentDescription d;
        // Set before addFields, which looks the field names up in this type.
        d.type = type;
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) {
                d.enabled = c["enabled"].get<bool>();
            } else {
                fail(path, typeName, "enabled", "expected true or false");
            }
        }
        if (c.contains("fields")) {
            addFields(c["fields"], d, path, typeName);
        }
        o.components.push_back(std::move(d));
    }

    // Serves both a component's own "fields" and the fields of an override. Every key is judged by
    // itself: a refused one is recorded and the others are still stored.
    void addFields(const json& fields, ComponentDescription& d, const std::string& path,
                   const std::string& typeName) {
        if (!fields.is_object()) {
            fail(path, typeName, "", "'fields' must be an object");
            return;
        }
        for (const auto& [key, value] : fields.items()) {
            const FieldInfo* f = d.type->findField(key);
            // A field that exists but is not a setting, or has no setter, is treated as unknown,
            // so a file cannot write to it.
            if (!f || !f->has(FieldFlag::Setting) || !f->set) {
                fail(path, typeName, key, "unknown field");
                continue;
            }
            // Shape check now; references are checked when the whole tree is known.
            std::string error;
            // Stands in for a real resolver while the tree is incomplete. It accepts null and any
            // object with the key "object" or "asset", and answers with an empty reference,
            // without looking anything up.
            RefResolver shapeOnly = [](const json& ref, const TypeInfo*,
                                       std::string& err) -> std::optional<ObjectRef> {
                if (ref.is_null() || (ref.is_object() && (ref.contains("object") || ref.contains("asset")))) {
                    return ObjectRef{};
                }
                err = "expected a reference ({\"object\": path}, {\"asset\": name} or null)";
                return std::nullopt;
            };
            // Only success counts here and the converted value is dropped; checkReferences
            // converts the same JSON again with a resolver that looks its references up.
            if (!ValueCodec::fromJson(*f, value, shapeOnly, error)) {
                fail(path, typeName, key, error);
                continue;
            }
            // A later setting of the same field (from an override) replaces the earlier one.
            std::erase_if(d.fields, [f](const FieldSetting& e) { return e.field == f; });
            // Keeps the JSON itself with the scope in force while this file is read. A template's
            // setting replaced by an override thereby gets the scope of the file that uses the
            // template.
            d.fields.push_back({f, std::make_shared<const nlohmann::json>(value), scope_});
        }
    }

    // Returns a copy of the template's tree for the caller to alter, or null with the reason
    // recorded. A "template" that is not a string ends up as an empty name and is reported as
    // missing.
    std::unique_ptr<ObjectDescription> instance(const json& j, const std::string& parentPath, int depth) {
        std::string name = j["template"].is_string() ? j["template"].get<std::string>() : std::string();
        const ObjectDescription* t = name.empty() ? nullptr : assets_.loadTemplate(name);
        // The instance has no description to take a name from yet, so messages use the entry's
        // name or, without one, the template's.
        const std::string path =
            parentPath.empty() ? textOr(j, "name", name) : parentPath + "/" + textOr(j, "name", name);
        if (!t) {
            fail(path, "", "", "missing template '" + name + "'");
            return nullptr;
        }
        // The template's own objects count where the instance stands.
        if (depth - 1 + height(*t) > SceneDescription::kMaxHierarchyDepth) {
            fail(path, "", "",
                 "with template '" + name + "' the hierarchy is deeper than " +
                     std::to_string(SceneDescription::kMaxHierarchyDepth) + " objects");
            return nullptr;
        }
        // The loaded template is shared by every entry that names it, so pose, children and
        // overrides must go to a copy.
        return t->copy();
    }

    // {"Child/Path": {"Type": {"field": value}}, "": {...}} — "" is the instance's root.
    void overrides(const json& j, ObjectDescription& root, const std::string& path) {
        if (!j.is_object()) {
            fail(path, "", "", "'overrides' must be an object");
            return;
        }
        for (const auto& [target, byType] : j.items()) {
            // findPath reads the list of roots only without a scope. The instance's root is the
            // scope here, so an empty list will do.
            std::vector<std::unique_ptr<ObjectDescription>> none;
            // The cast only undoes the const that findPath adds: what it returns is `root` or an
            // object below it, and `root` came in as non-const.
            auto* o = const_cast<ObjectDescription*>(SceneDescription::findPath(none, &root, target));
            std::string targetPath = target.empty() ? path : path + "/" + target;
            if (!o) {
                fail(targetPath, "", "", "override names no object of the template");
                continue;
            }
            if (!byType.is_object()) {
                fail(targetPath, "", "", "an override must map component types to fields");
                continue;
            }
            for (const auto& [typeName, fields] : byType.items()) {
                // The type's name must match exactly; a base type's name does not reach a derived
                // component. Where an object has two components of one type, the first is the one
                // overridden.
                ComponentDescription* c = nullptr;
                for (auto& existing : o->components) {
                    if (existing.type->name() == typeName) {
                        c = &existing;
                        break;
                    }
                }
                if (!c) {
                    fail(targetPath, typeName, "", "the template object has no such component");
                    continue;
                }
                // Override values refer to objects of the file that uses the template.
                addFields(fields, *c, targetPath, typeName);
            }
        }
    }

    // Walks the tree from `o` down and converts each setting for the second time. `roots` stays
    // the whole file's list throughout, because a path without a scope starts there.
    void checkReferences(const std::vector<std::unique_ptr<ObjectDescription>>& roots,
                         const ObjectDescription& o, const std::string& path) {
        for (const auto& c : o.components) {
            // Collects the converted values of this one component for the rules that look at
            // several of them together.
            ComponentSettings settings;
            bool fieldsPass = true;
            for (const auto& setting : c.fields) {
                std::string error;
                // Made anew for each setting, since two settings of one component can have
                // different scopes: one from the template, the other from an override.
                RefResolver check = [&](const json& ref, const TypeInfo* refType, std::string& err) {
                    return resolveForCheck(roots, setting.scope, ref, refType, err);
                };
                std::optional<Value> value =
                    ValueCodec::fromJson(*setting.field, *setting.value, check, error);
                // The order matters. The value must exist before it is dereferenced, and
                // boundCallsFit indexes into the JSON without testing it, relying on the
                // conversion to have checked its shape. The first check that fails leaves its
                // reason in `error`.
                const bool passes = value && assetNamesExist(*value, error) &&
                                    templateRootFits(*setting.field, *value, error) &&
                                    boundCallsFit(roots, setting.scope, *setting.field, setting.field->kind,
                                                  *setting.value, error);
                if (!passes) {
                    fail(path, c.type->name(), setting.field->name, error);
                    fieldsPass = false;
                } else {
                    // The value is moved away, which is possible only because all checks that read
                    // it have run.
                    settings.add(*setting.field, std::move(*value));
                }
            }
            // Rules over several settings only make sense once each one is sound.
            if (fieldsPass) {
                checkSettings(*c.type, settings, path);
            }
        }
        for (const auto& child : o.children) {
            checkReferences(roots, *child, path + "/" + child->name);
        }
    }

    // Stops at the first rule that fails, so a component gives at most one such line. The rule
    // fills in the field to blame; if it leaves that empty, fail() omits the field from the
    // message.
    void checkSettings(const TypeInfo& type, const ComponentSettings& settings, const std::string& path) {
        for (const SettingsCheck* check : type.settingsChecks()) {
            std::string field;
            std::string error;
            if (!(*check)(settings, field, error)) {
                fail(path, type.name(), field, error);
                return;
            }
        }
    }

    // Named assets of the kinds the core knows (templates, material data assets, meshes) must exist; the
    // other kinds are checked by the layers that load them.
    bool assetNamesExist(const Value& value, std::string& error) {
        // An empty name means that no asset is chosen, and passes.
        if (const auto* named = value.tryAs<AssetName>()) {
            if (named->name.empty()) {
                return true;
            }
            // A template is only asked for by name here, while a material is loaded and has to be
            // of the Material type. Kinds not listed pass.
            const bool found = named->kind == AssetKind::Template ? assets_.hasTemplate(named->name)
                               : named->kind == AssetKind::Material
                                   ? assets_.load(named->name, &Material::staticType()) != nullptr
                               : named->kind == AssetKind::Mesh ? MeshLibrary::exists(named->name)
                                                                : true;
            if (!found) {
                error = std::string("missing ") + assetKindName(named->kind) + " '" + named->name + "'";
            }
            return found;
        }
        // A list passes if each of its elements does; the search ends at the first that does not,
        // with that element's error.
        if (const auto* list = value.tryAs<ValueList>()) {
            for (const Value& element : *list) {
                if (!assetNamesExist(element, error)) {
                    return false;
                }
            }
        }
        return true;
    }

    // A template named by a field with a TemplateRoot rule carries the component it asks for on its root.
    // A template that cannot be read (or is being read: a template naming itself) is not judged here.
    bool templateRootFits(const FieldInfo& field, const Value& value, std::string& error) {
        // Passes whatever the rule does not concern: a field without one, a value that is no
        // template name, and an empty name.
        const TemplateRoot* rule = field.attribute<TemplateRoot>();
        const auto* named = value.tryAs<AssetName>();
        if (!rule || !named || named->kind != AssetKind::Template || named->name.empty()) {
            return true;
        }
        const ObjectDescription* t = assets_.loadTemplate(named->name);
        if (!t) {
            return true;
        }
        // Only the root's own components count, not those of objects below it. A component derived
        // from the wanted type will do.
        for (const auto& c : t->components) {
            if (c.type->isA(rule->type())) {
                return true;
            }
        }
        error = "template '" + named->name + "' has no " + rule->type().name() + " on its root object";
        return false;
    }

    // Every bound call in a value (a bound event field, or one inside lists, maps and records) names a
    // component its target object has and an operation of that type that takes what the call hands it.
    // The value's shape has been checked already.
    bool boundCallsFit(const std::vector<std::unique_ptr<ObjectDescription>>& roots,
                       const ObjectDescription* scope, const FieldInfo& field, FieldKind kind, const json& j,
                       std::string& error) {
        // Checks one item of a list or map and puts its place in front of the error. The item is
        // described by the field's element where there is one, otherwise by the field itself read
        // as its element kind. List elements count from 0 and calls from 1, so the first call of
        // the third element fails as "element 2: call 1: ...".
        auto inner = [&](const json& item, std::string where) {
            const bool fits =
                field.element ? boundCallsFit(roots, scope, *field.element, field.element->kind, item, error)
                              : boundCallsFit(roots, scope, field, field.elementKind, item, error);
            if (!fits) {
                error = where + ": " + error;
            }
            return fits;
        };
        switch (kind) {
        case FieldKind::BoundEvent: {
            // Used for an event that declares no signature. Such an event hands over no value, so
            // an operation with a parameter needs an argument written in the call.
            static const BoundSignature handsNothing(BoundArgument::None);
            const BoundSignature* signature = field.attribute<BoundSignature>();
            const BoundSignature& handed = signature ? *signature : handsNothing;
            for (size_t i = 0; i < j.size(); ++i) {
                const ObjectDescription* target =
                    SceneDescription::findPath(roots, scope, j[i]["object"].get<std::string>());
                if (target && !boundCallFits(*target, j[i], handed, error)) {
                    error = "call " + std::to_string(i + 1) + ": " + error;
                    return false;
                }
            }
            return true;
        }
        case FieldKind::List:
            for (size_t i = 0; i < j.size(); ++i) {
                if (!inner(j[i], "element " + std::to_string(i))) {
                    return false;
                }
            }
            return true;
        case FieldKind::Map:
            for (const auto& [key, item] : j.items()) {
                if (!inner(item, "key '" + JsonReader::excerpt(key) + "'")) {
                    return false;
                }
            }
            return true;
        case FieldKind::Record:
            for (const auto& [key, item] : j.items()) {
                // Each member goes on with its own FieldInfo, and so with the signature declared
                // on that member. A key the record type does not know is passed over here.
                const FieldInfo* member = field.recordType ? field.recordType->findField(key) : nullptr;
                if (member && !boundCallsFit(roots, scope, *member, member->kind, item, error)) {
                    error = "field '" + key + "': " + error;
                    return false;
                }
            }
            return true;
        // The remaining kinds cannot contain a bound call, so there is nothing to check in them.
        default:
            return true;
        }
    }

    // Goes from the outside in: the type exists, the target has it, the type has the operation,
    // and the argument fits. Each step uses what the one before has established, and the first
    // that fails gives the reason.
    static bool boundCallFits(const ObjectDescription& target, const json& call, const BoundSignature& handed,
                              std::string& error) {
        const std::string typeName = call["component"].get<std::string>();
        const std::string opName = call["operation"].get<std::string>();
        const TypeInfo* type = TypeRegistry::find(typeName);
        if (!type || !type->isA(Component::staticType())) {
            error = "unknown component type '" + JsonReader::excerpt(typeName) + "'";
            return false;
        }
        // A component derived from the named type is enough. The operation is still looked up on
        // the named type, so one that only the derived type adds has to be called by the derived
        // type's name.
        const bool present =
            std::any_of(target.components.begin(), target.components.end(),
                        [type](const ComponentDescription& c) { return c.type->isA(*type); });
        if (!present) {
            error = "object '" + JsonReader::excerpt(call["object"].get<std::string>(), kMaxPath) +
                    "' has no " + type->name();
            return false;
        }
        const OperationInfo* op = type->findOperation(opName);
        if (!op) {
            error = type->name() + " has no operation '" + JsonReader::excerpt(opName) + "'";
            return false;
        }
        const std::string named = type->name() + "." + op->name;
        const auto argument = call.find("argument");
        // An operation without parameters goes with any event, because what the event hands over
        // is then not compared. Only an argument written in the call is refused.
        if (op->parameters.empty()) {
            if (argument != call.end()) {
                error = named + " takes no argument";
                return false;
            }
            return true;
        }
        if (op->parameters.size() > 1) {
            error = named + " takes " + std::to_string(op->parameters.size()) +
                    " arguments; a call hands it at most one";
            return false;
        }
        const FieldInfo& parameter = op->parameters.front();
        // An argument in the call takes the place of what the event hands over, so the event's
        // signature plays no part in this branch.
        if (argument != call.end()) {
            // Refuses every reference, so a parameter that takes an object or asset cannot be
            // given one in the file; it can only come from the event.
            RefResolver noObjects = [](const json&, const TypeInfo*,
                                       std::string& why) -> std::optional<ObjectRef> {
                why = "a call's argument is a number, true or false, or a string";
                return std::nullopt;
            };
            std::string why;
            if (!ValueCodec::fromJson(parameter, *argument, noObjects, why)) {
                error =
                    "argument " + JsonReader::excerptOf(*argument) + " does not fit " + named + ": " + why;
                return false;
            }
            return true;
        }
        // With no argument written, the one parameter has to accept the value the event hands
        // over.
        if (!handed.fits(parameter)) {
            error = named + " takes one argument (" + parameterName(parameter) + ") and the event hands it " +
                    handed.describe();
            return false;
        }
        return true;
    }

    // "Float", "ObjectRef to Collider", "Record ContactReport": what a parameter takes, for messages.
    static std::string parameterName(const FieldInfo& parameter) {
        std::string name = kindName(parameter.kind);
        if (parameter.kind == FieldKind::ObjectRef && parameter.refType) {
            name += " to " + parameter.refType->name();
        } else if (parameter.kind == FieldKind::Record && parameter.recordType) {
            name += " " + parameter.recordType->name();
        }
        return name;
    }

    // Answers whether a reference would hold. For an object the result is an empty ObjectRef, as
    // no live object exists while a file is being read; an asset comes back as the loaded one. On
    // failure `error` says why.
    std::optional<ObjectRef> resolveForCheck(const std::vector<std::unique_ptr<ObjectDescription>>& roots,
                                             const ObjectDescription* scope, const json& ref,
                                             const TypeInfo* refType, std::string& error) {
        if (ref.is_null()) {
            return ObjectRef{};
        }
        // Looked at first, so a reference with both keys is taken as an asset.
        if (ref.contains("asset")) {
            std::string name = ref["asset"].is_string() ? ref["asset"].get<std::string>() : std::string();
            DataAsset* a = name.empty() ? nullptr : assets_.load(name, refType);
            if (!a) {
                // Tells two cases apart: an asset with a recorded refusal gives "asset 'X' of type
                // T is refused: <why>", any other "missing asset 'X' of type T".
                const std::string* why = name.empty() ? nullptr : assets_.refusal(name);
                error = (why ? "asset '" : "missing asset '") + name + "'" +
                        (refType ? " of type " + refType->name() : "") + (why ? " is refused: " + *why : "");
                return std::nullopt;
            }
            return ObjectRef{a};
        }
        // The key is there: addFields stored only references that are null or have "object" or
        // "asset", and the first and last of these were dealt with above.
        std::string target = ref["object"].is_string() ? ref["object"].get<std::string>() : std::string();
        const ObjectDescription* o = SceneDescription::findPath(roots, scope, target);
        if (!o) {
            error = "missing reference to object '" + target + "'";
            return std::nullopt;
        }
        // A field that wants a component needs the target object to carry one of that type or
        // derived from it. A field that wants a scene object, or has no type, takes any object
        // found. Any other type cannot be met by a path.
        if (refType && refType != &SceneObject::staticType() && refType->isA(Component::staticType())) {
            bool has = false;
            for (const auto& c : o->components) {
                has = has || c.type->isA(*refType);
            }
            if (!has) {
                error = "object '" + target + "' has no " + refType->name();
                return std::nullopt;
            }
        } else if (refType && !SceneObject::staticType().isA(*refType)) {
            error = "a " + refType->name() + " cannot refer to a scene object";
            return std::nullopt;
        }
        return ObjectRef{};
    }

public:
    // The object that paths in the file being read start from. It stays null for a scene, whose
    // paths begin with a root's name; parseTemplate sets it before reading, since addFields copies
    // it into each setting.
    const ObjectDescription* scope_ = nullptr;

private:
    const std::string& file_;
    Assets& assets_;
    std::vector<std::string>& errors_;
};

} // namespace

// Walks down by names. Without a scope "A/B" is child B of root A; with one it is child B of the
// scope's child A. An empty path means the scope itself, or null without one. No part leads
// upwards, so a scoped path stays within the scope's subtree. Among siblings of one name the first
// is found.
const ObjectDescription*
SceneDescription::findPath(const std::vector<std::unique_ptr<ObjectDescription>>& roots,
                           const ObjectDescription* scope, const std::string& path) {
    std::string_view rest = path;
    const ObjectDescription* current = scope;
    // Cuts the next name off the front of `rest`. Without a slash the whole remainder is the name
    // and `rest` becomes empty. A slash at the end changes nothing: "A/" gives "A" and leaves
    // nothing, just like "A".
    auto take = [&rest]() {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        return part;
    };
    // A first name that matches no root ends the search here, since the loop below needs an object
    // to start from.
    if (!current) {
        if (rest.empty()) {
            return nullptr;
        }
        std::string_view first = take();
        for (const auto& r : roots) {
            if (r->name == first) {
                current = r.get();
                break;
            }
        }
        if (!current) {
            return nullptr;
        }
    }
    while (!rest.empty()) {
        std::string_view part = take();
        const ObjectDescription* next = nullptr;
        for (const auto& c : current->children) {
            if (c->name == part) {
                next = c.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return current;
}

// Null means that the scene was refused and at least one error was added. A scene with no objects
// at all is valid and has no roots.
std::unique_ptr<SceneDescription> SceneDescription::parseScene(const std::string& file, const json& j,
                                                               Assets& assets,
                                                               std::vector<std::string>& errors) {
    // The list may hold errors from before, so it is its growth that decides, not whether it is
    // empty.
    size_t before = errors.size();
    auto out = std::make_unique<SceneDescription>();
    out->file = file;
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        errors.push_back("Scene: " + file + ": expected {\"objects\": [...]}");
        return nullptr;
    }
    Parser parser(file, assets, errors);
    // A root that yields null is left out and the rest are still read. References to it then show
    // up as errors of their own, on top of the one that dropped it.
    for (const auto& o : j["objects"]) {
        if (auto d = parser.object(o, "", 1)) {
            out->roots.push_back(std::move(d));
        }
    }
    parser.checkReferences(out->roots);
    if (errors.size() != before) {
        return nullptr;
    }
    return out;
}

std::unique_ptr<ObjectDescription> SceneDescription::parseTemplate(const std::string& file, const json& j,
                                                                   Assets& assets,
                                                                   std::vector<std::string>& errors) {
    size_t before = errors.size();
    if (!j.is_object() || !j.contains("object") || !j["object"].is_object()) {
        errors.push_back("Scene: " + file + ": a template must be {\"object\": {...}}");
        return nullptr;
    }
    // The root's description is made inside parser.object(), too late to serve as the scope of the
    // settings read on the way. This empty object lends its address as a marker until the root is
    // known.
    auto holder = std::make_unique<ObjectDescription>();
    Parser parser(file, assets, errors);
    // Paths in a template are relative to its root object.
    parser.scope_ = holder.get();
    auto root = parser.object(j["object"], "", 1);
    if (!root) {
        return nullptr;
    }
    // Re-scope: the parser set scope to the placeholder; point it at the real root.
    std::function<void(ObjectDescription&)> rescope = [&](ObjectDescription& o) {
        for (auto& c : o.components) {
            for (auto& f : c.fields) {
                // Only the marker is replaced. Settings that came with a nested template already
                // point into that template's copy and have to stay there.
                if (f.scope == holder.get()) {
                    f.scope = root.get();
                }
            }
        }
        for (auto& child : o.children) {
            rescope(*child);
        }
    };
    // Must come before checkReferences: the placeholder has no children, so no path with a name in
    // it would be found from there.
    rescope(*root);
    std::vector<std::unique_ptr<ObjectDescription>> rootList;
    // Moves the pointer and not the object, so the scopes just set to the root remain valid, here
    // and when it is handed out below.
    rootList.push_back(std::move(root));
    parser.checkReferences(rootList);
    if (errors.size() != before) {
        return nullptr;
    }
    return std::move(rootList.front());
}

namespace {

// Reads a file's text and hands the value to `parse`; a value of an unexpected JSON type that the
// parser's own checks missed still refuses the file instead of escaping.
template <class Parse>
auto readJson(const std::string& file, std::string_view text, std::vector<std::string>& errors, Parse&& parse)
    -> decltype(parse(std::declval<const json&>())) {
    // Text that is not valid JSON ends here with the reader's reason, and `parse` is not called. A
    // null result therefore always comes with an error in the list.
    json j;
    if (std::string error; !JsonReader::parse(text, j, error)) {
        errors.push_back("Scene: " + file + ": " + error);
        return nullptr;
    }
    // Only the JSON library's exceptions are caught; others pass on to the caller. Errors that
    // `parse` recorded before it threw stay in the list, ahead of this one.
    try {
        return parse(j);
    } catch (const json::exception& e) {
        errors.push_back("Scene: " + file + ": " + JsonReader::excerpt(std::string_view(e.what())));
        return nullptr;
    }
}

} // namespace

std::unique_ptr<SceneDescription> SceneDescription::readScene(const std::string& file, std::string_view text,
                                                              Assets& assets,
                                                              std::vector<std::string>& errors) {
    // The lambda may capture by reference because readJson calls it before returning and does not
    // keep it.
    return readJson(file, text, errors, [&](const json& j) { return parseScene(file, j, assets, errors); });
}

std::unique_ptr<ObjectDescription> SceneDescription::readTemplate(const std::string& file,
                                                                  std::string_view text, Assets& assets,
                                                                  std::vector<std::string>& errors) {
    return readJson(file, text, errors,
                    [&](const json& j) { return parseTemplate(file, j, assets, errors); });
}

} // namespace engine
