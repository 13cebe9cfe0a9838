#pragma once

namespace engine {
class Runtime;
} // namespace engine

namespace game {

// Registers the frame systems of every engine layer the game uses, once, in the layers' order: input,
// physics, tweens, animation, audio, render, UI, then the phone services (haptics, ad network,
// analytics network), and last the autoplay bot (off until asked for). The program, the game boot,
// scene-level tests and benches all register through here, so every run has the same systems in the same
// order. The audio device opens here, at boot.
void registerSystems(engine::Runtime& runtime);

} // namespace game
