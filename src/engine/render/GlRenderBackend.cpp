/*
 * Draws frames into an offscreen framebuffer with OpenGL ES 3 and copies each to the window at its
 * end. create() builds the programs, the prepare methods turn meshes and pictures into GL objects,
 * and callers hold ids into the vectors of State. A frame runs from beginFrame() through
 * beginPass() and its draws to endFrame(); shadow maps and cube faces have their own begin and end
 * calls, after which beginPass() binds the right target again. Draws share the pass copied by
 * beginPass() and the bound program, which is reset wherever the GL program may have changed.
 */
#include "engine/render/GlRenderBackend.h"

#include "engine/render/GlLitVertex.h"
#include "engine/render/GlProgram.h"

#include <algorithm>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/core/base/portable/Sanitizers.h"
#if ROLLBOMB_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/MeshData.h"
#include "engine/render/GlBlend.h"
#include "engine/render/GlDynamicDrawer.h"
#include "engine/render/GlEnvironment.h"
#include "engine/render/GlInstancedDrawer.h"
#include "engine/render/GlScreenDrawer.h"
#include "engine/render/GlSkinning.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

// The text is assembled on the first call and kept in a function static, so the returned pointer
// stays valid after the call.
const char* litVertex() {
    static const std::string source = GlLitVertex::source(R"(uniform mat4 uModel;
uniform mat3 uNormalMatrix;
)",
                                                          R"(    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = uNormalMatrix * aNormal;
)");
    return source.c_str();
}

// Lit: ambient plus the directional light where the shadow map does not block it (nine filtered taps,
// so edges are soft), then a little of the scene's reflection, more at grazing angles.
const char* kLitFragment = R"(#version 300 es
precision highp float;
precision mediump samplerCube;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vShadow;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform samplerCube uReflection;
uniform float uReflectivity;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform vec4 uFlash;
out vec4 oColor;
float lightReaching() {
    if (uShadowStrength <= 0.0) {
        return 1.0;
    }
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) {
        return 1.0;
    }
    float lit = 0.0;
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(i), float(j)) * uShadowTexel, p.z - uShadowBias));
        }
    }
    return mix(1.0, lit / 9.0, uShadowStrength);
}
void main() {
    vec3 n = normalize(vNormal);
    float facing = max(dot(n, -uLightDirection), 0.0);
    vec4 base = uColor * texture(uMainTex, vUv);
    vec3 colour = base.rgb * (uAmbient + uLightColor * facing * lightReaching());
    if (uReflectivity > 0.0) {
        vec3 view = normalize(vWorld - uCameraPosition);
        float grazing = pow(1.0 - max(dot(-view, n), 0.0), 5.0);
        float amount = clamp(uReflectivity + (1.0 - uReflectivity) * uReflectivity * grazing, 0.0, 1.0);
        colour = mix(colour, texture(uReflection, reflect(view, n)).rgb, amount);
    }
    oColor = vec4(mix(colour, uFlash.rgb, clamp(uFlash.a, 0.0, 1.0)), base.a);
}
)";

// Depth only: skinned shadow casters pair it with the skinning vertex stage.
const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {
}
)";

// Serves both Unlit and Fallback. It reads no normal, so uNormalMatrix has no location in these
// programs and draw() skips that upload. drawSky() passes identity for both matrices, so its
// screen triangle goes through unmoved.
const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Plain product of colour and texel, with no light, shadow or flash. A texel of (1, 0, 0) under a
// uColor of (0.5, 1, 1) gives (0.5, 0, 0).
const char* kFlatFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uMainTex;
out vec4 oColor;
void main() {
    oColor = uColor * texture(uMainTex, vUv);
}
)";

// A linked program with its uniform locations looked up once. Location -1 means the program has no
// such active uniform; GL ignores glUniform calls on -1, which is why some uploads are made
// without a test.
struct Program {
    GLuint id = 0;
    GLint model = -1;
    GLint viewProjection = -1;
    GLint normalMatrix = -1;
    GLint color = -1;
    GLint lightDirection = -1;
    GLint lightColor = -1;
    GLint ambient = -1;
    // The sky's top colour; color carries the bottom one.
    GLint color2 = -1;
    GLint flash = -1;
    // As drawSky() uploads it, the inverse of the projection times the view's rotation, not of the
    // rotation alone.
    GLint inverseViewRotation = -1;
    GLint cameraPosition = -1;
    GLint reflectivity = -1;
    GLint shadowMatrix = -1;
    GLint shadowStrength = -1;
    GLint shadowTexel = -1;
    GLint shadowBias = -1;
    GLint mainTex = -1;
    GLint bones = -1; // skinned variants only
};

