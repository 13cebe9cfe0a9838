/*
 * Matches a clip's channels to joints once, then evaluates each matched channel at a given time
 * and writes the result into that joint's pose. sample() first brings the time into the clip's
 * range, then channelValue() finds the surrounding keys and interpolates between them. The binding
 * keeps a pointer to the clip, so the clip must outlive its use here and keep its channels in
 * place.
 */
#include "engine/anim/ClipSampler.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The joint list is needed only during this call; what remains is an index per channel, so poses
// passed to sample() must follow the same joint order.
void ClipSampler::bind(const ClipData& clip, const std::vector<std::string>& joints) {
    clip_ = &clip;
    jointOfChannel_.assign(clip.channels.size(), -1);
    for (size_t c = 0; c < clip.channels.size(); ++c) {
        auto found = std::find(joints.begin(), joints.end(), clip.channels[c].node);
        if (found != joints.end()) {
            jointOfChannel_[c] = static_cast<int32_t>(found - joints.begin());
        }
    }
}

float ClipSampler::clipTime(float time, float length, bool loop) {
    // Written as a negation so that a NaN length also ends here.
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    if (loop) {
        // fmod keeps the sign of the time: -0.25 in a clip of length 1 gives -0.25, moved up to
        // 0.75. A time equal to the length wraps to 0.
        float wrapped = std::fmod(time, length);
        return wrapped < 0.0f ? wrapped + length : wrapped;
    }
    return std::clamp(time, 0.0f, length);
}

glm::quat ClipSampler::shortSlerp(const glm::quat& a, glm::quat b, float t) {
    // q and -q are the same rotation; going to the one on a's side takes the shorter way.
    if (glm::dot(a, b) < 0.0f) {
        b = -b;
    }
    return glm::normalize(glm::slerp(a, b, t));
}

// Key times must be in ascending order for the binary search. Times before the first key or from
// the last one on hold that key's value.
glm::vec4 ClipSampler::channelValue(const ClipData::Channel& channel, float time) {
    const std::vector<float>& times = channel.times;
    if (times.empty() || channel.values.size() < times.size()) {
        return glm::vec4(0.0f);
    }
    // Finds the first key strictly later than the time. With keys at 0, 1, 3 and time 2 that is
    // index 2, so i = 1 and t = (2 - 1) / 2 = 0.5.
    auto next = std::upper_bound(times.begin(), times.end(), time);
    if (next == times.begin()) {
        return channel.values.front();
    }
    if (next == times.end()) {
        return channel.values[times.size() - 1];
    }
    const size_t i = static_cast<size_t>(next - times.begin()) - 1;
    const glm::vec4& a = channel.values[i];
    if (channel.interpolation == ClipData::Interpolation::Step) {
        return a;
    }
    const glm::vec4& b = channel.values[i + 1];
    const float span = times[i + 1] - times[i];
    const float t = span > 0.0f ? (time - times[i]) / span : 0.0f;
    if (channel.path == ClipData::Path::Rotation) {
        // Keys store x, y, z, w, while the glm constructor takes w first.
        glm::quat q = shortSlerp(glm::quat(a.w, a.x, a.y, a.z), glm::quat(b.w, b.x, b.y, b.z), t);
        return glm::vec4(q.x, q.y, q.z, q.w);
    }
    return a + (b - a) * t;
}

void ClipSampler::sample(float time, bool loop, std::vector<JointPose>& pose) const {
    if (!clip_) {
        return;
    }
    const float t = clipTime(time, clip_->length, loop);
    for (size_t c = 0; c < jointOfChannel_.size(); ++c) {
        const int32_t joint = jointOfChannel_[c];
        // Skips unmatched channels, and joints beyond the end of a pose shorter than the bound
        // list.
        if (joint < 0 || static_cast<size_t>(joint) >= pose.size()) {
            continue;
        }
        const ClipData::Channel& channel = clip_->channels[c];
        const glm::vec4 v = channelValue(channel, t);
        JointPose& p = pose[static_cast<size_t>(joint)];
        switch (channel.path) {
        case ClipData::Path::Position:
            p.position = glm::vec3(v);
            break;
        case ClipData::Path::Rotation:
            p.rotation = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
            break;
        case ClipData::Path::Scale:
            p.scale = glm::vec3(v);
            break;
        }
    }
}

} // namespace engine
