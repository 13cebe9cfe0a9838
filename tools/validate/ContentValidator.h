#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Runtime;
} // namespace engine

// Checks every scene of the build list, every template and every data asset under an assets folder
// without running the game: the same parsing and checks as loading, no objects built. It also refuses
// what the game would refuse at boot or when it loads a level: no scenes, a first scene that is not the
// boot scene, a boot scene without its game controller or level loader, catalogue entries that name no
// level scene, and a level scene (any other scene of the build list but the test ground "Playground")
// without an active level controller or agent.
class ContentValidator {
public:
    explicit ContentValidator(std::filesystem::path assets) : assets_(std::move(assets)) {}

    // Returns the problems found (empty when the content is sound); each names file, object and field.
    std::vector<std::string> run();

    int scenesChecked() const { return scenes_; }
    int templatesChecked() const { return templates_; }
    int assetsChecked() const { return dataAssets_; }

private:
    // The build list's scenes, and what the boot scene must hold.
    void checkScenes(engine::Runtime& runtime, std::vector<std::string>& problems);

    std::filesystem::path assets_;
    int scenes_ = 0;
    int templates_ = 0;
    int dataAssets_ = 0;
};
