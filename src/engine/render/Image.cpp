/*
 * Holds RGBA pixels and moves them to and from PNG files. Both directions go through memory:
 * writing encodes the whole picture before the file is touched, and reading loads the file's bytes
 * before decoding them. Failures come back through `error`, which is left alone on success.
 */
#include "engine/render/Image.h"

#include <cstring>
#include <filesystem>

#include "engine/core/data/Files.h"

// The one place the stb implementations are compiled.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// A negative side becomes 0, which makes an empty picture. The byte count uses width_ and height_,
// so they must stay declared before bytes_. Widening before multiplying keeps large sizes from
// overflowing int.
Image::Image(int width, int height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      bytes_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

namespace {
// The stb write callback: `context` is the string given to the encoder, and appending lets the
// output arrive in several pieces.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
} // namespace

bool Image::writePng(const std::string& path, std::string& error) const {
    if (empty()) {
        error = "the picture is empty";
        return false;
    }
    std::string encoded;
    if (stbi_write_png_to_func(appendBytes, &encoded, width_, height_, 4, bytes_.data(), width_ * 4) == 0) {
        error = "the picture cannot be encoded";
        return false;
    }
    // The error-code form does not throw; a folder that could not be made shows up as a failed
    // write below.
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    if (!Files::writeAtomic(target, encoded)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<Image> Image::readPng(const std::string& path, std::string& error) {
    std::string why;
    const std::optional<std::string> bytes = Files::readText(path, FileKind::Texture, why);
    if (!bytes) {
        error = "cannot read " + path + ": " + why;
        return std::nullopt;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so `channels` only reports the file's own
    // count and is not used for the size.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                                static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    if (!data) {
        error = std::string("cannot read ") + path + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    // The image allocates w * h * 4 bytes, exactly what stb decoded, so the copy fits and stb's
    // buffer can be freed.
    Image image(w, h);
    std::memcpy(image.bytes_.data(), data, image.bytes_.size());
    stbi_image_free(data);
    return image;
}

} // namespace engine
