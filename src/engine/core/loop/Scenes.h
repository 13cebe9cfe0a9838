#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/loop/SceneOperation.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneHandle.h"

namespace engine {

class Runtime;

// The runtime's scenes: the records of the loaded ones, in load order, the active and the
// kept-alive scene, the build list, and the loads and unloads requested for the next frame. The runtime
// owns it and forwards its scene calls here; creating and destroying objects stays with the runtime.
class Scenes {
public:
    // Makes the kept-alive scene; nothing else of the runtime is touched.
    explicit Scenes(Runtime& runtime);
    Scenes(const Scenes&) = delete;
    Scenes& operator=(const Scenes&) = delete;

    bool loadBuildList();
    void setBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    Scene* loadScene(int buildIndex);
    std::shared_ptr<SceneOperation> loadSceneAsync(int buildIndex);
    std::shared_ptr<SceneOperation> unloadSceneAsync(Scene* scene);
    const std::vector<Scene*>& loaded() const { return loaded_; }
    Scene* sceneByBuildIndex(int buildIndex) const;
    Scene* activeScene() const { return active_; }
    bool setActiveScene(Scene* scene);
    Scene* keptAliveScene() const { return keptAlive_; }

    // The scene objects made at run time go to: the active one, or a new empty "Untitled" scene.
    Scene* sceneForNewObjects();
    // Step 2 of a frame: the loads and unloads requested since the last one, in request order.
    void processSceneOperations();
    // The runtime's teardown: loaded scenes in reverse load order, then the kept-alive scene.
    void unloadAll();

private:
    Scene* newScene(std::string name, std::string path, int buildIndex);
    // Destroys the scene's objects and takes it out of the loaded scenes; its record stays until freed.
    void unloadNow(Scene& scene);
    void freeRecord(Scene& scene);

    Runtime& runtime_;
    std::vector<std::unique_ptr<Scene>> scenes_; // the records of the loaded scenes and the kept-alive one
    std::vector<Scene*> loaded_;                 // in load order
    Scene* active_ = nullptr;
    Scene* keptAlive_ = nullptr;
    std::vector<std::string> buildList_;
    struct PendingOperation {
        bool load;
        int buildIndex;
        SceneHandle scene;
        std::shared_ptr<SceneOperation> operation;
    };
    std::vector<PendingOperation> pendingOperations_;
};

} // namespace engine
