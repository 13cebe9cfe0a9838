/*
 * Drives the frame loop and owns what lives in it: objects, scenes, systems and routines all hang
 * off one `RuntimeState`. A frame calls the systems by phase, with component callbacks and routine
 * resumes at fixed points between them. Destruction normally has two stages: `destroy` marks a
 * subtree and queues its anchor, and `flushDestroyed` tears it down at the end of the frame.
 * Component callbacks go through the lifecycle, scene loading through `Scenes`. Searches walk the
 * scene hierarchy and skip whatever is already marked for destruction.
 */
#include "engine/core/loop/Runtime.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/base/GuardedCall.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/data/LayerSettings.h"
#include "engine/core/data/SceneBuilder.h"
#include "engine/core/data/SceneDescription.h"
#include "engine/core/loop/RuntimeState.h"
#include "engine/core/objects/LayerNames.h"
#include "engine/core/objects/Rotation.h"

namespace engine {

namespace {
Runtime* currentRuntime = nullptr;

// Refuses a second runtime before any member is built (a scheduler would take over the routine clock).
const Runtime::Settings& claim(const Runtime::Settings& settings) {
    if (!ENGINE_CHECK(currentRuntime == nullptr, "only one runtime may exist at a time")) {
        throw std::logic_error("Runtime: only one runtime may exist at a time");
    }
    return settings;
}

// Clears the in-frame flag however the frame ends.
class FrameScope {
public:
    explicit FrameScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FrameScope() { flag_ = false; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    bool& flag_;
};

} // namespace

Runtime::Runtime() : Runtime(Settings{}) {}

Runtime::Runtime(Settings settings)
    : settings_(claim(settings)), state_(std::make_unique<RuntimeState>(*this)) {
    // Set once the state has been built: a constructor that throws leaves no current runtime
    // behind, and code running while the state is built cannot use `current()`.
    currentRuntime = this;
    Random::seed(settings_.seed);
    // Starting capacities, not limits; both vectors grow past them.
    state_->objects.reserve(256);
    state_->pendingAnchors.reserve(64);
}

Runtime::~Runtime() {
    // Scenes go in reverse load order, the kept-alive scene last; systems outlive the objects they serve
    // and go in reverse registration order.
    state_->scenes.unloadAll();
    // Callbacks run by the unloading may have queued further destructions. They are carried out
    // here, while the systems still exist.
    flushDestroyed();
    // These lists hold raw pointers to the systems, so they are emptied before the first system is
    // destroyed.
    for (auto& phase : state_->phaseSystems) {
        phase.clear();
    }
    auto& systems = state_->systems;
    while (!systems.empty()) {
        // The lifecycle keeps a raw pointer to each listener, so a system is taken off that list
        // before `pop_back` deletes it.
        state_->lifecycle.removeListener(*systems.back().second);
        systems.pop_back();
    }
    // The layer table is the program's, read at boot: the next run (a test's) starts from the defaults.
    LayerNames::reset();
    // Cleared after the systems are gone, so their destructors can still call `current()`. The
    // members of the runtime are destroyed after this point, when `tryCurrent()` already returns
    // null.
    currentRuntime = nullptr;
}

Runtime& Runtime::current() {
    // Throws when there is no runtime; code that may run without one uses `tryCurrent()` and tests
    // for null.
    if (!currentRuntime) {
        throw std::logic_error("Runtime: no runtime exists");
    }
    return *currentRuntime;
}

Runtime* Runtime::tryCurrent() {
    return currentRuntime;
}

Time& Runtime::time() {
    return state_->time;
}
const Time& Runtime::time() const {
    return state_->time;
}
Assets& Runtime::assets() {
    return state_->assets;
}
const Assets& Runtime::assets() const {
    return state_->assets;
}
RoutineScheduler& Runtime::routines() {
    return state_->routines;
}

// ---------------------------------------------------------------- systems

FrameSystem* Runtime::findSystem(std::type_index type) const {
    for (const auto& [registered, system] : state_->systems) {
        // Compares the exact type given at registration: asking for a base class of a registered
        // system finds nothing.
        if (registered == type) {
            return system.get();
        }
    }
    return nullptr;
}

FrameSystem& Runtime::registerSystem(std::type_index type, std::unique_ptr<FrameSystem> system) {
    // On a duplicate the first system stays and is returned; the one just passed in is destroyed
    // with its `unique_ptr` on return.
    if (FrameSystem* existing = findSystem(type);
        !ENGINE_CHECK(existing == nullptr, "a frame system is registered twice")) {
        return *existing;
    }
    ENGINE_CHECK(!inFrame_, "frame systems are registered at boot, not inside a frame");
    FrameSystem& added = *system;
    const FramePhases phases = added.phases();
    // The system is entered in one list per declared phase, which keeps registration order within
    // each. One that declares Input and Render goes into lists 0 and 5, so `phases()` is not asked
    // again during frames.
    for (int p = 0; p < framePhaseCount; ++p) {
        if (phases.contains(static_cast<FramePhase>(p))) {
            state_->phaseSystems[static_cast<size_t>(p)].push_back(&added);
        }
    }
    // `added` stays valid after the move below, because moving the `unique_ptr` does not move the
    // system itself.
    state_->lifecycle.addListener(added);
    state_->systems.emplace_back(type, std::move(system));
    return added;
}

size_t Runtime::systemCount() const {
    return state_->systems.size();
}

uint64_t Runtime::hierarchyListScans() const {
    return state_->hierarchyListScans;
}

// ---------------------------------------------------------------- frames

void Runtime::step() {
    step(settings_.frameDelta);
}

void Runtime::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        step();
    }
}

