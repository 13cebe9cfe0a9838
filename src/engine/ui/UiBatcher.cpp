/*
 * Flattens the live canvases into one vertex list, cut into runs that share an atlas page and a
 * clip rectangle, and submits one draw for each run. For each canvas it sets the projection,
 * gathers button tints and then walks the tree depth first, so parents are drawn before their
 * children and the drawing order is the tree order. Building comes wholly before submitting, since
 * emitting images and text can still add to the atlas and grow the vertex list. Text layouts are
 * kept between frames and dropped once their label has gone unseen for a while.
 */
#include "engine/ui/UiBatcher.h"

#include "engine/ui/UiScrollSnap.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/core/reflection/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

// Labels not drawn for this many frames give their cached glyphs back.
constexpr uint64_t kSweepFrames = 256;

// Decides whether a cached layout may be reused, so a field added to TextStyle has to be compared
// here too, or labels would keep their old look when it changes.
bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.fontSize == b.fontSize && a.minFontSize == b.minFontSize && a.lineSpacing == b.lineSpacing &&
           a.alignment == b.alignment && a.wrap == b.wrap && a.bestFit == b.bestFit;
}

} // namespace

UiBatcher::UiBatcher() {
    vertices_.reserve(4096);
    runs_.reserve(32);
    order_.reserve(16);
    tints_.reserve(16);
    quads_.reserve(64);
    // A snapping page list shows only what lies inside its viewport.
    addClippingType(UiScrollSnap::staticType());
}

// Types are compared and kept by address, so a type passed in must outlive the batcher. Adding one
// twice has no effect.
void UiBatcher::addClippingType(const TypeInfo& type) {
    if (std::find(clippingTypes_.begin(), clippingTypes_.end(), &type) == clippingTypes_.end()) {
        clippingTypes_.push_back(&type);
    }
}

bool UiBatcher::clips(const SceneObject& object) const {
    for (const auto& c : object.components()) {
        for (const TypeInfo* type : clippingTypes_) {
            // Derived types count as well, and a disabled component does not clip.
            if (c->typeInfo().isA(*type) && c->isActiveAndEnabled()) {
                return true;
            }
        }
    }
    return false;
}

int32_t UiBatcher::draw(const std::vector<Canvas*>& canvases, RenderBackend& backend, glm::vec2 screen,
                        const glm::mat4& viewProjection) {
    // The count goes up before anything is built, because text caches are stamped with it.
    ++frame_;
    vertices_.clear();
    runs_.clear();

    // World canvases first, in the order they became live; then screen canvases by sort order, ties in
    // that order too (an insertion sort: stable, and no buffer to allocate).
    order_.clear();
    for (Canvas* c : canvases) {
        if (c->isActiveAndEnabled() && c->space == CanvasSpace::World) {
            order_.push_back(c);
        }
    }
    // The sort below stops here, so a screen canvas never moves in among the world canvases and is
    // always drawn over them.
    const size_t firstScreen = order_.size();
    for (Canvas* c : canvases) {
        if (c->isActiveAndEnabled() && c->space == CanvasSpace::Screen) {
            order_.push_back(c);
            for (size_t j = order_.size() - 1;
                 j > firstScreen && order_[j]->sortOrder < order_[j - 1]->sortOrder; --j) {
                std::swap(order_[j], order_[j - 1]);
            }
        }
    }
    for (Canvas* c : order_) {
        drawCanvas(*c, screen, viewProjection);
    }

    // Glyphs and pictures met while building are in the pages now: send the pages, then the runs.
    atlas_.upload(backend);
    for (const Run& run : runs_) {
        ScreenDraw d;
        // Pointers into the vertex list are taken only now, when it has stopped growing; an
        // earlier one could be left dangling by a reallocation.
        d.vertices = vertices_.data() + run.first;
        d.vertexCount = run.count;
        d.texture = atlas_.texture(run.page);
        d.clip = run.clip.on ? run.clip.rect : glm::ivec4(0);
        d.screen = screen;
        backend.drawScreen(d);
    }
    if (frame_ % kSweepFrames == 0) {
        sweepTexts();
    }
    return static_cast<int32_t>(runs_.size());
}

void UiBatcher::drawCanvas(Canvas& canvas, glm::vec2 screen, const glm::mat4& viewProjection) {
    SceneObject& root = canvas.sceneObject();
    const UiRect* rect = root.getComponent<UiRect>();
    if (!rect) {
        return;
    }
    // Set before the walk, because placing quads, clipping and sizing text all read this shared
    // state for the current canvas.
    projection_.world = canvas.space == CanvasSpace::World;
    projection_.toScreen = rect->toScreen();
    projection_.toClip = viewProjection * canvas.transform().localToWorld();
    projection_.screen = screen;
    tints_.clear();
    // Tints are gathered in a pass of their own because a button's target may come before the
    // button in the tree and would already have been drawn.
    collectTints(root);
    walk(root, 1.0f, Clip{});
}

