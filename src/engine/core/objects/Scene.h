#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/objects/RenderSettings.h"

namespace engine {

class SceneObject;

// A loaded scene. Its record is freed when it unloads: keep a SceneHandle, which then reads empty, rather
// than a pointer across frames.
class Scene {
public:
    Scene() : anchor_(std::make_shared<Scene*>(this)) {}
    ~Scene() { *anchor_ = nullptr; }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // The path from the build list, relative to the app data folder ("scenes/Boot.json").
    const std::string& path() const { return path_; }
    // Position in the build list; -1 for scenes made at run time.
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Sky, ambient and reflection of this scene; the renderer reads the active scene's.
    RenderSettings& renderSettings() { return renderSettings_; }
    const RenderSettings& renderSettings() const { return renderSettings_; }

private:
    friend class Runtime;
    friend class Scenes;
    friend class Transform;
    friend class SceneHandle;
    std::shared_ptr<Scene*> anchor_; // shared with the handles; cleared when the record is freed
    std::string name_;
    std::string path_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    std::vector<SceneObject*> roots_;
    RenderSettings renderSettings_;
};

} // namespace engine