void Runtime::step(double realDelta) {
    // A callback that calls `step()` would start a second frame in the middle of the first one, so
    // the call is refused and returns without doing anything.
    if (!ENGINE_CHECK(!inFrame_, "step() called from inside a frame")) {
        return;
    }
    // The destructor resets the flag even when something in the frame throws; otherwise every
    // later `step()` would be refused.
    FrameScope frame(inFrame_);
    runFrame(realDelta);
}

void Runtime::runFrame(double realDelta) {
    RuntimeState& s = *state_;
    // Awaiters read time and tick through a global clock, which must point at this runtime's
    // scheduler before any routine can suspend.
    s.routines.makeCurrent();
    s.time.beginFrame(realDelta);
    runPhase(FramePhase::Input);
    // Scene operations come before the pending starts, so that starts queued by a scene loaded
    // here run before this frame's physics steps and updates.
    s.scenes.processSceneOperations();
    s.lifecycle.runPendingStarts();
    runFixedSteps();
    s.lifecycle.dispatch(ComponentLifecycle::indexOf(Callback::Update));
    // After OnUpdate, so a routine that waited for a frame sees the results of this frame's
    // updates, and before tweens and animation, which can then act on what it changed.
    s.routines.resumeFrameWaits();
    runPhase(FramePhase::Tweens);
    runPhase(FramePhase::Animation);
    s.lifecycle.dispatch(ComponentLifecycle::indexOf(Callback::LateUpdate));
    runPhase(FramePhase::Render);
    s.routines.resumeEndOfFrame();
    // Last, so an object destroyed during the frame stays in memory through rendering and the
    // end-of-frame routines.
    flushDestroyed();
}

void Runtime::runPhase(FramePhase phase) {
    const auto& systems = state_->phaseSystems[static_cast<size_t>(phase)];
    // The size is read again on each turn and the list is indexed, so a list that grows during a
    // call does not break the walk.
    for (size_t i = 0; i < systems.size(); ++i) {
        systems[i]->onPhase(phase);
    }
}

