/*
 * Keeps the set of scenes: it reads the build list, turns scene files into live objects, tracks
 * which scene is active, and tears scenes down again. Records are owned by scenes_, while loaded_
 * holds plain pointers to the loaded ones in load order and active_ points at one of them or is
 * null. Asynchronous requests only join a queue; processSceneOperations later runs them through
 * the same immediate load and unload code and completes their operations. An unload therefore has
 * two steps, unloadNow for the objects and then freeRecord for the record.
 */
#include "engine/core/loop/Scenes.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/JsonReader.h"
#include "engine/core/data/SceneBuilder.h"
#include "engine/core/data/SceneDescription.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

// The kept-alive scene is marked loaded but stays out of loaded_, so searches by build index and
// the choice of a new active scene pass over it.
Scenes::Scenes(Runtime& runtime) : runtime_(runtime) {
    keptAlive_ = newScene("KeptAlive", "", -1);
    keptAlive_->loaded_ = true;
}

// The record is held by unique_ptr, so the returned pointer stays valid when scenes_ grows. The
// caller still has to set loaded_ and add the scene to the load order.
Scene* Scenes::newScene(std::string name, std::string path, int buildIndex) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->path_ = std::move(path);
    scene->buildIndex_ = buildIndex;
    scenes_.push_back(std::move(scene));
    return scenes_.back().get();
}

bool Scenes::loadBuildList() {
    auto path = Files::appDataPath() / "build.json";
    std::string why;
    auto text = Files::readText(path, FileKind::Data, why);
    if (!text) {
        Log::error("Scene: cannot read the build list " + path.string() + ": " + why);
        return false;
    }
    nlohmann::json j;
    if (std::string error; !JsonReader::parse(*text, j, error)) {
        Log::error("Scene: " + path.string() + ": " + error);
        return false;
    }
    try {
        std::vector<std::string> scenes;
        for (const auto& s : j.at("scenes")) {
            scenes.push_back(s.get<std::string>());
        }
        // Replaced only after every entry has been read as a string, so a malformed file leaves
        // the previous list in place.
        buildList_ = std::move(scenes);
        return true;
    } catch (const std::exception& e) {
        Log::error("Scene: " + path.string() + ": expected {\"scenes\": [paths]}: " + e.what());
        return false;
    }
}

// Nothing stops a build index from being loaded twice; the earliest loaded match wins.
Scene* Scenes::sceneByBuildIndex(int buildIndex) const {
    for (Scene* s : loaded_) {
        if (s->buildIndex_ == buildIndex) {
            return s;
        }
    }
    return nullptr;
}

bool Scenes::setActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == keptAlive_) {
        return false;
    }
    if (scene == active_) {
        return true;
    }
    Scene* previous = active_;
    // Set before the event is raised, so handlers that ask for the active scene already get the
    // new one.
    active_ = scene;
    runtime_.activeSceneChanged.raise(previous, scene);
    return true;
}

Scene* Scenes::loadScene(int buildIndex) {
    // With three entries, indices 0 to 2 pass, while -1 and 3 are logged and give null.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error("Scene: no scene with build index " + std::to_string(buildIndex) +
                   " (the build list has " + std::to_string(buildList_.size()) + ")");
        return nullptr;
    }
    const std::string& path = buildList_[static_cast<size_t>(buildIndex)];
    auto file = Files::appDataPath() / path;
    std::string why;
    auto text = Files::readText(file, FileKind::Data, why);
    if (!text) {
        Log::error("Scene: cannot read " + file.string() + ": " + why);
        return nullptr;
    }
    std::vector<std::string> errors;
    std::unique_ptr<SceneDescription> description =
        SceneDescription::readScene(path, *text, runtime_.assets(), errors);
    if (!description) {
        for (const auto& e : errors) {
            Log::error(e);
        }
        Log::error("Scene: " + path + " was not loaded");
        return nullptr;
    }
    // The record is made only after the description parsed, so a failed load leaves none behind.
    // The name is the file name without its extension: "scenes/Cave.json" becomes "Cave".
    Scene* scene = newScene(std::filesystem::path(path).stem().string(), path, buildIndex);
    scene->loaded_ = true;
    loaded_.push_back(scene);
    // The first loaded scene is active while its components are created, so objects they make belong to
    // it; the change is announced once the scene is built.
    const bool becomesActive = !active_;
    if (becomesActive) {
        active_ = scene;
    }
    SceneBuilder(runtime_).build(description->roots, scene, nullptr);
    Log::info("Scene: loaded '" + scene->name() + "' (build index " + std::to_string(buildIndex) + ")");
    // Code run during the build may have switched the active scene, and setActiveScene has then
    // raised its own event.
    if (becomesActive && active_ == scene) {
        runtime_.activeSceneChanged.raise(nullptr, scene);
    }
    return scene;
}

