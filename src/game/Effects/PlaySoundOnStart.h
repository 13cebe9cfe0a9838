#pragma once

#include "engine/core/objects/Component.h"

namespace Effects {

// Plays the AudioSource on its object once, before its first frame: the sound of an effect that is
// cloned into the scene (an explosion). Without a source (or its clip) it stays silent and says so once.
class PlaySoundOnStart : public engine::Component {
    ENGINE_TYPE(PlaySoundOnStart, engine::Component)

public:
    void OnStart() override;

private:
    static void describe(engine::TypeBuilder<PlaySoundOnStart>& t);
};

} // namespace Effects
