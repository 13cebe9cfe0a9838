#include "engine/render/FollowCamera.h"

namespace engine {

void FollowCamera::describe(TypeBuilder<FollowCamera>& t) {
    t.field("target", &FollowCamera::target)
        .field("offset", &FollowCamera::offset)
        .field("lookAtOffset", &FollowCamera::lookAtOffset)
        .field("positionDamping", &FollowCamera::positionDamping)
        .field("rotationDamping", &FollowCamera::rotationDamping)
        .field("lookAhead", &FollowCamera::lookAhead)
        .field("followYaw", &FollowCamera::followYaw);
}

void FollowCamera::snap() {}

void FollowCamera::OnStart() {}

void FollowCamera::OnLateUpdate() {}

} // namespace engine
