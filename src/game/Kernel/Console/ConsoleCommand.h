#pragma once

#include <optional>
#include <string>

#include "engine/core/reflection/MemberAttribute.h"
#include "game/Kernel/Console/ConsoleInputType.h"
#include "game/Kernel/Console/ConsoleKey.h"

namespace Kernel {

// The mark that puts a member of a component into the debug console. Attach it in the type's table to
// the member it belongs to:
//     t.operation("WinLevel_Cmd", &GameController::WinLevel_Cmd)
//         .attach(ConsoleCommand("Win level", ConsoleKey("W")));
//     t.property("Speed", &Probe::Speed, &Probe::SetSpeed)
//         .attach(ConsoleCommand("Speed", 0.0f, 10.0f));
// The console lists parameterless operations in the button form and properties in the other forms.
// Everything is set by the constructors and read-only afterwards.
class ConsoleCommand : public engine::MemberAttribute {
public:
    // A button.
    explicit ConsoleCommand(std::string name);
    // A button that also runs when `key` goes down, open console or not. An empty key name means none.
    ConsoleCommand(std::string name, ConsoleKey key);
    // A slider over [minValue, maxValue] for a float property.
    ConsoleCommand(std::string name, float minValue, float maxValue);
    // A selector for a 32-bit integer property; `selectorProperty` names the operation of the same
    // component that returns the choices (an ISelectorList).
    ConsoleCommand(std::string name, std::string selectorProperty);

    const std::string& Name() const { return name_; }
    const std::string& Selector() const { return selector_; }
    const std::optional<std::string>& Key() const { return key_; }
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    ConsoleInputType Type() const { return type_; }

private:
    std::string name_;
    std::string selector_;
    std::optional<std::string> key_;
    float minValue_ = 0.0f;
    float maxValue_ = 0.0f;
    ConsoleInputType type_ = ConsoleInputType::Button;
};

} // namespace Kernel
