/*
 * Fronts the whole UI kit: OnCreate() resolves the parts into handles, and the public calls then
 * act through those handles. A part absent from the template leaves its handle empty, and calls to
 * it do nothing. Tutorials exclude one another, as do the two result screens, because each show
 * call first hides the group. Button hits hide the result screen and then raise an event for the
 * game to act on.
 */
#include "game/ProtoUI/ProtoUIManager.h"

#include <stdexcept>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace OstrelProtoUI::Core {

namespace {

// The true argument includes inactive objects, so a screen saved switched off in the template is
// still found.
template <class T> engine::Handle<T> findBelow(const engine::SceneObject& root) {
    return engine::Handle<T>(root.getComponentInChildren<T>(true));
}

// Does nothing for an empty handle, so callers need not check which screens exist.
template <class T> void hide(const engine::Handle<T>& screen) {
    if (T* s = screen.get()) {
        s->Hide();
    }
}

// Switches the part's whole scene object, not just the component; null is accepted for a part that
// was not found.
void setActive(engine::Component* part, bool active) {
    if (part) {
        part->sceneObject().setActive(active);
    }
}

} // namespace

ENGINE_DEFINE_TYPE(ProtoUIManager)

void ProtoUIManager::describe(engine::TypeBuilder<ProtoUIManager>& t) {
    t.field("confettiMaterial", &ProtoUIManager::confettiMaterial);
    t.field("onNextLevelEvent", &ProtoUIManager::onNextLevelEvent);
    t.field("onRestartLevelEvent", &ProtoUIManager::onRestartLevelEvent);
    t.field("useCoins", &ProtoUIManager::useCoins);
    t.field("useProgress", &ProtoUIManager::useProgress);
    t.field("useConfetti", &ProtoUIManager::useConfetti);
    t.field("defaultMessageOptions", &ProtoUIManager::defaultMessageOptions);
    t.operation("ShowTutorial", &ProtoUIManager::ShowTutorial, {"type"});
    t.operation("HideTutorial", &ProtoUIManager::HideTutorial);
    t.operation("ShowLevelCompletedScreen", &ProtoUIManager::ShowLevelCompletedScreen, {"level"});
    t.operation("ShowLevelFailedScreen", &ProtoUIManager::ShowLevelFailedScreen, {"reason"});
    t.operation("HideLevelResultScreen", &ProtoUIManager::HideLevelResultScreen);
    t.operation("NextButtonHit", &ProtoUIManager::NextButtonHit);
    t.operation("RestartButtonHit", &ProtoUIManager::RestartButtonHit);
    t.operation("Confetti", &ProtoUIManager::Confetti);
    using ShowFn = void (ProtoUIManager::*)(const std::string&);
    // ShowMessage is overloaded, so the cast picks the one-argument form; the bare name would be
    // ambiguous here.
    t.operation("ShowMessage", static_cast<ShowFn>(&ProtoUIManager::ShowMessage), {"message"});
    t.operation("HideMessage", &ProtoUIManager::HideMessage);
}

ProtoUIManager& ProtoUIManager::Instance() {
    // Searches the current runtime only while the kept handle is empty; a failed search is
    // therefore repeated on the next call.
    if (!_instance) {
        _instance = engine::Handle<ProtoUIManager>(engine::Runtime::current().find<ProtoUIManager>());
    }
    ProtoUIManager* found = _instance.get();
    if (!found) {
        throw std::logic_error(missingMessage);
    }
    return *found;
}

void ProtoUIManager::OnCreate() {
    // Must come first: the steps below work through the handles, and with these still empty they
    // would silently do nothing, leaving screens and tutorials as the template had them.
    findParts();
    HideTutorial();
    HideLevelResultScreen();
    applySwitches();
    applyConfettiMaterial();
}

void ProtoUIManager::findParts() {
    const engine::SceneObject& root = sceneObject();
    _successScreen = findBelow<ScreenSuccess>(root);
    _failScreen = findBelow<ScreenFail>(root);
    _slideTutorial = findBelow<ScreenTutorialSlide>(root);
    _swipeTutorial = findBelow<ScreenTutorialSwipe>(root);
    _swerveTutorial = findBelow<ScreenTutorialSwerve>(root);
    _coinCounter = findBelow<CoinCounter>(root);
    _levelProgress = findBelow<LevelProgress>(root);
    _confetti = findBelow<engine::ParticleSystem>(root);
    _message = findBelow<SimpleMessage>(root);
}

void ProtoUIManager::applySwitches() {
    setActive(_coinCounter.get(), useCoins);
    setActive(_levelProgress.get(), useProgress);
}

