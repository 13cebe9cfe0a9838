#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/data/Files.h"

namespace testing_support {

// A fresh folder for one test, removed afterwards. It may stand in for the app data folder (assets) or
// the persistent data folder (saves) while it lives; the previous folder comes back afterwards, so
// tests never touch a user's files or each other's.
class TempFolder {
public:
    enum class Role { Plain, AppData, PersistentData };

    explicit TempFolder(Role role = Role::Plain, std::string_view tag = "test") : role_(role) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("rollbomb-" + std::string(tag) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
        if (role_ == Role::AppData) {
            previous_ = engine::Files::appDataPath();
            engine::Files::setAppDataPath(path_);
        } else if (role_ == Role::PersistentData) {
            previous_ = engine::Files::persistentDataPath();
            engine::Files::setPersistentDataPath(path_);
        }
    }
    ~TempFolder() {
        if (role_ == Role::AppData) {
            engine::Files::setAppDataPath(previous_);
        } else if (role_ == Role::PersistentData) {
            engine::Files::setPersistentDataPath(previous_);
        }
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes a file (folders included) below this one.
    void write(const std::string& relative, const std::string& text) const {
        EXPECT_TRUE(engine::Files::writeAtomic(path_ / relative, text)) << relative;
    }
    // The file's whole content, or nothing when it does not exist or is not a regular file.
    std::optional<std::string> read(const std::string& relative) const {
        if (!std::filesystem::exists(path_ / relative)) {
            return std::nullopt;
        }
        std::string error;
        return engine::Files::readText(path_ / relative, engine::FileKind::Data, error);
    }
    std::string readOr(const std::string& relative, const std::string& missing = "<none>") const {
        return read(relative).value_or(missing);
    }
    // Names of the entries directly in the folder, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    Role role_;
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

} // namespace testing_support
