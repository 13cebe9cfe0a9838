#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/JointPose.h"
#include "engine/core/data/ClipData.h"

namespace engine {

// Reads one clip's channels into a pose of named joints. Binding matches each channel to a joint by name,
// once; channels naming a node the joint list lacks are skipped. Sampling then writes only the animated
// joints' paths and never allocates.
class ClipSampler {
public:
    ClipSampler() = default;
    ClipSampler(const ClipData& clip, const std::vector<std::string>& joints) { bind(clip, joints); }

    void bind(const ClipData& clip, const std::vector<std::string>& joints);
    const ClipData* clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0.0f; }

    // Writes the clip at `time` seconds (wrapped when looping, clamped otherwise) into `pose`, which has
    // one entry per bound joint; paths the clip does not move keep what `pose` held.
    void sample(float time, bool loop, std::vector<JointPose>& pose) const;

    // `time` brought into 0..length: wrapped when looping, clamped otherwise. A clip of no length is 0.
    static float clipTime(float time, float length, bool loop);
    // Rotation from a to b along the shorter arc.
    static glm::quat shortSlerp(const glm::quat& a, glm::quat b, float t);

private:
    static glm::vec4 channelValue(const ClipData::Channel& channel, float time);

    const ClipData* clip_ = nullptr;
    std::vector<int32_t> jointOfChannel_; // -1 for a channel of a node outside the skeleton
};

} // namespace engine
