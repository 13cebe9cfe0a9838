/*
 * Turns a string into glyph quads in stages that hand their results on through members: decoding
 * fills the codepoints, breaking them fills the lines with their widths, and the height then
 * decides how many lines are kept. Each line-breaking run overwrites the lines, so best fit's
 * trial sizes leave the lines of the last size tried, and the chosen size has to be broken again
 * before anything is placed. Placement walks a pen along a baseline, fetches each glyph (which may
 * add it to the atlas) and cuts its quad to the rectangle.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiFont.h"

namespace engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
constexpr int kBestFitSteps = 6;
// Rounding in the sums of advances must not drop a line or wrap a word that fits exactly.
constexpr float kSlack = 1e-3f;

bool isSpace(uint32_t c) {
    return c == ' ' || c == '\t';
}

} // namespace

// The lead byte gives the length and its own payload bits, and each continuation byte adds six
// more: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
void TextLayout::decode(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        int extra = 0;
        uint32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1Fu;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0Fu;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07u;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off by the end of the text is
            // rejected without reading past it.
            if (i + static_cast<size_t>(k) >= n || (s[i + static_cast<size_t>(k)] & 0xC0) != 0x80) {
                ok = false;
            } else {
                c = (c << 6) | (s[i + static_cast<size_t>(k)] & 0x3Fu);
            }
        }
        // Overlong forms and surrogates are no characters either.
        static constexpr uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        // A bad sequence gives up its first byte only and decoding resumes at the next one, so a
        // valid character right after a broken lead survives. C0 80 decodes to 0, below the least
        // value for two bytes, and ends up as two replacements, one for each byte.
        if (!ok || c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
}

// Font metrics are for size 1, so the sum is scaled once at the end. Kerning counts only between
// two characters of the same line.
float TextLayout::measure(const UiFont& font, size_t begin, size_t end, float size) const {
    while (end > begin && isSpace(codepoints_[end - 1])) {
        --end; // trailing spaces take no room on an aligned line
    }
    float width = 0.0f;
    for (size_t i = begin; i < end; ++i) {
        width += font.advance(codepoints_[i]);
        if (i > begin) {
            width += font.kerning(codepoints_[i - 1], codepoints_[i]);
        }
    }
    return width * size;
}

// Greedy breaking in one pass. With characters 10 wide and a width of 35, "ab cd" reaches 30 after
// the space; 'c' would make 40, so the line [0, 2) is closed and the next one starts at 'c' with
// width 0.
bool TextLayout::breakLines(const UiFont& font, float size, float maxWidth, bool wrap) {
    lines_.clear();
    const size_t n = codepoints_.size();
    const float limit = maxWidth + kSlack;
    size_t begin = 0;
    size_t lastSpace = n; // none on this line
    float width = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = codepoints_[i];
        if (c == '\n') {
            lines_.push_back({begin, i, 0.0f});
            begin = i + 1;
            lastSpace = n;
            width = 0.0f;
            continue;
        }
        float step = font.advance(c) * size;
        if (i > begin) {
            step += font.kerning(codepoints_[i - 1], c) * size;
        }
        // Spaces never start a new line; they may hang over the edge, and measuring trims them.
        // The first character of a line is accepted however wide it is, so a break never leaves an
        // empty line behind in a too narrow rectangle.
        if (wrap && !isSpace(c) && i > begin && width + step > limit) {
            if (lastSpace != n) {
                lines_.push_back({begin, lastSpace, 0.0f});
                begin = lastSpace + 1;
            } else {
                lines_.push_back({begin, i, 0.0f}); // a word wider than the line breaks inside
                begin = i;
            }
            lastSpace = n;
            // The part of the word already passed moves down to the new line, so its width is
            // measured again. It holds no spaces, since the break was at the last one. The step is
            // redone too, because the kerning pair may now be split between lines.
            width = begin < i ? measure(font, begin, i, size) : 0.0f;
            step = font.advance(c) * size + (i > begin ? font.kerning(codepoints_[i - 1], c) * size : 0.0f);
        }
        if (isSpace(c)) {
            lastSpace = i;
        }
        width += step;
    }
    // The rest is closed even when it is empty: empty text counts as one line, and a final '\n'
    // adds an empty last line.
    lines_.push_back({begin, n, 0.0f});
    bool fits = true;
    for (Line& line : lines_) {
        line.width = measure(font, line.begin, line.end, size);
        // A line can still be too wide when wrapping is off or when a single character exceeds the
        // width; best fit then goes on to a smaller size.
        fits = fits && line.width <= limit;
    }
    return fits;
}

size_t TextLayout::linesThatFit(const UiFont& font, float size, float lineSpacing, float height) const {
    const float glyphHeight = (font.ascent() - font.descent()) * size;
    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * size * lineSpacing;
    if (glyphHeight > height + kSlack) {
        return 0;
    }
    // Without a positive line height the lines take no extra room, and the division below would
    // have no usable result.
    if (lineHeight <= 0.0f) {
        return lines_.size();
    }
    const auto more = static_cast<size_t>((height + kSlack - glyphHeight) / lineHeight);
    return std::min(lines_.size(), more + 1);
}

float TextLayout::layout(std::string_view text, UiFont& font, UiAtlas& atlas, const TextStyle& style,
                         glm::vec4 rect, float pixelsPerUnit, std::vector<UiGlyphQuad>& out) {
    out.clear();
    kept_ = 0;
    decode(text, codepoints_);
    float size = std::max(style.fontSize, 0.0f);
    // The order matters: counting the lines that fit reads the lines that breaking has just stored
    // for this size.
    const auto fits = [&](float s) {
        return breakLines(font, s, rect.z, style.wrap) &&
               linesThatFit(font, s, style.lineSpacing, rect.w) == lines_.size();
    };
    if (style.bestFit && !fits(size)) {
        // The largest size that fits, between the smallest (taken when nothing fits) and the given one.
        float low = std::min(std::max(style.minFontSize, 0.0f), size);
        float high = size;
        float best = low;
        // For sizes 12 to 48, where up to 20 fits, the trials are 30, 21, 16.5, 18.75, 19.875 and
        // 20.4375, and 19.875 is taken. The loop also stops once the range is half a unit or less.
        for (int step = 0; step < kBestFitSteps && high - low > 0.5f; ++step) {
            const float mid = (low + high) * 0.5f;
            if (fits(mid)) {
                best = low = mid;
            } else {
                high = mid;
            }
        }
        size = best;
    }
    breakLines(font, size, rect.z, style.wrap);
    const size_t kept = linesThatFit(font, size, style.lineSpacing, rect.w);
    if (kept == 0 || size <= 0.0f) {
        return size;
    }
    kept_ = kept;

    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * size * style.lineSpacing;
    const float blockHeight =
        static_cast<float>(kept - 1) * lineHeight + (font.ascent() - font.descent()) * size;
    // This relies on the alignment values running row by row in threes: 4 gives row 1 and column
    // 1.
    const int row = static_cast<int>(style.alignment) / 3; // 0 top, 1 middle, 2 bottom
    const int column = static_cast<int>(style.alignment) % 3;
    float top = rect.y + rect.w;
    if (row == 1) {
        // With a height of 100 and a block of 40 the top lies at 70, which leaves 30 above and
        // below.
        top = rect.y + (rect.w + blockHeight) * 0.5f;
    } else if (row == 2) {
        top = rect.y + blockHeight;
    }
    // The bucket only chooses the resolution of the glyph picture; positions and quad sizes still
    // come from the exact size.
    const int bucket = UiFont::bucket(size * pixelsPerUnit);
    const glm::vec4 bounds(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w);

    float baseline = top - font.ascent() * size;
    for (size_t l = 0; l < kept; ++l, baseline -= lineHeight) {
        const Line& line = lines_[l];
        float pen = rect.x;
        if (column == 1) {
            pen += (rect.z - line.width) * 0.5f;
        } else if (column == 2) {
            pen += rect.z - line.width;
        }
        for (size_t i = line.begin; i < line.end; ++i) {
            const uint32_t c = codepoints_[i];
            if (i > line.begin) {
                pen += font.kerning(codepoints_[i - 1], c) * size;
            }
            const UiFont::Glyph& g = font.glyph(c, bucket, atlas);
            // A glyph without a picture draws nothing but still advances the pen below.
            if (g.region.valid()) {
                const glm::vec4 quad(pen + g.offset.x * size, baseline + g.offset.y * size,
                                     pen + (g.offset.x + g.size.x) * size,
                                     baseline + (g.offset.y + g.size.y) * size);
                const glm::vec4 cut(std::max(quad.x, bounds.x), std::max(quad.y, bounds.y),
                                    std::min(quad.z, bounds.z), std::min(quad.w, bounds.w));
                // Glyphs wholly outside are dropped. Passing this test also means the uncut quad
                // has a positive width and height, which the divisions below need.
                if (cut.x < cut.z && cut.y < cut.w) {
                    // Texture coordinates follow the cut: u along x, v down from the glyph's top.
                    const glm::vec4& uv = g.region.uv;
                    const float du = (uv.z - uv.x) / (quad.z - quad.x);
                    const float dv = (uv.w - uv.y) / (quad.w - quad.y);
                    UiGlyphQuad q;
                    q.rect = cut;
                    // y goes up while v goes down, so cutting the quad's top moves the first v and
                    // cutting its bottom moves the second.
                    q.uv = {uv.x + (cut.x - quad.x) * du, uv.y + (quad.w - cut.w) * dv,
                            uv.z - (quad.z - cut.z) * du, uv.w - (cut.y - quad.y) * dv};
                    q.page = g.region.page;
                    out.push_back(q);
                }
            }
            pen += font.advance(c) * size;
        }
    }
    return size;
}

} // namespace engine
