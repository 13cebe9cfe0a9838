/*
 * Turns an image's settings and rectangle into textured quads. The build step fixes one mapping
 * from fractions of the picture to positions and atlas coordinates, and the chosen routine cuts
 * the picture in those fractions. A horizontal or vertical fill is the simple case over a smaller
 * range, so picture and geometry are cropped together. Quads are appended without clearing the
 * caller's list, and no state is kept between calls.
 */
#include "engine/ui/UiImageMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/ui/UiImage.h"

namespace engine {

glm::vec2 UiImageMesh::Mapping::point(glm::vec2 st) const {
    return {rect.x + st.x * rect.z, rect.y + st.y * rect.w};
}

glm::vec2 UiImageMesh::Mapping::texel(glm::vec2 st) const {
    if (plain) {
        return whiteUv;
    }
    // The region is stored top-left first while t runs upwards, so t = 0 reads the bottom edge
    // uv.w and t = 1 the top edge uv.y.
    return {uv.x + st.x * (uv.z - uv.x), uv.w - st.y * (uv.w - uv.y)};
}

glm::vec4 UiImageMesh::fitted(glm::vec4 rect, glm::ivec2 pixels) {
    // Keeps the divisions below away from zero; an empty picture or rectangle is handed back
    // unfitted.
    if (pixels.x <= 0 || pixels.y <= 0 || rect.z <= 0.0f || rect.w <= 0.0f) {
        return rect;
    }
    const float aspect = static_cast<float>(pixels.x) / static_cast<float>(pixels.y);
    // Tries the full width first and falls back to the full height when that is too tall. In a
    // 100x100 rectangle a 200x100 picture becomes 100x50, moved up by 25; a 100x200 one would need
    // a height of 200, so it becomes 50x100, moved right by 25.
    glm::vec2 size(rect.z, rect.z / aspect);
    if (size.y > rect.w) {
        size = {rect.w * aspect, rect.w};
    }
    return {rect.x + (rect.z - size.x) * 0.5f, rect.y + (rect.w - size.y) * 0.5f, size.x, size.y};
}

void UiImageMesh::simple(const Mapping& m, glm::vec2 low, glm::vec2 high, std::vector<UiQuad>& out) {
    // An empty range adds no quad, which is how a horizontal or vertical fill of 0 draws nothing.
    if (high.x <= low.x || high.y <= low.y) {
        return;
    }
    const glm::vec2 st[4] = {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
    UiQuad& q = out.emplace_back();
    for (int i = 0; i < 4; ++i) {
        q.position[i] = m.point(st[i]);
        q.uv[i] = m.texel(st[i]);
    }
}

void UiImageMesh::sliced(const UiImage& image, const Mapping& m, glm::ivec2 pixels,
                         std::vector<UiQuad>& out) {
    const glm::vec4 b = glm::max(image.border, glm::vec4(0.0f)); // left, bottom, right, top
    const glm::vec4& r = m.rect;
    // Corners keep their size in canvas units (a picture's pixel a unit); a rectangle too small for two
    // borders shrinks them alike.
    const float fx = b.x + b.z > r.z && b.x + b.z > 0.0f ? r.z / (b.x + b.z) : 1.0f;
    // With top and bottom borders of 40 in a height of 40, fy is 0.5: each border gets 20 and the
    // middle row has no height left.
    const float fy = b.y + b.w > r.w && b.y + b.w > 0.0f ? r.w / (b.y + b.w) : 1.0f;
    const float xs[4] = {r.x, r.x + b.x * fx, r.x + r.z - b.z * fx, r.x + r.z};
    const float ys[4] = {r.y, r.y + b.y * fy, r.y + r.w - b.w * fy, r.y + r.w};
    const float pw = static_cast<float>(std::max(pixels.x, 1));
    const float ph = static_cast<float>(std::max(pixels.y, 1));
    // Texture cuts use the unshrunk border, so a shrunken corner still shows its whole piece of
    // the picture, only smaller. The limits keep a border wider than the picture from reading
    // outside its atlas region.
    const float ss[4] = {0.0f, std::min(b.x / pw, 1.0f), std::max(1.0f - b.z / pw, 0.0f), 1.0f};
    const float ts[4] = {0.0f, std::min(b.y / ph, 1.0f), std::max(1.0f - b.w / ph, 0.0f), 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // A zero border, or a middle squeezed away, leaves a strip without size; with no
            // borders at all only the centre quad remains.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) {
                continue;
            }
            const int corner[4][2] = {
                {column, row}, {column + 1, row}, {column + 1, row + 1}, {column, row + 1}};
            UiQuad& q = out.emplace_back();
            for (int i = 0; i < 4; ++i) {
                const int cx = corner[i][0];
                const int cy = corner[i][1];
                q.position[i] = {xs[cx], ys[cy]};
                q.uv[i] = m.texel({ss[cx], ts[cy]});
            }
        }
    }
}

