#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "support/GameFlowFixture.h"

// The shipped game with its boot scene's UI: elements by path and a finger on them, through the same
// input queue a touch uses.
class GameUi : public GameFlow {
protected:
    // The object at "Root/Child/..." in the loaded scenes (inactive ones too), or null.
    engine::SceneObject* element(std::string_view path) {
        const size_t slash = path.find('/');
        engine::SceneObject* root = rt().findObject(path.substr(0, slash), true);
        if (!root || slash == std::string_view::npos) {
            return root;
        }
        engine::Transform* t = root->transform().find(path.substr(slash + 1));
        return t ? &t->sceneObject() : nullptr;
    }
    bool shown(std::string_view path) {
        engine::SceneObject* o = element(path);
        return o && o->activeInHierarchy();
    }
    std::string textOf(std::string_view path) {
        engine::SceneObject* o = element(path);
        auto* label = o ? o->getComponent<engine::UiText>() : nullptr;
        return label ? label->text() : "<no text at " + std::string(path) + ">";
    }

    // A finger down on the element's centre as last laid out, held for a frame, then lifted; the
    // frame after the lift has run when this returns.
    void tap(std::string_view path) {
        engine::SceneObject* o = element(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is not shown";
        auto& input = engine::Input::of(rt());
        input.pointerDown(engine::UiSystem::screenCenter(*o));
        frames(1);
        input.pointerUp();
        frames(1);
    }
};
