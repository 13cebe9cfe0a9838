#pragma once

#include <cstdint>
#include <string>

#include "engine/core/reflection/EnumInfo.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

enum class TextAlign : int32_t {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8
};
ENGINE_ENUM(TextAlign, {"TopLeft", 0}, {"Top", 1}, {"TopRight", 2}, {"Left", 3}, {"Center", 4}, {"Right", 5},
            {"BottomLeft", 6}, {"Bottom", 7}, {"BottomRight", 8})

// A text label in its element's rectangle: UTF-8 text in `font` (a TrueType file under the fonts
// folder, else among the system's fonts) at `fontSize` canvas units, aligned in the rectangle, wrapped
// at word breaks when `wrap` is on. With `bestFit` the size shrinks (down to `minFontSize`) until the
// text fits. Lines that do not fit the rectangle are not drawn, and no glyph is drawn outside it. The
// glyphs are laid out again only when the text, the font, the size or the rectangle changes. A font that
// cannot be read is logged once, naming it, and the built-in fallback font draws the text.
class UiText : public UiGraphic {
    ENGINE_TYPE(UiText, UiGraphic)

public:
    std::string font = "DejaVuSans-Bold.ttf";
    float fontSize = 48.0f;
    TextAlign alignment = TextAlign::Center;
    bool wrap = true;
    bool bestFit = false;
    float minFontSize = 12.0f;
    float lineSpacing = 1.0f;

    const std::string& text() const { return text_; }
    // Marks the layout stale only when the text differs.
    void setText(const std::string& text);

    // Bumped whenever the text or a setting that changes the layout changes (the renderer's cache key).
    uint64_t version() const { return version_; }
    void touch() { ++version_; }

private:
    static void describe(TypeBuilder<UiText>& t);
    std::string text_;
    uint64_t version_ = 1;
};

} // namespace engine