// A bad index is not noticed here; it shows up as a failed operation once the queue is processed.
std::shared_ptr<SceneOperation> Scenes::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneOperation>();
    pendingOperations_.push_back({true, buildIndex, nullptr, op});
    return op;
}

std::shared_ptr<SceneOperation> Scenes::unloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<SceneOperation>();
    pendingOperations_.push_back({false, scene ? scene->buildIndex_ : -1, scene, op});
    return op;
}

void Scenes::processSceneOperations() {
    if (pendingOperations_.empty()) {
        return;
    }
    std::vector<PendingOperation> ops;
    // Requests made by callbacks or by scene code during this loop go into the emptied queue and
    // wait for the next call, so the list being walked never changes.
    ops.swap(pendingOperations_);
    for (auto& op : ops) {
        if (op.load) {
            Scene* scene = loadScene(op.buildIndex);
            op.operation->complete(scene != nullptr, scene);
            continue;
        }
        Scene* scene = op.scene.get();
        if (!scene || !scene->loaded_ || scene == keptAlive_) {
            Log::error("Scene: cannot unload " +
                       (scene ? "'" + scene->name() + "'" : std::string("a null scene")) +
                       ": it is not a loaded scene");
            op.operation->complete(false, scene);
            continue;
        }
        unloadNow(*scene);
        Log::info("Scene: unloaded '" + scene->name() + "'");
        // The callbacks still see the unloaded scene; its record goes right after them.
        op.operation->complete(true, scene);
        freeRecord(*scene);
    }
}

void Scenes::unloadNow(Scene& scene) {
    // Every root goes, so the list is emptied once rather than erasing roots one by one; what OnDestroy
    // adds to the scene meanwhile is taken in the next round.
    while (!scene.roots_.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(scene.roots_);
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
            SceneObject* root = *it;
            // Destroying an earlier root can destroy, reparent or move a later one in the batch,
            // so each is checked again; one that now belongs elsewhere is left alone.
            if (root->alive() && root->scene() == &scene && !root->transform().parent()) {
                runtime_.destroySubtree(*root, false);
            }
        }
    }
    scene.loaded_ = false;
    // Removed before a successor is picked, or front() could return the scene being unloaded. With
    // A, B and C loaded and A active, unloading A makes B active; unloading the last scene leaves
    // null and raises no event.
    std::erase(loaded_, &scene);
    if (active_ == &scene) {
        Scene* previous = active_;
        active_ = loaded_.empty() ? nullptr : loaded_.front();
        if (active_) {
            runtime_.activeSceneChanged.raise(previous, active_);
        }
    }
}

// The reference is dangling after this call, so it must be the last use of the scene.
void Scenes::freeRecord(Scene& scene) {
    std::erase_if(scenes_, [&scene](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

// Goes from the newest scene to the oldest and rereads the list each round. The kept-alive scene
// is emptied last, and its record stays.
void Scenes::unloadAll() {
    while (!loaded_.empty()) {
        Scene& last = *loaded_.back();
        unloadNow(last);
        freeRecord(last);
    }
    unloadNow(*keptAlive_);
}

Scene* Scenes::sceneForNewObjects() {
    if (!active_) {
        Scene* untitled = newScene("Untitled", "", -1);
        // Must come before setActiveScene, which refuses a scene that is not loaded.
        untitled->loaded_ = true;
        loaded_.push_back(untitled);
        setActiveScene(untitled);
    }
    return active_;
}

} // namespace engine
