/*
 * Runs physics tests against a real runtime and journals the callbacks that components receive. A
 * test places objects with the helper methods, adds a Listener to those it wants to hear from,
 * steps frames, then compares the journal's text entries with what it expects. Listeners write to
 * one process-wide journal, not to the fixture, so the fixture empties it before and after each
 * test. A test can also install a reaction that runs inside the callback, to change the world in
 * the middle of a step.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/CoreFixture.h"
#include "support/RuntimeWith.h"
#include "support/TempFolder.h"

#include "engine/core/base/Log.h"
#include "engine/core/objects/LayerNames.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereShape.h"

namespace physicstest {

// Declared ahead because the reaction's signature in Heard names it, while the class itself needs
// heard().
class Listener;

// What listening components heard, as "<label>.<Callback>(<other object>)", and an optional reaction run
// after each entry.
struct Heard {
    std::vector<std::string> entries;
    std::vector<engine::Contact> contacts; // copies, points dropped (they live only during the call)
    // Runs parallel to `contacts`: points[i] belongs to contacts[i]. Trigger callbacks add to
    // neither, so their indices can differ from those of `entries`.
    std::vector<std::vector<engine::ContactPoint>> points;
    std::function<void(Listener&, std::string_view callback, engine::Collider& other)> react;

    // Empties only the text entries, so a second call returns just what came since; contacts,
    // points and the reaction stay.
    std::vector<std::string> take() { return std::exchange(entries, {}); }
};

inline Heard& heard() {
    static Heard h;
    return h;
}

// Hears every contact and trigger callback. The label names it in the journal; the object's name when
// empty.
class Listener : public engine::Component {
    ENGINE_TYPE_INLINE(Listener, engine::Component)

public:
    std::string label;

    std::string who() const { return label.empty() ? sceneObject().name() : label; }

    void OnContactBegin(const engine::Contact& c) override { contact("OnContactBegin", c); }
    void OnContactStay(const engine::Contact& c) override { contact("OnContactStay", c); }
    void OnContactEnd(const engine::Contact& c) override { contact("OnContactEnd", c); }
    void OnTriggerBegin(engine::Collider& other) override { trigger("OnTriggerBegin", other); }
    void OnTriggerStay(engine::Collider& other) override { trigger("OnTriggerStay", other); }
    void OnTriggerEnd(engine::Collider& other) override { trigger("OnTriggerEnd", other); }

private:
    void contact(std::string_view callback, const engine::Contact& c) {
        heard().contacts.push_back(c);
        // The copy's points would dangle after the callback, so they are cleared here and the next
        // line copies them from the original `c`.
        heard().contacts.back().points = {};
        heard().points.emplace_back(c.points.begin(), c.points.end());
        // Noted last, so that a reaction already finds this contact at the back of `contacts` and
        // `points`.
        note(callback, *c.collider);
    }
    void trigger(std::string_view callback, engine::Collider& other) { note(callback, other); }
    void note(std::string_view callback, engine::Collider& other) {
        heard().entries.push_back(who() + "." + std::string(callback) + "(" + other.sceneObject().name() +
                                  ")");
        if (heard().react) {
            heard().react(*this, callback, other);
        }
    }
};

using PhysicsRuntime = testing_support::RuntimeWith<engine::PhysicsWorld>;

// A runtime with the physics world over an empty app data folder (default settings), the log captured
// and the layer table reset.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        heard() = {};
        engine::LayerNames::reset();
        Listener::staticType();
    }
    ~PhysicsTest() override {
        // The reaction goes first: it may capture locals of a test body that has ended, and
        // destroying the runtime could still cause callbacks. The journal is cleared after the
        // runtime, which also wipes anything recorded during that destruction.
        heard().react = nullptr;
        runtime.reset();
        heard() = {};
        engine::LayerNames::reset();
    }

    engine::Runtime& rt() { return *runtime; }
    engine::PhysicsWorld& world() { return runtime->system<engine::PhysicsWorld>(); }

    // Frames of 0.02 s: one fixed step each.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            runtime->step(0.02);
        }
    }

    engine::SceneObject* object(const std::string& name, const glm::vec3& position = glm::vec3(0.0f)) {
        engine::SceneObject* o = rt().createObject(name);
        o->transform().setPosition(position);
        return o;
    }
    // A static box (a floor by default: 20 × 1 × 20 with its top at y = 0).
    engine::SceneObject* ground(const glm::vec3& size = {20.0f, 1.0f, 20.0f}) {
        // Centred half its height below zero: a height of 1 gives y = -0.5, so the top is at 0 for
        // any size.
        engine::SceneObject* o = object("Ground", {0.0f, -size.y * 0.5f, 0.0f});
        o->addComponent<engine::BoxShape>()->setSize(size);
        return o;
    }
    engine::SceneObject* box(const std::string& name, const glm::vec3& position, float mass = 1.0f,
                             const glm::vec3& size = glm::vec3(1.0f)) {
        engine::SceneObject* o = object(name, position);
        o->addComponent<engine::BoxShape>()->setSize(size);
        o->addComponent<engine::RigidBody>()->setMass(mass);
        return o;
    }
    engine::SceneObject* ball(const std::string& name, const glm::vec3& position, float radius = 0.5f) {
        engine::SceneObject* o = object(name, position);
        o->addComponent<engine::SphereShape>()->setRadius(radius);
        o->addComponent<engine::RigidBody>();
        return o;
    }
    // The object must carry a RigidBody, as those from box() and ball() do; ground() adds none.
    static engine::RigidBody& body(engine::SceneObject* o) { return *o->getComponent<engine::RigidBody>(); }
    std::vector<std::string> take() { return heard().take(); }

    // Declared before the runtime so that the empty folder is already in place when the runtime is
    // built.
    testing_support::TempFolder data{testing_support::TempFolder::Role::AppData, "physics"};
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<PhysicsRuntime>();
};

} // namespace physicstest
