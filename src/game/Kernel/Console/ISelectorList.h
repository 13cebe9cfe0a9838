#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/objects/SharedObject.h"
#include "engine/core/reflection/Value.h"

namespace Kernel {

// The choices of a console selector: (display name, value) pairs in order. A selector operation returns
// one by shared pointer, which the field table hands out as a SharedObject.
class ISelectorList : public engine::SharedObject {
public:
    using Entry = std::pair<std::string, engine::Value>;

    virtual const std::vector<Entry>& Entries() const = 0;
};

} // namespace Kernel