// The vertex array records the element buffer and the attribute layout, so a draw needs only vao.
// The two buffer names are kept for the destructor to delete.
struct Mesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
};

// Zero id and `log` set when either stage or the link fails.
Program buildProgram(const GlRenderBackend::ShaderSource& source, std::string& log) {
    Program p;
    // The locations are the ones prepareMesh() fills, so one mesh's vertex array serves plain and
    // skinned programs alike.
    const GLuint id = GlProgram::build(
        source.vertex, source.fragment,
        {{0, "aPosition"}, {1, "aNormal"}, {2, "aUv"}, {3, "aJoints"}, {4, "aWeights"}}, log);
    if (!id) {
        return p;
    }
    p.id = id;
    p.model = glGetUniformLocation(id, "uModel");
    p.viewProjection = glGetUniformLocation(id, "uViewProjection");
    p.normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
    p.color = glGetUniformLocation(id, "uColor");
    p.lightDirection = glGetUniformLocation(id, "uLightDirection");
    p.lightColor = glGetUniformLocation(id, "uLightColor");
    p.ambient = glGetUniformLocation(id, "uAmbient");
    p.color2 = glGetUniformLocation(id, "uColor2");
    p.flash = glGetUniformLocation(id, "uFlash");
    p.inverseViewRotation = glGetUniformLocation(id, "uInverseViewRotation");
    p.cameraPosition = glGetUniformLocation(id, "uCameraPosition");
    p.reflectivity = glGetUniformLocation(id, "uReflectivity");
    p.shadowMatrix = glGetUniformLocation(id, "uShadowMatrix");
    p.shadowStrength = glGetUniformLocation(id, "uShadowStrength");
    p.shadowTexel = glGetUniformLocation(id, "uShadowTexel");
    p.shadowBias = glGetUniformLocation(id, "uShadowBias");
    p.mainTex = glGetUniformLocation(id, "uMainTex");
    // The location of an array uniform's name is that of its first element, where the bone uploads
    // start.
    p.bones = glGetUniformLocation(id, "uBones");
    // Samplers read fixed units, set once: the surface's texture 0, the reflection and the shadow map
    // the environment's.
    glUseProgram(id);
    if (p.mainTex >= 0) {
        glUniform1i(p.mainTex, 0);
    }
    if (GLint reflection = glGetUniformLocation(id, "uReflection"); reflection >= 0) {
        glUniform1i(reflection, GlEnvironment::kReflectionUnit);
    }
    if (GLint shadowMap = glGetUniformLocation(id, "uShadowMap"); shadowMap >= 0) {
        glUniform1i(shadowMap, GlEnvironment::kShadowUnit);
    }
    glUseProgram(0);
    return p;
}

} // namespace

// What the backend keeps between calls. It is held by pointer and does not move, and the programs
// sit in fixed arrays, so the address in bound stays valid.
struct GlRenderBackend::State {
    // Indexed by ShaderKind. A kind that failed to build holds a copy of the fallback's entry with
    // the same GL id, so the destructor asks effective before it deletes.
    std::array<Program, shaderKindCount> programs{};
    // The kind that really draws each kind. The values must stand in the order of the enum, since
    // entry i equal to kind i is what marks a kind as not fallen back.
    std::array<ShaderKind, shaderKindCount> effective{ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Sky,
                                                      ShaderKind::Fallback};
    GlEnvironment environment;
    // A mesh id is an index here, from 0. Entries are only appended, so ids stay valid as long as
    // the backend.
    std::vector<Mesh> meshes;
    // Each kind's skinned variant (the skinning vertex stage with the kind's fragment stage); a kind
    // whose variant does not build draws its skinned meshes unskinned.
    std::array<Program, shaderKindCount> skinned{};
    Program skinnedCaster; // skinned shadow casters; without it they cast in their bind pose
    // Set by beginShadows() for the skinned branch of drawShadowCaster(); unskinned casters do not
    // use it.
    glm::mat4 shadowViewProjection{1.0f};
    std::vector<GLuint> textures; // texture id - 1
    GLuint white = 0;             // drawn when a surface has no texture
    // Scratch space for packed bones, refilled by each skinned draw before its upload.
    GlSkinning::BoneRows boneRows{};
    // Zero until the first resize(), which the sanitizer code reads as "nothing drawn yet".
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    glm::ivec2 size{0};
    bool drawn = false; // a frame has ended in the framebuffer
    bool leakChecksOff = false;
    int cubeTarget = -1; // the cube map passes draw into, or -1 for the frame's picture
    int cubeFace = -1;
    CameraPass pass;
    glm::mat4 viewProjection{1.0f};
    // The program whose pass uniforms are up to date, or null when the next draw() must bind and
    // upload again. Code that changes the GL program or the pass has to reset it, or draw() would
    // skip glUseProgram and use the wrong program or an old camera.
    const Program* bound = nullptr;
    GlInstancedDrawer instanced;
    GlDynamicDrawer dynamic;
    GlScreenDrawer screen;
    std::vector<uint8_t> rows; // a picture turned bottom row first while it is uploaded

