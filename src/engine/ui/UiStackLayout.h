#pragma once

#include <cstdint>

#include "engine/core/objects/Component.h"
#include "engine/core/reflection/EnumInfo.h"

namespace engine {

enum class StackAxis : int32_t { Horizontal = 0, Vertical = 1 };
ENGINE_ENUM(StackAxis, {"Horizontal", 0}, {"Vertical", 1})

// Lines up the active children of its element one after another, for lists whose items are cloned at
// run time (level markers, paginator marks, console widgets). Horizontal: left to right, the row centred
// in the element; vertical: top to bottom from `padding` below the element's top edge. Each child keeps
// its own size (its `sizeDelta`) and is centred across the axis; `spacing` lies between neighbours.
// Children are placed every frame before drawing (late update), and only written when they move.
class UiStackLayout : public Component {
    ENGINE_TYPE(UiStackLayout, Component)

public:
    StackAxis axis = StackAxis::Horizontal;
    float spacing = 0.0f;
    float padding = 0.0f;

    // Places the children now (also what every late update does).
    void arrange();

    void OnLateUpdate() override;

private:
    static void describe(TypeBuilder<UiStackLayout>& t);
};

} // namespace engine
