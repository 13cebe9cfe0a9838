#pragma once

#include <string>
#include <vector>

namespace engine {

class SceneObject;

// A loaded (or once loaded) scene. Scene records live as long as the runtime, so a pointer to one stays
// valid after it unloads; isLoaded() tells.
class Scene {
public:
    const std::string& name() const { return name_; }
    // The path from the build list, relative to the app data folder ("scenes/Boot.json").
    const std::string& path() const { return path_; }
    // Position in the build list; -1 for scenes made at run time.
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<SceneObject*>& roots() const { return roots_; }

private:
    friend class Runtime;
    friend class Scenes;
    friend class Transform;
    std::string name_;
    std::string path_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    std::vector<SceneObject*> roots_;
};

} // namespace engine
