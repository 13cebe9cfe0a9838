#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/objects/DataAsset.h"
#include "engine/core/reflection/EnumInfo.h"

namespace engine {

struct ModelData;

enum class AnimatorParameterType : int32_t { Float = 0, Bool = 1, Trigger = 2 };
ENGINE_ENUM(AnimatorParameterType, {"Float", 0}, {"Bool", 1}, {"Trigger", 2})

// Greater / Less compare a float parameter with the threshold; True / False test a bool; Trigger holds
// while a trigger is set (and the transition that fires consumes it).
enum class AnimatorConditionMode : int32_t { Greater = 0, Less = 1, True = 2, False = 3, Trigger = 4 };
ENGINE_ENUM(AnimatorConditionMode, {"Greater", 0}, {"Less", 1}, {"True", 2}, {"False", 3}, {"Trigger", 4})

// The state machine an Animator runs, as data (assets/data/<name>.json):
//     {"type": "AnimatorController", "fields": {
//         "parameters": [{"name": "speed", "type": "Float", "defaultValue": 0},
//                        {"name": "Jump", "type": "Trigger"}],
//         "states": [{"name": "Locomotion", "blendParameter": "speed",
//                     "blend": [{"clip": "Idle", "threshold": 0}, {"clip": "Run", "threshold": 1}]},
//                    {"name": "Jump", "clip": "Jump", "loop": false}],
//         "transitions": [{"anyState": true, "to": "Jump", "duration": 0.1,
//                          "conditions": [{"parameter": "Jump", "mode": "Trigger"}]},
//                         {"from": "Jump", "to": "Locomotion", "hasExitTime": true, "exitTime": 0.9}],
//         "defaultState": "Locomotion"}}
// A state plays one clip, or blends the clips of `blend` by a float parameter between their thresholds.
// Names are checked when the file is read (a condition naming no parameter, a transition or the default
// naming no state); clip names are checked against a model when a scene file sets an animator's
// controller and clip source, and again when an animator binds its model.
class AnimatorController : public DataAsset {
    ENGINE_TYPE(AnimatorController, DataAsset)

public:
    struct Parameter {
        ENGINE_RECORD(Parameter)
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultValue = 0.0f; // bools and triggers: set when not 0
        static void describe(TypeBuilder<Parameter>& t);
    };
    struct BlendPoint {
        ENGINE_RECORD(BlendPoint)
        std::string clip;
        float threshold = 0.0f;
        static void describe(TypeBuilder<BlendPoint>& t);
    };
    struct State {
        ENGINE_RECORD(State)
        std::string name;
        std::string clip;           // a single clip; empty with a blend
        std::string blendParameter; // the float parameter a blend follows
        std::vector<BlendPoint> blend;
        float speed = 1.0f;
        bool loop = true;
        static void describe(TypeBuilder<State>& t);
    };
    struct Condition {
        ENGINE_RECORD(Condition)
        std::string parameter;
        AnimatorConditionMode mode = AnimatorConditionMode::True;
        float threshold = 0.0f;
        static void describe(TypeBuilder<Condition>& t);
    };
    struct Transition {
        ENGINE_RECORD(Transition)
        std::string from; // ignored with anyState
        bool anyState = false;
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f; // a fraction of the state's length (1.5 = halfway through the second loop)
        float duration = 0.0f; // cross-fade, seconds
        static void describe(TypeBuilder<Transition>& t);
    };

    // Resolved indices, filled by build().
    struct ResolvedCondition {
        int32_t parameter = -1;
    };
    struct ResolvedTransition {
        int32_t from = -1; // -1 with anyState
        int32_t to = -1;
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;

    // Resolves the names; false with `error` naming the field and element when one names nothing. Called
    // by loading; code that fills a controller by hand calls it once it is filled.
    bool build(std::string& error);
    bool afterLoad(std::string& error) override { return build(error); }
    bool built() const { return built_; }

    int32_t parameterIndex(std::string_view name) const;
    int32_t stateIndex(std::string_view name) const;
    int32_t defaultStateIndex() const { return defaultIndex_; }
    int32_t blendParameterIndex(size_t state) const { return blendParameter_[state]; }
    const ResolvedTransition& resolved(size_t transition) const { return resolvedTransitions_[transition]; }
    int32_t conditionParameter(size_t transition, size_t condition) const {
        return resolvedConditions_[transition][condition].parameter;
    }

    // The first clip a state names that `model` lacks; false with `error` naming it, the state and field.
    bool checkClips(const ModelData& model, std::string& error) const;

    static void describe(TypeBuilder<AnimatorController>& t);

private:
    std::vector<int32_t> blendParameter_;
    std::vector<ResolvedTransition> resolvedTransitions_;
    std::vector<std::vector<ResolvedCondition>> resolvedConditions_;
    int32_t defaultIndex_ = -1;
    bool built_ = false;
};

} // namespace engine
