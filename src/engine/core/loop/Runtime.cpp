#include "engine/core/loop/Runtime.h"

#include <algorithm>
#include <exception>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/data/SceneBuilder.h"
#include "engine/core/data/SceneDescription.h"
#include "engine/core/objects/Rotation.h"

namespace engine {

namespace {
Runtime* currentRuntime = nullptr;

// Refuses a second runtime before any member is built (a scheduler would take over the routine clock).
const Runtime::Settings& claim(const Runtime::Settings& settings) {
    if (currentRuntime) {
        throw std::logic_error("Runtime: only one runtime may exist at a time");
    }
    return settings;
}

// One faulty component never stops the game: what its callback throws is logged and the frame goes on.
template <class F> void guarded(Component& c, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::error(std::string(what) + ": " + c.typeInfo().name() + " on '" + c.sceneObject().name() +
                   "' threw: " + e.what());
    } catch (...) {
        Log::error(std::string(what) + ": " + c.typeInfo().name() + " on '" + c.sceneObject().name() +
                   "' threw");
    }
}

} // namespace

Runtime::Runtime() : Runtime(Settings{}) {}

Runtime::Runtime(Settings settings) : settings_(claim(settings)), routines_(time_) {
    currentRuntime = this;
    Random::seed(settings_.seed);
    objects_.reserve(256);
    pendingAnchors_.reserve(64);
    pendingStart_.reserve(64);
}

Runtime::~Runtime() {
    // Scenes go in reverse load order, the kept-alive scene last; systems outlive the objects they serve.
    scenes_.unloadAll();
    flushDestroyed();
    systems_.clear();
    currentRuntime = nullptr;
}

Runtime& Runtime::current() {
    if (!currentRuntime) {
        throw std::logic_error("Runtime: no runtime exists");
    }
    return *currentRuntime;
}

Runtime* Runtime::tryCurrent() {
    return currentRuntime;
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
    inFrame_ = true;
    routines_.makeCurrent();
    time_.beginFrame(realDelta);
    runPhase(FramePhase::Input);
    scenes_.processSceneOperations();
    runPendingStarts();
    runFixedSteps();
    dispatch(updateList_, &Component::OnUpdate, "OnUpdate");
    routines_.resumeFrameWaits();
    runPhase(FramePhase::Tweens);
    runPhase(FramePhase::Animation);
    dispatch(lateUpdateList_, &Component::OnLateUpdate, "OnLateUpdate");
    runPhase(FramePhase::Render);
    routines_.resumeEndOfFrame();
    flushDestroyed();
    inFrame_ = false;
}

void Runtime::runPhase(FramePhase phase) {
    for (size_t i = 0; i < systems_.size(); ++i) {
        systems_[i].second->onPhase(phase);
    }
}

void Runtime::runFixedSteps() {
    while (time_.nextFixedStep()) {
        dispatch(physicsList_, &Component::OnPhysicsStep, "OnPhysicsStep");
        runPhase(FramePhase::PhysicsSimulate);
        runPhase(FramePhase::PhysicsContacts);
    }
}

void Runtime::dispatch(DispatchList& list, void (Component::*fn)(), const char* what) {
    // Whatever was destroyed earlier in the frame is gone for the rest of it.
    list.forEach([this, fn, what](Component& c) {
        if (!c.destroyPending()) {
            runGuarded(c, what, fn);
        }
    });
}

void Runtime::runGuarded(Component& c, const char* what, void (Component::*fn)()) {
    guarded(c, what, [&c, fn] { (c.*fn)(); });
}

void Runtime::runPendingStarts() {
    // Components made during OnStart start in the same pass. Entries stay in pendingStart_ while the pass
    // runs, so a component destroyed meanwhile is cleared in place (teardown nulls its entry) and never
    // touched again; components queued meanwhile are appended and run in the next round.
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        std::erase(pendingStart_, nullptr);
        std::stable_sort(pendingStart_.begin(), pendingStart_.end(), Component::runsBefore);
        const size_t count = pendingStart_.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = std::exchange(pendingStart_[i], nullptr);
            if (!c) {
                continue;
            }
            c->pendingStart_ = false;
            if (!c->live_ || c->started_ || c->destroyPending()) {
                continue;
            }
            c->started_ = true;
            runGuarded(*c, "OnStart", &Component::OnStart);
            if (c->alive() && c->live_) {
                addToLists(*c);
            }
        }
        // Erasing keeps the buffer: a steady frame allocates nothing here.
        pendingStart_.erase(pendingStart_.begin(),
                            pendingStart_.begin() + static_cast<std::ptrdiff_t>(count));
    }
}

