/*
 * Pushes sky colours into the active scene's render settings and renders the result into a cube
 * map. UpdateSkyBox does the work; OnStart runs it once and ties it to the runtime's scene change
 * event, and OnDestroy ends that tie.
 */
#include "game/Effects/SkySetter.h"

#include "engine/core/base/Log.h"
#include "engine/core/base/Stopwatch.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Cubemap.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/Utils/DebugEx.h"

namespace Effects {

ENGINE_DEFINE_TYPE(SkySetter)

void SkySetter::describe(engine::TypeBuilder<SkySetter>& t) {
    t.field("SkyCacheMat", &SkySetter::SkyCacheMat);
    t.field("SkyCacheCube", &SkySetter::SkyCacheCube);
    t.field("Ambient", &SkySetter::Ambient);
    t.field("Top", &SkySetter::Top);
    t.field("Bottom", &SkySetter::Bottom);
}

void SkySetter::OnStart() {
    runtime().activeSceneChanged.subscribe(this, &SkySetter::SceneManagerOnActiveSceneChanged);
    UpdateSkyBox();
}

void SkySetter::OnDestroy() {
    // Must name the same object and method as the subscription in OnStart, or the event would go
    // on calling a destroyed component.
    runtime().activeSceneChanged.unsubscribe(this, &SkySetter::SceneManagerOnActiveSceneChanged);
}

// Neither argument is used: UpdateSkyBox asks the runtime for the active scene itself.
void SkySetter::SceneManagerOnActiveSceneChanged(engine::Scene*, engine::Scene*) {
    UpdateSkyBox();
}

void SkySetter::UpdateSkyBox() {
    const engine::Stopwatch started;
    engine::Runtime& rt = runtime();
    // A missing material stops everything, while a missing cube map further down skips just the
    // bake and the reflection.
    if (!SkyCacheMat) {
        engine::Log::error("SkySetter: no SkyCacheMat on '" + sceneObject().name() +
                           "'; the sky is left as it is");
        return;
    }
    engine::Scene* scene = rt.activeScene();
    if (!scene) {
        return;
    }
    // Colours and skybox go in before the bake, because the camera renders the sky the scene has
    // at that moment.
    SkyCacheMat->setColor("_Color1", Bottom);
    SkyCacheMat->setColor("_Color2", Top);
    scene->renderSettings().skybox = SkyCacheMat;
    scene->renderSettings().ambientLight = Ambient;

    if (SkyCacheCube) {
        // A camera that sees no object, only the sky, at the origin with no rotation.
        engine::SceneObject* holder = rt.createObject("CubemapCamera");
        auto* camera = holder->addComponent<engine::Camera>();
        camera->cullingMask = engine::LayerSet::None;
        camera->renderToCubemap(*SkyCacheCube);
        // Destroyed at once, so the helper camera does not stay in the scene.
        rt.destroyImmediate(holder);
        scene->renderSettings().reflection = SkyCacheCube;
    } else {
        engine::Log::error("SkySetter: no SkyCacheCube on '" + sceneObject().name() +
                           "'; the sky is not baked and nothing reflects it");
    }
    scene->renderSettings().ambientLight = Ambient;

    Utils::DebugEx::Print(static_cast<float>(started.seconds()), "Bake time");
}

} // namespace Effects
