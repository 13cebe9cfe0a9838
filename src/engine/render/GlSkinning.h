#pragma once

#include <array>
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderBackend.h"

namespace engine {

// GPU skinning for the GL backend (private to it): the vertex stage of skinned draws, and the bone
// matrices packed as the uniform array it reads. A bone is affine, so only its top three rows are sent:
// three vec4 uniforms a bone, 192 for 64 bones, which fits the 256 vectors every GL ES 3 device has.
class GlSkinning {
public:
    static constexpr uint32_t rowsPerBone = 3;
    using BoneRows = std::array<glm::vec4, rowsPerBone * RenderBackend::maxBones>;

    // Reads the same inputs as the lit and unlit vertex stages plus aJoints and aWeights (locations 3 and
    // 4), and writes the same outputs, so it links with their fragment stages.
    static const char* vertexShader();
    // Rows of up to maxBones matrices into `rows` (three per bone); returns the count packed.
    static uint32_t pack(const glm::mat4* bones, uint32_t count, BoneRows& rows);
};

} // namespace engine
