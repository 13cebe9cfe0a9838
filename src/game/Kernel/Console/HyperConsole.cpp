#include "game/Kernel/Console/HyperConsole.h"

#include <algorithm>

#include "engine/core/base/GuardedCall.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/ValueCodec.h"
#include "engine/input/Input.h"
#include "game/Kernel/Console/MethodInfoCache.h"
#include "game/Kernel/Console/PropertyInfoCache.h"

namespace Kernel {

void HyperConsole::OnStart() {
    if (engine::SceneObject* container = Container.get()) {
        container->setActive(false);
    } else if (Enabled) {
        engine::Log::warning("Console: no Container set on '" + sceneObject().name() + "'");
    }
    if (Enabled) {
        findAllCommands();
    }
}

void HyperConsole::OnUpdate() {
    if (!Enabled || !scanned) {
        return;
    }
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
    if (engine::SceneObject* container = Container.get()) {
        container->setActive(consoleVisible);
    }
    // The first opening is when the widgets get built (one per command, under Container); until the UI
    // toolkit has them, opening only starts the caption refresh.
    inited = true;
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
        if (command->Command->Type() != ConsoleInputType::Button) {
            engine::Log::warning("Console: '" + command->Name + "' is not a button; set its value instead");
            return false;
        }
        if (command->HasOwner()) {
            return invoke(*command);
        }
        gone = true;
    }
    engine::Log::warning(gone ? "Console: '" + std::string(name) + "' not run: its component no longer exists"
                              : "Console: no command named '" + std::string(name) + "'");
    return false;
}

std::vector<HyperConsole::Listing> HyperConsole::ListCommands() const {
    std::vector<Listing> out;
    out.reserve(cache.size());
    for (const auto& command : cache) {
        out.push_back({command->Name, command->Command->Key(), command->Command->Type()});
    }
    return out;
}

void HyperConsole::MapLabel(const CommandInfoCache& command, LabelWriter write) {
    auto owned =
        std::find_if(cache.begin(), cache.end(), [&command](const auto& c) { return c.get() == &command; });
    if (owned == cache.end()) {
        engine::Log::warning("Console: '" + command.Name +
                             "' is not a command of this console; no caption mapped");
        return;
    }
    for (auto& [mapped, writer] : labels) {
        if (mapped == owned->get()) {
            writer = std::move(write);
            return;
        }
    }
    labels.emplace_back(owned->get(), std::move(write));
}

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
        if (mark && entry->has(engine::FieldFlag::Property) && mark->Type() != ConsoleInputType::Button) {
            cache.push_back(std::make_unique<PropertyInfoCache>(*entry, *mark, component));
        }
    }
}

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
        if (key && input.keyPressed(*key)) {
            invoke(*command);
        }
    }
}

bool HyperConsole::invoke(CommandInfoCache& command) {
    return engine::GuardedCall::run("Console: '" + command.Name + "'", command.Owner.get(),
                                    [&command] { command.Invoke(); });
}

void HyperConsole::describe(engine::TypeBuilder<HyperConsole>& t) {
    t.field("Enabled", &HyperConsole::Enabled);
    t.field("Container", &HyperConsole::Container);
    t.operation("Show", &HyperConsole::Show);
}

} // namespace Kernel
