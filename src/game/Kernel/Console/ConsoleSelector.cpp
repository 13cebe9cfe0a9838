#include "game/Kernel/Console/ConsoleSelector.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace Kernel {

ENGINE_DEFINE_TYPE(ConsoleSelector)

void ConsoleSelector::describe(engine::TypeBuilder<ConsoleSelector>& t) {
    t.field("leftButton", &ConsoleSelector::leftButton);
    t.field("rightButton", &ConsoleSelector::rightButton);
    t.field("actionButton", &ConsoleSelector::actionButton);
    t.field("actionText", &ConsoleSelector::actionText);
}

void ConsoleSelector::Set(const std::string& name) {
    _propertyName = name;
}

void ConsoleSelector::SetValues(const ISelectorList* selector, int32_t index) {
    // Any index other than -1 is stored unchecked; showsChoice guards each later use of it as a
    // subscript.
    if (index != -1) {
        _index = index;
    }
    _list = selector ? selector->Entries() : std::vector<ISelectorList::Entry>{};
    refreshCaption();
}

// The console fills the list right after cloning, so it is in place here.
void ConsoleSelector::OnStart() {
    if (_list.size() < 2) {
        return;
    }
    if (engine::UiButton* left = leftButton.get()) {
        left->clicked.subscribe(this, &ConsoleSelector::onLeft);
    }
    if (engine::UiButton* right = rightButton.get()) {
        right->clicked.subscribe(this, &ConsoleSelector::onRight);
    }
    if (engine::UiButton* action = actionButton.get()) {
        action->clicked.subscribe(this, &ConsoleSelector::onAction);
    }
}

// An index outside the choices (a property holding a value the list lacks) shows no choice name.
void ConsoleSelector::refreshCaption() {
    if (engine::UiText* text = actionText.get()) {
        text->setText(_propertyName + " - " +
                      (showsChoice() ? _list[static_cast<size_t>(_index)].first : ""));
    }
}

void ConsoleSelector::onLeft() {
    const auto count = static_cast<int32_t>(_list.size());
    _index = _index - 1;
    // Wraps to the last choice: with three choices, 0 steps to -1 and becomes 2. A stray index of
    // 7 steps to 6 and also lands on 2.
    if (_index < 0 || _index >= count) {
        _index = count - 1;
    }
    refreshCaption();
}

void ConsoleSelector::onRight() {
    const auto count = static_cast<int32_t>(_list.size());
    _index = _index + 1;
    // With three choices, 2 steps to 3 and becomes 0; a stray -5 also lands on 0.
    if (_index >= count || _index < 0) {
        _index = 0;
    }
    refreshCaption();
}

void ConsoleSelector::onAction() {
    if (actionExecuted.count() > 0 && showsChoice()) {
        // Listeners get the entry's value, not the name shown in the caption.
        actionExecuted.raise(_list[static_cast<size_t>(_index)].second);
    }
}

} // namespace Kernel
