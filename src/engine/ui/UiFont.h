#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiAtlas.h"

namespace engine {

// A TrueType font, rasterised on demand into the UI atlas at a few pixel sizes (buckets), so a label
// drawn at 37 pixels uses the 40-pixel glyphs, slightly scaled, and the atlas holds a handful of sizes
// rather than one per label. Metrics are in units of the font size (the size is the height from the
// lowest descender to the highest ascender). A font made without data draws every glyph as a box.
class UiFont {
public:
    struct Glyph {
        UiAtlasRegion region;   // invalid for an empty glyph (a space)
        glm::vec2 offset{0.0f}; // the bitmap's bottom-left corner from the pen on the baseline, y up,
                                // in units of the font size
        glm::vec2 size{0.0f};   // the bitmap's size, in units of the font size
    };

    // Reads a font file; null and `error` set when it cannot be read or is not a TrueType font.
    static std::unique_ptr<UiFont> read(const std::string& path, std::string& error);
    // The font of last resort: boxes.
    static std::unique_ptr<UiFont> boxes();
    ~UiFont();

    bool drawsBoxes() const { return data_.empty(); }
    const std::string& name() const { return name_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; } // negative: below the baseline
    float lineGap() const { return lineGap_; }
    // How far the pen moves after `codepoint`, and the kerning between a pair, in units of the size.
    float advance(uint32_t codepoint) const;
    float kerning(uint32_t left, uint32_t right) const;

    // The pixel size glyphs of `pixels` are rasterised at.
    static int bucket(float pixels);
    // The glyph rasterised at `bucketPixels` (see bucket), added to `atlas` on first use.
    const Glyph& glyph(uint32_t codepoint, int bucketPixels, UiAtlas& atlas);

private:
    UiFont();
    Glyph rasterise(uint32_t codepoint, int bucketPixels, UiAtlas& atlas);
    Glyph box(int bucketPixels, UiAtlas& atlas);

    struct Info;
    std::unique_ptr<Info> info_;
    std::vector<unsigned char> data_;
    std::string name_;
    float ascent_ = 0.8f;
    float descent_ = -0.2f;
    float lineGap_ = 0.0f;
    float unitScale_ = 0.0f; // font units to units of the size
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> scratch_; // a glyph's coverage while it is rasterised
};

} // namespace engine
