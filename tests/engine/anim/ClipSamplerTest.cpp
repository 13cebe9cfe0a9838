/*
 * Checks how ClipSampler turns a clip's keys into joint poses at a given time. The two sampling
 * tests share one hand-built clip but bind it to different joint lists, and each pose entry
 * belongs to the joint at the same index in that list. The last test checks the wrapping and
 * clamping of time without a clip.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/ClipSampler.h"

namespace {

using engine::ClipData;
using engine::ClipSampler;
using engine::JointPose;

ClipData::Channel channel(const char* node, ClipData::Path path, ClipData::Interpolation interpolation,
                          std::vector<float> times, std::vector<glm::vec4> values) {
    ClipData::Channel c;
    c.node = node;
    c.path = path;
    c.interpolation = interpolation;
    c.times = std::move(times);
    c.values = std::move(values);
    return c;
}

// Key values hold w last, while the glm::quat constructor takes it first: the identity quat(1, 0,
// 0, 0) becomes (0, 0, 0, 1).
glm::vec4 quatValue(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// "A" slides linearly 0 -> 2 over 2 s; "B" steps its scale at 1 s; "A" also turns 0 -> 90 degrees about Y,
// with the end key written as the negated quaternion (the same rotation) so only a shorter-arc blend stays
// at 45 degrees halfway; "Tail" is not in the skeleton.
ClipData testClip() {
    using P = ClipData::Path;
    using I = ClipData::Interpolation;
    ClipData clip;
    clip.name = "Test";
    clip.length = 2.0f;
    clip.channels.push_back(
        channel("A", P::Position, I::Linear, {0.0f, 2.0f}, {glm::vec4(0.0f), {2, 0, 0, 0}}));
    clip.channels.push_back(channel("B", P::Scale, I::Step, {0.0f, 1.0f}, {{1, 1, 1, 0}, {3, 3, 3, 0}}));
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    clip.channels.push_back(channel("A", P::Rotation, I::Linear, {0.0f, 2.0f},
                                    {quatValue(glm::quat(1, 0, 0, 0)), quatValue(-quarter)}));
    clip.channels.push_back(channel("Tail", P::Position, I::Linear, {0.0f}, {{9, 9, 9, 0}}));
    return clip;
}

// Valid only for turns about Y. q and -q are the same rotation, so w is made non-negative first: a
// quarter turn has y = w = 0.707, giving 2 * 45 = 90 degrees, where its negation would give -270.
float yawDegrees(glm::quat q) {
    if (q.w < 0.0f) {
        q = -q;
    }
    return glm::degrees(2.0f * std::atan2(q.y, q.w));
}

} // namespace

TEST(ClipSampler, SamplesLinearStepAndShorterArcRotations) {
    const ClipData clip = testClip();
    const std::vector<std::string> joints = {"A", "B"};
    ClipSampler sampler(clip, joints);
    struct Case {
        float time;
        bool loop;
        float ax;     // A's position x
        float bScale; // B's scale
        float yaw;    // A's rotation about Y, degrees
    };
    // 0.99 and 1.0 straddle B's step, and the key's own time already takes the new value. Looped
    // times wrap into the 2 s clip: 2.5 samples at 0.5, and -0.5 at 1.5, where the yaw is 0.75 *
    // 90 = 67.5.
    const Case cases[] = {
        {0.0f, false, 0.0f, 1.0f, 0.0f},  {0.5f, false, 0.5f, 1.0f, 22.5f},
        {1.0f, false, 1.0f, 3.0f, 45.0f}, {0.99f, false, 0.99f, 1.0f, 44.55f},
        {2.0f, false, 2.0f, 3.0f, 90.0f}, {5.0f, false, 2.0f, 3.0f, 90.0f},
        {-1.0f, false, 0.0f, 1.0f, 0.0f}, {2.5f, true, 0.5f, 1.0f, 22.5f},
        {-0.5f, true, 1.5f, 3.0f, 67.5f},
    };
    for (const Case& c : cases) {
        std::vector<JointPose> pose(2);
        sampler.sample(c.time, c.loop, pose);
        SCOPED_TRACE(testing::Message() << "time " << c.time << (c.loop ? " looped" : " clamped"));
        EXPECT_NEAR(pose[0].position.x, c.ax, 1e-4f);
        EXPECT_NEAR(pose[1].scale.x, c.bScale, 1e-4f);
        EXPECT_NEAR(std::abs(yawDegrees(pose[0].rotation)), c.yaw, 1e-2f);
        // The yaw comes from a ratio of y and w, so it would not reveal a blend that lost its unit
        // length.
        EXPECT_NEAR(glm::length(pose[0].rotation), 1.0f, 1e-4f);
    }
}

TEST(ClipSampler, LeavesUnanimatedPathsAndUnknownNodesAlone) {
    const ClipData clip = testClip();
    ClipSampler sampler(clip, {"B", "Other"});
    std::vector<JointPose> pose(2);
    // Non-default positions show whether sampling resets what no channel animates.
    pose[0].position = {7, 7, 7};
    pose[1].position = {5, 5, 5};
    sampler.sample(1.5f, false, pose);
    EXPECT_EQ(pose[0].position, glm::vec3(7, 7, 7)); // B only scales
    EXPECT_EQ(pose[0].scale, glm::vec3(3, 3, 3));
    EXPECT_EQ(pose[1].position, glm::vec3(5, 5, 5)); // "A" and "Tail" name no joint here
}

TEST(ClipSampler, ClipTimeWrapsOrClamps) {
    EXPECT_FLOAT_EQ(ClipSampler::clipTime(3.5f, 1.5f, true), 0.5f);
    EXPECT_FLOAT_EQ(ClipSampler::clipTime(-0.25f, 1.0f, true), 0.75f);
    EXPECT_FLOAT_EQ(ClipSampler::clipTime(3.5f, 1.5f, false), 1.5f);
    // A clip of zero length has no period to wrap by, so looping must yield 0 and not NaN.
    EXPECT_FLOAT_EQ(ClipSampler::clipTime(3.0f, 0.0f, true), 0.0f);
}
