#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/base/Event.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/DispatchList.h"
#include "engine/core/loop/FrameSystem.h"
#include "engine/core/loop/RoutineScheduler.h"
#include "engine/core/loop/SceneOperation.h"
#include "engine/core/loop/Scenes.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

class SceneDescription;
struct ObjectDescription;

// The running game: scenes, objects, the frame loop and the services of the core. One runtime exists
// at a time; Runtime::current() reaches it.
class Runtime {
public:
    struct Settings {
        double frameDelta = 1.0 / 60.0; // real seconds per frame for step() without an argument
        uint64_t seed = 1;
        // No window: services pick their headless backends (dummy audio driver, no controllers). On by
        // default so tests and tools never reach real devices; the app clears it when it has a window.
        bool headless = true;
    };

    Runtime();
    explicit Runtime(Settings settings);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static Runtime* tryCurrent();

    const Settings& settings() const { return settings_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Assets& assets() { return assets_; }
    RoutineScheduler& routines() { return routines_; }

    // ---- frames ----
    void step();
    void step(double realDelta);
    void runFrames(int frames);
    // The phase being run, for checks and diagnostics.
    bool inFrame() const { return inFrame_; }

    // ---- objects ----
    // A new active object at the root of `scene` (the active scene when null).
    SceneObject* createObject(std::string name = "Object", Scene* scene = nullptr);
    // Destruction takes effect at the end of the frame; children and components go with the object.
    void destroy(Object* object);
    // Destroys at once (outside the frame loop: tools and tests).
    void destroyImmediate(Object* object);
    // Moves a root object to the kept-alive scene, which no load or unload touches.
    void keepAlive(SceneObject* object);
    // A copy of an object and its descendants, built from the field tables; references that point inside
    // the copied hierarchy are remapped to the copies.
    SceneObject* clone(const SceneObject& original, Transform* parent = nullptr);
    // Builds the objects of a template (assets/templates/<name>.json) under `parent` (scene root when null).
    SceneObject* instantiate(std::string_view templateName, Transform* parent = nullptr);

    // ---- finding (loaded scenes in load order, then the kept-alive scene; hierarchy order) ----
    Component* find(const TypeInfo& type, bool includeInactive = false) const;
    template <class T> T* find(bool includeInactive = false) const;
    template <class T> std::vector<T*> findAll(bool includeInactive = false) const;
    SceneObject* findObject(std::string_view name, bool includeInactive = false) const;

    // ---- scenes ----
    // Reads assets/build.json; false (and logged) when missing or malformed.
    bool loadBuildList();
    void setBuildList(std::vector<std::string> scenePaths) { scenes_.setBuildList(std::move(scenePaths)); }
    const std::vector<std::string>& buildList() const { return scenes_.buildList(); }
    // Loads a scene of the build list additively, now. Null (and logged) when it cannot be built.
    Scene* loadScene(int buildIndex);
    // Loads additively on the next frame; the operation completes then.
    std::shared_ptr<SceneOperation> loadSceneAsync(int buildIndex);
    // Unloads a scene and all its objects on the next frame.
    std::shared_ptr<SceneOperation> unloadSceneAsync(Scene* scene);
    // Unloads the loaded scene with this build index (fails, logged, when none is loaded).
    std::shared_ptr<SceneOperation> unloadSceneAsync(int buildIndex) {
        return unloadSceneAsync(sceneByBuildIndex(buildIndex));
    }
    size_t loadedSceneCount() const { return scenes_.loaded().size(); }
    Scene* loadedScene(size_t index) const { return scenes_.loaded()[index]; }
    Scene* sceneByBuildIndex(int buildIndex) const;
    Scene* activeScene() const { return scenes_.activeScene(); }
    bool setActiveScene(Scene* scene);
    Scene* keptAliveScene() const { return scenes_.keptAliveScene(); }
    // (previous active scene, new active scene)
    Event<Scene*, Scene*> activeSceneChanged;

    // ---- application notifications ----
    void notifyFocus(bool focused);
    void notifyQuit();

    // ---- services of higher layers ----
    template <class S> S& system();
    template <class S> S* findSystem() const;

    // Called by SceneObject and Component; not for game code.
    void onComponentAdded(Component& c);
    void refreshComponent(Component& c);
    void onActiveChanged(SceneObject& root, bool wasActive);
    void moveToScene(SceneObject& root, Scene* scene);
    void runGuarded(Component& c, const char* what, void (Component::*fn)());

private:
    friend class SceneBuilder;
    friend class Transform;
    friend class Scenes; // unloading destroys the scene's objects
    void runPendingStarts();
    void runFixedSteps();
    void dispatch(DispatchList& list, void (Component::*fn)(), const char* what);
    void runPhase(FramePhase phase);
    void flushDestroyed();
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& c);
    void teardownComponent(Component& c);
    void createComponent(Component& c);
    void addToLists(Component& c);
    void removeFromLists(Component& c);
    template <class F> void forEachObject(F&& visit, bool includeInactive) const;

