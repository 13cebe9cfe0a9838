#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UiFont;

// The fonts labels name, each read once: from <app data>/fonts/ first, then from the system's font
// folder (Debian's DejaVu fonts). A font that cannot be read is logged once, naming it, and its labels
// are drawn with the fallback (DejaVuSans.ttf); if even that cannot be read, with boxes.
class UiFontLibrary {
public:
    static constexpr const char* kFallback = "DejaVuSans.ttf";
    static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu";

    UiFontLibrary();
    ~UiFontLibrary();

    // Where fonts not among the app's own are looked for (tests point it elsewhere).
    void setSystemFolder(std::filesystem::path folder) { systemFolder_ = std::move(folder); }

    // Never fails; looking up a font already read does not allocate.
    UiFont& font(std::string_view name);

private:
    UiFont* read(const std::string& name, std::string& error);
    UiFont& fallback();

    std::map<std::string, UiFont*, std::less<>> byName_;
    std::vector<std::unique_ptr<UiFont>> owned_;
    UiFont* fallback_ = nullptr;
    std::filesystem::path systemFolder_;
};

} // namespace engine