// ---------------------------------------------------------------- components

void Runtime::onComponentAdded(Component& c) {
    c.sequence_ = nextSequence_++;
    if (batchCreating_) {
        return;
    }
    if (c.object_->activeInHierarchy()) {
        createComponent(c);
    }
}

void Runtime::createComponent(Component& c) {
    if (c.created_) {
        return;
    }
    c.created_ = true;
    runGuarded(c, "OnCreate", &Component::OnCreate);
    if (c.alive()) {
        refreshComponent(c);
    }
}

void Runtime::refreshComponent(Component& c) {
    if (!c.created_ || !c.alive()) {
        return;
    }
    bool should = c.enabled_ && c.object_->activeInHierarchy();
    if (should && !c.live_) {
        c.live_ = true;
        runGuarded(c, "OnEnable", &Component::OnEnable);
        if (!c.live_) {
            return; // disabled itself in OnEnable
        }
        if (c.started_) {
            addToLists(c);
        } else if (!c.pendingStart_) {
            c.pendingStart_ = true;
            pendingStart_.push_back(&c);
        }
    } else if (!should && c.live_) {
        c.live_ = false;
        removeFromLists(c);
        runGuarded(c, "OnDisable", &Component::OnDisable);
    }
}

void Runtime::addToLists(Component& c) {
    uint32_t mask = c.typeInfo().callbacks();
    if (mask & Callback::Update) {
        updateList_.add(c);
    }
    if (mask & Callback::LateUpdate) {
        lateUpdateList_.add(c);
    }
    if (mask & Callback::PhysicsStep) {
        physicsList_.add(c);
    }
}

void Runtime::removeFromLists(Component& c) {
    updateList_.remove(c);
    lateUpdateList_.remove(c);
    physicsList_.remove(c);
}

void Runtime::onActiveChanged(SceneObject& root, bool wasActive) {
    if (batchCreating_) {
        return;
    }
    bool now = root.activeInHierarchy();
    if (now == wasActive) {
        return;
    }
    // Parent before child, for activation and deactivation alike; the subtree is listed first so that
    // changes made by the callbacks do not disturb the walk.
    std::vector<SceneObject*> affected;
    root.forEachInHierarchy([&affected](SceneObject& o) { affected.push_back(&o); }, !now);
    for (SceneObject* o : affected) {
        if (!o->alive() || o->activeInHierarchy() != now) {
            continue;
        }
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (now) {
                if (!c.created_) {
                    createComponent(c);
                } else {
                    refreshComponent(c);
                }
            } else {
                refreshComponent(c);
                routines_.stopAll(c);
            }
        }
    }
}

// ---------------------------------------------------------------- objects

SceneObject* Runtime::createObject(std::string name, Scene* scene) {
    if (!scene) {
        scene = scenes_.sceneForNewObjects();
    }
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject* raw = object.get();
    raw->scene_ = scene;
    raw->storageIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    scene->roots_.push_back(raw);
    return raw;
}

void Runtime::moveToScene(SceneObject& root, Scene* scene) {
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
    Scene* keptAlive = scenes_.keptAliveScene();
    if (Scene* old = object->scene_; old && old != keptAlive) {
        std::erase(old->roots_, object);
        keptAlive->roots_.push_back(object);
        moveToScene(*object, keptAlive);
    }
}

void Runtime::destroy(Object* object) {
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
        o->forEachInHierarchy([](SceneObject& d) {
            d.markDestroyPending();
            for (auto& c : d.components_) {
                c->markDestroyPending();
            }
        });
    }
    pendingAnchors_.push_back(object->anchor());
}

