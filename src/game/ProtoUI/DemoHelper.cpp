/*
 * Forwards parameterless or one-string operations to the kit's manager with fixed arguments, so
 * that a button can trigger them. Each call looks the manager up through Instance(), which throws
 * when the scene has none.
 */
#include "game/ProtoUI/DemoHelper.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "game/ProtoUI/ProtoUIManager.h"

using OstrelProtoUI::Core::ProtoUIManager;
using OstrelProtoUI::Core::TutorialType;

ENGINE_DEFINE_TYPE(DemoHelper)

void DemoHelper::describe(engine::TypeBuilder<DemoHelper>& t) {
    t.operation("ShowMessageAlways", &DemoHelper::ShowMessageAlways, {"message"});
    t.operation("ShowMessage2s", &DemoHelper::ShowMessage2s, {"message"});
    t.operation("ShowSlideTutorial", &DemoHelper::ShowSlideTutorial);
    t.operation("ShowSwipeTutorial", &DemoHelper::ShowSwipeTutorial);
    t.operation("ShowSwerveTutorial", &DemoHelper::ShowSwerveTutorial);
}

void DemoHelper::ShowMessageAlways(const std::string& message) {
    // The negative duration keeps the message up until HideMessage(); 0.2 is the vertical
    // alignment, and the font options are the manager's defaults.
    ProtoUIManager::Instance().ShowMessage(message, -1.0f, 0.2f);
}

void DemoHelper::ShowMessage2s(const std::string& message) {
    // Same placement as ShowMessageAlways, but with a duration of 2 seconds.
    ProtoUIManager::Instance().ShowMessage(message, 2.0f, 0.2f);
}

void DemoHelper::ShowSlideTutorial() {
    ProtoUIManager::Instance().ShowTutorial(TutorialType::Slide);
}

void DemoHelper::ShowSwipeTutorial() {
    ProtoUIManager::Instance().ShowTutorial(TutorialType::Swipe);
}

void DemoHelper::ShowSwerveTutorial() {
    ProtoUIManager::Instance().ShowTutorial(TutorialType::Swerve);
}
