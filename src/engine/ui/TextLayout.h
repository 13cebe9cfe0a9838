#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/ui/UiText.h"

namespace engine {

class UiAtlas;
class UiFont;

// A glyph placed in its element's own space (x, y: bottom-left; z, w: top-right corner) with its atlas
// texture coordinates (as UiAtlasRegion's), already cut to the element's rectangle.
struct UiGlyphQuad {
    glm::vec4 rect{0.0f};
    glm::vec4 uv{0.0f};
    int32_t page = 0;
};

// How a label is set.
struct TextStyle {
    float fontSize = 48.0f;
    float minFontSize = 12.0f;
    float lineSpacing = 1.0f;
    TextAlign alignment = TextAlign::Center;
    bool wrap = true;
    bool bestFit = false;
};

// Sets UTF-8 text in a rectangle: lines break at '\n' and, when wrapping, at the last space that keeps
// the line inside the width (inside a word only when the word alone is wider); the lines are aligned as
// the style says; lines that do not fit the height are dropped from the end; glyphs are cut to the
// rectangle. With best fit the size shrinks from the font size towards the smallest size in a few halving
// steps until the text fits. Glyphs are rasterised for the size they have on the screen. Keeps its
// buffers, so setting text no longer than before allocates only for glyphs new to the atlas.
class TextLayout {
public:
    // Fills `out` (cleared first) for `rect` (x, y: bottom-left; z, w: size) at `pixelsPerUnit` screen
    // pixels per unit of the rectangle; returns the font size used.
    float layout(std::string_view text, UiFont& font, UiAtlas& atlas, const TextStyle& style, glm::vec4 rect,
                 float pixelsPerUnit, std::vector<UiGlyphQuad>& out);

    // Lines drawn by the last layout (those that fit the height).
    size_t lineCount() const { return kept_; }

    // The text's characters (invalid UTF-8 bytes read as U+FFFD).
    static void decode(std::string_view text, std::vector<uint32_t>& out);

private:
    struct Line {
        size_t begin = 0;
        size_t end = 0;
        float width = 0.0f;
    };
    // Breaks the text into lines_ at `size`; true when they fit `rect`'s width (always, when wrapping
    // words that fit) and at least one line fits its height.
    bool breakLines(const UiFont& font, float size, float maxWidth, bool wrap);
    float measure(const UiFont& font, size_t begin, size_t end, float size) const;
    size_t linesThatFit(const UiFont& font, float size, float lineSpacing, float height) const;

    std::vector<uint32_t> codepoints_;
    std::vector<Line> lines_;
    size_t kept_ = 0;
};

} // namespace engine