    // Uploads `image` into texture `id`, bottom row first: a picture's top row is at v = 1, as the
    // meshes' UVs expect (GL takes the first row given as v = 0).
    void upload(GLuint id, const Image& image) {
        // Four bytes a pixel. In a picture four rows high, y = 0 takes source row 3 and y = 3
        // takes row 0.
        const size_t stride = static_cast<size_t>(image.width()) * 4;
        rows.resize(image.bytes().size());
        for (int y = 0; y < image.height(); ++y) {
            std::copy_n(image.bytes().data() + static_cast<size_t>(image.height() - 1 - y) * stride, stride,
                        rows.data() + static_cast<size_t>(y) * stride);
        }
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage is given anew on each upload, so an updated picture may differ in size from the
        // one it replaces.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rows.data());
        // prepareTexture() chooses a mipmapped filter, so the smaller levels must be rebuilt
        // whenever level 0 changes, or distant surfaces would still show the former picture.
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // What every pass starts from: back faces culled (front faces flip in mirrored cube faces), depth
    // tested and written, no blending.
    void passState(bool mirrored) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // A mirrored pass reverses the winding on screen, so the winding that counts as front is
        // swapped with it; otherwise culling would keep the far sides of meshes and drop the near
        // ones.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // glClear honours the depth mask too, so writes must be on before a pass clears its depth.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void resize(glm::ivec2 pixels) {
        if (pixels == size && framebuffer) {
            return;
        }
        size = pixels;
        // The three names are made together, once; later sizes give the same renderbuffers new
        // storage.
        if (!framebuffer) {
            glGenFramebuffers(1, &framebuffer);
            glGenRenderbuffers(1, &colour);
            glGenRenderbuffers(1, &depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::error("Render: the frame's picture of " + std::to_string(size.x) + "x" +
                       std::to_string(size.y) + " pixels cannot be made");
        }
        // The new storage holds no finished picture, so capture() refuses until the next
        // endFrame().
        drawn = false;
    }
};

// The stock pair of sources for each kind. create() takes such a set as an argument, so a caller
// can start from this one and replace single entries. Unlit and Fallback share their text but are
// still built as two programs.
GlRenderBackend::ShaderSources GlRenderBackend::builtInShaders() {
    ShaderSources s;
    s[static_cast<size_t>(ShaderKind::Lit)] = {litVertex(), kLitFragment};
    s[static_cast<size_t>(ShaderKind::Unlit)] = {kFlatVertex, kFlatFragment};
    s[static_cast<size_t>(ShaderKind::Sky)] = {GlEnvironment::skyVertexSource(),
                                               GlEnvironment::skyFragmentSource()};
    s[static_cast<size_t>(ShaderKind::Fallback)] = {kFlatVertex, kFlatFragment};
    return s;
}

// A bad context, a fallback shader that does not build or a drawer that cannot be created returns
// null with the reason in error. Other shader failures are logged, and the backend runs with the
// fallback, without skinning or without shadows.
std::unique_ptr<GlRenderBackend> GlRenderBackend::create(std::string& error, const ShaderSources& shaders) {
#if ROLLBOMB_ADDRESS_SANITIZER
    // The driver's shader compiler keeps its one-time set-up for the life of the process (see Window).
    __lsan::ScopedDisabler driverSetUp;
#endif
    // Null when no context is current; the message then says "none".
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // rfind from position 0 can match only at the start, so this is a prefix test: "OpenGL ES 3.2"
    // passes and "OpenGL ES 2.0" does not.
    if (!version || std::string(version).rfind("OpenGL ES 3", 0) != 0) {
        error = std::string("an OpenGL ES 3 context is needed, this one is ") + (version ? version : "none");
        return nullptr;
    }
    auto state = std::make_unique<State>();
    const auto fallback = static_cast<size_t>(ShaderKind::Fallback);
    std::string log;
    // Built first, because the kinds below copy it when their own build fails.
    state->programs[fallback] = buildProgram(shaders[fallback], log);
    if (!state->programs[fallback].id) {
        error = "the fallback shader does not compile: " + log;
        return nullptr;
    }
    // Stops before Fallback, so Fallback has to stay the last value of ShaderKind for the other
    // kinds to be built.
    for (size_t i = 0; i < fallback; ++i) {
        const auto kind = static_cast<ShaderKind>(i);
        state->programs[i] = buildProgram(shaders[i], log);
        if (!state->programs[i].id) {
            Log::error(std::string("Render: shader '") + shaderName(kind) + "' does not compile (" + log +
                       "); its surfaces are drawn with the fallback");
            // With the copy in place draw() needs no special path to find a program; effective is
            // what tells it to use the error colour.
            state->programs[i] = state->programs[fallback];
            state->effective[i] = ShaderKind::Fallback;
        }
    }
    for (size_t i = 0; i < shaderKindCount; ++i) {
        const auto kind = static_cast<ShaderKind>(i);
        if (kind == ShaderKind::Sky) {
            continue; // the sky is no surface: nothing skinned is drawn with it
        }
        // The fragment text comes from the kind that really draws. If Lit fell back, its skinned
        // variant pairs the skinning stage with the fallback's fragment stage rather than with the
        // text that already failed.
        const size_t fragmentOf = static_cast<size_t>(state->effective[i]);
        state->skinned[i] = buildProgram({GlSkinning::vertexShader(), shaders[fragmentOf].fragment}, log);
        // The id of 0 stays in the slot, and draw() takes it as the sign to use the plain program.
        if (!state->skinned[i].id) {
            Log::error(std::string("Render: the skinned variant of shader '") + shaderName(kind) +
                       "' does not compile (" + log + "); skinned meshes are drawn unskinned");
        }
    }
    state->skinnedCaster = buildProgram({GlSkinning::vertexShader(), kDepthFragment}, log);
    if (!state->skinnedCaster.id) {
        Log::error("Render: the skinned shadow caster program does not compile (" + log +
                   "); skinned meshes cast their shadows unbent");
    }
    // One white texel, so untextured surfaces sample their colour unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &state->white);
    glBindTexture(GL_TEXTURE_2D, state->white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Not fatal: draw() asks shadowsWork() and sends a shadow strength of 0 when the answer is no.
    if (!state->environment.create(log)) {
        Log::error("Render: the shadow shader does not compile (" + log +
                   "); surfaces are drawn without shadows");
    }
    // The drawers are created in turn, and the first that fails stops the chain.
    if (!state->instanced.create(shaders, error) || !state->dynamic.create(error) ||
        !state->screen.create(error)) {
        return nullptr;
    }
    Log::info(std::string("Render: ") + version + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(state)));
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Deletes GL objects by name, so the context they were made in must still be current.
GlRenderBackend::~GlRenderBackend() {
    state_->environment.destroy();
    for (const Mesh& m : state_->meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    for (size_t i = 0; i < state_->programs.size(); ++i) {
        // Kinds that fell back share the fallback's program.
        if (state_->effective[i] == static_cast<ShaderKind>(i) && state_->programs[i].id) {
            glDeleteProgram(state_->programs[i].id);
        }
    }
    // Each skinned variant is built on its own, even for a kind that fell back, so none shares an
    // id and a nonzero one can be deleted without asking effective.
    for (const Program& p : state_->skinned) {
        if (p.id) {
            glDeleteProgram(p.id);
        }
    }
    if (state_->skinnedCaster.id) {
        glDeleteProgram(state_->skinnedCaster.id);
    }
    if (!state_->textures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(state_->textures.size()), state_->textures.data());
    }
    glDeleteTextures(1, &state_->white);
    // resize() makes the framebuffer and both renderbuffers together, so one test covers the
    // three.
    if (state_->framebuffer) {
        glDeleteFramebuffers(1, &state_->framebuffer);
        glDeleteRenderbuffers(1, &state_->colour);
        glDeleteRenderbuffers(1, &state_->depth);
    }
}

ShaderKind GlRenderBackend::effectiveShader(ShaderKind kind) const {
    return state_->effective[static_cast<size_t>(kind)];
}

// Builds one interleaved vertex buffer, an index buffer and a vertex array that remembers both. GL
// copies the contents, so data may go away afterwards. The result is an index from 0, unlike
// texture ids, which start at 1.
uint32_t GlRenderBackend::prepareMesh(const MeshData& data) {
    // Interleaved position, normal and UV, then joints and weights for a skinned mesh. A mesh without
    // normals gets "up" (it is meant to be unlit); one without UVs samples its texture's corner.
    const bool skinned =
        data.joints.size() == data.positions.size() && data.weights.size() == data.positions.size();
    // Eight floats make 32 bytes a vertex; joints and weights add eight more, for 64.
    const size_t floats = skinned ? 16 : 8;
    std::vector<float> vertices;
    vertices.reserve(data.positions.size() * floats);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const glm::vec3& p = data.positions[i];
        const glm::vec3 n = i < data.normals.size() ? data.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < data.uvs.size() ? data.uvs[i] : glm::vec2(0.0f);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        if (skinned) {
            // Joints are stored as floats so that the whole vertex has one component type; a float
            // holds 16-bit indices exactly.
            const glm::u16vec4& j = data.joints[i];
            const glm::vec4& w = data.weights[i];
            vertices.insert(vertices.end(),
                            {static_cast<float>(j.x), static_cast<float>(j.y), static_cast<float>(j.z),
                             static_cast<float>(j.w), w.x, w.y, w.z, w.w});
        }
    }
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.indices);
    // The vertex array records this binding, so it must be bound first, and the element buffer
    // must not be unbound while it still is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(floats * sizeof(float));
    const auto attribute = [stride](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        // Also records the buffer now bound to GL_ARRAY_BUFFER. Offsets are passed in floats: 6
        // for the UV becomes byte 24.
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
    };
    attribute(0, 3, 0);
    attribute(1, 3, 3);
    attribute(2, 2, 6);
    if (skinned) {
        // Enabled for skinned meshes only: joints start at byte 32 and weights at byte 48.
        attribute(3, 4, 8);
        attribute(4, 4, 12);
    } else {
        // A skinned program drawing an unskinned mesh sees every vertex on bone 0 with full weight.
        glVertexAttrib4f(3, 0, 0, 0, 0);
        // Constant attribute values belong to the context, not to the vertex array, so they also
        // hold for later draws of arrays that leave these locations disabled.
        glVertexAttrib4f(4, 1, 0, 0, 0);
    }
    glBindVertexArray(0);
    state_->meshes.push_back(m);
    return static_cast<uint32_t>(state_->meshes.size() - 1);
}