void Runtime::runFixedSteps() {
    Time& time = state_->time;
    // A frame may run no fixed step or several. Each one is complete in itself: OnPhysicsStep,
    // then simulation, then contacts, before the next begins.
    while (time.nextFixedStep()) {
        state_->lifecycle.dispatch(ComponentLifecycle::indexOf(Callback::PhysicsStep));
        runPhase(FramePhase::PhysicsSimulate);
        runPhase(FramePhase::PhysicsContacts);
    }
    // A stall (loading, a debugger) is worth a line, but not one per slow frame.
    if (time.fixedStepsDroppedThisFrame() > 0 && !state_->slowFrameLogged) {
        state_->slowFrameLogged = true;
        Log::info("Time: a slow frame was due " + std::to_string(time.fixedStepsDueThisFrame()) +
                  " fixed steps; ran " + std::to_string(Time::maxFixedStepsPerFrame) +
                  " and dropped the rest (logged once)");
    }
}

// ---------------------------------------------------------------- components

void Runtime::onComponentAdded(Component& c) {
    // Numbered even during a batch: the growing sequence records creation order, which breaks ties
    // between components of equal execution order.
    c.sequence_ = state_->nextSequence++;
    if (batchCreating_) {
        return; // scene data and clones were checked as a whole
    }
    warnIfMissingRequirements(c);
    // On an inactive object the component is only attached; OnCreate does not run here.
    if (c.object_->activeInHierarchy()) {
        createComponent(c);
    }
}

void Runtime::warnIfMissingRequirements(const Component& c) const {
    const TypeInfo& type = c.typeInfo();
    if (type.requiredComponents().empty()) {
        return;
    }
    // What counts as present includes `c` itself but leaves out components waiting to be
    // destroyed, since they will not be there for long.
    std::vector<const TypeInfo*> present;
    for (const auto& other : c.sceneObject().components()) {
        if (other->alive() && !other->destroyPending()) {
            present.push_back(&other->typeInfo());
        }
    }
    // Names the first missing type and no more. This is a warning: the component stays on the
    // object and is created as usual.
    if (const TypeInfo* missing = type.firstMissing(present)) {
        Log::warning("Component: " + type.name() + " on '" + c.sceneObject().name() + "' requires " +
                     missing->nameWithArticle() + ", which the object does not have");
    }
}

void Runtime::createComponent(Component& c) {
    state_->lifecycle.create(c);
}

void Runtime::refreshComponent(Component& c) {
    state_->lifecycle.refresh(c);
}

void Runtime::onActiveChanged(SceneObject& root, bool wasActive) {
    // While a batch is being built its components have not been created through
    // `onComponentAdded`, so activity changes are not passed to the lifecycle.
    if (batchCreating_) {
        return;
    }
    state_->lifecycle.activeChanged(root, wasActive);
}

// ---------------------------------------------------------------- objects

SceneObject* Runtime::createObject(std::string name, Scene* scene) {
    if (!scene) {
        scene = state_->scenes.sceneForNewObjects();
    }
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject* raw = object.get();
    raw->scene_ = scene;
    // The index is taken before the push: with three objects stored, the new one gets 3.
    // `destroySubtree` relies on it to find the object without a search.
    raw->storageIndex_ = state_->objects.size();
    state_->objects.push_back(std::move(object));
    // `state_->objects` owns the object; the scene's root list holds a plain pointer. Every new
    // object starts as a root.
    scene->roots_.push_back(raw);
    return raw;
}

void Runtime::moveToScene(SceneObject& root, Scene* scene) {
    // Changes the scene pointer of the whole subtree but no root list; the caller moves the root
    // between lists, as `keepAlive` does.
    root.forEachInHierarchy([scene](SceneObject& o) { o.scene_ = scene; });
}

void Runtime::keepAlive(SceneObject* object) {
    if (!object || !object->alive()) {
        return;
    }
    if (object->transform().parent()) {
        Log::warning("Runtime: only root objects can be kept alive; detaching '" + object->name() + "'");
        object->transform().setParent(nullptr);
    }
    Scene* keptAlive = state_->scenes.keptAliveScene();
    // An object that is already in the kept-alive scene is left alone, so repeated calls do not
    // add it to the root list twice.
    if (Scene* old = object->scene_; old && old != keptAlive) {
        std::erase(old->roots_, object);
        keptAlive->roots_.push_back(object);
        moveToScene(*object, keptAlive);
    }
}

