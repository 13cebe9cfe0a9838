/*
 * Sets blending and depth writes for the draws that follow; the state stays until something
 * changes it.
 */
#include "engine/render/GlBlend.h"

#include <GLES3/gl3.h>

namespace engine {

void GlBlend::alphaOver() {
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque picture stays opaque: source 0.5 over 1 gives 0.5 + 1
    // × 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlBlend::forQueue(RenderQueue queue) {
    if (queue == RenderQueue::Transparent) {
        alphaOver();
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

} // namespace engine
