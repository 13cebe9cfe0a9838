#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/base/Contract.h"
#include "engine/core/base/Event.h"
#include "engine/core/loop/FrameSystem.h"

namespace engine {

class Assets;
class Component;
class Object;
class RoutineScheduler;
class Scene;
class SceneObject;
class SceneOperation;
class Time;
class Transform;
class TypeInfo;
struct RuntimeState;

// The running game: scenes, objects, the frame loop and the services of the core. One runtime exists
// at a time; Runtime::current() reaches it. The state lives in RuntimeState (loop/RuntimeState.h), so
// this header stays light for the many files that only call the runtime.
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

    Time& time();
    const Time& time() const;
    Assets& assets();
    const Assets& assets() const;
    RoutineScheduler& routines();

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
    // Destroys at once (outside the frame loop: tools and tests). Never from a callback of the object
    // itself (or of an object below it): that is a contract failure, and the destruction is deferred.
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
    // Reads the project's layer settings (assets/data/LayerSettings.json, see LayerSettings), then
    // assets/build.json; false (and logged) when the build list is missing or malformed. The game, the
    // content validator and scene-level tests call it before any scene is parsed. The layer table goes
    // back to its defaults when the runtime ends.
    bool loadBuildList();
    void setBuildList(std::vector<std::string> scenePaths);
    const std::vector<std::string>& buildList() const;
    // Loads a scene of the build list additively, now. Null (and logged) when it cannot be built.
    Scene* loadScene(int buildIndex);
    // Loads additively on the next frame; the operation completes then.
    std::shared_ptr<SceneOperation> loadSceneAsync(int buildIndex);
    // Unloads a scene and all its objects on the next frame. The scene's record is freed then: pointers
    // to it must not be kept across frames (a SceneHandle reads empty from then on).
    std::shared_ptr<SceneOperation> unloadSceneAsync(Scene* scene);
    // Unloads the loaded scene with this build index (fails, logged, when none is loaded).
    std::shared_ptr<SceneOperation> unloadSceneAsync(int buildIndex) {
        return unloadSceneAsync(sceneByBuildIndex(buildIndex));
    }
    size_t loadedSceneCount() const;
    // The loaded scene at a position of the load order; the index must be below loadedSceneCount().
    Scene* loadedScene(size_t index) const;
    Scene* sceneByBuildIndex(int buildIndex) const;
    Scene* activeScene() const;
    bool setActiveScene(Scene* scene);
    Scene* keptAliveScene() const;
    // (previous active scene, new active scene)
    Event<Scene*, Scene*> activeSceneChanged;

    // ---- application notifications ----
    void notifyFocus(bool focused);
    void notifyQuit();

    // ---- systems of higher layers ----
    // Registers a system, made as S(runtime, args...). The program registers every system once, at boot,
    // before the first frame, in its layers' order; systems are destroyed in reverse order, after the
    // scenes. Registering one twice or inside a frame is a contract failure.
    template <class S, class... Args> S& addSystem(Args&&... args);
    // The registered system of type S; using one that was not registered is a contract failure.
    template <class S> S& system();
    // The registered system of type S, or null.
    template <class S> S* findSystem() const;
    size_t systemCount() const;

    // Diagnostics: entries examined while taking destroyed objects out of their parent's or scene's list.
    // Unloading or destroying n objects examines O(n) of them.
    uint64_t hierarchyListScans() const;

    // Called by SceneObject and Component; not for game code.
    void onComponentAdded(Component& c);
    void refreshComponent(Component& c);
    void onActiveChanged(SceneObject& root, bool wasActive);
    void moveToScene(SceneObject& root, Scene* scene);

private:
    friend class SceneBuilder;
    friend class Scenes; // unloading destroys the scene's objects
    using ComponentVisitor = bool (*)(void* context, Component& component);
    // Visits the usable components of the found objects until the visitor returns true.
    void forEachComponent(bool includeInactive, void* context, ComponentVisitor visit) const;
    FrameSystem* findSystem(std::type_index type) const;
    FrameSystem& registerSystem(std::type_index type, std::unique_ptr<FrameSystem> system);
    void runPhase(FramePhase phase);
    void runFrame(double realDelta);
    void runFixedSteps();
    void flushDestroyed();
    void destroyNow(SceneObject& object);
    // Destroys a subtree; `detach` takes its root out of its parent's or scene's list (the caller clears
    // whole lists itself when it destroys all their entries).
    void destroySubtree(SceneObject& object, bool detach);
    void destroyComponentNow(Component& c);
    void createComponent(Component& c);
    void warnIfMissingRequirements(const Component& c) const;
    bool callingInto(SceneObject& root) const;

    Settings settings_;
    std::unique_ptr<RuntimeState> state_;
    bool inFrame_ = false;
    bool batchCreating_ = false;
};

// A component that may be a T: for a described T its table says no at once, so the exact cast below runs
// only on the few that may be one (the cast walks type names, a cost per component per search).
bool componentIsA(const Component& c, const TypeInfo& type);
template <class T> bool mayBeA(const Component& c) {
    if constexpr (requires { T::staticType(); }) {
        return componentIsA(c, T::staticType());
    } else {
        return true;
    }
}

template <class T> T* Runtime::find(bool includeInactive) const {
    T* found = nullptr;
    forEachComponent(includeInactive, &found, [](void* context, Component& c) {
        T* t = mayBeA<T>(c) ? dynamic_cast<T*>(&c) : nullptr;
        if (t) {
            *static_cast<T**>(context) = t;
        }
        return t != nullptr;
    });
    return found;
}

template <class T> std::vector<T*> Runtime::findAll(bool includeInactive) const {
    std::vector<T*> out;
    forEachComponent(includeInactive, &out, [](void* context, Component& c) {
        if (T* t = mayBeA<T>(c) ? dynamic_cast<T*>(&c) : nullptr) {
            static_cast<std::vector<T*>*>(context)->push_back(t);
        }
        return false;
    });
    return out;
}

template <class S, class... Args> S& Runtime::addSystem(Args&&... args) {
    auto made = std::make_unique<S>(*this, std::forward<Args>(args)...);
    return static_cast<S&>(registerSystem(std::type_index(typeid(S)), std::move(made)));
}

template <class S> S& Runtime::system() {
    S* found = findSystem<S>();
    if (!ENGINE_CHECK(found != nullptr, "a frame system is used that the program did not register")) {
        return addSystem<S>(); // registered late, out of its layer's order
    }
    return *found;
}

template <class S> S* Runtime::findSystem() const {
    return static_cast<S*>(findSystem(std::type_index(typeid(S))));
}

} // namespace engine
