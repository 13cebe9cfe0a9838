/*
 * Builds small scenes for rendering tests. Most helpers create an object in the runtime, add one
 * component and return a reference to it, so a test can adjust the settings before stepping a
 * frame. Materials are added to the runtime's assets instead and passed to boxes by pointer.
 */
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"

// A runtime with only the renderer, and helpers to put cameras, lights and boxes in its scene.
class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() : renderer(rt.addSystem<engine::Renderer>()) {}

    engine::Camera& camera(const std::string& name = "Camera", glm::vec3 position = {0, 0, -10}) {
        engine::SceneObject* o = rt.createObject(name);
        o->transform().setLocalPosition(position);
        return *o->addComponent<engine::Camera>();
    }

    engine::Light& light(glm::vec3 eulerDegrees = {50, -30, 0}) {
        engine::SceneObject* o = rt.createObject("Light");
        o->transform().setLocalEulerAngles(eulerDegrees);
        return *o->addComponent<engine::Light>();
    }

    engine::Material& material(const std::string& name, engine::Color color,
                               engine::RenderQueue queue = engine::RenderQueue::Opaque) {
        auto* m = rt.assets().add<engine::Material>(name);
        m->setColor("_Color", color);
        m->setRenderQueue(queue);
        return *m;
    }

    engine::MeshRenderer& box(const std::string& name, glm::vec3 position, engine::Material* m,
                              const std::string& mesh = "Cube") {
        engine::SceneObject* o = rt.createObject(name);
        o->transform().setLocalPosition(position);
        auto* r = o->addComponent<engine::MeshRenderer>();
        r->mesh.name = mesh;
        r->material = m;
        return *r;
    }

    // For tests that keep the null backend; GlRenderFixture sets a different one in its SetUp.
    const engine::NullRenderBackend& recorded() { return *renderer.nullBackend(); }

    engine::Runtime rt;
    // Must stay declared after rt: the constructor binds this reference by calling rt.addSystem,
    // and members are initialised in declaration order.
    engine::Renderer& renderer;
};
