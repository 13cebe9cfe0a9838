#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/objects/Color.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiFontLibrary.h"
#include "engine/ui/UiImageMesh.h"

namespace engine {

class Canvas;
class SceneObject;
class TypeInfo;
class UiGraphic;
class UiImage;
class UiRect;
class UiText;

// Turns laid-out canvases into the backend's screen draws (private to the UI system): world canvases
// first, then screen canvases by sort order (ties in the order they became live); within a canvas the
// graphics in hierarchy order. Quads go into one vertex buffer, and a run of quads on the same atlas
// page under the same clip rectangle is one draw call. An element with a UiScrollSnap clips what lies
// below it to its rectangle. Text is laid out again only when its label or its rectangle changed. All
// buffers are kept from frame to frame: a steady frame allocates nothing.
class UiBatcher {
public:
    UiBatcher();

    // Draws `canvases` with `backend` on a drawable of `screen` pixels; world canvases are seen through
    // `viewProjection`. Returns the draw calls made.
    int32_t draw(const std::vector<Canvas*>& canvases, RenderBackend& backend, glm::vec2 screen,
                 const glm::mat4& viewProjection);

    // Components of `type` clip their element's subtree to its rectangle, as a scroll list's viewport
    // does (its type is looked up by name, so the drawing does not depend on the scroll list's code).
    void addClippingType(const TypeInfo& type);

    UiAtlas& atlas() { return atlas_; }
    UiFontLibrary& fonts() { return fonts_; }
    // Times a label's glyphs were laid out, over the run (tests).
    int64_t textLayouts() const { return textLayouts_; }

private:
    // A clip rectangle in drawable pixels; off: none.
    struct Clip {
        glm::ivec4 rect{0};
        bool on = false;
        bool operator==(const Clip& o) const { return on == o.on && (!on || rect == o.rect); }
        bool empty() const { return on && (rect.z <= 0 || rect.w <= 0); }
    };
    struct Run {
        uint32_t first = 0;
        uint32_t count = 0;
        int32_t page = 0;
        Clip clip;
    };
    // A label's glyphs as last laid out, and what they were laid out for.
    struct TextCache {
        uint64_t version = 0;
        std::string font;
        TextStyle style;
        glm::vec2 size{-1.0f};
        int bucket = 0;
        std::vector<UiGlyphQuad> quads;
        uint64_t seen = 0;
    };
    // How the canvas being drawn maps its units to pixels.
    struct Projection {
        bool world = false;
        glm::mat3 toScreen{1.0f};
        glm::mat4 toClip{1.0f}; // world canvases: canvas units (z = 0) to clip space
        glm::vec2 screen{0.0f};
    };

    void drawCanvas(Canvas& canvas, glm::vec2 screen, const glm::mat4& viewProjection);
    void collectTints(SceneObject& object);
    void walk(SceneObject& object, float alpha, Clip clip);
    void emitGraphic(UiGraphic& graphic, const UiRect& rect, float alpha, const Clip& clip);
    void emitImage(UiImage& image, const UiRect& rect, Color color, const Clip& clip);
    void emitText(UiText& text, const UiRect& rect, Color color, const Clip& clip);
    const std::vector<UiGlyphQuad>& glyphsOf(UiText& text, const UiRect& rect);
    // Appends one quad; false when a corner lies behind the camera (world canvases).
    void emitQuad(const UiQuad& quad, const glm::mat3& toCanvas, Color color, int32_t page, const Clip& clip);
    bool toPixels(const glm::mat3& toCanvas, glm::vec2 own, glm::vec2& pixels) const;
    Clip clipOf(const UiRect& rect, const Clip& outer) const;
    bool clips(const SceneObject& object) const;
    void sweepTexts();

    UiAtlas atlas_;
    UiFontLibrary fonts_;
    TextLayout textLayout_;
    Projection projection_;
    std::vector<ScreenVertex> vertices_;
    std::vector<Run> runs_;
    std::vector<Canvas*> order_;
    std::vector<std::pair<const UiGraphic*, Color>> tints_; // the buttons' tints of the canvas drawn
    std::vector<UiQuad> quads_;
    std::vector<const TypeInfo*> clippingTypes_;
    bool snapTypeFound_ = false;
    std::unordered_map<int32_t, TextCache> texts_; // by the label's instance id
    uint64_t frame_ = 0;
    int64_t textLayouts_ = 0;
};

} // namespace engine
