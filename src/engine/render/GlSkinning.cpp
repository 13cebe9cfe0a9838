/*
 * Supplies the two halves of GPU skinning: the vertex stage that blends each vertex by four
 * weighted bones, and the packing of the matrices it reads. Both must agree on the layout, with
 * row r of bone b at 3 * b + r.
 */
#include "engine/render/GlSkinning.h"

#include <algorithm>
#include <string>

#include "engine/render/GlLitVertex.h"

namespace engine {

// Built once and kept in a static, so the returned pointer stays valid. Points use w 1 to take the
// bone's translation, normals w 0 to ignore it.
const char* GlSkinning::vertexShader() {
    static const std::string source = GlLitVertex::source(R"(layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
// Three rows of each bone's affine matrix.
uniform vec4 uBones[192];
vec3 bonePoint(int b, vec4 p) {
    return vec3(dot(uBones[3 * b], p), dot(uBones[3 * b + 1], p), dot(uBones[3 * b + 2], p));
}
)",
                                                          R"(    vec4 p = vec4(aPosition, 1.0);
    vec4 n = vec4(aNormal, 0.0);
    vec3 position = vec3(0.0);
    vec3 normal = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        int b = int(aJoints[k]);
        position += aWeights[k] * bonePoint(b, p);
        normal += aWeights[k] * bonePoint(b, n);
    }
    vec4 world = uModel * vec4(position, 1.0);
    normal = uNormalMatrix * normal;
)");
    return source.c_str();
}

uint32_t GlSkinning::pack(const glm::mat4* bones, uint32_t count, BoneRows& rows) {
    count = std::min(count, RenderBackend::maxBones);
    for (uint32_t b = 0; b < count; ++b) {
        const glm::mat4& m = bones[b]; // columns
        for (uint32_t r = 0; r < rowsPerBone; ++r) {
            // glm indexes by column first, so this gathers a row across four columns; row 1 of
            // bone 2 goes to rows[7].
            rows[rowsPerBone * b + r] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
        }
    }
    return count;
}

} // namespace engine
