#pragma once

#include <string>

#include "engine/core/objects/Component.h"

// Demo calls of the prototype UI kit for buttons wired in data; each goes to ProtoUIManager::Instance().
class DemoHelper : public engine::Component {
    ENGINE_TYPE(DemoHelper, engine::Component)

public:
    void ShowMessageAlways(const std::string& message);
    void ShowMessage2s(const std::string& message);
    void ShowSlideTutorial();
    void ShowSwipeTutorial();
    void ShowSwerveTutorial();

private:
    static void describe(engine::TypeBuilder<DemoHelper>& t);
};
