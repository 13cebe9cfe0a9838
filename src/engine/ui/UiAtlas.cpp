/*
 * Packs pictures and glyph masks into shared RGBA pages and hands out regions that say where each
 * one lies. Adding reserves padded room on a shelf of the first page that has it, or on a new
 * page, then writes the pixels and leaves the page marked as changed. Nothing is moved or removed
 * afterwards, so a region stays good for the atlas's lifetime. Textures lag behind the pixels: an
 * upload has to follow the frame's additions before the page textures are asked for.
 */
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/objects/AssetName.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {

// A clear (or, for pictures, repeated edge) pixel around everything packed.
constexpr int kPad = 1;
constexpr int kCheckerSize = 16;
constexpr int kCheckerCell = 4;

// Copies row by row because the page's rows are longer than the picture's. Nothing is checked
// here: the place must come from a reservation of at least the picture's size.
void copyInto(Image& page, glm::ivec2 at, const Image& picture) {
    const size_t row = static_cast<size_t>(picture.width()) * 4;
    for (int y = 0; y < picture.height(); ++y) {
        std::memcpy(page.pixel(at.x, at.y + y), picture.pixel(0, y), row);
    }
}

// Repeats the picture's outer pixels into the ring around it, so a quad's edge samples the picture's
// own colour rather than a blend with the clear padding.
void extrude(Image& page, glm::ivec2 at, int width, int height) {
    for (int y = 0; y < height; ++y) {
        std::memcpy(page.pixel(at.x - 1, at.y + y), page.pixel(at.x, at.y + y), 4);
        std::memcpy(page.pixel(at.x + width, at.y + y), page.pixel(at.x + width - 1, at.y + y), 4);
    }
    const size_t row = static_cast<size_t>(width + 2) * 4;
    // These two copies are two pixels wider than the picture and take in the side columns written
    // above, which fills the corners of the ring. The sides therefore have to come first.
    std::memcpy(page.pixel(at.x - 1, at.y - 1), page.pixel(at.x - 1, at.y), row);
    std::memcpy(page.pixel(at.x - 1, at.y + height), page.pixel(at.x - 1, at.y + height - 1), row);
}

} // namespace

UiAtlas::UiAtlas() {
    Image white(4, 4);
    std::fill(white.bytes().begin(), white.bytes().end(), uint8_t{255});
    // White is made first because it is the answer for empty pictures, and the checker is ready
    // before any sprite can fail to load.
    white_ = add(white);
    checker_ = addChecker();
}

glm::vec2 UiAtlas::whiteUv() const {
    // The centre keeps linear filtering inside the white square.
    return {(white_.uv.x + white_.uv.z) * 0.5f, (white_.uv.y + white_.uv.w) * 0.5f};
}

UiAtlasRegion UiAtlas::addChecker() {
    Image checker(kCheckerSize, kCheckerSize);
    for (int y = 0; y < kCheckerSize; ++y) {
        for (int x = 0; x < kCheckerSize; ++x) {
            // Cells alternate by the parity of their column plus row: pixel (5, 2) is in cell (1,
            // 0), an odd sum, and is white; pixel (0, 0) is magenta.
            const bool magenta = ((x / kCheckerCell) + (y / kCheckerCell)) % 2 == 0;
            uint8_t* p = checker.pixel(x, y);
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return add(checker);
}

const UiAtlasRegion& UiAtlas::sprite(std::string_view name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) {
        return it->second;
    }
    const std::string key(name);
    std::string error = "the name is not a plain relative file name";
    std::optional<Image> picture;
    // The name is checked before it becomes part of a path; a malformed one never reaches the disk
    // and keeps the error text set above.
    if (AssetName::wellFormed(key)) {
        picture = Image::readPng((Files::appDataPath() / "textures" / key).string(), error);
    }
    UiAtlasRegion region = checker_;
    if (picture && !picture->empty()) {
        region = add(*picture);
    } else {
        Log::error("UI: cannot read sprite '" + key + "': " + error + "; drawn as a checker");
    }
    // Failures are stored as well, so a bad name is not read again on each draw. The returned
    // reference stays valid as more sprites are added, because map entries do not move.
    return sprites_.emplace(key, region).first->second;
}

UiAtlasRegion UiAtlas::add(const Image& image) {
    if (image.empty()) {
        return white_;
    }
    UiAtlasRegion region = reserve(image.width(), image.height());
    Page& page = pages_[static_cast<size_t>(region.page)];
    // The region holds only fractions, so the pixel position is worked out backwards. Adding 0.5
    // before truncating rounds to the nearest pixel, so that 0.9999 becomes 1 and not 0.
    const glm::ivec2 at(static_cast<int>(region.uv.x * static_cast<float>(page.image.width()) + 0.5f),
                        static_cast<int>(region.uv.y * static_cast<float>(page.image.height()) + 0.5f));
    copyInto(page.image, at, image);
    extrude(page.image, at, image.width(), image.height());
    return region;
}

// The mask has no gaps between rows. Unlike a picture, its edge is not repeated into the padding.
UiAtlasRegion UiAtlas::addMask(const uint8_t* coverage, int width, int height) {
    if (width <= 0 || height <= 0) {
        return white_;
    }
    UiAtlasRegion region = reserve(width, height);
    Page& page = pages_[static_cast<size_t>(region.page)];
    const glm::ivec2 at(static_cast<int>(region.uv.x * static_cast<float>(page.image.width()) + 0.5f),
                        static_cast<int>(region.uv.y * static_cast<float>(page.image.height()) + 0.5f));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = page.image.pixel(at.x + x, at.y + y);
            p[0] = p[1] = p[2] = 255;
            p[3] = coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        }
    }
    return region;
}