// Returns the count after adding, so the first texture gets id 1 and sits at textures[0]. Id 0 is
// left free to mean "no texture".
uint32_t GlRenderBackend::prepareTexture(const Image& image, const std::string&) {
    GLuint id = 0;
    glGenTextures(1, &id);
    state_->upload(id, image);
    // upload() leaves the texture unbound, so it is bound again here. The parameters belong to the
    // texture object and outlast later updateTexture() calls.
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // UVs outside 0 to 1 tile: u = 1.25 samples where 0.25 does.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    state_->textures.push_back(id);
    return static_cast<uint32_t>(state_->textures.size());
}

// Readies the target and the state but clears nothing; beginPass() does that.
void GlRenderBackend::beginFrame(glm::ivec2 pixels) {
    State& s = *state_;
#if ROLLBOMB_ADDRESS_SANITIZER
    // A software driver compiles its drawing code at the first draw and keeps it (see create()).
    if (!s.framebuffer) {
        __lsan_disable();
        s.leakChecksOff = true;
    }
#endif
    // A size of 0 by 0 becomes 1 by 1, since a framebuffer whose attachments have no area is
    // incomplete.
    s.resize(glm::max(pixels, glm::ivec2(1)));
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glViewport(0, 0, s.size.x, s.size.y);
    // Triangles wind clockwise seen from the front in our left-handed frame, and stay so on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    s.bound = nullptr;
}

