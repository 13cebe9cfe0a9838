#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/objects/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/Views/HyperView.h"

namespace Views::WorldProgress {

// The level progress bar, visible in Game: the model's progress as a filled bar with a marker riding on
// its edge, between the current and the next level number. Rising progress fills smoothly; falling
// progress drops at once.
class HyperProgressBar : public HyperView {
    ENGINE_TYPE(HyperProgressBar, Views::HyperView)

public:
    // Its fill amount is the progress.
    engine::Handle<engine::UiImage> ValueSprite;
    // The marker moving along the bar.
    engine::Handle<engine::UiImage> VerticalSprite;
    engine::Handle<engine::UiText> CurrentLevelText;
    engine::Handle<engine::UiText> NextLevelText;

    // Records the marker's start, resets the bar and the level numbers, then subscribes to the progress,
    // state and level events, in that order.
    void OnStart() override;
    // Unsubscribes from the same three, in the same order.
    void OnDestroy() override;

    // Animated change of the bar.
    void SetValue(float value);
    // Immediate change of the bar and its marker.
    void SetValueNow(float value);
    // The two level numbers for the level index.
    void SetLevel(int32_t level);

    // Entering Game resets the bar to 0 before it shows; any other state only hides it.
    void GameModelStateChangedEvent() override;
    void GameModelOnProgressChangedEvent();
    void GameModelOnLevelChangedEvent();

    static void describe(engine::TypeBuilder<HyperProgressBar>& t);

protected:
    bool ShowsIn(Models::GameState state) const override;

private:
    // The marker's local position when the bar started; it moves only along x.
    glm::vec3 verticalStartPos{0.0f};
    // The running fill tween, if any.
    engine::Tween tween;
};

} // namespace Views::WorldProgress
