#pragma once

#include <cstdint>

#include "engine/core/objects/AssetName.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/Kernel/HyperLoader.h"
#include "game/Views/HyperView.h"

namespace Views::WorldProgress {

// The world bar of the start screen: the current and the next world's icons, one marker per level of the
// current world (finished ones and the one to play marked) and the level line. Hidden on the start
// screens of the tutorial levels.
class WorldProgressBarView : public HyperView {
    ENGINE_TYPE(WorldProgressBarView, Views::HyperView)

public:
    engine::Handle<engine::UiImage> CurrentWorldSprite;
    engine::Handle<engine::UiImage> NextWorldSprite;
    // One marker, carrying a WorldMarker.
    engine::AssetRef<engine::AssetKind::Template> LevelMarkerPrefab;
    engine::Handle<engine::UiText> CurrentLevelText;
    // Parent of the markers.
    engine::Handle<engine::UiRect> LevelsContainer;
    // The bar stays hidden while the model's level index is at most this.
    int32_t NumTutorialLevels = 0;

    // Finds the level loader and subscribes to the state.
    void OnStart() override;

    static void describe(engine::TypeBuilder<WorldProgressBarView>& t);

protected:
    bool ShowsIn(Models::GameState state) const override;
    // Rebuilds the markers and the icons.
    void OnShow() override;

private:
    void RebuildMarkers(const Kernel::SceneWrapper& current);
    void ShowWorldIcons(int32_t world);

    engine::Handle<Kernel::HyperLoader> levelLoader;
};

} // namespace Views::WorldProgress
