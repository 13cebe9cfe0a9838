#pragma once

#include "engine/core/objects/Color.h"
#include "engine/core/objects/Component.h"

namespace engine {
class Cubemap;
class Material;
class Scene;
} // namespace engine

namespace Effects {

// Gives the active scene a two-colour sky and bakes it into the reflection cube map: once before its
// first frame and again whenever another scene becomes active (every level load), because each scene
// brings its own sky, ambient and reflection settings. Each bake logs "Bake time: <seconds>".
class SkySetter : public engine::Component {
    ENGINE_TYPE(SkySetter, engine::Component)

public:
    engine::Material* SkyCacheMat = nullptr; // a "Sky" material: "_Color1" bottom, "_Color2" top
    engine::Cubemap* SkyCacheCube = nullptr; // receives the baked sky; the scene's reflection
    engine::Color Ambient{0.4f, 0.42f, 0.5f, 1.0f};
    engine::Color Top{0.55f, 0.75f, 0.95f, 1.0f};
    engine::Color Bottom{0.85f, 0.9f, 0.95f, 1.0f};

    // Sets the colours, the skybox and the ambient of the active scene, renders the sky into
    // SkyCacheCube from the world origin and makes it the scene's reflection. Allocates (a camera
    // object made and destroyed at once).
    void UpdateSkyBox();

    void OnStart() override;
    void OnDestroy() override;

private:
    static void describe(engine::TypeBuilder<SkySetter>& t);
    void SceneManagerOnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);
};

} // namespace Effects
