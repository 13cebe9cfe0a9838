#include "game/ProtoUI/ProtoUIFontOptions.h"

#include "engine/core/reflection/FieldCheck.h"

namespace OstrelProtoUI::Core {

void ProtoUIFontOptions::describe(engine::TypeBuilder<ProtoUIFontOptions>& t) {
    t.field("size", &ProtoUIFontOptions::size)
        .attach(engine::FieldCheck::positive(engine::FieldLimits::pixels));
    t.field("color", &ProtoUIFontOptions::color);
}

} // namespace OstrelProtoUI::Core
