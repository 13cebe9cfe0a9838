#include "engine/core/data/StateHash.h"

#include <cstring>
#include <string_view>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/ValueCodec.h"

namespace engine {

namespace {

// FNV-1a, 64 bit.
struct Hasher {
    uint64_t h = 1469598103934665603ULL;
    void bytes(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ULL;
        }
    }
    void text(std::string_view s) {
        bytes(s.data(), s.size());
        bytes("\0", 1);
    }
    template <class T> void pod(const T& v) { bytes(&v, sizeof(T)); }
};

void hashObject(Hasher& h, const SceneObject& o) {
    h.text(o.name());
    h.text(o.tag());
    h.pod(o.layer());
    h.pod(o.activeSelf());
    const Transform& t = o.transform();
    h.pod(t.localPosition());
    h.pod(t.localRotation());
    h.pod(t.localScale());
    for (const auto& c : o.components()) {
        if (!c->alive()) {
            continue;
        }
        h.text(c->typeInfo().name());
        h.pod(c->enabled());
        for (const FieldInfo* f : c->typeInfo().allFields()) {
            if (!f->get) {
                continue;
            }
            Value v = f->get(*c);
            // References hash by target name: instance ids depend on what else the process made.
            h.text(f->name);
            h.text(ValueCodec::toText(v));
        }
    }
    for (const Transform* child : t.children()) {
        hashObject(h, child->sceneObject());
    }
}

} // namespace

uint64_t StateHash::of(const Runtime& runtime) {
    Hasher h;
    auto scene = [&h](const Scene& s) {
        h.text(s.name());
        for (const SceneObject* root : s.roots()) {
            if (root->alive() && !root->destroyPending()) {
                hashObject(h, *root);
            }
        }
    };
    for (size_t i = 0; i < runtime.loadedSceneCount(); ++i) {
        scene(*runtime.loadedScene(i));
    }
    if (runtime.keptAliveScene()) {
        scene(*runtime.keptAliveScene());
    }
    return h.h;
}

} // namespace engine
