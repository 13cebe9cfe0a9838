/*
 * Feeds a running hash from one walk over the scenes and then the data assets, so the order of
 * visits counts as much as the values do. `of` and `parts` share that walk: with a list to fill,
 * each object and asset is also hashed on its own with a fresh Hasher. Component and asset fields
 * go through hashFields to hashValue, which calls itself for nested values and hands references to
 * hashReference. Adding, dropping or reordering any step changes the result, so hashes are
 * comparable only between builds that walk alike.
 */
#include "engine/core/data/StateHash.h"

#include <string_view>
#include <type_traits>

#include "engine/core/base/PlainText.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/DataAsset.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/core/reflection/ValueCodec.h"

namespace engine {

namespace {

// FNV-1a, 64 bit.
struct Hasher {
    uint64_t h = 1469598103934665603ULL;
    void bytes(const void* data, size_t n) {
        // Unsigned, because a negative char would be sign-extended and flip the upper bits of h in
        // the xor.
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ULL;
        }
    }
    // The closing zero byte marks where a text ends: without it "ab" then "c" would hash the same
    // as "a" then "bc".
    void text(std::string_view s) {
        bytes(s.data(), s.size());
        bytes("\0", 1);
    }
    // Hashes the value as it lies in memory, padding included, so a type with padding bytes needs
    // a branch of its own in hashValue.
    template <class T> void pod(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof(T));
    }
    // size_t is 4 bytes in the browser build and 8 on the desktop: counts are hashed as 8 bytes on both.
    void count(size_t n) { pod(static_cast<uint64_t>(n)); }
};

// "Scene:Root/Child/Leaf": a scene object as a path, the same in every run that builds the same scenes.
// References are hashed by it, and the parts list names objects by it.
std::string pathText(const SceneObject& o) {
    // The recursion reaches the root first, so the scene's name is put in front once: Leaf under
    // Child under Root becomes "Scene:Root", then "Scene:Root/Child", then
    // "Scene:Root/Child/Leaf".
    if (const Transform* parent = o.transform().parent()) {
        return pathText(parent->sceneObject()) + "/" + o.name();
    }
    return (o.scene() ? o.scene()->name() + ":" : std::string()) + o.name();
}

void hashPath(Hasher& h, const SceneObject& o) {
    h.text(pathText(o));
}

// Only the target's identity goes in, never its fields, so objects that refer to each other cannot
// send the walk round in circles.
void hashReference(Hasher& h, const ObjectRef& ref) {
    const Object* target = ref.object;
    // A reference to a destroyed object counts as an empty one, and its name and path are not
    // asked for.
    if (!target || !target->alive()) {
        h.text("null");
        return;
    }
    if (auto* object = dynamic_cast<const SceneObject*>(target)) {
        h.text("object");
        hashPath(h, *object);
    } else if (auto* component = dynamic_cast<const Component*>(target)) {
        h.text("component");
        hashPath(h, component->sceneObject());
        h.text(component->typeInfo().name());
    } else {
        h.text(dynamic_cast<const DataAsset*>(target) ? "asset" : "other");
        h.text(target->name());
    }
}

void hashValue(Hasher& h, const Value& value) {
    // The alternative's index goes first, so two values of different types whose bytes agree still
    // hash differently. Reordering the variant's alternatives therefore changes the hashes.
    h.count(value.data.index());
    std::visit(
        [&h](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                // the index says it all
            } else if constexpr (std::is_same_v<V, std::string>) {
                h.text(v);
            } else if constexpr (std::is_same_v<V, EnumValue>) {
                h.pod(v.value);
            } else if constexpr (std::is_same_v<V, ObjectRef>) {
                hashReference(h, v);
            } else if constexpr (std::is_same_v<V, ValueList>) {
                // The length keeps nesting apart: without it [[a], b] and [[a, b]] would both feed
                // list, list, a, b.
                h.count(v.size());
                for (const Value& e : v) {
                    hashValue(h, e);
                }
            } else if constexpr (std::is_same_v<V, ValueMap>) {
                h.count(v.size());
                for (const auto& [key, e] : v) {
                    h.text(key);
                    hashValue(h, e);
                }
            } else if constexpr (std::is_same_v<V, RecordValue>) {
                // A record without a type still adds the closing zero byte, so the fields start
                // after a delimiter either way.
                h.text(v.type ? std::string_view(v.type->name()) : std::string_view());
                for (const auto& [key, e] : v.fields) {
                    h.text(key);
                    hashValue(h, e);
                }
            } else if constexpr (std::is_same_v<V, AssetName>) {
                h.text(ValueCodec::toText(Value(v)));
            } else if constexpr (std::is_same_v<V, Curve> || std::is_same_v<V, Gradient> ||
                                 std::is_same_v<V, BoundCallList>) {
                // Settings written in data, seldom changed: their text is exact and names targets.
                h.text(ValueCodec::toText(Value(v)));
            } else {
                // Numbers and vectors by their bits: -0 and 0 differ, as do two NaNs of other payloads.
                h.pod(v);
            }
        },
        value.data);
}