void Runtime::destroyImmediate(Object* object) {
    if (!object || !object->alive()) {
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        destroyNow(*o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        destroyComponentNow(*c);
    } else {
        Log::error("Runtime: assets live for the whole run and cannot be destroyed ('" + object->name() +
                   "')");
    }
}

void Runtime::flushDestroyed() {
    while (!pendingAnchors_.empty()) {
        std::vector<std::shared_ptr<Anchor>> batch;
        batch.swap(pendingAnchors_);
        for (auto& anchor : batch) {
            if (anchor->target) {
                destroyImmediate(anchor->target);
            }
        }
        if (pendingAnchors_.empty()) {
            batch.clear();
            pendingAnchors_.swap(batch);
        }
    }
}

void Runtime::teardownComponent(Component& c) {
    if (c.live_) {
        c.live_ = false;
        removeFromLists(c);
        runGuarded(c, "OnDisable", &Component::OnDisable);
    }
    removeFromLists(c);
    routines_.stopAll(c);
    if (c.pendingStart_) {
        std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
        c.pendingStart_ = false;
    }
    if (c.created_) {
        runGuarded(c, "OnDestroy", &Component::OnDestroy);
    }
    // Whatever OnDestroy started is stopped with it.
    routines_.stopAll(c);
    removeFromLists(c);
    c.markDestroyed();
}

void Runtime::destroyComponentNow(Component& c) {
    teardownComponent(c);
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        list.erase(it);
    }
}

void Runtime::destroyNow(SceneObject& object) {
    // Children first, then this object's components.
    while (!object.transform_.children_.empty()) {
        destroyNow(object.transform_.children_.front()->sceneObject());
    }
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (object.components_[i]->alive()) {
            teardownComponent(*object.components_[i]);
        }
    }
    // Components added during teardown go too.
    while (!object.transform_.children_.empty()) {
        destroyNow(object.transform_.children_.front()->sceneObject());
    }
    if (Transform* parent = object.transform_.parent_) {
        std::erase(parent->children_, &object.transform_);
    } else if (object.scene_) {
        std::erase(object.scene_->roots_, &object);
    }
    object.markDestroyed();
    object.components_.clear();
    size_t ix = object.storageIndex_;
    if (ix < objects_.size() && objects_[ix].get() == &object) {
        if (ix != objects_.size() - 1) {
            std::swap(objects_[ix], objects_.back());
            objects_[ix]->storageIndex_ = ix;
        }
        objects_.pop_back();
    }
}

// ---------------------------------------------------------------- finding

Component* Runtime::find(const TypeInfo& type, bool includeInactive) const {
    Component* found = nullptr;
    forEachObject(
        [&found, &type](SceneObject& o) {
            found = o.getComponent(type);
            return found != nullptr;
        },
        includeInactive);
    return found;
}

SceneObject* Runtime::findObject(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    forEachObject(
        [&found, name](SceneObject& o) {
            if (o.name() == name) {
                found = &o;
            }
            return found != nullptr;
        },
        includeInactive);
    return found;
}

// ---------------------------------------------------------------- scenes (kept by Scenes)

bool Runtime::loadBuildList() {
    return scenes_.loadBuildList();
}

Scene* Runtime::sceneByBuildIndex(int buildIndex) const {
    return scenes_.sceneByBuildIndex(buildIndex);
}

bool Runtime::setActiveScene(Scene* scene) {
    return scenes_.setActiveScene(scene);
}

Scene* Runtime::loadScene(int buildIndex) {
    return scenes_.loadScene(buildIndex);
}

std::shared_ptr<SceneOperation> Runtime::loadSceneAsync(int buildIndex) {
    return scenes_.loadSceneAsync(buildIndex);
}

std::shared_ptr<SceneOperation> Runtime::unloadSceneAsync(Scene* scene) {
    return scenes_.unloadSceneAsync(scene);
}

// ---------------------------------------------------------------- templates and clones

SceneObject* Runtime::instantiate(std::string_view templateName, Transform* parent) {
    const ObjectDescription* description = assets_.loadTemplate(templateName);
    if (!description) {
        return nullptr;
    }
    auto copy = description->copy();
    std::vector<std::unique_ptr<ObjectDescription>> roots;
    roots.push_back(std::move(copy));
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
        if (c->created_) {
            guarded(*c, "OnFocus", [c, focused] { c->OnFocus(focused); });
        }
    }
}

void Runtime::notifyQuit() {
    for (Component* c : findAll<Component>()) {
        if (c->created_) {
            runGuarded(*c, "OnQuit", &Component::OnQuit);
        }
    }
}

} // namespace engine