// Width and height include the padding, and the position is written only on success. A shelf's
// height is fixed by the picture that opened it.
bool UiAtlas::fit(Page& page, int width, int height, glm::ivec2& at) {
    const int pageWidth = page.image.width();
    const int pageHeight = page.image.height();
    // The first shelf tall enough (and not much taller, so short glyphs do not waste tall rows) with
    // room left; else a new shelf under the last.
    for (Shelf& shelf : page.shelves) {
        // A shelf 40 high takes heights from 20 to 40 here; a height of 19 opens a new shelf while
        // the page has room for one.
        if (height <= shelf.height && height * 2 >= shelf.height && shelf.x + width <= pageWidth) {
            at = {shelf.x, shelf.y};
            shelf.x += width;
            return true;
        }
    }
    const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
    if (top + height <= pageHeight && width <= pageWidth) {
        page.shelves.push_back({top, height, width});
        at = {0, top};
        return true;
    }
    // A full page still takes a short picture on a tall shelf.
    for (Shelf& shelf : page.shelves) {
        if (height <= shelf.height && shelf.x + width <= pageWidth) {
            at = {shelf.x, shelf.y};
            shelf.x += width;
            return true;
        }
    }
    return false;
}

// Adding a page can move the page list's storage, so no reference to a page may be held across
// this call.
UiAtlasRegion UiAtlas::reserve(int width, int height) {
    const int w = width + 2 * kPad;
    const int h = height + 2 * kPad;
    glm::ivec2 at;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page& page = pages_[i];
        if (!page.single && fit(page, w, h, at)) {
            page.dirty = true;
            return regionOf(static_cast<int32_t>(i), at + kPad, width, height);
        }
    }
    Page page;
    // The padding counts: a picture 2046 pixels wide still fits a shared page, while one of 2047
    // gets its own.
    page.single = w > kPageSize || h > kPageSize;
    page.image = page.single ? Image(w, h) : Image(kPageSize, kPageSize);
    pages_.push_back(std::move(page));
    Page& added = pages_.back();
    if (added.single) {
        added.shelves.push_back({0, h, w});
        at = {0, 0};
    } else {
        // This cannot fail: the page is empty and the padded size is within its bounds.
        fit(added, w, h, at);
    }
    return regionOf(static_cast<int32_t>(pages_.size() - 1), at + kPad, width, height);
}

UiAtlasRegion UiAtlas::regionOf(int32_t page, glm::ivec2 at, int width, int height) const {
    const Image& image = pages_[static_cast<size_t>(page)].image;
    const auto pw = static_cast<float>(image.width());
    const auto ph = static_cast<float>(image.height());
    UiAtlasRegion r;
    r.page = page;
    r.pixels = {width, height};
    // The coordinates lie on pixel borders, not pixel centres. A 4x4 picture at (1, 1) on a 2048
    // page spans 1/2048 to 5/2048 on both axes.
    r.uv = {static_cast<float>(at.x) / pw, static_cast<float>(at.y) / ph,
            static_cast<float>(at.x + width) / pw, static_cast<float>(at.y + height) / ph};
    return r;
}

void UiAtlas::upload(RenderBackend& backend) {
    // Texture ids mean something only to the backend that made them, so a change of backend marks
    // each page to be made again.
    if (&backend != backend_) {
        backend_ = &backend;
        for (Page& page : pages_) {
            page.made = false;
        }
    }
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page& page = pages_[i];
        if (!page.made) {
            // A backend without textures answers 0: it draws white.
            page.texture = backend.prepareTexture(page.image, "UI atlas " + std::to_string(i));
            page.made = true;
            page.dirty = false;
        } else if (page.dirty && page.texture != 0) {
            backend.updateTexture(page.texture, page.image);
            page.dirty = false;
        }
    }
}

uint32_t UiAtlas::texture(int32_t page) const {
    // A default region has page -1 and so gets 0, the same answer as a page without a texture.
    if (page < 0 || static_cast<size_t>(page) >= pages_.size()) {
        return 0;
    }
    return pages_[static_cast<size_t>(page)].texture;
}

} // namespace engine
