/*
 * Describes the drawing counters and the frame time to the reflection system under their member
 * names. Each is flagged ReadOnly, as these are results to look at, not settings to change.
 */
#include "engine/render/RenderStats.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(RenderStats)

void RenderStats::describe(TypeBuilder<RenderStats>& t) {
    t.field("drawCalls", &RenderStats::drawCalls, FieldFlag::ReadOnly);
    t.field("overlayDrawCalls", &RenderStats::overlayDrawCalls, FieldFlag::ReadOnly);
    t.field("triangles", &RenderStats::triangles, FieldFlag::ReadOnly);
    t.field("cameras", &RenderStats::cameras, FieldFlag::ReadOnly);
    t.field("frameMilliseconds", &RenderStats::frameMilliseconds, FieldFlag::ReadOnly);
    t.field("framesDrawn", &RenderStats::framesDrawn, FieldFlag::ReadOnly);
}

} // namespace engine
