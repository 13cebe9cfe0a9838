/*
 * Registers the message font options as a reflected record of size and colour.
 */
#include "game/ProtoUI/ProtoUIFontOptions.h"

#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace OstrelProtoUI::Core {

ENGINE_DEFINE_RECORD(ProtoUIFontOptions)

void ProtoUIFontOptions::describe(engine::TypeBuilder<ProtoUIFontOptions>& t) {
    // The attached check requires a size above zero, within the engine's pixel limits.
    t.field("size", &ProtoUIFontOptions::size)
        .attach(engine::FieldCheck::positive(engine::FieldLimits::pixels));
    t.field("color", &ProtoUIFontOptions::color);
}

} // namespace OstrelProtoUI::Core
