#pragma once

#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/data/Files.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/services/HapticsService.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/Models/ItemModel.h"
#include "game/Views/HyperView.h"
#include "support/GameFlowFixture.h"
#include "support/RecordingHaptics.h"

// The shipped game without its screens: the boot scene's UI is taken out, so each test builds the views
// it looks at (in code, or in the boot scene through `extraBootObjects`) and no shipped view acts beside
// them. Haptics are recorded.
class ViewsGame : public GameFlow {
protected:
    void SetUp() override {
        GameFlow::SetUp();
        useBootScene([this](nlohmann::json& scene) {
            auto& objects = scene["objects"];
            nlohmann::json kept = nlohmann::json::array();
            for (auto& o : objects) {
                // The console keeps its own canvas: its commands drive the flows under test.
                if (!holdsUi(o) || o.value("name", "") == "HyperConsole") {
                    kept.push_back(o);
                }
            }
            for (auto& o : extraBootObjects()) {
                kept.push_back(o);
            }
            objects = kept;
            if (debugAds) {
                fieldsOf(scene, "Ads", "Rewarded")["Debug"] = true;
            }
        });
    }

    // Objects added to the boot scene, so they are created with it.
    virtual nlohmann::json extraBootObjects() { return nlohmann::json::array(); }

    // Boots to the start menu and records haptics from then on.
    void bootToStartMenu() {
        GameFlow::bootToStartMenu();
        auto recorder = std::make_unique<engine::RecordingHaptics>();
        haptics = recorder.get();
        engine::HapticsService::of(rt()).use(std::move(recorder));
    }

    // A template file of the copied assets.
    void writeTemplate(const std::string& name, const std::string& json) {
        std::ofstream(engine::Files::appDataPath() / "templates" / (name + ".json")) << json;
    }

    // A view on "<name>" with its content child "<name>/Content", its fields set by `setup` before it is
    // created, as a scene load would.
    template <class V> V* view(const std::string& name, const std::function<void(V&)>& setup = {}) {
        engine::SceneObject* o = rt().createObject(name, bootScene());
        engine::SceneObject* content = rt().createObject("Content", bootScene());
        content->transform().setParent(&o->transform());
        o->setActive(false);
        auto* v = o->addComponent<V>();
        if (setup) {
            setup(*v);
        }
        o->setActive(true);
        return v;
    }

    // A child of `parent` carrying a UiRect and a component of type G (an image or a text label).
    template <class G> G* element(engine::SceneObject& parent, const std::string& name) {
        engine::SceneObject* o = rt().createObject(name, parent.scene());
        o->transform().setParent(&parent.transform());
        o->addComponent<engine::UiRect>();
        return o->addComponent<G>();
    }
    template <class G> G* element(const Views::HyperView& v, const std::string& name) {
        return element<G>(*v.View, name);
    }

    // Views live in the boot scene, like the shipped ones, so level loads leave them alone.
    engine::Scene* bootScene() { return rt().loadedScene(0); }

    Models::ItemModel& item(const std::string& name) { return *rt().assets().load<Models::ItemModel>(name); }

    // Sets the model's state and raises the change, as every state operation does.
    void enter(Models::GameState state) {
        model().State = state;
        model().StateChangedEvent.raise();
    }

    bool debugAds = false;
    engine::RecordingHaptics* haptics = nullptr;

private:
    static bool holdsUi(const nlohmann::json& o) {
        static const std::set<std::string> uiTypes = {"Canvas", "HyperUI"};
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            const std::string type = c.value("type", "");
            if (uiTypes.count(type) || type.ends_with("View") || type.ends_with("Bar")) {
                return true;
            }
        }
        for (const auto& child : o.value("children", nlohmann::json::array())) {
            if (holdsUi(child)) {
                return true;
            }
        }
        return false;
    }
};
