#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Files.h"

namespace testing_support {

// A fresh persistent data folder for one test; the previous one comes back afterwards, so tests never
// touch a user's saves or each other's files.
class TempDataFolder {
public:
    TempDataFolder() : previous_(engine::Files::persistentDataPath()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "rollbomb-model-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
        engine::Files::setPersistentDataPath(path_);
    }
    ~TempDataFolder() {
        engine::Files::setPersistentDataPath(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // The file's whole content, or nothing when it does not exist.
    std::optional<std::string> read(const std::string& fileName) const {
        if (!std::filesystem::exists(path_ / fileName)) {
            return std::nullopt;
        }
        return engine::Files::readText(path_ / fileName);
    }
    std::string readOr(const std::string& fileName, const std::string& missing = "<none>") const {
        return read(fileName).value_or(missing);
    }
    void write(const std::string& fileName, const std::string& text) const {
        engine::Files::writeAtomic(path_ / fileName, text);
    }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace testing_support
