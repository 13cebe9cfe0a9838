#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// An RGBA picture, 8 bits a channel, rows from the top down (as PNG files and screens are read).
class Image {
public:
    Image() = default;
    // Filled with transparent black.
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // Four bytes a pixel, `width` pixels a row, the top row first.
    std::vector<uint8_t>& bytes() { return bytes_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // The pixel at column x, row y from the top: r, g, b, a. Both must be inside the picture.
    const uint8_t* pixel(int x, int y) const { return &bytes_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    uint8_t* pixel(int x, int y) { return &bytes_[(static_cast<size_t>(y) * width_ + x) * 4]; }

    // Writes a PNG file (through a temporary file beside it, as every file is written); false and
    // `error` set when it cannot.
    bool writePng(const std::string& path, std::string& error) const;
    // Any picture stb_image reads, as RGBA; nothing and `error` set when it cannot.
    static std::optional<Image> readPng(const std::string& path, std::string& error);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bytes_;
};

} // namespace engine
