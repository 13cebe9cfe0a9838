/*
 * Walks a canvas's tree from the root down and stores in each placed UiRect its rectangle, a
 * matrix from its own space to canvas units, and one from canvas units to drawable pixels. The
 * first matrix is built up by multiplying along the path, so a parent must be placed before its
 * children. The second is worked out once per canvas and shared by the whole tree. Only the set of
 * already reported objects outlives a layout.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

glm::mat3 translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    // Matrices are indexed by column, so m[2] is the offset added to a point (x, y, 1).
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

glm::mat3 scaling(float s) {
    glm::mat3 m(1.0f);
    m[0][0] = s;
    m[1][1] = s;
    return m;
}

// Drawable pixels of a world point, or nothing behind the camera.
bool project(const glm::mat4& viewProjection, glm::vec2 screen, const glm::vec3& world, glm::vec2& pixels) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // Must come before the division by w, which would mirror points behind the camera back onto
    // the screen.
    if (clip.w <= 1e-6f) {
        return false;
    }
    pixels = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
    return true;
}

} // namespace

float UiLayout::scaleFactor(const Canvas& canvas, glm::vec2 screen) {
    if (canvas.scale == CanvasScale::ConstantPixels) {
        return 1.0f;
    }
    const glm::vec2 reference = canvas.referenceResolution;
    // The logarithms need positive ratios, and layoutCanvas divides by the result, so unusable
    // sizes fall back to 1.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    // Blending the logarithms keeps a screen twice as wide and half as high at scale 1 with match 0.5:
    // a plain average of the ratios would not.
    const float byWidth = std::log2(screen.x / reference.x);
    const float byHeight = std::log2(screen.y / reference.y);
    const float match = std::clamp(canvas.match, 0.0f, 1.0f);
    // A screen twice the reference width at the same height gives logarithms 1 and 0; match 0.5
    // blends them to 0.5, a scale of about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

glm::mat3 UiLayout::place(const UiRect& element, glm::vec4 parentRect, glm::vec4& rect) {
    const glm::vec2 parentMin(parentRect.x, parentRect.y);
    const glm::vec2 parentSize(parentRect.z, parentRect.w);
    const glm::vec2 anchorMin = parentMin + element.anchorMin * parentSize;
    const glm::vec2 anchorMax = parentMin + element.anchorMax * parentSize;
    // With anchors 0 and 1 in a parent 400 wide, a sizeDelta of -20 gives a width of 380; with
    // equal anchors the span is 0 and sizeDelta is the size itself.
    const glm::vec2 size = anchorMax - anchorMin + element.sizeDelta;
    // The pivot is the origin of the element's own space, so a width of 100 with pivot 0.5 starts
    // at x = -50.
    rect = glm::vec4(-element.pivot * size, size);

    const Transform& t = element.transform();
    const glm::vec3 local = t.localPosition();
    // The pivot also picks the reference point between the anchors: with anchors at 0 and 400, a
    // pivot of 0.25 is measured from 100.
    const glm::vec2 pivotAt =
        anchorMin + (anchorMax - anchorMin) * element.pivot + glm::vec2(local.x, local.y);
    // The rotation's effect on the plane: exact about Z, and a turn about X or Y flattens the element as
    // it would look edge-on (a card flip).
    const glm::mat3 r = glm::mat3_cast(t.localRotation());
    const glm::vec3 s = t.localScale();
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(r[0][0] * s.x, r[0][1] * s.x, 0.0f);
    m[1] = glm::vec3(r[1][0] * s.y, r[1][1] * s.y, 0.0f);
    m[2] = glm::vec3(pivotAt, 1.0f);
    return m;
}

bool UiLayout::nested(const Canvas& canvas) {
    // Starts at the parent, so a canvas never counts as its own outer one. A disabled canvas on
    // the way up does not end the search.
    for (const Transform* p = canvas.transform().parent(); p; p = p->parent()) {
        if (const Canvas* outer = p->sceneObject().getComponent<Canvas>();
            outer && outer->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

glm::mat3 UiLayout::worldCanvasToScreen(const Canvas& canvas, const glm::mat4& viewProjection,
                                        glm::vec2 screen) {
    const Transform& t = canvas.transform();
    glm::vec2 origin, right, up;
    // Projects the pivot and the points one unit along x and y; the differences become the matrix
    // columns. Perspective is thereby flattened to its effect near the pivot. If any of the three
    // is behind the camera, the identity is returned.
    if (!project(viewProjection, screen, t.transformPoint({0, 0, 0}), origin) ||
        !project(viewProjection, screen, t.transformPoint({1, 0, 0}), right) ||
        !project(viewProjection, screen, t.transformPoint({0, 1, 0}), up)) {
        return glm::mat3(1.0f);
    }
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(right - origin, 0.0f);
    m[1] = glm::vec3(up - origin, 0.0f);
    m[2] = glm::vec3(origin, 1.0f);
    return m;
}

void UiLayout::layoutCanvas(Canvas& canvas, glm::vec2 screen, const glm::mat4& viewProjection) {
    UiRect* root = canvas.getComponent<UiRect>();
    if (!root) {
        return;
    }
    glm::vec4 rect;
    glm::mat3 toCanvas(1.0f);
    glm::mat3 toScreen(1.0f);
    if (canvas.space == CanvasSpace::Screen) {
        const float factor = scaleFactor(canvas, screen);
        canvas.setScaleFactor(factor);
        // A drawable 1920 pixels wide at factor 2 is 960 canvas units wide.
        const glm::vec2 size = screen / factor;
        rect = glm::vec4(-root->pivot * size, size);
        // Canvas units start at the drawable's bottom-left corner; the root's own space at its pivot.
        toCanvas = translation(root->pivot * size);
        toScreen = scaling(factor);
    } else {
        canvas.setScaleFactor(1.0f);
        // Canvas units of a world canvas start at its pivot, so toCanvas stays the identity.
        rect = glm::vec4(-root->pivot * root->sizeDelta, root->sizeDelta);
        toScreen = worldCanvasToScreen(canvas, viewProjection, screen);
    }
    // The root is not passed through place: its anchors and local transform have no part in its
    // layout here.
    root->setLayout(rect, toCanvas, toScreen);
    layoutChildren(canvas.sceneObject(), rect, toCanvas, toScreen);
}

void UiLayout::layoutChildren(SceneObject& parent, glm::vec4 parentRect, const glm::mat3& parentToCanvas,
                              const glm::mat3& toScreen) {
    for (Transform* child : parent.transform().children()) {
        SceneObject& object = child->sceneObject();
        // An element destroyed this frame is gone from the UI already, though its object lasts to the
        // frame's end.
        if (!object.activeSelf() || object.destroyPending()) {
            // Its subtree is not visited either, so those elements keep the values of their last
            // layout.
            continue;
        }
        UiRect* element = object.getComponent<UiRect>();
        if (!element) {
            // The insert succeeds only the first time an id is seen, which limits the warning to
            // one per object.
            if (reported_.insert(object.instanceId()).second) {
                Log::warning("UI: '" + object.name() +
                             "' has no UiRect; it and everything below it are left out of the UI");
            }
            continue;
        }
        glm::vec4 rect;
        // The parent's matrix stands on the left because a point goes from own space to the
        // parent's first, then on to canvas units.
        const glm::mat3 toCanvas = parentToCanvas * place(*element, parentRect, rect);
        element->setLayout(rect, toCanvas, toScreen);
        layoutChildren(object, rect, toCanvas, toScreen);
    }
}

} // namespace engine
