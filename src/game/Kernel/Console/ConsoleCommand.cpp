/*
 * Each constructor fixes the input form along with the data that form needs, and the button
 * constructors rely on the member default for theirs.
 */
#include "game/Kernel/Console/ConsoleCommand.h"

#include <utility>

namespace Kernel {

ConsoleCommand::ConsoleCommand(std::string name) : name_(std::move(name)) {}

ConsoleCommand::ConsoleCommand(std::string name, ConsoleKey key) : name_(std::move(name)) {
    // An empty name leaves key_ unset, so readers can test the optional alone.
    if (!key.Name().empty()) {
        key_ = key.Name();
    }
}

ConsoleCommand::ConsoleCommand(std::string name, float minValue, float maxValue)
    : name_(std::move(name)), minValue_(minValue), maxValue_(maxValue), type_(ConsoleInputType::Slider) {}

ConsoleCommand::ConsoleCommand(std::string name, std::string selectorProperty)
    : name_(std::move(name)), selector_(std::move(selectorProperty)), type_(ConsoleInputType::Selector) {}

} // namespace Kernel
