/*
 * Resolves font names to loaded fonts and remembers every answer, failures included. font() looks
 * in the name map first, then has read() load the file, and turns to fallback() when that fails.
 * Loaded fonts belong to owned_; the map and fallback_ hold plain pointers, which stay valid as
 * the vector grows because each font has its own allocation.
 */
#include "engine/ui/UiFontLibrary.h"

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/objects/AssetName.h"
#include "engine/ui/UiFont.h"

namespace engine {

UiFontLibrary::UiFontLibrary() : systemFolder_(kSystemFolder) {}
UiFontLibrary::~UiFontLibrary() = default;

UiFont* UiFontLibrary::read(const std::string& name, std::string& error) {
    // Must precede the joins below: an absolute name would replace the folder it is appended to.
    if (!AssetName::wellFormed(name)) {
        error = "the name is not a plain relative file name";
        return nullptr;
    }
    const std::filesystem::path own = Files::appDataPath() / "fonts" / name;
    const std::filesystem::path system = systemFolder_ / name;
    std::error_code ec;
    // The app's copy hides a system font of the same name. With an error code, a failed check
    // counts as absent instead of throwing.
    const std::filesystem::path& path = std::filesystem::exists(own, ec) ? own : system;
    if (!std::filesystem::exists(path, ec)) {
        error = "it is neither in " + (Files::appDataPath() / "fonts").string() + " nor in " +
                systemFolder_.string();
        return nullptr;
    }
    std::unique_ptr<UiFont> font = UiFont::read(path.string(), error);
    if (!font) {
        return nullptr;
    }
    owned_.push_back(std::move(font));
    return owned_.back().get();
}

UiFont& UiFontLibrary::fallback() {
    if (!fallback_) {
        std::string error;
        // Calls read() directly, since going through font() would lead back here.
        fallback_ = read(kFallback, error);
        if (!fallback_) {
            Log::error(std::string("UI: cannot read the fallback font '") + kFallback + "': " + error +
                       "; glyphs are drawn as boxes");
            owned_.push_back(UiFont::boxes());
            fallback_ = owned_.back().get();
        }
    }
    return *fallback_;
}

UiFont& UiFontLibrary::font(std::string_view name) {
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        return *it->second;
    }
    const std::string key(name);
    UiFont* found = nullptr;
    if (key == kFallback) {
        found = &fallback();
    } else {
        std::string error;
        found = read(key, error);
        if (!found) {
            Log::error("UI: cannot read font '" + key + "': " + error + "; drawn with " + kFallback);
            found = &fallback();
        }
    }
    // A failed name is stored with the fallback, so it is neither read nor logged again, even if
    // its file appears later.
    byName_.emplace(key, found);
    return *found;
}

} // namespace engine
