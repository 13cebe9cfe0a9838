#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UiAtlas.h"

namespace engine {

class UiImage;

// Four corners in an element's own space with their texture coordinates, in the order a ScreenDraw
// takes them (left-bottom, right-bottom, right-top, left-top for a plain rectangle; any convex order
// for the pieces of a fill). A triangle repeats its last corner.
struct UiQuad {
    std::array<glm::vec2, 4> position{};
    std::array<glm::vec2, 4> uv{};
};

// The quads an image draws in its rectangle: stretched (or fitted inside keeping the picture's aspect),
// nine-sliced, or a part filled horizontally, vertically or radially. Appends to `out`; never allocates
// once `out` has room.
class UiImageMesh {
public:
    // `region` is the picture's place in the atlas; `plain` draws the colour alone (every corner samples
    // `whiteUv`).
    static void build(const UiImage& image, glm::vec4 rect, const UiAtlasRegion& region, bool plain,
                      glm::vec2 whiteUv, std::vector<UiQuad>& out);

private:
    struct Mapping {
        glm::vec4 rect; // where the picture lies: x, y, width, height
        glm::vec4 uv;   // the atlas region's (top-left, bottom-right)
        bool plain;
        glm::vec2 whiteUv;
        // Own-space point and texture coordinate of a point at fractions (s, t) of the picture, t up.
        glm::vec2 point(glm::vec2 st) const;
        glm::vec2 texel(glm::vec2 st) const;
    };
    static void simple(const Mapping& m, glm::vec2 low, glm::vec2 high, std::vector<UiQuad>& out);
    static void sliced(const UiImage& image, const Mapping& m, glm::ivec2 pixels, std::vector<UiQuad>& out);
    static void radial(const UiImage& image, const Mapping& m, std::vector<UiQuad>& out);
    static glm::vec4 fitted(glm::vec4 rect, glm::ivec2 pixels);
};

} // namespace engine
