/*
 * Lays out text with a real font and checks the glyph quads, the line count and the font size that
 * come out. Tests call set(), which keeps the size used in usedSize and returns the quads; the
 * line count is read from the layout and belongs to its latest call. Rectangles go in as x, y,
 * width and height, quads come back as two corners, and y grows upwards, so the first line has the
 * highest y. UTF-8 decoding and the glyph cache are tested directly.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/TextLayout.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiFontLibrary.h"

namespace {

using engine::TextAlign;
using engine::TextLayout;
using engine::TextStyle;
using engine::UiGlyphQuad;

// Text set in DejaVu Sans (the system's) at one pixel a unit.
class TextLayoutTest : public ::testing::Test {
protected:
    std::vector<UiGlyphQuad> set(const std::string& text, glm::vec4 rect, TextStyle style = {}) {
        std::vector<UiGlyphQuad> out;
        usedSize = layout.layout(text, fonts.font("DejaVuSans.ttf"), atlas, style, rect, 1.0f, out);
        return out;
    }
    // The box starts inside out, so the first quad sets all four sides. With no quads it stays
    // that way and inside() holds for any ordinary rectangle, which is why callers check the
    // number of quads too.
    static glm::vec4 extents(const std::vector<UiGlyphQuad>& quads) {
        glm::vec4 e(1e9f, 1e9f, -1e9f, -1e9f);
        for (const UiGlyphQuad& q : quads) {
            e = {std::min(e.x, q.rect.x), std::min(e.y, q.rect.y), std::max(e.z, q.rect.z),
                 std::max(e.w, q.rect.w)};
        }
        return e;
    }
    static bool inside(const std::vector<UiGlyphQuad>& quads, glm::vec4 rect) {
        const glm::vec4 e = extents(quads);
        return e.x >= rect.x && e.y >= rect.y && e.z <= rect.x + rect.z && e.w <= rect.y + rect.w;
    }
    static TextStyle style(float size, TextAlign alignment = TextAlign::TopLeft, bool wrap = true) {
        TextStyle s;
        s.fontSize = size;
        s.alignment = alignment;
        s.wrap = wrap;
        return s;
    }

    engine::UiFontLibrary fonts;
    engine::UiAtlas atlas;
    TextLayout layout;
    float usedSize = 0.0f;
};

TEST_F(TextLayoutTest, Utf8DecodesAndReplacesWhatIsNoCharacter) {
    struct Case {
        const char* bytes;
        std::vector<uint32_t> codepoints;
    };
    // Invalid input gives one U+FFFD for each byte and decoding goes on with the next: the three
    // bytes of the surrogate give three. The "\xff" literal is split because the 'a' would
    // otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xc3\xa9", {0xE9}},            // é
        {"\xe2\x82\xac", {0x20AC}},      // €
        {"\xf0\x9f\x98\x80", {0x1F600}}, // four bytes
        {"\xff"
         "a",
         {0xFFFD, 'a'}},                            // no lead byte
        {"\xe2\x82", {0xFFFD, 0xFFFD}},             // cut short
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},             // overlong
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // a surrogate
    };
    // Shared by all cases, so decode has to replace what is in it and not append.
    std::vector<uint32_t> out;
    for (const Case& k : cases) {
        TextLayout::decode(k.bytes, out);
        EXPECT_EQ(out, k.codepoints) << k.bytes;
    }
}

// Words wrap at spaces; a word wider than the line breaks inside; '\n' always breaks; line spacing
// spreads the baselines.
TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksAtNewlines) {
    const glm::vec4 rect(0, 0, 140, 400);
    set("one two three four", rect, style(32));
    EXPECT_EQ(layout.lineCount(), 2u) << "'one two' and 'three four' each fit 140 units, not all four words";

    TextStyle unwrapped = style(32, TextAlign::TopLeft, false);
    set("one two three four", rect, unwrapped);
    EXPECT_EQ(layout.lineCount(), 1u);
    set("one\ntwo\n\nthree", rect, unwrapped);
    // The empty line between the two newlines counts: one, two, nothing, three.
    EXPECT_EQ(layout.lineCount(), 4u);

    const auto broken = set("abcdefghijklmnopqrstuvwxyz", rect, style(32));
    EXPECT_GE(layout.lineCount(), 3u) << "a long word is broken to fit";
    // One quad a letter; a letter lost at a break or cut away whole would lower the count.
    EXPECT_EQ(broken.size(), 26u);
    EXPECT_TRUE(inside(broken, rect)) << "and no part of it is cut";

    const auto first = set("Hx\nHx", rect, style(32));
    TextStyle spaced = style(32);
    spaced.lineSpacing = 2.0f;
    const auto second = set("Hx\nHx", rect, spaced);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 4u);
    // Quads come in text order, so 0 and 2 are the H of each line. Comparing the same letter
    // cancels its shape and leaves the distance between baselines.
    const float gap1 = first[0].rect.y - first[2].rect.y;
    const float gap2 = second[0].rect.y - second[2].rect.y;
    EXPECT_NEAR(gap2, 2.0f * gap1, 0.01f);
}

// The nine alignments put the text's box at the rectangle's edges or centre.
TEST_F(TextLayoutTest, AlignsInNineWays) {
    const glm::vec4 rect(100, 200, 400, 300);
    const float size = 40.0f;
    // The enum runs by rows from the top, left to right within a row: 5 is row 1, column 2, so the
    // right edge is expected near 500 and the middle near y = 350.
    for (int a = 0; a < 9; ++a) {
        const auto q = set("Hello", rect, style(size, static_cast<TextAlign>(a)));
        ASSERT_FALSE(q.empty());
        const glm::vec4 e = extents(q);
        const int row = a / 3;
        const int column = a % 3;
        const float midX = (e.x + e.z) * 0.5f;
        const float midY = (e.y + e.w) * 0.5f;
        switch (column) {
        case 0:
            // The slack is for the blank space a glyph has at its sides, as its quad need not
            // start at the pen position.
            EXPECT_NEAR(e.x, 100.0f, 6.0f) << a;
            break;
        case 1:
            EXPECT_NEAR(midX, 300.0f, 3.0f) << a;
            break;
        default:
            EXPECT_NEAR(e.z, 500.0f, 6.0f) << a;
            break;
        }
        // The line's box is the font's ascent and descent; capitals sit inside it.
        switch (row) {
        case 0:
            EXPECT_NEAR(e.w, 500.0f, size * 0.3f) << a;
            break;
        case 1:
            EXPECT_NEAR(midY, 350.0f, size * 0.25f) << a;
            break;
        default:
            EXPECT_NEAR(e.y, 200.0f, size * 0.3f) << a;
            break;
        }
    }
}

// Nothing is drawn outside the rectangle: glyphs past its side are cut, lines below it dropped.
TEST_F(TextLayoutTest, ClipsToTheRectangle) {
    const glm::vec4 narrow(0, 0, 100, 60);
    const auto cut = set("Wide words here", narrow, style(40, TextAlign::Left, false));
    ASSERT_FALSE(cut.empty());
    EXPECT_TRUE(inside(cut, narrow));
    // The text has 13 letters, and spaces give no quads.
    EXPECT_LT(cut.size(), 13u) << "glyphs wholly outside are left out";
    // A glyph cut in the middle keeps the texture under its remaining part.
    const UiGlyphQuad& last = cut.back();
    EXPECT_LE(last.rect.z, 100.0f);
    // The cut has to shorten the texture range along with the quad, but not to nothing or past its
    // other end.
    EXPECT_LT(last.uv.x, last.uv.z);

    const glm::vec4 twoLines(0, 0, 400, 100);
    const auto q = set("1\n2\n3\n4\n5", twoLines, style(40));
    EXPECT_EQ(layout.lineCount(), 2u);
    EXPECT_TRUE(inside(q, twoLines));
    // Five one-digit lines of which two fit in 100 units, so one quad for each line kept.
    EXPECT_EQ(q.size(), 2u);

    set("tall", {0, 0, 400, 20}, style(40));
    EXPECT_EQ(layout.lineCount(), 0u) << "a line higher than the rectangle is not drawn";
}

TEST_F(TextLayoutTest, BestFitShrinksUntilItFits) {
    const glm::vec4 rect(0, 0, 300, 100);
    TextStyle s = style(100, TextAlign::Center, false);
    const auto overflowing = set("Best fit text", rect, s);
    EXPECT_EQ(usedSize, 100.0f);
    EXPECT_LT(overflowing.size(), 11u) << "too wide: cut at the side";

    // fontSize now becomes the upper limit, and the search may go down to minFontSize.
    s.bestFit = true;
    s.minFontSize = 10.0f;
    const auto fitted = set("Best fit text", rect, s);
    EXPECT_LT(usedSize, 100.0f);
    EXPECT_GT(usedSize, 20.0f) << "it fits at a size not far below the largest that does";
    EXPECT_EQ(layout.lineCount(), 1u);
    EXPECT_EQ(fitted.size(), 11u) << "every glyph but the spaces, none cut";
    EXPECT_TRUE(inside(fitted, rect));

    set("short", rect, s);
    EXPECT_EQ(usedSize, 100.0f) << "what fits keeps its size";
    s.minFontSize = 80.0f;
    set("Best fit text", rect, s);
    // At 80 the text is still too wide; the minimum wins over fitting.
    EXPECT_EQ(usedSize, 80.0f) << "never below the smallest size";
}

// Glyphs are rasterised for their size on the screen, in a few sizes only.
TEST_F(TextLayoutTest, GlyphsAreRasterisedPerSizeBucket) {
    // Sizes go up to the next bucket, 10 to 12 and 37 to 40, so glyphs are not enlarged from a
    // smaller raster; above the largest bucket they stay at 256.
    EXPECT_EQ(engine::UiFont::bucket(10.0f), 12);
    EXPECT_EQ(engine::UiFont::bucket(37.0f), 40);
    EXPECT_EQ(engine::UiFont::bucket(1000.0f), 256);
    engine::UiFont& font = fonts.font("DejaVuSans.ttf");
    // Held while another size is added and read afterwards, so adding glyphs must not move the
    // entries already there.
    const auto& small = font.glyph('A', 16, atlas);
    const auto& large = font.glyph('A', 64, atlas);
    // 64 is four times 16; the tolerance allows for rounding to whole pixels.
    EXPECT_NEAR(large.region.pixels.x, small.region.pixels.x * 4, 4);
    EXPECT_EQ(&font.glyph('A', 16, atlas), &small) << "a glyph is rasterised once per size";
    // Same shape in units of the size.
    EXPECT_NEAR(large.size.x, small.size.x, 0.08f);
}

} // namespace
