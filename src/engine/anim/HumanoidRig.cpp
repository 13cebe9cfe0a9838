/*
 * Finds the humanoid bones in an object hierarchy by name and remembers their local rotations at
 * binding. bind() fills one slot per bone; touched() marks those a solver turned, and
 * restoreUnanimated() uses the marks to undo turns that no clip would overwrite.
 */
#include "engine/anim/HumanoidRig.h"

#include <algorithm>

#include "engine/core/objects/Transform.h"

namespace engine {

namespace {

// Must keep the order of HumanBone: bind() uses a name's position here as the slot index, and
// boneName() reads it by enum value.
constexpr std::string_view kNames[kHumanBoneCount] = {
    "Hips",       "Spine",  "Chest",      "Neck",       "Head",   "UpperArm.L",
    "LowerArm.L", "Hand.L", "UpperArm.R", "LowerArm.R", "Hand.R", "UpperLeg.L",
    "LowerLeg.L", "Foot.L", "UpperLeg.R", "LowerLeg.R", "Foot.R",
};

} // namespace

std::string_view HumanoidRig::boneName(HumanBone bone) {
    return kNames[static_cast<size_t>(bone)];
}

void HumanoidRig::bind(SceneObject& root, const std::vector<std::string>& animated) {
    slots_ = {};
    root.forEachInHierarchy([&](SceneObject& o) {
        const auto* found = std::find(std::begin(kNames), std::end(kNames), o.name());
        if (found == std::end(kNames)) {
            return;
        }
        Slot& slot = slots_[static_cast<size_t>(found - std::begin(kNames))];
        // A later object of the same name must not replace the slot, or its rest rotation would
        // change with it.
        if (slot.object) {
            return;
        }
        slot.object = Handle<SceneObject>(&o);
        slot.rest = o.transform().localRotation();
        slot.animated = std::find(animated.begin(), animated.end(), o.name()) != animated.end();
    });
}

Transform* HumanoidRig::bone(HumanBone bone) const {
    SceneObject* o = slots_[static_cast<size_t>(bone)].object.get();
    return o ? &o->transform() : nullptr;
}

bool HumanoidRig::has(std::initializer_list<HumanBone> bones) const {
    return std::all_of(bones.begin(), bones.end(), [this](HumanBone b) { return bone(b) != nullptr; });
}

// Has to run before the next solve, or turns on an unanimated bone would add up. Marks are cleared
// on animated bones too, though their rotation is left alone.
void HumanoidRig::restoreUnanimated() {
    for (Slot& slot : slots_) {
        if (slot.touched && !slot.animated) {
            if (SceneObject* o = slot.object.get()) {
                o->transform().setLocalRotation(slot.rest);
            }
        }
        slot.touched = false;
    }
}

} // namespace engine
