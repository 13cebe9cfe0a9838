#pragma once

#include "engine/core/objects/Color.h"
#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"

namespace OstrelProtoUI::Core {

// How a message line is drawn: its font size (canvas units) and colour.
struct ProtoUIFontOptions {
    ENGINE_RECORD(ProtoUIFontOptions)

    float size = 64.0f;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    ProtoUIFontOptions() = default;
    // White at this size.
    explicit ProtoUIFontOptions(float fontSize) : size(fontSize) {}
    // This colour at size 64.
    explicit ProtoUIFontOptions(const engine::Color& fontColor) : color(fontColor) {}
    ProtoUIFontOptions(const engine::Color& fontColor, float fontSize) : size(fontSize), color(fontColor) {}

    bool operator==(const ProtoUIFontOptions&) const = default;

    static void describe(engine::TypeBuilder<ProtoUIFontOptions>& t);
};

} // namespace OstrelProtoUI::Core
