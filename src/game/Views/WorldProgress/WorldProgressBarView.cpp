/*
 * Fills the start menu's world bar from what the level loader holds. OnStart looks the loader up,
 * ShowsIn decides when the bar may appear, and OnShow redoes the whole content: it writes the
 * level line, removes the old markers, then passes the loader's current entry to RebuildMarkers
 * and its world to ShowWorldIcons. Both helpers use levelLoader without testing it, so OnShow's
 * check has to come before them. An unset UI handle is skipped, while a lookup that fails is
 * logged and ends the step it belongs to.
 */
#include "game/Views/WorldProgress/WorldProgressBarView.h"

#include <string>
#include <vector>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Utils/ListEx.h"
#include "game/Views/WorldProgress/WorldMarker.h"

namespace Views::WorldProgress {

ENGINE_DEFINE_TYPE(WorldProgressBarView)

void WorldProgressBarView::describe(engine::TypeBuilder<WorldProgressBarView>& t) {
    t.field("CurrentWorldSprite", &WorldProgressBarView::CurrentWorldSprite);
    t.field("NextWorldSprite", &WorldProgressBarView::NextWorldSprite);
    t.field("LevelMarkerPrefab", &WorldProgressBarView::LevelMarkerPrefab);
    t.field("CurrentLevelText", &WorldProgressBarView::CurrentLevelText);
    t.field("LevelsContainer", &WorldProgressBarView::LevelsContainer);
    t.field("levelLoader", &WorldProgressBarView::levelLoader, engine::FieldFlag::ReadOnly);
    t.field("NumTutorialLevels", &WorldProgressBarView::NumTutorialLevels);
}

void WorldProgressBarView::OnStart() {
    // Looked up before the base class starts, so that a show set off from inside
    // HyperView::OnStart would already have the loader.
    levelLoader = runtime().find<Kernel::HyperLoader>();
    HyperView::OnStart();
}

bool WorldProgressBarView::ShowsIn(Models::GameState state) const {
    // The comparison is strict: with NumTutorialLevels at 3, level index 3 still hides the bar and
    // 4 shows it. Without a model the bar stays hidden.
    return state == Models::GameState::StartMenu && GameModel && GameModel->Level > NumTutorialLevels;
}

void WorldProgressBarView::OnShow() {
    if (CurrentLevelText && GameModel) {
        CurrentLevelText->setText("LEVEL " + GameModel->DisplayLevel());
    }
    // Old markers go first, or each show would add another row to the last one. This also runs
    // when the loader is not found, which then leaves no markers.
    if (LevelsContainer) {
        for (engine::Transform* child : LevelsContainer->transform().children()) {
            runtime().destroy(&child->sceneObject());
        }
    }
    if (!levelLoader) {
        engine::Log::error("Views: WorldProgressBarView on '" + sceneObject().name() +
                           "' found no level loader; no markers");
        return;
    }
    const Kernel::SceneWrapper current = levelLoader->CurrentLevel;
    RebuildMarkers(current);
    ShowWorldIcons(current.world);
}

// The level to play next is marked active, the ones before it in its world finished.
void WorldProgressBarView::RebuildMarkers(const Kernel::SceneWrapper& current) {
    // Keeps the loader's order, so position counts within the world and not in the whole list:
    // with worlds 0, 0, 1, 1, 1 and the fourth entry current, position is 1. It stays -1 when no
    // entry matches.
    std::vector<const Kernel::SceneWrapper*> world;
    int32_t position = -1;
    for (const Kernel::SceneWrapper& entry : levelLoader->Levels) {
        if (entry.world != current.world) {
            continue;
        }
        // The loader keeps a copy of the entry it loaded: the first equal entry is the one.
        if (position < 0 && entry.ix == current.ix && entry.scene == current.scene) {
            position = static_cast<int32_t>(world.size());
        }
        world.push_back(&entry);
    }
    if (!LevelsContainer) {
        return;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(world.size()); ++i) {
        engine::SceneObject* marker =
            runtime().instantiate(LevelMarkerPrefab.name, &LevelsContainer->transform());
        auto* status = marker ? marker->getComponentInChildren<WorldMarker>(true) : nullptr;
        if (!status) {
            engine::Log::error("Views: WorldProgressBarView on '" + sceneObject().name() +
                               "' got no WorldMarker from '" + LevelMarkerPrefab.name + "'");
            return;
        }
        // With position 2 of 5, markers 0 and 1 are finished, 2 is active, 3 and 4 are neither. At
        // -1 both tests fail for every marker, so none is marked.
        status->SetStatus(i == position, i < position);
    }
}

void WorldProgressBarView::ShowWorldIcons(int32_t world) {
    const std::vector<std::string>& icons = levelLoader->WorldIcons;
    // The upper bound is exclusive: with 4 icons, worlds 0 to 3 pass. On a refusal both sprites
    // keep what they showed.
    if (world < 0 || world >= static_cast<int32_t>(icons.size())) {
        engine::Log::error("Views: world " + std::to_string(world) + " has no entry in WorldIcons");
        return;
    }
    const std::string& icon = icons[static_cast<size_t>(world)];
    if (CurrentWorldSprite) {
        CurrentWorldSprite->setSprite(icon);
    }
    if (NextWorldSprite) {
        NextWorldSprite->setSprite(Utils::ListEx::GetNextInLoop(icons, icon));
    }
}

} // namespace Views::WorldProgress