    Settings settings_;
    Time time_;
    Assets assets_;
    RoutineScheduler routines_;
    DispatchList updateList_{0};
    DispatchList lateUpdateList_{1};
    DispatchList physicsList_{2};
    std::vector<Component*> pendingStart_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::shared_ptr<Anchor>> pendingAnchors_; // what destroy() queued, observed weakly
    Scenes scenes_{*this}; // records, loaded, active and kept-alive scenes, pending loads and unloads
    std::vector<std::pair<std::type_index, std::unique_ptr<FrameSystem>>> systems_;
    uint64_t nextSequence_ = 1;
    bool inFrame_ = false;
    bool batchCreating_ = false;
};

template <class T> T* Runtime::find(bool includeInactive) const {
    T* found = nullptr;
    forEachObject(
        [&found](SceneObject& o) {
            if (!found) {
                found = o.getComponent<T>();
            }
            return found != nullptr;
        },
        includeInactive);
    return found;
}

template <class T> std::vector<T*> Runtime::findAll(bool includeInactive) const {
    std::vector<T*> out;
    forEachObject(
        [&out](SceneObject& o) {
            for (T* t : o.getComponents<T>()) {
                out.push_back(t);
            }
            return false;
        },
        includeInactive);
    return out;
}

// Visits objects until the visitor returns true.
template <class F> void Runtime::forEachObject(F&& visit, bool includeInactive) const {
    struct Walker {
        F& visit;
        bool includeInactive;
        bool walk(SceneObject& o) const {
            if (!o.alive() || o.destroyPending() || (!includeInactive && !o.activeSelf())) {
                return false;
            }
            if (visit(o)) {
                return true;
            }
            for (Transform* child : o.transform().children()) {
                if (walk(child->sceneObject())) {
                    return true;
                }
            }
            return false;
        }
    };
    Walker walker{visit, includeInactive};
    auto walkScene = [&walker](const Scene* scene) {
        for (SceneObject* root : scene->roots()) {
            if (walker.walk(*root)) {
                return true;
            }
        }
        return false;
    };
    for (const Scene* scene : scenes_.loaded()) {
        if (walkScene(scene)) {
            return;
        }
    }
    if (const Scene* keptAlive = scenes_.keptAliveScene()) {
        walkScene(keptAlive);
    }
}

template <class S> S& Runtime::system() {
    if (S* existing = findSystem<S>()) {
        return *existing;
    }
    auto created = std::make_unique<S>(*this);
    S* raw = created.get();
    systems_.emplace_back(std::type_index(typeid(S)), std::move(created));
    return *raw;
}

template <class S> S* Runtime::findSystem() const {
    for (const auto& [type, sys] : systems_) {
        if (type == std::type_index(typeid(S))) {
            return static_cast<S*>(sys.get());
        }
    }
    return nullptr;
}

} // namespace engine