// Must come before the draws of a pass, which read the copy of the pass and the combined matrix
// kept here.
void GlRenderBackend::beginPass(const CameraPass& pass) {
    State& s = *state_;
    s.pass = pass;
    s.viewProjection = pass.projection * pass.view;
    // After a shadow map or a cube face, the pass's own picture and state again.
    if (s.cubeFace < 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
        glViewport(0, 0, s.size.x, s.size.y);
    } else {
        s.environment.bindCubemapFace(static_cast<uint32_t>(s.cubeTarget), s.cubeFace);
    }
    s.passState(pass.mirrored);
    s.environment.bindLitTextures(pass);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    GLbitfield mask = GL_DEPTH_BUFFER_BIT;
    // Without a colour clear the pass draws over the picture already there. Depth is cleared
    // either way, so its surfaces cover those of earlier passes.
    if (pass.clearColour) {
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    glClear(mask);
    // Programs still hold the uniforms of the previous pass; this makes the next draw() send the
    // new ones.
    s.bound = nullptr;
}

// Pass uniforms are sent only when the program changes; texture, matrices, colours and bones are
// sent for each item.
void GlRenderBackend::draw(const DrawItem& item) {
    State& s = *state_;
    // An unknown mesh id draws nothing, while an unknown texture id further down draws white.
    if (item.mesh >= s.meshes.size()) {
        return;
    }
    const Program& skinnedProgram = s.skinned[static_cast<size_t>(item.shader)];
    const bool skin = item.bones && item.boneCount > 0 && skinnedProgram.id;
    const Program& p = skin ? skinnedProgram : s.programs[static_cast<size_t>(item.shader)];
    // Compares addresses, not GL ids. Two kinds that both fell back share an id but have separate
    // entries, so going from one to the other sends the same values again.
    if (&p != s.bound) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(s.viewProjection));
        if (p.lightDirection >= 0) {
            glUniform3f(p.lightDirection, s.pass.lightDirection.x, s.pass.lightDirection.y,
                        s.pass.lightDirection.z);
            glUniform3f(p.lightColor, s.pass.lightColor.r, s.pass.lightColor.g, s.pass.lightColor.b);
            glUniform3f(p.ambient, s.pass.ambientColor.r, s.pass.ambientColor.g, s.pass.ambientColor.b);
        }
        if (p.shadowMatrix >= 0) {
            const glm::mat4 shadow = GlEnvironment::shadowTextureMatrix(s.pass.shadow);
            glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow));
            const bool shadowed = s.pass.shadow.strength > 0.0f && s.environment.shadowsWork();
            // A strength of 0 makes the lit shader return full light before it samples the map.
            // This covers both a pass without shadows and a shadow program that did not build.
            glUniform1f(p.shadowStrength, shadowed ? s.pass.shadow.strength : 0.0f);
            // The step between the nine shadow taps, one texel in texture coordinates: a
            // resolution of 1024 gives about 0.00098. The max keeps a resolution of 0 from
            // dividing by zero.
            glUniform1f(p.shadowTexel, 1.0f / static_cast<float>(std::max(s.pass.shadow.resolution, 1)));
            glUniform1f(p.shadowBias, s.pass.shadow.bias);
            glUniform3f(p.cameraPosition, s.pass.position.x, s.pass.position.y, s.pass.position.z);
        }
        s.bound = &p;
    }
    glActiveTexture(GL_TEXTURE0);
    // An id is one more than its index, so valid ids run from 1 to textures.size().
    const bool textured = item.texture > 0 && item.texture <= s.textures.size();
    glBindTexture(GL_TEXTURE_2D, textured ? s.textures[item.texture - 1] : s.white);
    if (skin) {
        const uint32_t bones = GlSkinning::pack(item.bones, item.boneCount, s.boneRows);
        // The count is in vec4 rows, not bones, and only the rows of the bones that pack() reports
        // are sent.
        glUniform4fv(p.bones, static_cast<GLsizei>(bones * GlSkinning::rowsPerBone),
                     glm::value_ptr(s.boneRows[0]));
    }
    GlBlend::forQueue(item.queue);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    if (p.normalMatrix >= 0) {
        // The inverse transpose keeps normals at right angles to a stretched surface: a scale of
        // (2, 1, 1) multiplies them by (0.5, 1, 1), and the lit fragment stage restores unit
        // length. No axis of the model may have scale 0, or there is no inverse.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    }
    // A shader that fell back shows the error colour, as an unknown one does.
    const bool fellBack = s.effective[static_cast<size_t>(item.shader)] == ShaderKind::Fallback;
    const Color c = fellBack ? Color{1.0f, 0.0f, 1.0f, 1.0f} : item.color;
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    if (p.flash >= 0) {
        // The shader mixes in the flash by its alpha, so 0 keeps the error colour from being
        // covered.
        glUniform4f(p.flash, item.flash.r, item.flash.g, item.flash.b, fellBack ? 0.0f : item.flash.a);
    }
    if (p.reflectivity >= 0) {
        // With no reflection in the pass, 0 makes the shader skip the cube map altogether.
        glUniform1f(p.reflectivity, s.pass.reflection ? item.reflectivity : 0.0f);
    }
    glBindVertexArray(s.meshes[item.mesh].vao);
    // The last argument is a byte offset into the vertex array's element buffer: firstIndex 6
    // becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(item.firstIndex) * sizeof(uint32_t)));
    glBindVertexArray(0);
}