void hashFields(Hasher& h, const Object& object) {
    for (const FieldInfo* f : object.typeInfo().allFields()) {
        // Without a getter there is nothing to read, and the field's name is left out as well.
        if (!f->get) {
            continue;
        }
        h.text(f->name);
        hashValue(h, f->get(object));
    }
}

// Where a walk reports each object's own hash; null while only the whole is wanted.
using PartList = std::vector<StateHash::Part>;

void hashOwn(Hasher& h, const SceneObject& o) {
    h.text(o.name());
    h.text(o.tag());
    h.pod(o.layer());
    h.pod(o.activeSelf());
    const Transform& t = o.transform();
    // The pose is the world one, so moving a parent changes its children's entries too; the parent
    // stands before them in the list.
    h.pod(t.position());
    h.pod(t.rotation());
    h.pod(t.lossyScale());
    for (const auto& c : o.components()) {
        if (!c->alive()) {
            continue;
        }
        h.text(c->typeInfo().name());
        h.pod(c->enabled());
        hashFields(h, *c);
    }
}

void hashObject(Hasher& h, const SceneObject& o, PartList* parts) {
    hashOwn(h, o);
    if (parts) {
        // A fresh Hasher, because h already carries everything visited before and would make every
        // later entry differ after the first difference.
        Hasher own;
        hashOwn(own, o);
        parts->push_back({pathText(o), own.h});
    }
    for (const Transform* child : o.transform().children()) {
        hashObject(h, child->sceneObject(), parts);
    }
}

void hashScene(Hasher& h, const Scene& s, PartList* parts) {
    h.text(s.name());
    for (const SceneObject* root : s.roots()) {
        // A root that is destroyed or waiting to be is left out with its whole subtree.
        if (root->alive() && !root->destroyPending()) {
            hashObject(h, *root, parts);
        }
    }
}

uint64_t hashRuntime(const Runtime& runtime, PartList* parts) {
    Hasher h;
    for (size_t i = 0; i < runtime.loadedSceneCount(); ++i) {
        hashScene(h, *runtime.loadedScene(i), parts);
    }
    if (runtime.keptAliveScene()) {
        hashScene(h, *runtime.keptAliveScene(), parts);
    }
    h.text("assets");
    for (const DataAsset* asset : runtime.assets().loadedByName()) {
        if (!asset->partOfGameState()) {
            continue;
        }
        h.text(asset->name());
        h.text(asset->typeInfo().name());
        hashFields(h, *asset);
        if (parts) {
            Hasher own;
            // The entry's hash covers the fields alone, while the whole also takes in the asset's
            // name and type.
            hashFields(own, *asset);
            parts->push_back({"asset " + asset->name(), own.h});
        }
    }
    return h.h;
}

} // namespace

// The null list spares the second hashing of each object and the building of its entry.
uint64_t StateHash::of(const Runtime& runtime) {
    return hashRuntime(runtime, nullptr);
}

std::vector<StateHash::Part> StateHash::parts(const Runtime& runtime) {
    PartList parts;
    // The combined hash is computed here as well and dropped; only the entries are wanted.
    hashRuntime(runtime, &parts);
    return parts;
}

std::string StateHash::hex(uint64_t hash) {
    // 64 bits at four bits a digit make 16 digits.
    return hexDigits(hash, 16);
}

} // namespace engine
