/*
 * Destroys scene objects, measures them, and reads or writes single axes of their transforms. The
 * axis setters go through two helpers that read the whole vector, replace one component and write
 * it back. GetBounds runs one template twice, for renderers and then colliders, over a single box.
 * Destroy picks its timing from a file-wide flag, so SetEditorMode has to be called before any
 * Destroy that should act at once.
 */
#include "game/Utils/GameObjectEx.h"

#include <glm/geometric.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/IColliderBounds.h"
#include "engine/core/objects/IRendererBounds.h"
#include "engine/core/objects/SceneObject.h"

namespace Utils {

namespace {

// One flag for the whole process, not one per runtime.
bool editorMode = false;

// The axis indexes the vector directly, so it must be 0, 1 or 2.
void setWorldAxis(engine::SceneObject& g, int axis, float value) {
    engine::Transform& t = g.transform();
    glm::vec3 p = t.position();
    p[axis] = value;
    t.setPosition(p);
}

void setScaleAxis(engine::SceneObject& g, int axis, float value) {
    engine::Transform& t = g.transform();
    glm::vec3 s = t.localScale();
    s[axis] = value;
    t.setLocalScale(s);
}

// Source selects which interface is collected. Inactive sources are skipped so their boxes cannot
// stretch the result.
template <class Source> void growOver(const engine::SceneObject& g, engine::Bounds& box) {
    for (const Source* source : g.getComponentsInChildren<Source>()) {
        if (source->boundsActive()) {
            box.encapsulate(source->worldBounds());
        }
    }
}

} // namespace

void GameObjectEx::SetEditorMode(bool editor) {
    editorMode = editor;
}

bool GameObjectEx::EditorMode() {
    return editorMode;
}

void GameObjectEx::Destroy(engine::SceneObject* go) {
    if (!go) {
        return;
    }
    if (editorMode) {
        // The object may be gone when this returns, so callers must not touch it afterwards.
        go->runtime().destroyImmediate(go);
    } else {
        go->runtime().destroy(go);
    }
}

engine::Bounds GameObjectEx::GetBounds(const engine::SceneObject& g) {
    // The starting point stays inside the result: with the object at x = 0 and one renderer
    // spanning 4 to 6, the box spans 0 to 6. Without active sources it keeps zero size.
    engine::Bounds box(g.transform().position(), glm::vec3(0.0f));
    growOver<engine::IRendererBounds>(g, box);
    growOver<engine::IColliderBounds>(g, box);
    return box;
}

float GameObjectEx::x(const engine::SceneObject& g) {
    return g.transform().position().x;
}
float GameObjectEx::y(const engine::SceneObject& g) {
    return g.transform().position().y;
}
float GameObjectEx::z(const engine::SceneObject& g) {
    return g.transform().position().z;
}
void GameObjectEx::x(engine::SceneObject& g, float x) {
    setWorldAxis(g, 0, x);
}
void GameObjectEx::y(engine::SceneObject& g, float y) {
    setWorldAxis(g, 1, y);
}
void GameObjectEx::z(engine::SceneObject& g, float z) {
    setWorldAxis(g, 2, z);
}

float GameObjectEx::lsx(const engine::SceneObject& g) {
    return g.transform().localScale().x;
}
float GameObjectEx::lsy(const engine::SceneObject& g) {
    return g.transform().localScale().y;
}
float GameObjectEx::lsz(const engine::SceneObject& g) {
    return g.transform().localScale().z;
}
void GameObjectEx::lsx(engine::SceneObject& g, float x) {
    setScaleAxis(g, 0, x);
}
void GameObjectEx::lsy(engine::SceneObject& g, float y) {
    setScaleAxis(g, 1, y);
}
void GameObjectEx::lsz(engine::SceneObject& g, float z) {
    setScaleAxis(g, 2, z);
}

float GameObjectEx::Distance(const engine::Component& a, const engine::Component& b) {
    return glm::distance(a.transform().position(), b.transform().position());
}

} // namespace Utils
