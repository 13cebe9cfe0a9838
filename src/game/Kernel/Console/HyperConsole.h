#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "game/Kernel/Console/CommandInfoCache.h"
#include "game/Kernel/Console/ConsoleInputType.h"

namespace Kernel {

// The on-device debug console. Before its first frame it collects the marked members of every live
// component of the active objects (ConsoleCommand: operations in the button form, then properties in the
// slider and selector forms, per component in the engine's order) and from then on runs the key
// shortcuts of its buttons every frame, open or not. Show() opens and closes it. With Enabled off it
// scans, shows and runs nothing.
class HyperConsole : public engine::Component {
    ENGINE_TYPE(HyperConsole, engine::Component)

public:
    // After the game controller (-1000), before the default order.
    static constexpr int executionOrder = -100;

    bool Enabled = false;
    // Parent of the command widgets; active exactly while the console is open.
    engine::Handle<engine::SceneObject> Container;

    // Opens the console when closed and closes it when open; bound to the activation button.
    void Show();

    // For scripted runs: runs the button command with this caption (the first one found). False, and
    // logged, when there is none, it is not a button, its component is gone or it threw.
    bool RunCommand(std::string_view name);

    struct Listing {
        std::string Name;
        std::optional<std::string> Key;
        ConsoleInputType Type;
    };
    // The commands found, in scan order.
    std::vector<Listing> ListCommands() const;
    const std::vector<std::unique_ptr<CommandInfoCache>>& Commands() const { return cache; }
    bool Visible() const { return consoleVisible; }

    // Receives the text form of a command's value; the button widget maps its caption through it.
    using LabelWriter = std::function<void(const std::string&)>;
    // Maps (or remaps) one of this console's commands to a caption. From the first opening on, every frame
    // writes each mapped command's current value into its caption, open or closed.
    void MapLabel(const CommandInfoCache& command, LabelWriter write);

    void OnStart() override;
    void OnUpdate() override;

    static void describe(engine::TypeBuilder<HyperConsole>& t);

private:
    void findAllCommands();
    void addCommandsOf(engine::Component& component);
    void refreshLabels();
    void runShortcuts();
    // Runs one command; a throwing command is logged and the others still run.
    bool invoke(CommandInfoCache& command);

    std::vector<std::unique_ptr<CommandInfoCache>> cache;
    bool scanned = false;
    bool consoleVisible = false;
    bool inited = false;
    // In mapping order, so refreshing calls the methods in a repeatable order.
    std::vector<std::pair<CommandInfoCache*, LabelWriter>> labels;
};

} // namespace Kernel
