/*
 * Makes scene objects from descriptions (build) or from live objects (clone), both in the same
 * three stages. First every object and component is made while the runtime's batch flag is set,
 * and maps record which new object stands for which source. Then the fields are set, with
 * references looked up in those maps, so a field may point to an object that comes later in the
 * hierarchy. Last, createAll creates the components in running order, when all of them already
 * have their settings.
 */
#include "engine/core/data/SceneBuilder.h"

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/SceneDescription.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/ValueCodec.h"

namespace engine {

namespace {

// Batch creation: while it lives, added components wait to be created together.
struct BatchScope {
    bool& flag;
    // The earlier value is put back rather than false, so a batch opened inside another does not
    // end the outer one.
    bool previous;
    explicit BatchScope(bool& f) : flag(f), previous(f) { flag = true; }
    ~BatchScope() { flag = previous; }
};

} // namespace

// Makes one object and, by recursion, its subtree, parents before children. Fields are not set
// here: components_ only notes which description each component came from, for build's second
// pass.
SceneObject* SceneBuilder::make(const ObjectDescription& d, Scene* scene, Transform* parent) {
    SceneObject* o = runtime_.createObject(d.name, scene);
    if (parent) {
        o->transform().setParent(parent, false);
    }
    o->setTag(d.tag);
    o->setLayer(d.layer);
    // Written straight to the member, so no setter runs; createAll looks at the hierarchy's active
    // state later.
    o->activeSelf_ = d.active;
    // The local values are written after the parent is attached, so they are what the object ends
    // up with.
    o->transform().setLocalPosition(d.position);
    o->transform().setLocalRotation(Rotation::fromEuler(d.rotation));
    o->transform().setLocalScale(d.scale);
    // The key is the description's address, so the descriptions must stay where they are until
    // build has resolved its references.
    built_[&d] = o;
    for (const auto& c : d.components) {
        Component* made = o->addComponent(*c.type);
        // A component that could not be added is left out of both lists, so its fields are skipped
        // and the rest of the object is still made.
        if (made) {
            made->enabled_ = c.enabled;
            components_.emplace_back(made, &c);
            made_.push_back(made);
        }
    }
    for (const auto& child : d.children) {
        make(*child, scene, &o->transform());
    }
    return o;
}

std::vector<SceneObject*> SceneBuilder::build(const std::vector<std::unique_ptr<ObjectDescription>>& roots,
                                              Scene* scene, Transform* parent) {
    std::vector<SceneObject*> out;
    {
        // This block ends before createAll, which therefore runs with the flag back at its former
        // value.
        BatchScope batch(runtime_.batchCreating_);
        for (const auto& r : roots) {
            out.push_back(make(*r, scene, parent));
        }
        // Starts only when all roots are made, so that built_ can answer for any object in them.
        for (auto& [component, description] : components_) {
            for (const auto& setting : description->fields) {
                RefResolver bind = [&](const nlohmann::json& ref, const TypeInfo* refType,
                                       std::string& error) -> std::optional<ObjectRef> {
                    if (ref.is_null()) {
                        // An explicit null is a valid, empty reference; nullopt is what signals
                        // failure.
                        return ObjectRef{};
                    }
                    if (ref.contains("asset")) {
                        DataAsset* a = runtime_.assets().load(ref["asset"].get<std::string>(), refType);
                        if (!a) {
                            error = "missing asset";
                            return std::nullopt;
                        }
                        return ObjectRef{a};
                    }
                    const ObjectDescription* target =
                        SceneDescription::findPath(roots, setting.scope, ref["object"].get<std::string>());
                    auto it = built_.find(target);
                    // built_ has no null key, so a null target is reported here as missing too.
                    if (it == built_.end()) {
                        error = "missing reference";
                        return std::nullopt;
                    }
                    // Data names only the object; the field's type decides whether the reference
                    // means that object or its component of the type.
                    if (refType && refType->isA(Component::staticType())) {
                        return ObjectRef{it->second->getComponent(*refType)};
                    }
                    return ObjectRef{it->second};
                };
                std::string error;
                auto value = ValueCodec::fromJson(*setting.field, *setting.value, bind, error);
                // A field that fails is logged and the loop goes on, so one bad value does not
                // stop the others. `error` may be empty when the setter itself refuses.
                if (!value || !setting.field->set(*component, *value)) {
                    Log::error("Scene: object '" + component->sceneObject().name() + "': component '" +
                               component->typeInfo().name() + "': field '" + setting.field->name +
                               "': cannot be set" + (error.empty() ? "" : ": " + error));
                }
            }
        }
    }
    createAll();
    return out;
}

// Lists an object before its children, each with its parent's index in `out`. A root with children
// A and C, where A has a child B, gives root (none), A (0), B (1), C (0).
void SceneBuilder::listSubtree(const SceneObject& object, size_t parent, std::vector<SourceObject>& out) {
    out.push_back({&object, parent});
    // An index is kept, not a reference, because the recursive calls grow the vector and may move
    // its elements.
    const size_t self = out.size() - 1;
    for (const Transform* child : object.transform().children()) {
        listSubtree(child->sceneObject(), self, out);
    }
}

// Copies one object without its children; clone walks the hierarchy. Objects and components both
// go into copies_, since a reference may point to either.
SceneObject* SceneBuilder::copy(const SceneObject& src, Scene* scene, Transform* parent) {
    SceneObject* o = runtime_.createObject(src.name(), scene);
    if (parent) {
        o->transform().setParent(parent, false);
    }
    o->setTag(src.tag());
    o->setLayer(src.layer());
    o->activeSelf_ = src.activeSelf();
    o->transform().setLocalPosition(src.transform().localPosition());
    o->transform().setLocalRotation(src.transform().localRotation());
    o->transform().setLocalScale(src.transform().localScale());
    copies_[&src] = o;
    for (const auto& c : src.components()) {
        // A dead component gets no copy and no entry in copies_, so remap leaves references to it
        // unchanged.
        if (!c->alive()) {
            continue;
        }
        Component* made = o->addComponent(c->typeInfo());
        if (made) {
            made->enabled_ = c->enabled();
            copies_[c.get()] = made;
            componentCopies_.emplace_back(c.get(), made);
            made_.push_back(made);
        }
    }
    return o;
}

SceneObject* SceneBuilder::clone(const SceneObject& original, Transform* parent) {
    SceneObject* root = nullptr;
    {
        BatchScope batch(runtime_.batchCreating_);
        // Like every object made at run time, a copy without a parent goes to the active scene.
        Scene* scene = parent ? parent->sceneObject().scene() : nullptr;
        // The original's subtree is listed before anything is made: the parent may lie inside it, and
        // the copies attached there must not be copied in turn.
        std::vector<SourceObject> sources;
        listSubtree(original, SourceObject::none, sources);
        std::vector<SceneObject*> made;
        made.reserve(sources.size());
        for (const SourceObject& source : sources) {
            // The list puts parents first, so made[source.parent] already exists.
            Transform* under =
                source.parent == SourceObject::none ? parent : &made[source.parent]->transform();
            made.push_back(copy(*source.object, scene, under));
        }
        root = made.front();
        // References into the copied hierarchy follow the copy; all others are kept.
        std::function<void(Value&)> remap = [&](Value& v) {
            // Containers are searched to any depth, which is why the lambda calls itself. If a
            // door and its handle are copied together, the new handle's reference to the door
            // becomes the new door, while one to a lamp outside stays.
            if (auto* r = std::get_if<ObjectRef>(&v.data)) {
                if (auto it = copies_.find(r->object); it != copies_.end()) {
                    r->object = it->second;
                }
            } else if (auto* list = std::get_if<ValueList>(&v.data)) {
                for (auto& e : *list) {
                    remap(e);
                }
            } else if (auto* map = std::get_if<ValueMap>(&v.data)) {
                // Only the map's values are remapped; its keys stay as they are.
                for (auto& [k, e] : *map) {
                    remap(e);
                }
            } else if (auto* record = std::get_if<RecordValue>(&v.data)) {
                for (auto& [k, e] : record->fields) {
                    remap(e);
                }
            } else if (auto* calls = std::get_if<BoundCallList>(&v.data)) {
                for (auto& call : *calls) {
                    if (auto it = copies_.find(call.target.object); it != copies_.end()) {
                        call.target.object = it->second;
                    }
                }
            }
        };
        // In the order the copies were made, so that setters run in the same order on every run.
        for (const auto& [srcComponent, dst] : componentCopies_) {
            for (const FieldInfo* f : srcComponent->typeInfo().allFields()) {
                // Fields that are not settings, or lack a getter or setter, keep what the new
                // component started with.
                if (!f->has(FieldFlag::Setting) || !f->set || !f->get) {
                    continue;
                }
                Value v = f->get(*srcComponent);
                remap(v);
                f->set(*dst, v);
            }
        }
    }
    createAll();
    return root;
}

// Sorts across all new objects, not object by object. The sort is stable, so components that
// runsBefore ranks equal keep the order in which they were made.
void SceneBuilder::createAll() {
    std::stable_sort(made_.begin(), made_.end(), Component::runsBefore);
    for (Component* c : made_) {
        // Tested right before each creation, so changes caused by creating an earlier component
        // count. Components under an inactive object are left uncreated here; `enabled_` plays no
        // part in this test.
        if (c->alive() && !c->created() && c->sceneObject().activeInHierarchy()) {
            runtime_.createComponent(*c);
        }
    }
}

} // namespace engine
