/*
 * Turns a font's bytes into glyphs for the UI: stb_truetype gives metrics and coverage bitmaps,
 * and the atlas takes the bitmaps. A caller picks a raster size with `bucket` and passes it to
 * `glyph`, which looks in the font's map and on a miss goes through `rasterise`, or through `box`
 * when the font has no data. Metrics, offsets and sizes are divided by the font size, so they mean
 * the same in each bucket.
 */
#include "engine/ui/UiFont.h"

#include <algorithm>
#include <array>

#include "engine/core/data/Files.h"

// The one place stb_truetype's implementation is compiled.
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Sizes glyphs are rasterised at; a size between two is drawn from the next larger, scaled down a
// little (never up, except beyond the largest).
constexpr std::array<int, 14> kBuckets{12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160, 200, 256};

// The box of the box font, in units of the size.
constexpr float kBoxWidth = 0.5f;
constexpr float kBoxHeight = 0.7f;
// Wider than the box by 0.1 of the size, which leaves a gap between neighbouring boxes.
constexpr float kBoxAdvance = 0.6f;

// The codepoint sits above the low 16 bits, which hold the bucket: 'A' (65) at 40 pixels gives 65
// * 65536 + 40 = 4259880. The mask keeps the bucket from spilling into the codepoint.
uint64_t keyOf(uint32_t codepoint, int bucketPixels) {
    return (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(bucketPixels & 0xffff);
}

} // namespace

// Defined here so that the header needs no stb include.
struct UiFont::Info {
    stbtt_fontinfo font{};
};

// Constructor and destructor stand below Info because unique_ptr needs the complete type to delete
// it.
UiFont::UiFont() : info_(std::make_unique<Info>()) {}
UiFont::~UiFont() = default;

std::unique_ptr<UiFont> UiFont::read(const std::string& path, std::string& error) {
    std::string why;
    const std::optional<std::string> bytes = Files::readText(path, FileKind::Font, why);
    if (!bytes) {
        error = "cannot read " + path + ": " + why;
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<UiFont> font(new UiFont());
    // stb keeps a pointer into this buffer instead of copying it, so data_ must not change or be
    // reallocated once stbtt_InitFont has run.
    font->data_.assign(bytes->begin(), bytes->end());
    // An empty file has no bytes for stb to inspect; -1 sends it down the same error path as a
    // file stb does not recognise.
    const int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info_->font, font->data_.data(), offset)) {
        error = path + " is not a TrueType font";
        return nullptr;
    }
    font->name_ = path;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font->info_->font, &ascent, &descent, &lineGap);
    // descent is negative, so the difference is the full height: 1900 and -500 give 2400, hence an
    // ascent_ of about 0.79 and a descent_ of about -0.21. The floor of 1 keeps the division below
    // valid.
    const int height = std::max(ascent - descent, 1);
    font->unitScale_ = 1.0f / static_cast<float>(height);
    font->ascent_ = static_cast<float>(ascent) * font->unitScale_;
    font->descent_ = static_cast<float>(descent) * font->unitScale_;
    font->lineGap_ = static_cast<float>(lineGap) * font->unitScale_;
    return font;
}

// Leaving data_ empty is what makes `drawsBoxes` true; the vertical metrics keep their defaults,
// and unitScale_ stays 0 because the box branches return before using it.
std::unique_ptr<UiFont> UiFont::boxes() {
    std::unique_ptr<UiFont> font(new UiFont());
    font->name_ = "boxes";
    return font;
}

float UiFont::advance(uint32_t codepoint) const {
    if (drawsBoxes()) {
        return kBoxAdvance;
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * unitScale_;
}

float UiFont::kerning(uint32_t left, uint32_t right) const {
    if (drawsBoxes()) {
        return 0.0f;
    }
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right))) *
           unitScale_;
}

// Relies on kBuckets being in ascending order: 40 gives 40, 41 gives 48, and 300 falls through to
// 256.
int UiFont::bucket(float pixels) {
    for (int b : kBuckets) {
        if (pixels <= static_cast<float>(b)) {
            return b;
        }
    }
    return kBuckets.back();
}

// The returned reference survives later insertions, as unordered_map does not move its elements.
// The key leaves out the atlas, so a stored region belongs to the atlas passed on first use.
const UiFont::Glyph& UiFont::glyph(uint32_t codepoint, int bucketPixels, UiAtlas& atlas) {
    const uint64_t key = keyOf(codepoint, bucketPixels);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
        // Blanks are stored without a bitmap, which also stops the box font from drawing a box for
        // a space.
        const bool blank = codepoint == ' ' || codepoint == '\t';
        it = glyphs_.emplace(key, blank ? Glyph{} : rasterise(codepoint, bucketPixels, atlas)).first;
    }
    return it->second;
}

UiFont::Glyph UiFont::rasterise(uint32_t codepoint, int bucketPixels, UiAtlas& atlas) {
    if (drawsBoxes()) {
        return box(bucketPixels, atlas);
    }
    const float scale = unitScale_ * static_cast<float>(bucketPixels);
    const int cp = static_cast<int>(codepoint);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetCodepointBitmapBox(&info_->font, cp, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    // A character without an outline has an empty bitmap box; the default Glyph is then stored
    // like any other, so it is not tried again.
    if (w <= 0 || h <= 0) {
        return {};
    }
    scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_MakeCodepointBitmap(&info_->font, scratch_.data(), w, h, w, scale, scale, cp);
    Glyph g;
    g.region = atlas.addMask(scratch_.data(), w, h);
    // At 40 pixels, a bitmap box from y0 = -30 to y1 = 8 gives a vertical offset of -0.2 and a
    // height of 0.95.
    const float unit = 1.0f / static_cast<float>(bucketPixels);
    // stb measures y downwards from the baseline.
    g.offset = glm::vec2(static_cast<float>(x0), static_cast<float>(-y1)) * unit;
    g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h)) * unit;
    return g;
}

UiFont::Glyph UiFont::box(int bucketPixels, UiAtlas& atlas) {
    const float px = static_cast<float>(bucketPixels);
    // At least 3 pixels, so that a stroke of 1 still leaves a hole. At 64 pixels the box is 32
    // wide with a stroke of 4.
    const int w = std::max(3, static_cast<int>(kBoxWidth * px));
    const int h = std::max(3, static_cast<int>(kBoxHeight * px));
    const int stroke = std::max(1, bucketPixels / 16);
    scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool edge = x < stroke || y < stroke || x >= w - stroke || y >= h - stroke;
            scratch_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                edge ? 255 : 0;
        }
    }
    Glyph g;
    g.region = atlas.addMask(scratch_.data(), w, h);
    // Half the spare advance, 0.05, goes on each side; the box stands on the baseline.
    g.offset = glm::vec2((kBoxAdvance - kBoxWidth) * 0.5f, 0.0f);
    g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h)) / px;
    return g;
}

} // namespace engine