// Without a material set, the confetti keeps the ones it was made with.
void ProtoUIManager::applyConfettiMaterial() {
    engine::ParticleSystem* confetti = _confetti.get();
    if (!confetti || !confettiMaterial) {
        return;
    }
    // Confetti may consist of several particle systems, so the material goes to each one found
    // here, inactive ones included.
    for (engine::ParticleSystem* particles :
         confetti->sceneObject().getComponentsInChildren<engine::ParticleSystem>(true)) {
        particles->material = confettiMaterial;
    }
}

void ProtoUIManager::ShowTutorial(TutorialType type) {
    // Runs before the type is checked, so an invalid type also hides the current tutorial before
    // the exception is thrown.
    HideTutorial();
    switch (type) {
    case TutorialType::Slide:
        if (auto* s = _slideTutorial.get()) {
            s->Show();
        }
        return;
    case TutorialType::Swerve:
        if (auto* s = _swerveTutorial.get()) {
            s->Show();
        }
        return;
    case TutorialType::Swipe:
        if (auto* s = _swipeTutorial.get()) {
            s->Show();
        }
        return;
    }
    // Each valid case returns above, even when its screen is missing, so this is reached just for
    // a number that is no TutorialType, such as one cast from an integer.
    throw std::out_of_range("ShowTutorial: argument 'type' is out of range: " +
                            std::to_string(static_cast<int32_t>(type)));
}

void ProtoUIManager::HideTutorial() {
    hide(_slideTutorial);
    hide(_swipeTutorial);
    hide(_swerveTutorial);
}

void ProtoUIManager::ShowLevelCompletedScreen(int level) {
    // Clears a fail screen still showing, so that the two results never overlap.
    HideLevelResultScreen();
    if (ScreenSuccess* screen = _successScreen.get()) {
        screen->Show(level);
    }
    // The switch governs this automatic burst; a direct call of Confetti() plays regardless of it.
    if (useConfetti) {
        Confetti();
    }
}

void ProtoUIManager::ShowLevelFailedScreen(const std::string& reason) {
    HideLevelResultScreen();
    if (ScreenFail* screen = _failScreen.get()) {
        screen->Show(reason);
    }
}

void ProtoUIManager::HideLevelResultScreen() {
    hide(_failScreen);
    hide(_successScreen);
}

void ProtoUIManager::NextButtonHit() {
    // Hidden before the event is raised, so a result screen that a listener shows in response is
    // not hidden again.
    HideLevelResultScreen();
    onNextLevelEvent.raise();
}

void ProtoUIManager::RestartButtonHit() {
    // Same order as in NextButtonHit(), for the same reason.
    HideLevelResultScreen();
    onRestartLevelEvent.raise();
}

void ProtoUIManager::Confetti() {
    engine::ParticleSystem* confetti = _confetti.get();
    if (!confetti) {
        return;
    }
    // Placed in front of the camera in the template, it stays in view wherever the camera has gone.
    if (engine::Camera* camera = engine::Camera::main(runtime())) {
        confetti->transform().setParent(&camera->transform(), false);
    }
    // Without a main camera it still plays, from wherever it is currently attached.
    confetti->play();
}

void ProtoUIManager::ShowMessage(const std::string& message) {
    // Defaults: no time limit (-1), vertical alignment 0.5 and the manager's own font options.
    ShowMessage(message, -1.0f, 0.5f, defaultMessageOptions);
}

void ProtoUIManager::ShowMessage(const std::string& message, float duration) {
    ShowMessage(message, duration, 0.5f, defaultMessageOptions);
}

void ProtoUIManager::ShowMessage(const std::string& message, float duration, float verticalAlignment) {
    ShowMessage(message, duration, verticalAlignment, defaultMessageOptions);
}

void ProtoUIManager::ShowMessage(const std::string& message, float duration, float verticalAlignment,
                                 const ProtoUIFontOptions& options) {
    // The other overloads all end here; without a message line the call is dropped.
    if (SimpleMessage* line = _message.get()) {
        line->Show(message, duration, verticalAlignment, options);
    }
}

void ProtoUIManager::ShowMessage(const std::string& message, const ProtoUIFontOptions& options) {
    ShowMessage(message, -1.0f, 0.5f, options);
}

void ProtoUIManager::ShowMessage(const std::string& message, float verticalAlignment,
                                 const ProtoUIFontOptions& options) {
    // In this overload the number is the alignment, not the duration: ShowMessage(text, 0.2f,
    // options) places the line at 0.2 and keeps it until hidden, while ShowMessage(text, 0.2f)
    // shows it for 0.2 seconds.
    ShowMessage(message, -1.0f, verticalAlignment, options);
}

void ProtoUIManager::HideMessage() {
    if (SimpleMessage* line = _message.get()) {
        line->Hide();
    }
}

} // namespace OstrelProtoUI::Core
