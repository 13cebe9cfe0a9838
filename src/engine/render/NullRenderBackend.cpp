/*
 * Draws nothing and records what it is asked to draw, so a frame can be inspected without a GPU.
 * beginFrame() moves the last frame's records to spare lists, beginPass() sets the camera that
 * later draws are filed under, and each draw fills a reused record. Between beginCubemapFace() and
 * endCubemap(), passes, object draws and skies go to the current bake record instead. Bakes and
 * total counts carry on across frames.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/core/data/MeshData.h"
#include "engine/core/objects/Cubemap.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

// The handle is the index into the names, so the first mesh is 0. Preparing the same mesh twice
// gives two handles.
uint32_t NullRenderBackend::prepareMesh(const MeshData& mesh) {
    meshNames_.push_back(mesh.name);
    return static_cast<uint32_t>(meshNames_.size() - 1);
}

namespace {

// Moves every record of `from` to the end of `spare` (moving keeps their strings' and buffers' room), the
// first last, so the next frame's first record is this frame's first: a steady frame finds the room each
// record needs where it left it.
template <class T> void setAside(std::vector<T>& from, std::vector<T>& spare) {
    for (auto it = from.rbegin(); it != from.rend(); ++it) {
        spare.push_back(std::move(*it));
    }
    from.clear();
}

// A record to fill: a spare one when there is one.
template <class T> T& reuse(std::vector<T>& into, std::vector<T>& spare) {
    // A reused record still holds its old contents, so the caller must overwrite or clear what it
    // does not want. The reference lasts only until the list next grows.
    if (spare.empty()) {
        return into.emplace_back();
    }
    into.push_back(std::move(spare.back()));
    spare.pop_back();
    return into.back();
}

std::string_view nameOf(const SceneObject* object) {
    return object ? std::string_view(object->name()) : std::string_view();
}

} // namespace

// Handles start at 1, unlike those of meshes, so 0 can mean no texture; lookups subtract 1.
uint32_t NullRenderBackend::prepareTexture(const Image&, const std::string& name) {
    textureNames_.push_back(name);
    return static_cast<uint32_t>(textureNames_.size());
}

void NullRenderBackend::beginFrame(glm::ivec2 pixels) {
    pixels_ = pixels;
    setAside(draws_, spareDraws_);
    setAside(screenDraws_, spareScreenDraws_);
    setAside(passes_, sparePasses_);
    setAside(skies_, spareSkies_);
    // Casters are taken out before their shadow records are set aside. beginShadows() fills in
    // only the pass, so a reused record must already have an empty list, and this way the name
    // strings are reused too.
    for (ShadowRecord& shadow : shadows_) {
        setAside(shadow.casters, spareNames_);
    }
    setAside(shadows_, spareShadows_);
    ++frames_;
}

// A cubemap face's camera belongs to the bake, so the frame's own passes stay as they were.
void NullRenderBackend::beginPass(const CameraPass& pass) {
    if (baking_ >= 0) {
        bakes_.back().faces.push_back(pass);
        return;
    }
    reuse(passes_, sparePasses_) = pass;
}

// Needs a beginPass() since beginFrame(), because it reads the latest pass. It clears the fields
// that only some kinds of draw fill, which would otherwise keep values from an earlier frame.
NullRenderBackend::DrawRecord& NullRenderBackend::nextRecord() {
    DrawRecord& r = reuse(draws_, spareDraws_);
    const CameraPass& pass = passes_.back();
    r.camera = pass.cameraName;
    r.view = pass.view;
    r.projection = pass.projection;
    r.instances = 1;
    r.instanceModels.clear();
    r.vertices.clear();
    r.reflectivity = 0.0f;
    r.texture.clear();
    r.bones.clear();
    ++totalDraws_;
    return r;
}

// True when a bake took the draw, and the caller must then stop. Only the object's name is kept.
// The draw is counted here or in nextRecord(), never in both.
bool NullRenderBackend::bakeDraw(const SceneObject* object) {
    if (baking_ < 0) {
        return false;
    }
    ++totalDraws_;
    bakes_.back().objects.emplace_back(nameOf(object));
    return true;
}

void NullRenderBackend::draw(const DrawItem& item) {
    if (bakeDraw(item.object)) {
        return;
    }
    DrawRecord& r = nextRecord();
    r.kind = DrawKind::Mesh;
    r.object = nameOf(item.object);
    if (item.mesh < meshNames_.size()) {
        r.mesh = meshNames_[item.mesh];
    } else {
        r.mesh.clear();
    }
    r.material = item.material ? std::string_view(item.material->name()) : std::string_view();
    r.shader = item.shader;
    r.queue = item.queue;
    r.color = item.color;
    r.flash = item.flash;
    r.model = item.model;
    r.triangles = item.indexCount / 3;
    r.reflectivity = item.reflectivity;
    // 0 or an unknown handle leaves the name empty, as nextRecord() cleared it.
    if (item.texture > 0 && item.texture <= textureNames_.size()) {
        r.texture = textureNames_[item.texture - 1];
    }
    // The matrices are copied because the caller's array need not outlive the call.
    if (item.bones) {
        r.bones.assign(item.bones, item.bones + item.boneCount);
    }
}

void NullRenderBackend::drawInstanced(const DrawItem& item, const glm::mat4* models, uint32_t count) {
    if (bakeDraw(item.object)) {
        return;
    }
    // Lets draw() fill and count the record, then changes what differs. With 36 indices and 5
    // instances, the triangles become 12 * 5 = 60.
    draw(item);
    DrawRecord& r = draws_.back();
    r.kind = DrawKind::Instanced;
    r.instances = count;
    r.triangles = item.indexCount / 3 * count;
    r.instanceModels.assign(models, models + count);
}

void NullRenderBackend::drawDynamic(const DynamicDraw& item) {
    if (bakeDraw(item.object)) {
        return;
    }
    DrawRecord& r = nextRecord();
    r.kind = item.shape == DynamicShape::Quads ? DrawKind::Quads : DrawKind::Strip;
    r.object = nameOf(item.object);
    r.mesh.clear();
    r.material = item.material ? std::string_view(item.material->name()) : std::string_view();
    r.shader = ShaderKind::Unlit;
    r.queue = item.queue;
    r.color = item.tint;
    r.model = glm::mat4(1.0f);
    // Eight vertices make 2 quads and so 4 triangles, or a strip of 6. A strip of fewer than three
    // vertices has none, and the test keeps the subtraction from going below zero.
    r.triangles = item.shape == DynamicShape::Quads ? item.vertexCount / 4 * 2
                                                    : (item.vertexCount >= 3 ? item.vertexCount - 2 : 0);
    r.vertices.assign(item.vertices, item.vertices + item.vertexCount);
}

// Unlike the mesh draws, this needs no pass and ignores a running bake.
void NullRenderBackend::drawScreen(const ScreenDraw& item) {
    ++totalDraws_;
    ScreenRecord& r = reuse(screenDraws_, spareScreenDraws_);
    r.texture = item.texture;
    if (item.texture > 0 && item.texture <= textureNames_.size()) {
        r.textureName = textureNames_[item.texture - 1];
    } else {
        r.textureName.clear();
    }
    r.clip = item.clip;
    r.vertices.assign(item.vertices, item.vertices + item.vertexCount);
}

void NullRenderBackend::updateTexture(uint32_t, const Image&) {
    ++textureUpdates_;
}

void NullRenderBackend::drawSky(const SkyItem& sky) {
    ++totalDraws_;
    if (baking_ >= 0) {
        bakes_.back().skies.push_back(sky);
        return;
    }
    SkyRecord& r = reuse(skies_, spareSkies_);
    // A sky may be recorded before any pass, and then has no camera name.
    if (passes_.empty()) {
        r.camera.clear();
    } else {
        r.camera = passes_.back().cameraName;
    }
    r.sky = sky;
    // Keeps the sky's place in the draw order: 3 means three draws were recorded before it this
    // frame.
    r.drawsBefore = draws_.size();
}

uint32_t NullRenderBackend::prepareCubemap(const Cubemap& cubemap, int32_t size) {
    cubemaps_.emplace_back(cubemap.name(), size);
    return static_cast<uint32_t>(cubemaps_.size() - 1);
}

void NullRenderBackend::beginCubemapFace(uint32_t cubemap, int face) {
    // Face 0 starts a new bake record, and so does any face when this cubemap is not the one being
    // baked. The other faces add to the same record. At keptBakes records the oldest is dropped,
    // so the list stays bounded.
    if (face == 0 || baking_ != static_cast<int>(cubemap)) {
        if (bakes_.size() == keptBakes) {
            bakes_.erase(bakes_.begin());
        }
        BakeRecord bake;
        if (cubemap < cubemaps_.size()) {
            bake.cubemap = cubemaps_[cubemap].first;
            bake.size = cubemaps_[cubemap].second;
        }
        bakes_.push_back(std::move(bake));
    }
    // Set last, because the test above compares against the cubemap baked before this call.
    baking_ = static_cast<int>(cubemap);
}

void NullRenderBackend::endCubemap(uint32_t) {
    // Any negative value means no bake, so draws go back to the frame's lists.
    baking_ = -1;
}

void NullRenderBackend::beginShadows(const ShadowPass& pass) {
    reuse(shadows_, spareShadows_).pass = pass;
}

void NullRenderBackend::drawShadowCaster(const DrawItem& item) {
    ++totalDraws_;
    // A caster drawn with no shadow pass this frame is counted but has no record to be named in.
    if (!shadows_.empty()) {
        reuse(shadows_.back().casters, spareNames_) = nameOf(item.object);
    }
}

} // namespace engine