void UiBatcher::collectTints(SceneObject& object) {
    if (!object.activeSelf() || object.destroyPending()) {
        return;
    }
    if (const UiButton* b = object.getComponent<UiButton>();
        b && b->isActiveAndEnabled() && b->targetGraphic) {
        tints_.emplace_back(b->targetGraphic.get(), b->tint());
    }
    for (Transform* child : object.transform().children()) {
        collectTints(child->sceneObject());
    }
}

// Alpha and clip are passed by value, so what a branch changes reaches its descendants but not its
// siblings.
void UiBatcher::walk(SceneObject& object, float alpha, Clip clip) {
    if (!object.activeSelf() || object.destroyPending()) {
        return;
    }
    const UiRect* rect = object.getComponent<UiRect>();
    if (!rect) {
        return; // the layout left it out, and said so
    }
    if (const UiGroup* group = object.getComponent<UiGroup>(); group && group->isActiveAndEnabled()) {
        // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. The group's own object is affected
        // too.
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
    if (alpha <= 0.0f || clip.empty()) {
        return; // nothing below can show
    }
    for (const auto& c : object.components()) {
        if (auto* graphic = dynamic_cast<UiGraphic*>(c.get()); graphic && graphic->isActiveAndEnabled()) {
            emitGraphic(*graphic, *rect, alpha, clip);
        }
    }
    // The clip narrows only after the object's own graphics are out, so a viewport's background or
    // frame is not cut by its own rectangle, only its children are.
    if (clips(object)) {
        clip = clipOf(*rect, clip);
    }
    for (Transform* child : object.transform().children()) {
        walk(child->sceneObject(), alpha, clip);
    }
}

void UiBatcher::emitGraphic(UiGraphic& graphic, const UiRect& rect, float alpha, const Clip& clip) {
    Color color = graphic.color;
    for (const auto& [target, tint] : tints_) {
        // Matched by identity; if two buttons share a target, the one met first in the tree gives
        // the tint.
        if (target == &graphic) {
            color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
            break;
        }
    }
    color.a *= alpha;
    if (color.a <= 0.0f) {
        return;
    }
    // Only images and texts produce quads; another kind of graphic passes through without drawing.
    if (auto* image = dynamic_cast<UiImage*>(&graphic)) {
        emitImage(*image, rect, color, clip);
    } else if (auto* text = dynamic_cast<UiText*>(&graphic)) {
        emitText(*text, rect, color, clip);
    }
}

void UiBatcher::emitImage(UiImage& image, const UiRect& rect, Color color, const Clip& clip) {
    // Without a sprite the image samples the white square, so the vertex colour alone shows.
    const bool plain = image.sprite.empty();
    const UiAtlasRegion& region = plain ? atlas_.white() : atlas_.sprite(image.sprite);
    quads_.clear();
    UiImageMesh::build(image, rect.rect(), region, plain, atlas_.whiteUv(), quads_);
    for (const UiQuad& q : quads_) {
        emitQuad(q, rect.toCanvas(), color, region.page, clip);
    }
}

void UiBatcher::emitText(UiText& text, const UiRect& rect, Color color, const Clip& clip) {
    for (const UiGlyphQuad& g : glyphsOf(text, rect)) {
        UiQuad q;
        // Corners run from the bottom left through the bottom right and top right to the top left.
        // v grows downwards, so the two bottom corners take the larger v.
        q.position = {glm::vec2(g.rect.x, g.rect.y), glm::vec2(g.rect.z, g.rect.y),
                      glm::vec2(g.rect.z, g.rect.w), glm::vec2(g.rect.x, g.rect.w)};
        q.uv = {glm::vec2(g.uv.x, g.uv.w), glm::vec2(g.uv.z, g.uv.w), glm::vec2(g.uv.z, g.uv.y),
                glm::vec2(g.uv.x, g.uv.y)};
        emitQuad(q, rect.toCanvas(), color, g.page, clip);
    }
}

// Returns the label's quads in its own space and lays the text out again only when something they
// depend on has changed. Moving a label on its canvas needs no new layout, since that transform is
// applied as the quads are emitted. Cached page numbers and coordinates stay right because the
// atlas never moves what it has packed.
const std::vector<UiGlyphQuad>& UiBatcher::glyphsOf(UiText& text, const UiRect& rect) {
    TextCache& cache = texts_[text.instanceId()];
    cache.seen = frame_;
    const TextStyle style{text.fontSize,  text.minFontSize, text.lineSpacing,
                          text.alignment, text.wrap,        text.bestFit};
    const glm::vec2 size(rect.width(), rect.height());
    // Pixels per unit of the label's own space, so glyphs are rasterised at their size on the screen.
    const glm::mat3 toScreen = projection_.toScreen * rect.toCanvas();
    // The first two columns are the label's unit axes in pixels, so their lengths are its scales.
    // The larger is used: a label stretched 2 by 3 is rasterised for 3.
    const float pixelsPerUnit =
        std::max(glm::length(glm::vec2(toScreen[0])), glm::length(glm::vec2(toScreen[1])));
    // Comparing buckets instead of exact scales spares a new layout for a change of scale too
    // small to need other glyph pictures.
    const int bucket = UiFont::bucket(text.fontSize * pixelsPerUnit);
    if (cache.version == text.version() && cache.size == size && cache.bucket == bucket &&
        cache.font == text.font && sameStyle(cache.style, style)) {
        return cache.quads;
    }
    cache.version = text.version();
    cache.size = size;
    cache.bucket = bucket;
    cache.font = text.font;
    cache.style = style;
    textLayout_.layout(text.text(), fonts_.font(text.font), atlas_, style, rect.rect(), pixelsPerUnit,
                       cache.quads);
    ++textLayouts_;
    return cache.quads;
}

// Maps a point of an element's own space to drawable pixels. It can fail only on world canvases,
// and then leaves the output untouched.
bool UiBatcher::toPixels(const glm::mat3& toCanvas, glm::vec2 own, glm::vec2& pixels) const {
    const glm::vec3 canvas = toCanvas * glm::vec3(own, 1.0f);
    if (!projection_.world) {
        pixels = glm::vec2(projection_.toScreen * canvas);
        return true;
    }
    const glm::vec4 clip = projection_.toClip * glm::vec4(canvas.x, canvas.y, 0.0f, 1.0f);
    // At or behind the camera the division by w would blow up or mirror the point.
    if (clip.w <= 1e-6f) {
        return false;
    }
    // After the division -1 to 1 becomes 0 to the screen size: clip x 1 with w 2 gives 0.5, then
    // 0.75, which is pixel 1440 on a screen 1920 wide.
    pixels = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * projection_.screen;
    return true;
}

void UiBatcher::emitQuad(const UiQuad& quad, const glm::mat3& toCanvas, Color color, int32_t page,
                         const Clip& clip) {
    glm::vec2 pixels[4];
    for (int i = 0; i < 4; ++i) {
        // All four corners are projected before anything is stored, so a rejected quad leaves
        // neither stray vertices nor an empty run. One corner behind the camera drops the whole
        // quad.
        if (!toPixels(toCanvas, quad.position[i], pixels[i])) {
            return; // behind the camera
        }
    }
    // Only the last run can be extended, since joining an earlier one would change what covers
    // what. Quads on pages 0, 0, 1, 0 under one clip make three runs.
    if (runs_.empty() || runs_.back().page != page || !(runs_.back().clip == clip)) {
        runs_.push_back({static_cast<uint32_t>(vertices_.size()), 0, page, clip});
    }
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back({pixels[i], quad.uv[i], color});
    }
    runs_.back().count += 4;
}

