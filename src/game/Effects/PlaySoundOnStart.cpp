/*
 * Starts the sound source found on the same object, or logs a warning that names the object.
 */
#include "game/Effects/PlaySoundOnStart.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/base/Log.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Effects {

ENGINE_DEFINE_TYPE(PlaySoundOnStart)

void PlaySoundOnStart::describe(engine::TypeBuilder<PlaySoundOnStart>& /*t*/) {}

void PlaySoundOnStart::OnStart() {
    auto* source = sceneObject().getComponent<engine::AudioSource>();
    // The null test must come first, because the clip is read through source.
    if (!source || !source->clip) {
        engine::Log::warning("PlaySoundOnStart: '" + sceneObject().name() +
                             "' has no AudioSource with a clip");
        return;
    }
    source->play();
}

} // namespace Effects
