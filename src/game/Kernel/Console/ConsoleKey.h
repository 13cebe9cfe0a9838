#pragma once

#include <string>
#include <utility>

namespace Kernel {

// A keyboard key by the input layer's name ("W", "Space", "F1"): the shortcut of a console button. Its
// own type so that a key and a selector name never pass for one another in ConsoleCommand's constructors.
class ConsoleKey {
public:
    explicit ConsoleKey(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

} // namespace Kernel