// The clip is the upright box around the four projected corners, so a rotated viewport clips to
// its bounding box, not to its slanted edges.
UiBatcher::Clip UiBatcher::clipOf(const UiRect& rect, const Clip& outer) const {
    const glm::vec4 r = rect.rect();
    glm::vec2 low(1e30f);
    glm::vec2 high(-1e30f);
    const glm::vec2 corners[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}};
    for (const glm::vec2& corner : corners) {
        glm::vec2 p;
        if (!toPixels(rect.toCanvas(), corner, p)) {
            return Clip{glm::ivec4(0), true}; // a viewport behind the camera shows nothing
        }
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Whole pixels, rounded outwards only by what rounding needs, so a viewport's edges stay sharp.
    glm::ivec2 a(static_cast<int>(std::floor(low.x + 0.5f)), static_cast<int>(std::floor(low.y + 0.5f)));
    glm::ivec2 b(static_cast<int>(std::floor(high.x + 0.5f)), static_cast<int>(std::floor(high.y + 0.5f)));
    // Nested viewports intersect: with an outer clip from 0 to 100, an inner one from 80 to 150
    // keeps 80 to 100, a width of 20.
    if (outer.on) {
        a = glm::max(a, glm::ivec2(outer.rect.x, outer.rect.y));
        b = glm::min(b, glm::ivec2(outer.rect.x + outer.rect.z, outer.rect.y + outer.rect.w));
    }
    // Viewports that do not overlap give a negative size, which is held at 0 so the clip is empty
    // rather than inverted.
    return Clip{glm::ivec4(a, glm::max(b - a, glm::ivec2(0))), true};
}

void UiBatcher::sweepTexts() {
    // Adding to the stamp avoids an unsigned subtraction that could wrap. At frame 512 a label
    // last seen at 255 goes, while one seen at 256 stays until the next sweep.
    std::erase_if(texts_, [this](const auto& entry) { return entry.second.seen + kSweepFrames < frame_; });
}

} // namespace engine
