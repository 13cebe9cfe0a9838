#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/objects/AssetName.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "game/Kernel/Console/CommandInfoCache.h"
#include "game/Kernel/Console/ConsoleInputType.h"

namespace Kernel {

// The on-device debug console. Before its first frame it collects the marked members of every live
// component of the active objects (ConsoleCommand: operations in the button form, then properties in the
// slider and selector forms, per component in the engine's order) and from then on runs the key
// shortcuts of its buttons every frame, open or not. Show() opens and closes it; the first opening builds
// one widget per command under Container from the three templates. With Enabled off it scans, shows and
// runs nothing.
class HyperConsole : public engine::Component {
    ENGINE_TYPE(HyperConsole, engine::Component)

public:
    // After the game controller (-1000), before the default order.
    static constexpr int executionOrder = -100;

    bool Enabled = false;
    // Active from the first frame exactly when Enabled is on.
    engine::Handle<engine::Canvas> ConsoleCanvas;
    // Parent of the command widgets; active exactly while the console is open.
    engine::Handle<engine::SceneObject> Container;
    // The activation button's picture: transparent while closed (still clickable), opaque while open.
    engine::Handle<engine::UiImage> ActivateButtonView;
    // Widget templates: a button with a text label in it, one carrying a ConsoleSlider and one carrying
    // a ConsoleSelector.
    engine::AssetRef<engine::AssetKind::Template> ConsoleButton;
    engine::AssetRef<engine::AssetKind::Template> ConsoleSlider;
    engine::AssetRef<engine::AssetKind::Template> ConsoleSelector;

    // The turn of the activation button on opening.
    static constexpr float turnDuration = 2.0f;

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
    // Whether the widgets have been built (at the first opening).
    bool Inited() const { return inited; }

    // Receives the text form of a command's value; the button widget maps its caption through it.
    using LabelWriter = std::function<void(const std::string&)>;
    // Maps (or remaps) one of this console's commands to a caption. From the first opening on, every frame
    // writes each mapped command's current value into its caption, open or closed.
    void MapLabel(const CommandInfoCache& command, LabelWriter write);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    static void describe(engine::TypeBuilder<HyperConsole>& t);

private:
    void findAllCommands();
    void addCommandsOf(engine::Component& component);
    void setButtonAlpha(float alpha);
    void turnButton();
    void buildWidgets();
    // Each builds the widget of one command under the container; null (and logged) when its template
    // cannot be built or lacks what the command needs.
    engine::SceneObject* cloneUnder(const engine::AssetRef<engine::AssetKind::Template>& widget,
                                    engine::SceneObject& container, const CommandInfoCache& command);
    void buildButton(CommandInfoCache& command, engine::SceneObject& container);
    void buildSlider(CommandInfoCache& command, engine::SceneObject& container);
    void buildSelector(CommandInfoCache& command, engine::SceneObject& container);
    // The handler tag of a command's widget: its position in the cache.
    int tagOf(const CommandInfoCache& command) const;
    void refreshLabels();
    void runShortcuts();
    // Runs one command; a throwing command is logged and the others still run.
    bool invoke(CommandInfoCache& command);

    std::vector<std::unique_ptr<CommandInfoCache>> cache;
    bool scanned = false;
    bool consoleVisible = false;
    bool inited = false;
    // Canvas units the widgets built so far take from the container's top, and the space between two.
    float columnHeight = 0.0f;
    static constexpr float widgetGap = 12.0f;
    // In mapping order, so refreshing calls the methods in a repeatable order.
    std::vector<std::pair<CommandInfoCache*, LabelWriter>> labels;
};

} // namespace Kernel
