/*
 * Loads controllers from JSON text and checks what the loader makes of them: names of states and
 * parameters become indices, and a name that leads nowhere refuses the whole asset with a message
 * in the log. Each test builds its text from a common frame, writes it to a temporary folder and
 * loads it from there as an asset. Clips are a separate matter: the controller loads without
 * knowing a model, and checkClips compares the two afterwards.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/ModelData.h"
#include "support/TempFolder.h"

namespace {

// A controller file whose parts a case replaces.
std::string controllerFile(const std::string& states, const std::string& transitions,
                           const std::string& defaultState = "Idle") {
    // The parameters are the same for every case, and the tests count on their order: speed is 0,
    // onGround 1 and Jump 2. The other three parts are pasted in as JSON, so a case can replace
    // one of them and leave the rest correct.
    return R"({"type": "AnimatorController", "fields": {
        "parameters": [{"name": "speed", "type": "Float", "defaultValue": 0.5},
                       {"name": "onGround", "type": "Bool", "defaultValue": 1},
                       {"name": "Jump", "type": "Trigger"}],
        "states": )" +
           states + R"(, "transitions": )" + transitions + R"(, "defaultState": ")" + defaultState + R"("}})";
}

// The order matters here as well: Idle is state 0, Move 1 and Jump 2. Move has a blend in place of
// a clip, which gives the tests one state of each kind.
const char* kStates = R"([{"name": "Idle", "clip": "Idle"},
    {"name": "Move", "blendParameter": "speed", "blend": [{"clip": "Idle", "threshold": 0},
                                                          {"clip": "Run", "threshold": 1}]},
    {"name": "Jump", "clip": "Jump", "loop": false, "speed": 2}])";

class ControllerLoading : public ::testing::Test {
protected:
    ControllerLoading() { engine::AnimationSystem::registerTypes(); }
    engine::AnimatorController* load(const std::string& text) { return load(text, assets); }
    // Every call writes the same file, so the caller picks the Assets that reads it. The cast is
    // right because the load asks for this very type, and a null result stays null.
    engine::AnimatorController* load(const std::string& text, engine::Assets& into) {
        folder.write("data/Ctl.json", text);
        return static_cast<engine::AnimatorController*>(
            into.load("Ctl", &engine::AnimatorController::staticType()));
    }
    // Members are destroyed in reverse order, so the folder outlasts the assets that were read
    // from it.
    testing_support::TempFolder folder{testing_support::TempFolder::Role::AppData, "anim"};
    engine::Assets assets;
    engine::LogCapture log;
};

} // namespace

TEST_F(ControllerLoading, ReadsParametersStatesAndTransitions) {
    auto* c = load(controllerFile(kStates, R"([
        {"anyState": true, "to": "Jump", "duration": 0.1, "conditions": [{"parameter": "Jump", "mode": "Trigger"}]},
        {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 0.75}])",
                                  "Move"));
    ASSERT_NE(c, nullptr) << testing::PrintToString(log.texts());
    ASSERT_TRUE(c->built());
    EXPECT_EQ(c->parameters[0].defaultValue, 0.5f);
    EXPECT_EQ(c->parameters[2].type, engine::AnimatorParameterType::Trigger);
    // "Move" was passed as the default state and is the second in the list, so a loader that fell
    // back on the first state would give 0.
    EXPECT_EQ(c->defaultStateIndex(), 1);
    // State 1 blends by speed, which is parameter 0.
    EXPECT_EQ(c->blendParameterIndex(1), 0);
    EXPECT_EQ(c->states[2].speed, 2.0f);
    EXPECT_FALSE(c->states[2].loop);
    // A transition from any state has no source to look up, and -1 stands in its place.
    EXPECT_EQ(c->resolved(0).from, -1);
    EXPECT_EQ(c->resolved(0).to, 2);
    // The arguments are the transition and the condition within it. "Jump" is a state and a
    // parameter at once; both happen to be number 2, each in its own list.
    EXPECT_EQ(c->conditionParameter(0, 0), 2);
    EXPECT_EQ(c->resolved(1).from, 2);
    EXPECT_FLOAT_EQ(c->transitions[1].exitTime, 0.75f);
}

TEST_F(ControllerLoading, RefusesNamesThatNameNothing) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Each row has one mistake. "Speed" against the declared "speed" shows that upper and lower
    // case count, onGround is a Bool and cannot be tested with Greater, and "looping" is a field
    // that a state does not have: an unknown field is refused, not skipped.
    const Case cases[] = {
        {controllerFile(kStates, R"([{"from": "Idle", "to": "Swim"}])"),
         "field 'transitions': element 0: unknown state 'Swim' in 'to'"},
        {controllerFile(kStates, R"([{"from": "Fly", "to": "Idle"}])"), "unknown state 'Fly' in 'from'"},
        {controllerFile(kStates, R"([{"from": "Idle", "to": "Move",
                                      "conditions": [{"parameter": "sped", "mode": "Greater"}]}])"),
         "field 'transitions': element 0: condition 0: unknown parameter 'sped'"},
        {controllerFile(kStates, R"([{"from": "Idle", "to": "Move",
                                      "conditions": [{"parameter": "onGround", "mode": "Greater"}]}])"),
         "parameter 'onGround' does not fit its mode"},
        {controllerFile(R"([{"name": "Idle", "blendParameter": "Speed", "blend": [{"clip": "Idle"}]}])",
                        "[]"),
         "field 'states': element 0: blendParameter 'Speed' is no float parameter"},
        {controllerFile(R"([{"name": "Idle"}])", "[]"), "'Idle' needs either a clip or a blend"},
        {controllerFile(kStates, "[]", "Walk"), "field 'defaultState': unknown state 'Walk'"},
        {controllerFile(R"([{"name": "Idle", "clip": "Idle", "looping": true}])", "[]"), "looping"},
    };
    for (const Case& c : cases) {
        log.clear();
        // All rows load the same name, "Ctl", so each gets an Assets of its own that holds nothing
        // from an earlier row.
        engine::Assets fresh;
        EXPECT_EQ(load(c.text, fresh), nullptr) << c.message;
        EXPECT_TRUE(log.contains("data/Ctl.json")) << testing::PrintToString(log.texts());
        EXPECT_TRUE(log.contains(c.message)) << testing::PrintToString(log.texts());
    }
}

TEST_F(ControllerLoading, NamesTheFirstClipTheModelLacks) {
    auto* c = load(controllerFile(kStates, "[]"));
    ASSERT_NE(c, nullptr);
    engine::ModelData model;
    model.name = "Hero.glb";
    // Idle and Jump are there and Run is missing. State 0 passes, and so does the first clip of
    // Move's blend; its second clip is the first one lacking, so the message names element 1.
    model.clips.resize(2);
    model.clips[0].name = "Idle";
    model.clips[1].name = "Jump";
    std::string error;
    EXPECT_FALSE(c->checkClips(model, error));
    EXPECT_EQ(error, "field 'states': element 1: 'Move': clip 'Run' is not in 'Hero.glb'");
    model.clips.resize(3);
    model.clips[2].name = "Run";
    // With Run added the same controller passes: the check depends on the model handed in, not on
    // an earlier answer.
    EXPECT_TRUE(c->checkClips(model, error));
}
