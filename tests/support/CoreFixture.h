#pragma once

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TempFolder.h"

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace coretest {

inline ::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected,
                                       float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// The same rotation: q and -q are.
inline ::testing::AssertionResult sameRotation(const glm::quat& actual, const glm::quat& expected,
                                               float tolerance = 1e-6f) {
    if (std::abs(std::abs(glm::dot(actual, expected)) - 1.0f) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "quat(w " << actual.w << ", " << actual.x << ", " << actual.y
                                         << ", " << actual.z << ") is not quat(w " << expected.w << ", "
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// A private app data folder for one test; the previous folder is restored and the files removed after.
class TempAppData : public testing_support::TempFolder {
public:
    TempAppData() : TempFolder(Role::AppData, "core") {}
};

class CoreRecorder;

// What recording components saw, as "<label>.<Callback>", and an optional reaction run after each entry.
struct Journal {
    std::vector<std::string> entries;
    std::function<void(CoreRecorder&, std::string_view)> react;

    std::vector<std::string> take() { return std::exchange(entries, {}); }
};

inline Journal& journal() {
    static Journal j;
    return j;
}

// Records every lifecycle callback. The label (a field, so scene files can set it) names it in the journal;
// without one, the object's name does.
class CoreRecorder : public engine::Component {
    ENGINE_TYPE_INLINE(CoreRecorder, engine::Component)

public:
    std::string label;

    static void describe(engine::TypeBuilder<CoreRecorder>& t) { t.field("label", &CoreRecorder::label); }

    std::string who() const { return label.empty() ? sceneObject().name() : label; }

    void OnCreate() override { note("OnCreate"); }
    void OnEnable() override { note("OnEnable"); }
    void OnStart() override { note("OnStart"); }
    void OnUpdate() override { note("OnUpdate"); }
    void OnLateUpdate() override { note("OnLateUpdate"); }
    void OnPhysicsStep() override { note("OnPhysicsStep"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void OnFocus(bool focused) override { note(focused ? "OnFocus(true)" : "OnFocus(false)"); }
    void OnQuit() override { note("OnQuit"); }

protected:
    void note(std::string_view callback) {
        journal().entries.push_back(who() + "." + std::string(callback));
        if (journal().react) {
            journal().react(*this, callback);
        }
    }
};

// The same recorder, earlier in the execution order.
class CoreEarlyRecorder : public CoreRecorder {
    ENGINE_TYPE_INLINE(CoreEarlyRecorder, CoreRecorder)

public:
    static constexpr int executionOrder = -10;
};

// A runtime over a private app data folder, with the journal cleared and the log captured.
class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() {
        journal() = {};
        CoreRecorder::staticType();
        CoreEarlyRecorder::staticType();
    }
    ~RuntimeTest() override {
        // Handlers may point at the test body's locals, which are gone by now.
        journal().react = nullptr;
        runtime->activeSceneChanged.clear();
        runtime.reset();
        journal() = {};
    }

    engine::Runtime& rt() { return *runtime; }

    // One frame of 0.02 s: exactly one fixed step per frame.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            runtime->step(0.02);
        }
    }

    engine::SceneObject* objectWith(const std::string& name, bool active = true) {
        engine::SceneObject* o = rt().createObject(name);
        o->setActive(active);
        o->addComponent<CoreRecorder>();
        return o;
    }

    // Writes scene files and makes them the build list, in order.
    void scenes(const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<std::string> list;
        for (const auto& [path, text] : files) {
            data.write(path, text);
            list.push_back(path);
        }
        rt().setBuildList(list);
    }

    std::vector<std::string> take() { return journal().take(); }

    TempAppData data;
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

} // namespace coretest