void Runtime::destroy(Object* object) {
    // A second call for the same object, or one for a child of an object already queued, ends
    // here, so nothing is queued twice.
    if (!object || !object->alive() || object->destroyPending()) {
        return;
    }
    if (!dynamic_cast<SceneObject*>(object) && !dynamic_cast<Component*>(object)) {
        Log::error("Runtime: assets live for the whole run and cannot be destroyed ('" + object->name() +
                   "')");
        return;
    }
    object->markDestroyPending();
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        // The whole subtree is marked at once, components included, so searches stop finding any
        // of it right away although teardown comes later.
        o->forEachInHierarchy([](SceneObject& d) {
            d.markDestroyPending();
            for (auto& c : d.components_) {
                c->markDestroyPending();
            }
        });
    }
    // One anchor stands for the subtree. An anchor is queued rather than a pointer because the
    // object may be destroyed by other means before the flush, which then finds no target.
    state_->pendingAnchors.push_back(object->anchor());
}

bool Runtime::callingInto(SceneObject& root) const {
    bool calling = false;
    // The walk visits the whole subtree, so the answer is accumulated; once it is true, the
    // remaining components are no longer asked.
    root.forEachInHierarchy([&calling](SceneObject& o) {
        for (const auto& c : o.components_) {
            calling = calling || c->inCallback();
        }
    });
    return calling;
}

void Runtime::destroyImmediate(Object* object) {
    // Unlike `destroy`, this accepts an object that is already pending: it goes now, and the flush
    // later skips its anchor.
    if (!object || !object->alive()) {
        return;
    }
    auto* o = dynamic_cast<SceneObject*>(object);
    auto* c = dynamic_cast<Component*>(object);
    if (!o && !c) {
        Log::error("Runtime: assets live for the whole run and cannot be destroyed ('" + object->name() +
                   "')");
        return;
    }
    // The callback on the stack would return into freed memory.
    const bool calling = o ? callingInto(*o) : c->inCallback();
    // Falls back to the deferred path: the object is marked now and freed by the flush, once the
    // callback has returned. For an object the whole subtree is checked, because a child's
    // callback is enough to forbid freeing it.
    if (!ENGINE_CHECK(!calling, "destroyImmediate called from a callback of the object it destroys")) {
        destroy(object);
        return;
    }
    if (o) {
        destroyNow(*o);
    } else {
        destroyComponentNow(*c);
    }
}

void Runtime::flushDestroyed() {
    auto& pending = state_->pendingAnchors;
    // Repeats until nothing is queued, because an OnDestroy may call `destroy` on something else;
    // that lands in `pending` and is handled in the next round of the same flush.
    while (!pending.empty()) {
        std::vector<std::shared_ptr<Anchor>> batch;
        // Taking the queue out first lets callbacks append to `pending` without invalidating the
        // loop over `batch`.
        batch.swap(pending);
        for (auto& anchor : batch) {
            // Already gone, for example as part of a subtree destroyed earlier in this batch.
            if (!anchor->target) {
                continue;
            }
            if (auto* o = dynamic_cast<SceneObject*>(anchor->target)) {
                destroyNow(*o);
            } else if (auto* c = dynamic_cast<Component*>(anchor->target)) {
                destroyComponentNow(*c);
            }
        }
        // Releases the anchors and hands the emptied buffer back, so the queue keeps its capacity
        // for later frames instead of allocating again.
        if (pending.empty()) {
            batch.clear();
            pending.swap(batch);
        }
    }
}

void Runtime::destroyComponentNow(Component& c) {
    // Teardown runs first because its callbacks need the component in memory. The list is searched
    // afterwards, since those callbacks may have changed it.
    state_->lifecycle.teardown(c);
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Deletes the component, so `c` must not be used after this.
        list.erase(it);
    }
}

void Runtime::destroyNow(SceneObject& object) {
    destroySubtree(object, true);
}

