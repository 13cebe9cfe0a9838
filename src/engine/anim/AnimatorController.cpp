/*
 * Describes the controller's records to the reflection system, with range checks on the numbers,
 * and turns the names that link them into indices. build() runs once the lists are filled: it
 * checks states first, then transitions, then the default state, and stores the results in tables
 * parallel to those lists. The index accessors in the header read these tables unchecked, so a
 * change to the lists calls for another build(). checkClips() is a separate step because it needs
 * a model to look the clips up in.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/data/ModelData.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

namespace {

// Parameter values and the thresholds they meet.
FieldCheck parameterRule() {
    // Parameter defaults, blend thresholds and condition thresholds share this symmetric range, so
    // a change to the limit moves all three together.
    return FieldCheck::range(-FieldLimits::parameter, FieldLimits::parameter);
}

} // namespace

ENGINE_DEFINE_RECORD(AnimatorController::Parameter)

void AnimatorController::Parameter::describe(TypeBuilder<Parameter>& t) {
    t.field("name", &Parameter::name).field("type", &Parameter::type);
    t.field("defaultValue", &Parameter::defaultValue).attach(parameterRule());
}

ENGINE_DEFINE_RECORD(AnimatorController::BlendPoint)

void AnimatorController::BlendPoint::describe(TypeBuilder<BlendPoint>& t) {
    t.field("clip", &BlendPoint::clip).field("threshold", &BlendPoint::threshold).attach(parameterRule());
}

ENGINE_DEFINE_RECORD(AnimatorController::State)

void AnimatorController::State::describe(TypeBuilder<State>& t) {
    t.field("name", &State::name).field("clip", &State::clip);
    t.field("blendParameter", &State::blendParameter).field("blend", &State::blend);
    // Playback speed, a multiplier; either sign.
    t.field("speed", &State::speed).attach(FieldCheck::range(-FieldLimits::factor, FieldLimits::factor));
    t.field("loop", &State::loop);
}

ENGINE_DEFINE_RECORD(AnimatorController::Condition)

void AnimatorController::Condition::describe(TypeBuilder<Condition>& t) {
    t.field("parameter", &Condition::parameter).field("mode", &Condition::mode);
    t.field("threshold", &Condition::threshold).attach(parameterRule());
}

ENGINE_DEFINE_RECORD(AnimatorController::Transition)

void AnimatorController::Transition::describe(TypeBuilder<Transition>& t) {
    t.field("from", &Transition::from).field("anyState", &Transition::anyState);
    t.field("to", &Transition::to).field("conditions", &Transition::conditions);
    // The exit time counts the state's loops (1.5: halfway through the second).
    t.field("hasExitTime", &Transition::hasExitTime)
        .field("exitTime", &Transition::exitTime)
        .attach(FieldCheck::nonNegative(FieldLimits::factor));
    t.field("duration", &Transition::duration).attach(FieldCheck::nonNegative(FieldLimits::duration));
}

ENGINE_DEFINE_TYPE(AnimatorController)

void AnimatorController::describe(TypeBuilder<AnimatorController>& t) {
    t.field("parameters", &AnimatorController::parameters);
    t.field("states", &AnimatorController::states);
    t.field("transitions", &AnimatorController::transitions);
    t.field("defaultState", &AnimatorController::defaultState);
}

// Linear search by exact name; -1 when nothing matches.
int32_t AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Returns the lowest matching index, which build() relies on to detect repeated names; -1 when
// nothing matches.
int32_t AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

namespace {

// Common start of the error messages, with a zero-based index: element("states", 2) gives "field
// 'states': element 2: ".
std::string element(const char* field, size_t index) {
    return std::string("field '") + field + "': element " + std::to_string(index) + ": ";
}

bool conditionFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
        return type == AnimatorParameterType::Float;
    case AnimatorConditionMode::True:
    case AnimatorConditionMode::False:
        return type == AnimatorParameterType::Bool;
    case AnimatorConditionMode::Trigger:
        return type == AnimatorParameterType::Trigger;
    }
    // Reached only by a mode value outside the enumerators, which then fits no parameter type.
    return false;
}

} // namespace

// Stops at the first problem and describes it in `error`. The tables may then be partly filled, so
// built() has to be checked before they are used.
bool AnimatorController::build(std::string& error) {
    // Cleared first, so that a failed rebuild does not keep the true of an earlier success.
    built_ = false;
    if (states.empty()) {
        error = "field 'states': a controller needs at least one state";
        return false;
    }
    // States that play a single clip keep -1 here.
    blendParameter_.assign(states.size(), -1);
    for (size_t s = 0; s < states.size(); ++s) {
        const State& st = states[s];
        // The search returns the first match, so a different index means an earlier state has this
        // name. With Idle, Run, Idle, the check at s = 2 gets 0 and reports element 2.
        if (stateIndex(st.name) != static_cast<int32_t>(s)) {
            error = element("states", s) + "the name '" + st.name + "' is used twice";
            return false;
        }
        // The two sides are equal when both are empty or both are filled, so exactly one of clip
        // and blend must be given.
        if (st.blend.empty() == st.clip.empty()) {
            error = element("states", s) + "'" + st.name + "' needs either a clip or a blend";
            return false;
        }
        if (!st.blend.empty()) {
            const int32_t p = parameterIndex(st.blendParameter);
            // The test for -1 has to come first, since p is used as an index right after it.
            if (p < 0 || parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float) {
                error =
                    element("states", s) + "blendParameter '" + st.blendParameter + "' is no float parameter";
                return false;
            }
            // Compares each point with the one before it, so a single point passes. Equal
            // neighbours are refused too: 0, 1, 1 fails at b = 2. Two equal thresholds would leave
            // no distance over which to share the weights.
            for (size_t b = 1; b < st.blend.size(); ++b) {
                if (st.blend[b].threshold <= st.blend[b - 1].threshold) {
                    error = element("states", s) + "blend thresholds must grow";
                    return false;
                }
            }
            blendParameter_[s] = p;
        }
    }
    // Fresh entries replace those of an earlier build; otherwise the push_back below would append
    // to old condition lists.
    resolvedTransitions_.assign(transitions.size(), {});
    resolvedConditions_.assign(transitions.size(), {});
    for (size_t i = 0; i < transitions.size(); ++i) {
        const Transition& tr = transitions[i];
        ResolvedTransition& r = resolvedTransitions_[i];
        r.to = stateIndex(tr.to);
        if (r.to < 0) {
            error = element("transitions", i) + "unknown state '" + tr.to + "' in 'to'";
            return false;
        }
        // With anyState, `from` is not looked up, so whatever name it holds is accepted and r.from
        // stays -1.
        if (!tr.anyState) {
            r.from = stateIndex(tr.from);
            if (r.from < 0) {
                error = element("transitions", i) + "unknown state '" + tr.from + "' in 'from'";
                return false;
            }
        }
        for (size_t c = 0; c < tr.conditions.size(); ++c) {
            const Condition& cond = tr.conditions[c];
            const int32_t p = parameterIndex(cond.parameter);
            if (p < 0) {
                error = element("transitions", i) + "condition " + std::to_string(c) +
                        ": unknown parameter '" + cond.parameter + "'";
                return false;
            }
            if (!conditionFits(cond.mode, parameters[static_cast<size_t>(p)].type)) {
                error = element("transitions", i) + "condition " + std::to_string(c) + ": parameter '" +
                        cond.parameter + "' does not fit its mode";
                return false;
            }
            // One entry per condition, in order, so that conditionParameter(i, c) matches
            // transitions[i].conditions[c].
            resolvedConditions_[i].push_back({p});
        }
    }
    // An empty name selects the first state, which exists because an empty state list was refused
    // above. Only a name that was given can fail the check below.
    defaultIndex_ = defaultState.empty() ? 0 : stateIndex(defaultState);
    if (defaultIndex_ < 0) {
        error = "field 'defaultState': unknown state '" + defaultState + "'";
        return false;
    }
    built_ = true;
    return true;
}

// Reads the lists directly rather than the resolved tables, so it does not depend on build().
// `error` is written only on failure.
bool AnimatorController::checkClips(const ModelData& model, std::string& error) const {
    // Returns false so that a caller can fill in `error` and leave in one statement.
    auto missing = [&](size_t s, const std::string& clip) {
        error = element("states", s) + "'" + states[s].name + "': clip '" + clip + "' is not in '" +
                model.name + "'";
        return false;
    };
    for (size_t s = 0; s < states.size(); ++s) {
        // An empty clip name marks a blend state, whose clips are checked in the loop below; that
        // loop does nothing for a single-clip state.
        if (!states[s].clip.empty() && !model.clip(states[s].clip)) {
            return missing(s, states[s].clip);
        }
        for (const BlendPoint& b : states[s].blend) {
            if (!model.clip(b.clip)) {
                return missing(s, b.clip);
            }
        }
    }
    return true;
}

} // namespace engine
