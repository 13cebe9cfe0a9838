/*
 * Shows the model's progress as a fill with a marker on its edge, and the level as two numbers.
 * Progress events go to SetValue, which either drops the fill or runs a tween whose steps pass
 * through SetValueNow, the one place that moves the marker. State events reset the bar when Game
 * begins, and level events rewrite the numbers.
 */
#include "game/Views/WorldProgress/HyperProgressBar.h"

#include <string>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"
#include "game/Utils/FloatEx.h"

namespace Views::WorldProgress {

ENGINE_DEFINE_TYPE(HyperProgressBar)

void HyperProgressBar::describe(engine::TypeBuilder<HyperProgressBar>& t) {
    t.field("ValueSprite", &HyperProgressBar::ValueSprite);
    t.field("VerticalSprite", &HyperProgressBar::VerticalSprite);
    t.field("CurrentLevelText", &HyperProgressBar::CurrentLevelText);
    t.field("NextLevelText", &HyperProgressBar::NextLevelText);
    t.field("verticalStartPos", &HyperProgressBar::verticalStartPos,
            engine::FieldFlag::Private | engine::FieldFlag::ReadOnly);
    t.operation("SetValue", &HyperProgressBar::SetValue, {"value"});
    t.operation("SetValueNow", &HyperProgressBar::SetValueNow, {"value"});
    t.operation("SetLevel", &HyperProgressBar::SetLevel, {"level"});
}

void HyperProgressBar::OnStart() {
    if (VerticalSprite) {
        // Recorded before the first SetValueNow, which takes the marker's y and z from it.
        verticalStartPos = VerticalSprite->transform().localPosition();
    }
    SetValueNow(0.0f);
    if (GameModel) {
        SetLevel(GameModel->Level);
        GameModel->ProgressChangedEvent.subscribe(this, &HyperProgressBar::GameModelOnProgressChangedEvent);
        // This start replaces the base's, so the state subscription has to be made here.
        SubscribeStateChanged();
        GameModel->LevelChangedEvent.subscribe(this, &HyperProgressBar::GameModelOnLevelChangedEvent);
    }
}

void HyperProgressBar::OnDestroy() {
    if (GameModel) {
        GameModel->ProgressChangedEvent.unsubscribe(this, &HyperProgressBar::GameModelOnProgressChangedEvent);
        UnsubscribeStateChanged();
        GameModel->LevelChangedEvent.unsubscribe(this, &HyperProgressBar::GameModelOnLevelChangedEvent);
    }
}

bool HyperProgressBar::ShowsIn(Models::GameState state) const {
    return state == Models::GameState::Game;
}

// The bar starts every level empty, so it is reset before it shows.
void HyperProgressBar::GameModelStateChangedEvent() {
    // The base subscribes its own handler, but that method is virtual, so the event arrives at
    // this override.
    if (GameModel && ShowsIn(GameModel->State)) {
        SetValueNow(0.0f);
        Show();
    } else {
        Hide();
    }
}

void HyperProgressBar::GameModelOnProgressChangedEvent() {
    if (GameModel) {
        SetValue(GameModel->Progress);
    }
}

void HyperProgressBar::GameModelOnLevelChangedEvent() {
    if (GameModel) {
        SetLevel(GameModel->Level);
    }
}

void HyperProgressBar::SetValueNow(float value) {
    if (!ValueSprite) {
        return;
    }
    ValueSprite->setFillAmount(value);
    if (VerticalSprite) {
        const engine::UiRect* rect = ValueSprite->rectTransform();
        const float w = rect ? rect->width() : 0.0f;
        // Places the marker relative to the bar's middle. For a width of 200, a value of 0 gives
        // -100, 0.25 gives -50 and 1 gives 100.
        const float x = Utils::FloatEx::Remap(value, 0.0f, 1.0f, -w * 0.5f, w * 0.5f, true);
        VerticalSprite->transform().setLocalPosition({x, verticalStartPos.y, verticalStartPos.z});
    }
}

// Rising progress fills over 0.2 s; falling progress drops at once and leaves the marker to the next
// SetValueNow, which entering Game provides.
void HyperProgressBar::SetValue(float value) {
    // Stopped first, so that an older tween does not go on writing its values over the new one.
    tween.kill();
    tween = engine::Tween();
    if (!ValueSprite) {
        return;
    }
    // Read from the fill as drawn, not from the last target. If a rise from 0.2 to 0.6 is cut off
    // at 0.35, the next one carries on from 0.35 without a jump.
    const float current = ValueSprite->fillAmount();
    if (value < current) {
        ValueSprite->setFillAmount(value);
        return;
    }
    // The callback holds a handle instead of a bare this and tests it at each step, since the bar
    // may be destroyed while the tween runs.
    engine::Handle<HyperProgressBar> self(this);
    tween = engine::Tweens::of(runtime()).value(current, value, 0.2f, [self](float v) {
        if (self) {
            self->SetValueNow(v);
        }
    });
}

void HyperProgressBar::SetLevel(int32_t level) {
    if (CurrentLevelText) {
        // The level index counts from 0, so index 0 reads as 1 here and 2 as the next level.
        CurrentLevelText->setText(std::to_string(level + 1));
    }
    if (NextLevelText) {
        NextLevelText->setText(std::to_string(level + 2));
    }
}

} // namespace Views::WorldProgress