void Runtime::destroySubtree(SceneObject& object, bool detach) {
    // Children first (each takes its own children first), then this object's components. The children
    // all go, so their list is cleared once instead of erasing them one by one.
    auto destroyChildren = [this, &object] {
        auto& children = object.transform_.children_;
        while (!children.empty()) {
            // A child's OnDestroy may add or remove siblings: walk a snapshot, then look again.
            std::vector<Transform*> batch;
            // The swap also empties the parent's list, which is why the children are destroyed
            // with `detach` false: there is no entry left to erase.
            batch.swap(children);
            for (Transform* child : batch) {
                // Skipped when an earlier sibling's OnDestroy moved it elsewhere.
                if (child->sceneObject().alive() && child->parent_ == &object.transform_) {
                    destroySubtree(child->sceneObject(), false);
                }
            }
        }
    };
    // With A over B over C, teardown runs on the components of C, then B, then A, so a parent's
    // OnDestroy runs after its children have gone.
    destroyChildren();
    // Indexed with the size read each time, because an OnDestroy may add a component and make the
    // vector reallocate.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (object.components_[i]->alive()) {
            state_->lifecycle.teardown(*object.components_[i]);
        }
    }
    // Objects made under it during teardown go too.
    destroyChildren();
    if (detach) {
        if (Transform* parent = object.transform_.parent_) {
            // Counts the entries looked through to unlink objects. Removing a child from a parent
            // with 40 children adds 40, however many objects lie below that child.
            state_->hierarchyListScans += parent->children_.size();
            std::erase(parent->children_, &object.transform_);
        } else if (object.scene_) {
            state_->hierarchyListScans += object.scene_->roots_.size();
            std::erase(object.scene_->roots_, &object);
        }
    }
    object.markDestroyed();
    object.components_.clear();
    auto& objects = state_->objects;
    // Read only now: destroying the children above may have swapped this object into another place
    // in storage.
    size_t ix = object.storageIndex_;
    if (ix < objects.size() && objects[ix].get() == &object) {
        // Swap with the last and pop, so removal costs the same at any position. Removing index 1
        // of five moves the object at 4 to 1, and its stored index has to follow.
        if (ix != objects.size() - 1) {
            std::swap(objects[ix], objects.back());
            objects[ix]->storageIndex_ = ix;
        }
        // Frees the object, so nothing after this may touch `object`.
        objects.pop_back();
    }
}

// ---------------------------------------------------------------- finding