// Builds the fill as a fan of up to four quads around the centre, one for each quarter turn begun.
// An amount of 0.4 sweeps 144 degrees: one full quarter, then a piece from 90 to 144.
void UiImageMesh::radial(const UiImage& image, const Mapping& m, std::vector<UiQuad>& out) {
    const float amount = image.fillAmount();
    if (amount <= 0.0f) {
        return;
    }
    // Angles in the picture's unit square, counter-clockwise from +x: the origin's edge midpoint is where
    // the fill starts; every quarter turn from it holds exactly one corner, halfway.
    static constexpr float kOriginDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
    // The clamp keeps the table index valid for any stored origin: below 0 starts at the bottom,
    // above 3 at the left.
    const float start = kOriginDegrees[std::clamp(image.fillOrigin, 0, 3)];
    const float direction = image.fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    // Where a ray from the centre leaves the unit square; the edge it leaves by is set exactly, and a
    // coordinate a rounding away from the centre line or a corner is put on it, so the pieces of the
    // fill meet without seams.
    const auto onEdge = [](float degrees) {
        const float a = glm::radians(degrees);
        const glm::vec2 d(std::cos(a), std::sin(a));
        // Scaling by the larger component puts that coordinate exactly half a unit from the
        // centre: at 45 degrees both reach it, giving the corner (1, 1).
        glm::vec2 p = glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
        for (int i = 0; i < 2; ++i) {
            for (float exact : {0.0f, 0.5f, 1.0f}) {
                if (std::abs(p[i] - exact) < 1e-5f) {
                    p[i] = exact;
                }
            }
        }
        return p;
    };
    for (int quarter = 0; quarter < 4; ++quarter) {
        const float from = static_cast<float>(quarter) * 90.0f;
        if (from >= sweep) {
            break;
        }
        const float to = std::min(from + 90.0f, sweep);
        // Order is centre, start, corner, end. A piece of 45 degrees or less does not pass the
        // corner, so its end is repeated and the quad becomes a triangle; a 54 degree piece
        // includes the corner.
        const glm::vec2 st[4] = {
            glm::vec2(0.5f),
            onEdge(start + direction * from),
            to - from > 45.0f ? onEdge(start + direction * (from + 45.0f)) : onEdge(start + direction * to),
            onEdge(start + direction * to),
        };
        UiQuad& q = out.emplace_back();
        for (int i = 0; i < 4; ++i) {
            q.position[i] = m.point(st[i]);
            q.uv[i] = m.texel(st[i]);
        }
    }
}

void UiImageMesh::build(const UiImage& image, glm::vec4 rect, const UiAtlasRegion& region, bool plain,
                        glm::vec2 whiteUv, std::vector<UiQuad>& out) {
    Mapping m{rect, region.uv, plain, whiteUv};
    // Nine-slicing exists to stretch over the whole rectangle, and a plain colour has no picture
    // whose aspect could be kept.
    const bool keepAspect = image.preserveAspect && !plain && image.type != ImageType::Sliced;
    if (keepAspect) {
        // Replaced before the switch, so fills are also measured across the fitted picture and not
        // the full rectangle.
        m.rect = fitted(rect, region.pixels);
    }
    switch (image.type) {
    case ImageType::Simple:
        simple(m, {0, 0}, {1, 1}, out);
        return;
    case ImageType::Sliced:
        sliced(image, m, region.pixels, out);
        return;
    case ImageType::Filled:
        break;
    }
    const float amount = image.fillAmount();
    // With an amount of 0.25 the range is 0..0.25 from the near side, or 0.75..1 when far. Any
    // origin other than 1 counts as near here.
    const bool far = image.fillOrigin == 1; // right, or top
    switch (image.fillMethod) {
    case FillMethod::Horizontal:
        simple(m, {far ? 1.0f - amount : 0.0f, 0.0f}, {far ? 1.0f : amount, 1.0f}, out);
        return;
    case FillMethod::Vertical:
        simple(m, {0.0f, far ? 1.0f - amount : 0.0f}, {1.0f, far ? 1.0f : amount}, out);
        return;
    case FillMethod::Radial:
        radial(image, m, out);
        return;
    }
}

} // namespace engine
