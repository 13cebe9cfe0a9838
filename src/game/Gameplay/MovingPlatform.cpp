#include "game/Gameplay/MovingPlatform.h"

#include <cmath>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Gameplay {

void MovingPlatform::OnStart() {
    start_ = transform().localPosition();
    elapsed_ = 0.0;
}

void MovingPlatform::OnPhysicsStep() {
    if (!(period > 0.0f)) {
        return;
    }
    elapsed_ += runtime().time().fixedDeltaTime();
    // 0 at the start, 1 at the far end half a period later; the cosine gives zero speed at both ends.
    const double phase = std::fmod(elapsed_, static_cast<double>(period)) / period;
    const float along = static_cast<float>(0.5 - 0.5 * std::cos(phase * 2.0 * 3.14159265358979323846));
    transform().setLocalPosition(start_ + offset * along);
}

ENGINE_DEFINE_TYPE(MovingPlatform)

void MovingPlatform::describe(engine::TypeBuilder<MovingPlatform>& t) {
    t.field("offset", &MovingPlatform::offset).field("period", &MovingPlatform::period);
}

} // namespace Gameplay