namespace {

// Visits objects of the loaded scenes in load order, then of the kept-alive scene: the roots in order, each
// depth first, parents before children; inactive objects (and what is below them) only when asked. Stops
// when the visitor returns true.
template <class F> void walkObjects(const Scenes& scenes, bool includeInactive, F&& visit) {
    struct Walker {
        F& visit;
        bool includeInactive;
        bool walk(SceneObject& o) const {
            // Checking `activeSelf` is enough: the walk comes down from the roots and stops at an
            // inactive object, so each object reached has active ancestors.
            if (!o.alive() || o.destroyPending() || (!includeInactive && !o.activeSelf())) {
                return false;
            }
            // A true result is passed up through every level of the recursion, which ends the walk
            // of the remaining siblings and scenes too.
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
    const Walker walker{visit, includeInactive};
    auto walkScene = [&walker](const Scene* scene) {
        for (SceneObject* root : scene->roots()) {
            if (walker.walk(*root)) {
                return true;
            }
        }
        return false;
    };
    for (const Scene* scene : scenes.loaded()) {
        if (walkScene(scene)) {
            return;
        }
    }
    if (const Scene* keptAlive = scenes.keptAliveScene()) {
        walkScene(keptAlive);
    }
}

} // namespace

void Runtime::forEachComponent(bool includeInactive, void* context, ComponentVisitor visit) const {
    walkObjects(state_->scenes, includeInactive, [context, visit](SceneObject& o) {
        for (const auto& c : o.components()) {
            // A visitor that returns true stops the search across all scenes, not just on this
            // object.
            if (c->alive() && !c->destroyPending() && visit(context, *c)) {
                return true;
            }
        }
        return false;
    });
}

Component* Runtime::find(const TypeInfo& type, bool includeInactive) const {
    Component* found = nullptr;
    walkObjects(state_->scenes, includeInactive, [&found, &type](SceneObject& o) {
        // The first match in walk order wins; null is returned when no visited object has the
        // type.
        found = o.getComponent(type);
        return found != nullptr;
    });
    return found;
}

SceneObject* Runtime::findObject(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    walkObjects(state_->scenes, includeInactive, [&found, name](SceneObject& o) {
        // Names need not be unique: of several objects with this name, the first in walk order is
        // returned.
        if (o.name() == name) {
            found = &o;
        }
        return found != nullptr;
    });
    return found;
}

// ---------------------------------------------------------------- scenes (kept by Scenes)

bool Runtime::loadBuildList() {
    // The layer names come first: scenes and templates name layers, and are parsed only after this.
    LayerSettings::readProjectSettings(state_->assets);
    return state_->scenes.loadBuildList();
}

void Runtime::setBuildList(std::vector<std::string> scenePaths) {
    state_->scenes.setBuildList(std::move(scenePaths));
}

const std::vector<std::string>& Runtime::buildList() const {
    return state_->scenes.buildList();
}

size_t Runtime::loadedSceneCount() const {
    return state_->scenes.loaded().size();
}

Scene* Runtime::loadedScene(size_t index) const {
    const auto& loaded = state_->scenes.loaded();
    // A bad index is reported by the check and gives null, so callers have to test the result.
    if (!ENGINE_CHECK(index < loaded.size(), "loaded-scene index out of range")) {
        return nullptr;
    }
    return loaded[index];
}

Scene* Runtime::sceneByBuildIndex(int buildIndex) const {
    return state_->scenes.sceneByBuildIndex(buildIndex);
}

Scene* Runtime::activeScene() const {
    return state_->scenes.activeScene();
}

bool Runtime::setActiveScene(Scene* scene) {
    return state_->scenes.setActiveScene(scene);
}

Scene* Runtime::keptAliveScene() const {
    return state_->scenes.keptAliveScene();
}

Scene* Runtime::loadScene(int buildIndex) {
    return state_->scenes.loadScene(buildIndex);
}

std::shared_ptr<SceneOperation> Runtime::loadSceneAsync(int buildIndex) {
    return state_->scenes.loadSceneAsync(buildIndex);
}

std::shared_ptr<SceneOperation> Runtime::unloadSceneAsync(Scene* scene) {
    return state_->scenes.unloadSceneAsync(scene);
}

// ---------------------------------------------------------------- templates and clones

SceneObject* Runtime::instantiate(std::string_view templateName, Transform* parent) {
    const ObjectDescription* description = state_->assets.loadTemplate(templateName);
    if (!description) {
        return nullptr;
    }
    // The builder takes a list of owned descriptions, while the loaded template stays with the
    // assets, so each instance is built from its own copy.
    auto copy = description->copy();
    std::vector<std::unique_ptr<ObjectDescription>> roots;
    roots.push_back(std::move(copy));
    // The parent decides the scene, so the new object belongs to the same one; without a parent no
    // scene is named here.
    Scene* scene = parent ? parent->sceneObject().scene() : nullptr;
    auto built = SceneBuilder(*this).build(roots, scene, parent);
    return built.empty() ? nullptr : built.front();
}

SceneObject* Runtime::clone(const SceneObject& original, Transform* parent) {
    return SceneBuilder(*this).clone(original, parent);
}

// ---------------------------------------------------------------- notifications

void Runtime::notifyFocus(bool focused) {
    for (Component* c : findAll<Component>()) {
        // Components that have not been through OnCreate are left out, as they are not ready for
        // other callbacks.
        if (c->created_) {
            c->invoke("OnFocus", &Component::OnFocus, focused);
        }
    }
}

void Runtime::notifyQuit() {
    for (Component* c : findAll<Component>()) {
        // The same rule as for focus: a component that was never created hears nothing of the
        // quit.
        if (c->created_) {
            c->invoke("OnQuit", &Component::OnQuit);
        }
    }
}

} // namespace engine
