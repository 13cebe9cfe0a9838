#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/Event.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/reflection/Value.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/Kernel/Console/ISelectorList.h"

namespace Kernel {

// The console's widget for a choice property: left and right step through the choices, the action
// button (captioned "<property> - <choice>") applies the one shown through `actionExecuted`. With fewer
// than two choices at its first frame none of the buttons is wired.
class ConsoleSelector : public engine::Component {
    ENGINE_TYPE(ConsoleSelector, engine::Component)

public:
    engine::Handle<engine::UiButton> leftButton;
    engine::Handle<engine::UiButton> rightButton;
    engine::Handle<engine::UiButton> actionButton;
    engine::Handle<engine::UiText> actionText;

    // Raised with the value of the shown choice when the action button applies it.
    engine::Event<engine::Value> actionExecuted{"Console: selector action"};

    void Set(const std::string& name);
    // Copies the choices (none for a null list) and shows entry `index`; -1 keeps the index in use.
    void SetValues(const ISelectorList* selector, int32_t index = 0);

    int32_t Index() const { return _index; }
    const std::vector<ISelectorList::Entry>& Choices() const { return _list; }

    void OnStart() override;

private:
    static void describe(engine::TypeBuilder<ConsoleSelector>& t);
    void refreshCaption();
    void onLeft();
    void onRight();
    void onAction();
    bool showsChoice() const { return _index >= 0 && static_cast<size_t>(_index) < _list.size(); }

    int32_t _index = 0;
    std::vector<ISelectorList::Entry> _list;
    std::string _propertyName;
};

} // namespace Kernel
