// validate_content [ASSETS_DIR]: checks the game's content; exits 1 and lists the problems when any.
#include <cstdio>
#include <filesystem>

#include "ContentValidator.h"

int main(int argc, char** argv) {
    // The default folder comes from a macro fixed at build time, so a binary run elsewhere needs
    // the argument; further arguments are ignored.
    std::filesystem::path assets =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets";
    ContentValidator validator(assets);
    auto problems = validator.run();
    for (const auto& p : problems) {
        std::printf("%s\n", p.c_str());
    }
    // Read the counts only after run, which fills them; before it they are 0.
    std::printf("validate_content: %d scenes, %d templates, %d data assets in %s: %zu problem(s)\n",
                validator.scenesChecked(), validator.templatesChecked(), validator.assetsChecked(),
                assets.string().c_str(), problems.size());
    return problems.empty() ? 0 : 1;
}