void GlRenderBackend::drawInstanced(const DrawItem& item, const glm::mat4* models, uint32_t count) {
    State& s = *state_;
    if (item.mesh >= s.meshes.size()) {
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    const bool textured = item.texture > 0 && item.texture <= s.textures.size();
    glBindTexture(GL_TEXTURE_2D, textured ? s.textures[item.texture - 1] : s.white);
    s.instanced.draw(s.meshes[item.mesh].vao, item, models, count, s.viewProjection, s.pass,
                     s.environment.shadowsWork());
    // Whatever program the drawer left in use, the next draw() binds its own and sends the pass
    // uniforms again.
    s.bound = nullptr;
}

void GlRenderBackend::drawDynamic(const DynamicDraw& item) {
    State& s = *state_;
    const bool textured = item.texture > 0 && item.texture <= s.textures.size();
    s.dynamic.draw(item, s.viewProjection, textured ? s.textures[item.texture - 1] : s.white);
    s.bound = nullptr;
}

// Replaces the picture behind an existing id, so items that hold the id need no change. Id 0,
// unknown ids and empty images are ignored.
void GlRenderBackend::updateTexture(uint32_t texture, const Image& image) {
    State& s = *state_;
    if (texture == 0 || texture > s.textures.size() || image.empty()) {
        return;
    }
    s.upload(s.textures[texture - 1], image);
}

void GlRenderBackend::drawScreen(const ScreenDraw& item) {
    State& s = *state_;
    if (s.cubeFace >= 0) {
        return; // the UI is drawn over the frame's picture only
    }
    // A shadow map or cube face may have been the last target, so the frame's picture and its full
    // viewport are set again.
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glViewport(0, 0, s.size.x, s.size.y);
    const bool textured = item.texture > 0 && item.texture <= s.textures.size();
    s.screen.draw(item, s.size, textured ? s.textures[item.texture - 1] : s.white);
    s.bound = nullptr;
}

void GlRenderBackend::endFrame() {
    State& s = *state_;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles have the same size, so pixels are copied one to one, and only colour goes to
    // the window.
    glBlitFramebuffer(0, 0, s.size.x, s.size.y, 0, 0, s.size.x, s.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.drawn = true;
#if ROLLBOMB_ADDRESS_SANITIZER
    if (s.leakChecksOff) {
        // Lets the driver finish the commands of this first drawing while leak checks are still
        // off.
        glFinish();
        s.leakChecksOff = false;
        __lsan_enable();
    }
#endif
}

// Reads the backend's own framebuffer, which keeps its picture after the copy to the window.
// Returns false and leaves out untouched before the first endFrame(), and after a resize until the
// next one.
bool GlRenderBackend::capture(Image& out) {
    State& s = *state_;
    if (!s.drawn) {
        return false;
    }
    Image image(s.size.x, s.size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> rows(image.bytes().size());
    // Reading into client memory waits until the GPU has finished drawing, so a capture stalls the
    // frame.
    glReadPixels(0, 0, s.size.x, s.size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads from the bottom row up.
    const size_t stride = static_cast<size_t>(s.size.x) * 4;
    for (int y = 0; y < s.size.y; ++y) {
        // In a picture of 600 rows, row 0 comes from row 599 of what was read.
        std::copy_n(rows.data() + static_cast<size_t>(s.size.y - 1 - y) * stride, stride,
                    image.bytes().data() + static_cast<size_t>(y) * stride);
    }
    out = std::move(image);
    return true;
}

} // namespace engine

namespace engine {

// Covers the screen with one triangle and relies on the depth test to keep it behind the surfaces.
// It uses the matrices of the current pass, so beginPass() must have run.
void GlRenderBackend::drawSky(const SkyItem& sky) {
    State& s = *state_;
    const bool fellBack = sky.shader == ShaderKind::Fallback ||
                          s.effective[static_cast<size_t>(ShaderKind::Sky)] == ShaderKind::Fallback;
    const Program& p = s.programs[static_cast<size_t>(fellBack ? ShaderKind::Fallback : ShaderKind::Sky)];
    glUseProgram(p.id);
    // When the sky fell back, the fallback program's matrices are overwritten with identity, so a
    // later draw() must not take that program as ready.
    s.bound = nullptr;
    // At the far plane, behind every surface already drawn, over the cleared background only.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Cleared depth is 1.0, the same as the sky's, and GL_LESS would reject equal values and leave
    // the background bare.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    const glm::mat4 identity(1.0f);
    if (fellBack) {
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(identity));
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(identity));
        glUniform4f(p.color, 1.0f, 0.0f, 1.0f, 1.0f);
    } else {
        // Cutting the view to its 3x3 part drops the camera's position, so the sky turns with the
        // camera but never comes nearer. The inverse leads from a point on the screen back to a
        // direction in the world.
        const glm::mat4 rotationOnly = s.pass.projection * glm::mat4(glm::mat3(s.pass.view));
        glUniformMatrix4fv(p.inverseViewRotation, 1, GL_FALSE, glm::value_ptr(glm::inverse(rotationOnly)));
        glUniform4f(p.color, sky.bottom.r, sky.bottom.g, sky.bottom.b, 1.0f);
        glUniform4f(p.color2, sky.top.r, sky.top.g, sky.top.b, 1.0f);
    }
    glBindVertexArray(s.environment.screenTriangle());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Puts back culling, the depth test and depth writes for surfaces drawn after the sky.
    s.passState(s.pass.mirrored);
}

// Only the size is used here; the faces are filled by drawing passes into them.
uint32_t GlRenderBackend::prepareCubemap(const Cubemap&, int32_t size) {
    return state_->environment.prepareCubemap(size);
}

// While cubeFace is set, beginPass() binds this face instead of the frame's picture and
// drawScreen() does nothing. endCubemap() ends that.
void GlRenderBackend::beginCubemapFace(uint32_t cubemap, int face) {
    State& s = *state_;
#if ROLLBOMB_ADDRESS_SANITIZER
    // A bake before the first frame is the driver's first drawing (see beginFrame).
    if (!s.framebuffer && !s.leakChecksOff) {
        // This method runs once per face, but disabling nests and endCubemap() enables just once,
        // so the flag limits it to a single call.
        __lsan_disable();
        s.leakChecksOff = true;
    }
#endif
    s.cubeTarget = static_cast<int>(cubemap);
    s.cubeFace = face;
    s.environment.bindCubemapFace(cubemap, face);
    s.bound = nullptr;
}

void GlRenderBackend::endCubemap(uint32_t) {
    State& s = *state_;
    s.cubeTarget = -1;
    s.cubeFace = -1;
#if ROLLBOMB_ADDRESS_SANITIZER
    if (s.leakChecksOff) {
        glFinish();
        s.leakChecksOff = false;
        __lsan_enable();
    }
#endif
    // Before the first frame this name is still 0, which is the window's own framebuffer. The
    // viewport is left to beginPass() and drawScreen(), which set it themselves.
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    s.bound = nullptr;
}

void GlRenderBackend::beginShadows(const ShadowPass& pass) {
    State& s = *state_;
    // An earlier draw may have left blending on or depth writes off. This comes before the
    // environment's own set-up, so what that changes takes precedence.
    s.passState(false);
    s.shadowViewProjection = pass.viewProjection;
    s.environment.beginShadows(pass);
    s.bound = nullptr;
}

void GlRenderBackend::drawShadowCaster(const DrawItem& item) {
    State& s = *state_;
    if (item.mesh >= s.meshes.size()) {
        return;
    }
    const Program& p = s.skinnedCaster;
    // An item that misses one of these conditions goes to the environment's plain caster below,
    // which gets no bones.
    if (item.bones && item.boneCount > 0 && p.id && s.environment.shadowsWork()) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(s.shadowViewProjection));
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
        const uint32_t bones = GlSkinning::pack(item.bones, item.boneCount, s.boneRows);
        glUniform4fv(p.bones, static_cast<GLsizei>(bones * GlSkinning::rowsPerBone),
                     glm::value_ptr(s.boneRows[0]));
        glBindVertexArray(s.meshes[item.mesh].vao);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(item.firstIndex) * sizeof(uint32_t)));
        glBindVertexArray(0);
        // The skinned program replaced the one in use, so the environment resumes its own before
        // the next unskinned caster.
        s.environment.resumeShadows();
        return;
    }
    s.environment.drawShadowCaster(s.meshes[item.mesh].vao, item.model, item.firstIndex, item.indexCount);
}

void GlRenderBackend::endShadows() {
    state_->environment.endShadows();
    // Casters were drawn with other programs, so the next draw() has to bind and upload afresh.
    state_->bound = nullptr;
}

} // namespace engine
