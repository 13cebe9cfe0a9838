#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Image.h"

namespace engine {

class RenderBackend;

// A place in the atlas: its page, its texture coordinates (x, y: top-left; z, w: bottom-right, v down
// from the page's top row, as ScreenVertex takes them) and its size in pixels.
struct UiAtlasRegion {
    int32_t page = -1;
    glm::vec4 uv{0.0f};
    glm::ivec2 pixels{0};
    bool valid() const { return page >= 0; }
};

// The pictures the UI draws with: RGBA pages shared by sprites and glyphs, filled by a shelf packer
// (rows of the height of their tallest picture, each picture with a clear pixel around it, so linear
// filtering never reads a neighbour). A picture larger than a page gets a page of its own. Pages go to
// the backend as textures when the UI draws: made once, sent again only in a frame that added to them.
// Sprites are read once by name from the textures folder; one that cannot be read is logged once and
// drawn as a magenta-and-white checker. Adding allocates; looking up what was added does not.
class UiAtlas {
public:
    // 2048 holds every picture of a screen with its glyphs, so a screen is a draw call or few; every GL ES 3
    // device takes textures of this size.
    static constexpr int kPageSize = 2048;

    UiAtlas();

    // A 4x4 white square for plain colours (sample its centre: `whiteUv`).
    const UiAtlasRegion& white() const { return white_; }
    glm::vec2 whiteUv() const;
    // The sprite of `name` (relative to <app data>/textures/), read on first use; the checker when it
    // cannot be read.
    const UiAtlasRegion& sprite(std::string_view name);
    // Copies `image` into a page (glyphs, tests).
    UiAtlasRegion add(const Image& image);
    // Copies a coverage mask (one byte a pixel, rows top first) as white with that alpha.
    UiAtlasRegion addMask(const uint8_t* coverage, int width, int height);

    // Makes or refreshes the pages' textures with `backend` (a new backend gets every page anew).
    void upload(RenderBackend& backend);
    // The texture of a page, as of the last upload.
    uint32_t texture(int32_t page) const;

    size_t pageCount() const { return pages_.size(); }
    const Image& page(int32_t page) const { return pages_[static_cast<size_t>(page)].image; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page {
        Image image;
        std::vector<Shelf> shelves;
        uint32_t texture = 0;
        bool made = false; // given to the current backend
        bool dirty = true;
        bool single = false; // made for one oversized picture
    };
    // Room for a picture of w x h (padding included) in a page; adds a page when none has room.
    UiAtlasRegion reserve(int width, int height);
    bool fit(Page& page, int width, int height, glm::ivec2& at);
    UiAtlasRegion regionOf(int32_t page, glm::ivec2 at, int width, int height) const;
    UiAtlasRegion addChecker();

    std::vector<Page> pages_;
    std::map<std::string, UiAtlasRegion, std::less<>> sprites_;
    UiAtlasRegion white_;
    UiAtlasRegion checker_;
    const RenderBackend* backend_ = nullptr;
};

} // namespace engine
