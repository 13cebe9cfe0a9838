#include "game/Kernel/Console/HyperConsole.h"

#include <algorithm>

#include "engine/core/base/GuardedCall.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldTraits.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/reflection/ValueCodec.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "game/Kernel/Console/ConsoleSelector.h"
#include "game/Kernel/Console/ConsoleSlider.h"
#include "game/Kernel/Console/MethodInfoCache.h"
#include "game/Kernel/Console/PropertyInfoCache.h"

namespace Kernel {

namespace {

// Leaves the answer to a failed conversion to the caller: a slider is given up, while a selector
// starts from 0.
template <class N> std::optional<N> numberOf(const engine::Value& value) {
    N out{};
    if (engine::numberFromValue(value, out)) {
        return out;
    }
    return std::nullopt;
}

} // namespace

// Invisible but clickable until the console is opened.
void HyperConsole::OnCreate() {
    setButtonAlpha(0.0f);
}

// The container is hidden whatever Enabled says, because consoleVisible starts as false and Show()
// flips that flag before applying it; the two have to start out equal.
void HyperConsole::OnStart() {
    if (engine::Canvas* canvas = ConsoleCanvas.get()) {
        canvas->sceneObject().setActive(Enabled);
    }
    if (engine::SceneObject* container = Container.get()) {
        container->setActive(false);
    } else if (Enabled) {
        engine::Log::warning("Console: no Container set on '" + sceneObject().name() + "'");
    }
    if (Enabled) {
        findAllCommands();
    }
}

// `scanned` covers a console whose Enabled is switched on after OnStart(): no commands were
// collected, so there is nothing to refresh or run.
void HyperConsole::OnUpdate() {
    if (!Enabled || !scanned) {
        return;
    }
    // Captions come before shortcuts, so the effect of a key press shows in a caption from the
    // next frame on.
    if (inited) {
        refreshLabels();
    }
    runShortcuts();
}

void HyperConsole::Show() {
    if (!Enabled || !sceneObject().activeInHierarchy()) {
        return;
    }
    consoleVisible = !consoleVisible;
    // The canvas is set active on closing too; hiding the widgets is the container's part.
    if (engine::Canvas* canvas = ConsoleCanvas.get()) {
        canvas->sceneObject().setActive(true);
    }
    if (engine::SceneObject* container = Container.get()) {
        container->setActive(consoleVisible);
    }
    setButtonAlpha(consoleVisible ? 1.0f : 0.0f);
    if (consoleVisible) {
        turnButton();
    }
    // Building is tried once: the flag is set even when buildWidgets() finds no container. It also
    // starts the caption refresh in OnUpdate().
    if (!inited) {
        buildWidgets();
        inited = true;
    }
}

void HyperConsole::setButtonAlpha(float alpha) {
    if (engine::UiImage* view = ActivateButtonView.get()) {
        view->setAlpha(alpha);
    }
}

// Half a turn with a bounce at the end, from upright, however far the last one had got.
void HyperConsole::turnButton() {
    engine::UiImage* view = ActivateButtonView.get();
    if (!view) {
        return;
    }
    engine::Transform& button = view->transform();
    engine::Tweens& tweens = engine::Tweens::of(runtime());
    // Closing does not stop a turn, so reopening within its 2 seconds finds one still running. It
    // is killed before the reset, or it would go on writing its own angles over the new ones.
    tweens.killAll(button);
    button.setLocalEulerAngles(glm::vec3(0.0f));
    tweens.rotateLocalTo(button, glm::vec3(0.0f, 0.0f, -180.0f), turnDuration)
        .setEase(engine::Ease::OutBounce);
}

// Captions a script mapped before the first opening are kept; a widget's own caption replaces the
// mapping of its command.
void HyperConsole::buildWidgets() {
    engine::SceneObject* container = Container.get();
    if (!container) {
        engine::Log::warning("Console: no Container set on '" + sceneObject().name() + "'; no widgets built");
        return;
    }
    // Cache order is also screen order, since each clone is placed below the ones built before it.
    for (const auto& command : cache) {
        switch (command->Command->Type()) {
        case ConsoleInputType::Button:
            buildButton(*command, *container);
            break;
        case ConsoleInputType::Slider:
            buildSlider(*command, *container);
            break;
        case ConsoleInputType::Selector:
            buildSelector(*command, *container);
            break;
        }
    }
}

engine::SceneObject* HyperConsole::cloneUnder(const engine::AssetRef<engine::AssetKind::Template>& widget,
                                              engine::SceneObject& container,
                                              const CommandInfoCache& command) {
    // An empty template reference and a failed instantiation both end as null and share the
    // warning below.
    engine::SceneObject* clone =
        widget.empty() ? nullptr : runtime().instantiate(widget.name, &container.transform());
    if (!clone) {
        engine::Log::warning("Console: no widget for '" + command.Name + "': template '" + widget.name +
                             "' cannot be built");
        return nullptr;
    }
    // Named after its command, so a script or a test finds the widget of "Win level" by that name.
    clone->setName(command.Name);
    // One column from the container's top, in command order.
    if (engine::UiRect* rect = clone->getComponent<engine::UiRect>()) {
        // The anchor is taken before the height is added. With two widgets 80 units high, the
        // first sits at 0 and the second at -92 (80 plus the gap of 12), and columnHeight ends at
        // 184. A clone without a UiRect takes no room in the column.
        rect->setAnchoredPosition({0.0f, -columnHeight});
        columnHeight += rect->sizeDelta.y + widgetGap;
    }
    return clone;
}

void HyperConsole::buildButton(CommandInfoCache& command, engine::SceneObject& container) {
    engine::SceneObject* clone = cloneUnder(ConsoleButton, container, command);
    if (!clone) {
        return;
    }
    if (engine::UiText* caption = clone->getComponentInChildren<engine::UiText>(true)) {
        caption->setText(command.Name);
        if (command.IsLabel()) {
            // The writer stays in `labels` for as long as the console lives, which can be longer
            // than the widget. A handle turns null when the text is destroyed, where a raw pointer
            // would dangle.
            engine::Handle<engine::UiText> label(caption);
            MapLabel(command, [label](const std::string& text) {
                if (engine::UiText* shown = label.get()) {
                    shown->setText(text);
                }
            });
        }
    }
    if (engine::UiButton* button = clone->getComponentInChildren<engine::UiButton>(true)) {
        // The cache owns each command through a unique_ptr, so this address holds even if the
        // vector reallocates; it ends when findAllCommands() clears the cache.
        CommandInfoCache* run = &command;
        button->clicked.subscribe(this, tagOf(command), [this, run] { invoke(*run); });
    }
}

void HyperConsole::buildSlider(CommandInfoCache& command, engine::SceneObject& container) {
    engine::SceneObject* clone = cloneUnder(ConsoleSlider, container, command);
    // The type needs its namespace here because the template member ConsoleSlider hides the plain
    // name inside this class.
    auto* widget = clone ? clone->getComponentInChildren<Kernel::ConsoleSlider>(true) : nullptr;
    if (!widget) {
        return;
    }
    const std::optional<float> current = numberOf<float>(command.GetValue());
    if (!current) {
        engine::Log::warning("Console: slider '" + command.Name + "' does not read as a number");
        return;
    }
    const float minValue = command.Command->MinValue();
    const float maxValue = command.Command->MaxValue();
    // Both calls come before the subscription below, so filling in the widget cannot write to the
    // property through the handler.
    widget->Set(command.Name, *current, minValue, maxValue);
    widget->SetValue(*current);
    engine::UiSlider* slider = widget->Slider.get();
    if (!slider) {
        return;
    }
    engine::Handle<Kernel::ConsoleSlider> shown(widget);
    CommandInfoCache* property = &command;
    // One drag step goes to the widget, then to the property, then back to the text by way of a
    // fresh read. If that read gives no number, the text falls back to the value asked for.
    slider->valueChanged.subscribe(this, tagOf(command), [shown, property, minValue, maxValue](float x) {
        Kernel::ConsoleSlider* w = shown.get();
        if (!w) {
            return;
        }
        w->SetValue(x);
        property->SetValue(engine::Value(x));
        // The text shows what the property holds now, which may differ from what was asked.
        w->Set(property->Name, numberOf<float>(property->GetValue()).value_or(x), minValue, maxValue);
    });
}

void HyperConsole::buildSelector(CommandInfoCache& command, engine::SceneObject& container) {
    engine::SceneObject* clone = cloneUnder(ConsoleSelector, container, command);
    auto* widget = clone ? clone->getComponentInChildren<Kernel::ConsoleSelector>(true) : nullptr;
    // GetSelectorValues() belongs to PropertyInfoCache, not to the base. The scan makes the other
    // kind of command for button marks alone, so a selector command passes this cast.
    auto* property = dynamic_cast<PropertyInfoCache*>(&command);
    if (!widget || !property) {
        return;
    }
    widget->Set(command.Name);
    const std::shared_ptr<const ISelectorList> choices = property->GetSelectorValues();
    // The list pointer may be null, when the owner has no such operation or it returned something
    // else. A property that does not read as a number counts as 0 here.
    widget->SetValues(choices.get(), numberOf<int32_t>(command.GetValue()).value_or(0));
    widget->actionExecuted.subscribe(this, tagOf(command),
                                     [property](const engine::Value& value) { property->SetValue(value); });
}

// Compares addresses, since captions can repeat. The third command gets tag 2; a command from
// elsewhere would get the size of the cache.
int HyperConsole::tagOf(const CommandInfoCache& command) const {
    const auto found =
        std::find_if(cache.begin(), cache.end(), [&command](const auto& c) { return c.get() == &command; });
    return static_cast<int>(found - cache.begin());
}

bool HyperConsole::RunCommand(std::string_view name) {
    if (!Enabled) {
        engine::Log::warning("Console: not enabled; '" + std::string(name) + "' not run");
        return false;
    }
    // Captions need not be unique: the first button of that name whose component still exists runs.
    bool gone = false;
    for (const auto& command : cache) {
        if (command->Name != name) {
            continue;
        }
        // A slider or selector of this name ends the search at once, even if a button with the
        // same caption comes later.
        if (command->Command->Type() != ConsoleInputType::Button) {
            engine::Log::warning("Console: '" + command->Name + "' is not a button; set its value instead");
            return false;
        }
        // A command whose component is gone is passed over, not reported yet. If two components
        // offer "Win level" and the first was destroyed, the second one runs and no warning is
        // logged.
        if (command->HasOwner()) {
            return invoke(*command);
        }
        gone = true;
    }
    engine::Log::warning(gone ? "Console: '" + std::string(name) + "' not run: its component no longer exists"
                              : "Console: no command named '" + std::string(name) + "'");
    return false;
}

// Names and keys are copied, so the result does not depend on the cache afterwards.
std::vector<HyperConsole::Listing> HyperConsole::ListCommands() const {
    std::vector<Listing> out;
    out.reserve(cache.size());
    for (const auto& command : cache) {
        out.push_back({command->Name, command->Command->Key(), command->Command->Type()});
    }
    return out;
}

// The command is looked up by address, which also yields the non-const pointer that `labels` needs
// from a const argument.
void HyperConsole::MapLabel(const CommandInfoCache& command, LabelWriter write) {
    auto owned =
        std::find_if(cache.begin(), cache.end(), [&command](const auto& c) { return c.get() == &command; });
    if (owned == cache.end()) {
        engine::Log::warning("Console: '" + command.Name +
                             "' is not a command of this console; no caption mapped");
        return;
    }
    // A remapped command keeps its place in the list, so the refresh order does not change; just
    // the writer is replaced.
    for (auto& [mapped, writer] : labels) {
        if (mapped == owned->get()) {
            writer = std::move(write);
            return;
        }
    }
    labels.emplace_back(owned->get(), std::move(write));
}

// Clearing destroys the command objects while `labels` and the widget handlers keep their
// pointers, so this has to run before anything is mapped or built. OnStart() is the one caller.
// Components created after the scan get no commands.
void HyperConsole::findAllCommands() {
    cache.clear();
    for (engine::Component* component : runtime().findAll<engine::Component>()) {
        addCommandsOf(*component);
    }
    scanned = true;
    engine::Log::info("Console: " + std::to_string(cache.size()) + " commands");
}

// Operations first, then properties; each list goes base type first, in declaration order. Stored fields
// are never listed, whatever their mark.
void HyperConsole::addCommandsOf(engine::Component& component) {
    const engine::TypeInfo& type = component.typeInfo();
    for (const engine::OperationInfo* op : type.allOperations()) {
        const ConsoleCommand* mark = op->attribute<ConsoleCommand>();
        // A button runs without arguments; an operation that needs some cannot be one.
        if (mark && mark->Type() == ConsoleInputType::Button && op->invoke) {
            cache.push_back(std::make_unique<MethodInfoCache>(*op, *mark, component));
        }
    }
    for (const engine::FieldInfo* entry : type.allFields()) {
        const ConsoleCommand* mark = entry->attribute<ConsoleCommand>();
        // A button mark on a property is dropped here, just as a slider or selector mark on an
        // operation is dropped above.
        if (mark && entry->has(engine::FieldFlag::Property) && mark->Type() != ConsoleInputType::Button) {
            cache.push_back(std::make_unique<PropertyInfoCache>(*entry, *mark, component));
        }
    }
}

// For a button with a result, GetValue() runs the operation itself. Such an operation is therefore
// called once per frame from the first opening on, besides its clicks, and has to tolerate that.
// Each caption has its own guard, so a throwing one does not stop the rest.
void HyperConsole::refreshLabels() {
    for (const auto& label : labels) {
        const auto& command = label.first;
        const auto& write = label.second;
        engine::GuardedCall::run(
            "Console: caption of '" + command->Name + "'", command->Owner.get(),
            [&command, &write] { write(engine::ValueCodec::toText(command->GetValue())); });
    }
}

void HyperConsole::runShortcuts() {
    engine::Input& input = engine::Input::of(runtime());
    for (const auto& command : cache) {
        const std::optional<std::string>& key = command->Command->Key();
        // Commands sharing a key all run on the same press, in cache order.
        if (key && input.keyPressed(*key)) {
            invoke(*command);
        }
    }
}

// A button whose owner has vanished logs that and returns without throwing, which the guard does
// not count as a failure; RunCommand() therefore tests HasOwner() before coming here.
bool HyperConsole::invoke(CommandInfoCache& command) {
    return engine::GuardedCall::run("Console: '" + command.Name + "'", command.Owner.get(),
                                    [&command] { command.Invoke(); });
}

ENGINE_DEFINE_TYPE(HyperConsole)

void HyperConsole::describe(engine::TypeBuilder<HyperConsole>& t) {
    t.field("Enabled", &HyperConsole::Enabled);
    t.field("ConsoleCanvas", &HyperConsole::ConsoleCanvas);
    t.field("Container", &HyperConsole::Container);
    t.field("ActivateButtonView", &HyperConsole::ActivateButtonView);
    t.field("ConsoleButton", &HyperConsole::ConsoleButton);
    t.field("ConsoleSlider", &HyperConsole::ConsoleSlider);
    t.field("ConsoleSelector", &HyperConsole::ConsoleSelector);
    t.operation("Show", &HyperConsole::Show);
}

} // namespace Kernel
