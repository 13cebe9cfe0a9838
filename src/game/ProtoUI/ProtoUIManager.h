#pragma once

#include <string>

#include "engine/core/objects/BoundEvent.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/ProtoUI/CoinCounter.h"
#include "game/ProtoUI/LevelProgress.h"
#include "game/ProtoUI/ProtoUIFontOptions.h"
#include "game/ProtoUI/ScreenFail.h"
#include "game/ProtoUI/ScreenSuccess.h"
#include "game/ProtoUI/ScreenTutorialSlide.h"
#include "game/ProtoUI/ScreenTutorialSwerve.h"
#include "game/ProtoUI/ScreenTutorialSwipe.h"
#include "game/ProtoUI/SimpleMessage.h"
#include "game/ProtoUI/TutorialType.h"

namespace OstrelProtoUI::Core {

// The prototype UI kit's one manager, placed once in a scene from its template: result screens, control
// tutorials, coin counter, level progress, confetti and a message line, one call each. On creation it
// finds its parts among its descendants (inactive ones too), hides the screens and tutorials, shows the
// coin counter and level progress as `useCoins` and `useProgress` say, and gives the confetti its material.
class ProtoUIManager : public engine::Component {
    ENGINE_TYPE(ProtoUIManager, engine::Component)

public:
    static constexpr const char* missingMessage = "You need to place 'ProtoUIManager' prefab into scene";

    engine::Material* confettiMaterial = nullptr;
    // Raised by the next and restart buttons of the result screens.
    engine::BoundEvent onNextLevelEvent;
    engine::BoundEvent onRestartLevelEvent;
    bool useCoins = true;
    bool useProgress = true;
    bool useConfetti = true;
    ProtoUIFontOptions defaultMessageOptions;

    // The manager of the loaded scenes, found once and kept; throws std::logic_error (missingMessage)
    // when there is none.
    static ProtoUIManager& Instance();
    CoinCounter* Coins() const { return _coinCounter.get(); }
    LevelProgress* Progress() const { return _levelProgress.get(); }

    // Shows one tutorial, hiding the others; throws std::out_of_range for a value outside TutorialType.
    void ShowTutorial(TutorialType type);
    void HideTutorial();

    void ShowLevelCompletedScreen(int level);
    void ShowLevelFailedScreen(const std::string& reason);
    void HideLevelResultScreen();
    void NextButtonHit();
    void RestartButtonHit();
    // Moves the confetti under the main camera (keeping its local placement) and plays it.
    void Confetti();

    // A duration of -1 (or any value not above 0) keeps the message until HideMessage().
    void ShowMessage(const std::string& message);
    void ShowMessage(const std::string& message, float duration);
    void ShowMessage(const std::string& message, float duration, float verticalAlignment);
    void ShowMessage(const std::string& message, float duration, float verticalAlignment,
                     const ProtoUIFontOptions& options);
    void ShowMessage(const std::string& message, const ProtoUIFontOptions& options);
    void ShowMessage(const std::string& message, float verticalAlignment, const ProtoUIFontOptions& options);
    void HideMessage();

    void OnCreate() override;

private:
    static void describe(engine::TypeBuilder<ProtoUIManager>& t);
    void findParts();
    void applySwitches();
    void applyConfettiMaterial();

    static inline engine::Handle<ProtoUIManager> _instance;

    engine::Handle<ScreenFail> _failScreen;
    engine::Handle<ScreenSuccess> _successScreen;
    engine::Handle<ScreenTutorialSlide> _slideTutorial;
    engine::Handle<ScreenTutorialSwipe> _swipeTutorial;
    engine::Handle<ScreenTutorialSwerve> _swerveTutorial;
    engine::Handle<CoinCounter> _coinCounter;
    engine::Handle<LevelProgress> _levelProgress;
    engine::Handle<engine::ParticleSystem> _confetti;
    engine::Handle<SimpleMessage> _message;
};

} // namespace OstrelProtoUI::Core
